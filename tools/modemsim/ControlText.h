// Word helpers of the control commands.
#pragma once

#include <string>
#include <vector>

namespace modemsim {

inline bool OnOff(const std::string& w, bool& v) {
  if (w == "on" || w == "1") return v = true, true;
  if (w == "off" || w == "0") return v = false, true;
  return false;
}

inline std::string Rest(const std::vector<std::string>& w, size_t from) {
  std::string s;
  for (size_t i = from; i < w.size(); ++i) s += (i > from ? " " : "") + w[i];
  return s;
}

// The text after the n-th word of the raw line, blanks kept.
inline std::string RawRest(const std::string& line, size_t words) {
  size_t i = 0;
  for (size_t k = 0; k < words; ++k) {
    i = line.find_first_not_of(' ', i);
    if (i == std::string::npos) return {};
    if (line[i] == '"') {
      size_t q = line.find('"', i + 1);
      i = q == std::string::npos ? line.size() : q + 1;
    } else {
      i = line.find(' ', i);
      if (i == std::string::npos) return {};
    }
  }
  i = line.find_first_not_of(' ', i);
  return i == std::string::npos ? std::string() : line.substr(i);
}

}  // namespace modemsim
