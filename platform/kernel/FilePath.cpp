/*
 * Converts between the UTF-16 strings of the Win32 side and the UTF-8 strings of the native file
 * calls, and swaps the path separators on the way. NativePath turns a wide path into UTF-8 with
 * '/', and SystemPath does the reverse for results handed back to callers. Malformed input does
 * not fail: each bad unit or byte becomes U+FFFD, so such a name does not survive a round trip.
 */
#include <windows.h>

#include <tav/path.h>

#include <cstring>

namespace tav {

std::string Utf16ToUtf8(const char16_t* s, size_t n) {
  std::string out;
  out.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    uint32_t c = s[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // Joins a surrogate pair: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A surrogate without its partner has no valid UTF-8 form.
      c = 0xFFFD;
    }
    if (c < 0x80) {
      out += (char)c;
    } else if (c < 0x800) {
      out += (char)(0xC0 | (c >> 6));
      out += (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += (char)(0xE0 | (c >> 12));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    } else {
      out += (char)(0xF0 | (c >> 18));
      out += (char)(0x80 | ((c >> 12) & 0x3F));
      out += (char)(0x80 | ((c >> 6) & 0x3F));
      out += (char)(0x80 | (c & 0x3F));
    }
  }
  return out;
}

std::u16string Utf8ToUtf16(const char* s, size_t n) {
  std::u16string out;
  out.reserve(n);
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s);
  size_t i = 0;
  while (i < n) {
    unsigned char b = p[i];
    uint32_t c;
    size_t len;
    if (b < 0x80) {
      c = b;
      len = 1;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      len = 2;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      len = 3;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      len = 4;
    } else {
      out += u'\xFFFD';
      ++i;
      continue;
    }
    bool ok = i + len <= n;
    for (size_t k = 1; ok && k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) ok = false;
      else c = (c << 6) | (p[i + k] & 0x3F);
    }
    // Smallest code point allowed for each sequence length, which rejects overlong forms: C0 80
    // decodes to 0, below 0x80.
    static const uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (!ok || c < minimum[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += u'\xFFFD';
      // Skips one byte only, so a valid character right after a broken lead byte is still decoded.
      ++i;
      continue;
    }
    if (c >= 0x10000) {
      c -= 0x10000;
      out += (char16_t)(0xD800 + (c >> 10));
      out += (char16_t)(0xDC00 + (c & 0x3FF));
    } else {
      out += (char16_t)c;
    }
    i += len;
  }
  return out;
}

std::string NativePath(LPCWSTR path) {
  if (!path) return std::string();
  size_t n = 0;
  while (path[n]) ++n;
  std::string s = Utf16ToUtf8(path, n);
  // Replacing bytes after the conversion cannot damage a character, since all bytes of a multibyte
  // UTF-8 sequence are 0x80 or above.
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::string NativePath(const std::u16string& path) { return NativePath(path.c_str()); }

// The narrow form changes separators only; the bytes are not converted from any code page.
std::string NativePath(LPCSTR path) {
  if (!path) return std::string();
  std::string s(path);
  for (auto& c : s)
    if (c == '\\') c = '/';
  return s;
}

std::u16string SystemPath(const std::string& native) {
  std::u16string s = Utf8ToUtf16(native.data(), native.size());
  for (auto& c : s)
    if (c == u'/') c = u'\\';
  return s;
}

}  // namespace tav
