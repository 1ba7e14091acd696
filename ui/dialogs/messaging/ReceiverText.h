// Receivers travel as one text in which each number is followed by ";".
#pragma once

#include <afx.h>

#include <vector>

namespace receivers {

// The pieces between the separators; empty pieces are skipped.
inline std::vector<CString> Split(const CString& text) {
  std::vector<CString> out;
  int start = 0;
  const int n = text.GetLength();
  for (int i = 0; i <= n; ++i) {
    if (i == n || text[i] == u';') {
      if (i > start) out.push_back(text.Mid(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

inline CString WithoutHyphens(CString s) {
  s.Remove(u'-');
  return s;
}

}  // namespace receivers
