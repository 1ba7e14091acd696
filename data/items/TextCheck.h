// The check the text setters make before they store a text.
#pragma once

#include <afxwin.h>

namespace entryvault {

// 1 when the pointer is null or its text cannot be read.
inline int IsBadText(LPCTSTR lpszText) { return lpszText == nullptr || IsBadStringPtrW(lpszText, (UINT_PTR)-1); }

// Refuses a bad text with an OK-only message box; 1 when the text may be
// stored.
inline int AcceptText(LPCTSTR lpszText, LPCTSTR lpszComplaint) {
  if (!IsBadText(lpszText)) return 1;
  AfxMessageBox(lpszComplaint, MB_OK, 0);
  return 0;
}

}  // namespace entryvault
