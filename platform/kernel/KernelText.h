// UTF-16 <-> UTF-8 for the kernel layer's own use (names, paths, environment).
#pragma once

#include <string>

namespace tav::text {

inline std::string ToUtf8(const char16_t* s, size_t n = std::u16string::npos) {
  std::string out;
  if (!s) return out;
  if (n == std::u16string::npos) {
    n = 0;
    while (s[n]) ++n;
  }
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += char(c);
    } else if (c < 0x800) {
      out += char(0xC0 | (c >> 6));
      out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += char(0xE0 | (c >> 12));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    } else {
      out += char(0xF0 | (c >> 18));
      out += char(0x80 | ((c >> 12) & 0x3F));
      out += char(0x80 | ((c >> 6) & 0x3F));
      out += char(0x80 | (c & 0x3F));
    }
  }
  return out;
}

inline std::string ToUtf8(const std::u16string& s) { return ToUtf8(s.data(), s.size()); }

inline std::u16string FromUtf8(const char* s, size_t n = std::string::npos) {
  std::u16string out;
  if (!s) return out;
  if (n == std::string::npos) n = std::char_traits<char>::length(s);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  size_t i = 0;
  while (i < n) {
    uint32_t c = p[i];
    size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    bool ok = len && i + len <= n;
    uint32_t v = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      v = (v << 6) | (p[i + k] & 0x3F);
    }
    if (!ok) {
      out += u'\xFFFD';
      ++i;
      continue;
    }
    i += len;
    if (v >= 0x10000) {
      v -= 0x10000;
      out += char16_t(0xD800 + (v >> 10));
      out += char16_t(0xDC00 + (v & 0x3FF));
    } else {
      out += char16_t(v);
    }
  }
  return out;
}

inline std::u16string FromUtf8(const std::string& s) { return FromUtf8(s.data(), s.size()); }

}  // namespace tav::text
