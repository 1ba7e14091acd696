// The wide C-string functions of the original system's C run time, on
// char16_t (UTF-16). They overload the wchar_t functions of libc, which stay
// usable. Numbers follow the original widths: long is 32 bits (wcstol,
// _wtol and _ltow clamp and wrap as LONG does). Character classes and case
// use the platform's own tables (win/codepage.h), independent of the locale.
// Formatting is the platform's printf engine (win/format.h).
#pragma once

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <clocale>
#include <cstdio>
#include <ctime>
#include <cwchar>
#include <string>
#include <type_traits>
#include <utility>

#include "../tav/path.h"
#include "codepage.h"
#include "format.h"
#include "types.h"

#ifndef _TRUNCATE
#define _TRUNCATE ((size_t)-1)
#endif
#ifndef STRUNCATE
#define STRUNCATE 80
#endif
typedef int errno_t;

namespace tav::wcs {
// The ASCII prefix of s that a number parser may read, and where it starts.
inline std::string AsciiPrefix(const char16_t* s) {
  std::string out;
  for (; *s && *s < 0x80; ++s) out.push_back((char)*s);
  return out;
}
template <class T>
inline T* EndAt(const char16_t* s, const std::string& ascii, const char* end) {
  return const_cast<T*>(s + (end - ascii.c_str()));
}
template <class Int>
inline char16_t* ToText(Int value, char16_t* buf, int radix, bool isSigned) {
  if (!buf) return buf;
  if (radix < 2 || radix > 36) {
    buf[0] = 0;
    return buf;
  }
  char tmp[72];
  int n = 0;
  bool neg = isSigned && radix == 10 && value < 0;
  unsigned long long u = neg ? 0ull - (unsigned long long)value
                             : (unsigned long long)(std::make_unsigned_t<Int>)value;
  do {
    unsigned d = (unsigned)(u % radix);
    tmp[n++] = (char)(d < 10 ? '0' + d : 'a' + d - 10);
    u /= radix;
  } while (u);
  int k = 0;
  if (neg) buf[k++] = u'-';
  while (n) buf[k++] = (char16_t)tmp[--n];
  buf[k] = 0;
  return buf;
}
inline thread_local char16_t* t_tokNext = nullptr;

inline std::string Narrow(const char16_t* s) { return s ? tav::Utf16ToUtf8(s, std::char_traits<char16_t>::length(s)) : std::string(); }
inline std::u16string Wide(const char* s) { return s ? tav::Utf8ToUtf16(s, strlen(s)) : std::u16string(); }
inline std::wstring ToWchar(const char16_t* s) {
  std::wstring w;
  for (; *s; ++s) {
    char32_t c = *s;
    if (c >= 0xD800 && c <= 0xDBFF && s[1] >= 0xDC00 && s[1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (s[1] - 0xDC00);
      ++s;
    }
    w.push_back((wchar_t)c);
  }
  return w;
}
// A text returned by pointer (getenv, setlocale): kept per thread until the
// next call of the same function.
template <int Which>
inline char16_t* Keep(const char* s) {
  thread_local std::u16string kept;
  if (!s) return nullptr;
  kept = Wide(s);
  return kept.data();
}
// An fopen mode without the original's text-mode and encoding options: files
// are byte streams here.
inline std::string Mode(const char16_t* mode) {
  std::string m;
  for (; mode && *mode && *mode != u','; ++mode)
    if (*mode != u't' && *mode != u' ') m.push_back((char)*mode);
  return m;
}
}  // namespace tav::wcs

// ---- length, copy, concatenation ----
inline size_t wcslen(const char16_t* s) { return std::char_traits<char16_t>::length(s); }
inline size_t wcsnlen(const char16_t* s, size_t max) {
  size_t n = 0;
  while (n < max && s[n]) ++n;
  return n;
}
inline char16_t* wcscpy(char16_t* d, const char16_t* s) {
  std::char_traits<char16_t>::move(d, s, wcslen(s) + 1);
  return d;
}
// Pads with zeros up to n, and leaves d unterminated when s has n or more units.
inline char16_t* wcsncpy(char16_t* d, const char16_t* s, size_t n) {
  size_t i = 0;
  for (; i < n && s[i]; ++i) d[i] = s[i];
  for (; i < n; ++i) d[i] = 0;
  return d;
}
inline char16_t* wcscat(char16_t* d, const char16_t* s) {
  wcscpy(d + wcslen(d), s);
  return d;
}
inline char16_t* wcsncat(char16_t* d, const char16_t* s, size_t n) {
  char16_t* p = d + wcslen(d);
  size_t i = 0;
  for (; i < n && s[i]; ++i) p[i] = s[i];
  p[i] = 0;
  return d;
}
inline char16_t* _wcsdup(const char16_t* s) {
  if (!s) return nullptr;
  size_t n = wcslen(s) + 1;
  char16_t* p = static_cast<char16_t*>(malloc(n * sizeof(char16_t)));
  if (p) std::char_traits<char16_t>::copy(p, s, n);
  return p;
}

// The bounded forms: on a too-small destination they leave it empty and
// return ERANGE (or, with _TRUNCATE as count, cut and return STRUNCATE).
inline errno_t wcscpy_s(char16_t* d, size_t size, const char16_t* s) {
  if (!d || size == 0) return EINVAL;
  if (!s) {
    d[0] = 0;
    return EINVAL;
  }
  size_t n = wcslen(s);
  if (n >= size) {
    d[0] = 0;
    return ERANGE;
  }
  std::char_traits<char16_t>::move(d, s, n + 1);
  return 0;
}
inline errno_t wcsncpy_s(char16_t* d, size_t size, const char16_t* s, size_t count) {
  if (!d || size == 0) return EINVAL;
  if (!s) {
    d[0] = 0;
    return EINVAL;
  }
  size_t n = wcsnlen(s, count == _TRUNCATE ? SIZE_MAX : count);
  if (n >= size) {
    if (count == _TRUNCATE) {
      std::char_traits<char16_t>::move(d, s, size - 1);
      d[size - 1] = 0;
      return STRUNCATE;
    }
    d[0] = 0;
    return ERANGE;
  }
  std::char_traits<char16_t>::move(d, s, n);
  d[n] = 0;
  return 0;
}
inline errno_t wcscat_s(char16_t* d, size_t size, const char16_t* s) {
  if (!d || size == 0) return EINVAL;
  size_t at = wcsnlen(d, size);
  if (at == size || !s) {
    d[0] = 0;
    return EINVAL;
  }
  size_t n = wcslen(s);
  if (at + n >= size) {
    d[0] = 0;
    return ERANGE;
  }
  std::char_traits<char16_t>::move(d + at, s, n + 1);
  return 0;
}
template <size_t N>
inline errno_t wcscpy_s(char16_t (&d)[N], const char16_t* s) {
  return wcscpy_s(d, N, s);
}
template <size_t N>
inline errno_t wcsncpy_s(char16_t (&d)[N], const char16_t* s, size_t count) {
  return wcsncpy_s(d, N, s, count);
}
template <size_t N>
inline errno_t wcscat_s(char16_t (&d)[N], const char16_t* s) {
  return wcscat_s(d, N, s);
}

// ---- comparison ----
inline int wcscmp(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (!*a) return 0;
  }
}
inline int wcsncmp(const char16_t* a, const char16_t* b, size_t n) {
  for (; n; --n, ++a, ++b) {
    if (*a != *b) return *a < *b ? -1 : 1;
    if (!*a) return 0;
  }
  return 0;
}
inline int _wcsicmp(const char16_t* a, const char16_t* b) {
  for (;; ++a, ++b) {
    char16_t x = tav::ToLower16(*a), y = tav::ToLower16(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
}
inline int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n) {
  for (; n; --n, ++a, ++b) {
    char16_t x = tav::ToLower16(*a), y = tav::ToLower16(*b);
    if (x != y) return x < y ? -1 : 1;
    if (!x) return 0;
  }
  return 0;
}

// ---- searching ----
inline const char16_t* wcschr(const char16_t* s, char16_t c) {
  for (;; ++s) {
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}
inline char16_t* wcschr(char16_t* s, char16_t c) { return const_cast<char16_t*>(wcschr((const char16_t*)s, c)); }
inline const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  const char16_t* hit = nullptr;
  for (;; ++s) {
    if (*s == c) hit = s;
    if (!*s) return hit;
  }
}
inline char16_t* wcsrchr(char16_t* s, char16_t c) { return const_cast<char16_t*>(wcsrchr((const char16_t*)s, c)); }
inline const char16_t* wcsstr(const char16_t* s, const char16_t* sub) {
  size_t n = wcslen(sub);
  if (!n) return s;
  for (; *s; ++s)
    if (*s == *sub && wcsncmp(s, sub, n) == 0) return s;
  return nullptr;
}
inline char16_t* wcsstr(char16_t* s, const char16_t* sub) {
  return const_cast<char16_t*>(wcsstr((const char16_t*)s, sub));
}
inline size_t wcsspn(const char16_t* s, const char16_t* set) {
  size_t n = 0;
  while (s[n] && wcschr(set, s[n])) ++n;
  return n;
}
inline size_t wcscspn(const char16_t* s, const char16_t* set) {
  size_t n = 0;
  while (s[n] && !wcschr(set, s[n])) ++n;
  return n;
}
inline const char16_t* wcspbrk(const char16_t* s, const char16_t* set) {
  s += wcscspn(s, set);
  return *s ? s : nullptr;
}
inline char16_t* wcspbrk(char16_t* s, const char16_t* set) {
  return const_cast<char16_t*>(wcspbrk((const char16_t*)s, set));
}
// Re-entrant form; the context holds the position between calls.
inline char16_t* wcstok_s(char16_t* s, const char16_t* delim, char16_t** context) {
  if (!s) s = context ? *context : nullptr;
  if (!s || !delim) return nullptr;
  s += wcsspn(s, delim);
  if (!*s) {
    *context = s;
    return nullptr;
  }
  char16_t* end = s + wcscspn(s, delim);
  if (*end) *end++ = 0;
  *context = end;
  return s;
}
inline char16_t* wcstok(char16_t* s, const char16_t* delim, char16_t** context) {
  return wcstok_s(s, delim, context);
}
// The two-argument form keeps its position per thread, as the original does.
inline char16_t* wcstok(char16_t* s, const char16_t* delim) {
  return wcstok_s(s, delim, &tav::wcs::t_tokNext);
}

// ---- case ----
inline char16_t* _wcsupr(char16_t* s) {
  for (char16_t* p = s; *p; ++p) *p = tav::ToUpper16(*p);
  return s;
}
inline char16_t* _wcslwr(char16_t* s) {
  for (char16_t* p = s; *p; ++p) *p = tav::ToLower16(*p);
  return s;
}
inline errno_t _wcsupr_s(char16_t* s, size_t size) {
  if (!s || wcsnlen(s, size) == size) return EINVAL;
  _wcsupr(s);
  return 0;
}
inline errno_t _wcslwr_s(char16_t* s, size_t size) {
  if (!s || wcsnlen(s, size) == size) return EINVAL;
  _wcslwr(s);
  return 0;
}
inline char16_t* _wcsrev(char16_t* s) {
  size_t n = wcslen(s);
  for (size_t i = 0; i < n / 2; ++i) std::swap(s[i], s[n - 1 - i]);
  return s;
}

// ---- numbers ----
inline LONG wcstol(const char16_t* s, char16_t** end, int base) {
  std::string a = tav::wcs::AsciiPrefix(s);
  char* e;
  long long v = strtoll(a.c_str(), &e, base);
  if (end) *end = tav::wcs::EndAt<char16_t>(s, a, e);
  if (v > INT32_MAX) {
    errno = ERANGE;
    return INT32_MAX;
  }
  if (v < INT32_MIN) {
    errno = ERANGE;
    return INT32_MIN;
  }
  return (LONG)v;
}
inline ULONG wcstoul(const char16_t* s, char16_t** end, int base) {
  std::string a = tav::wcs::AsciiPrefix(s);
  const char* p = a.c_str();
  while (*p == ' ' || (*p >= 9 && *p <= 13)) ++p;
  bool neg = *p == '-';
  char* e;
  int saved = errno;
  errno = 0;
  unsigned long long v = strtoull(a.c_str(), &e, base);
  bool overflow = errno == ERANGE;
  errno = saved;
  if (end) *end = tav::wcs::EndAt<char16_t>(s, a, e);
  unsigned long long mag = neg ? 0ull - v : v;
  if (overflow || mag > UINT32_MAX) {
    errno = ERANGE;
    return UINT32_MAX;
  }
  return (ULONG)v;
}
inline long long _wcstoi64(const char16_t* s, char16_t** end, int base) {
  std::string a = tav::wcs::AsciiPrefix(s);
  char* e;
  long long v = strtoll(a.c_str(), &e, base);
  if (end) *end = tav::wcs::EndAt<char16_t>(s, a, e);
  return v;
}
inline unsigned long long _wcstoui64(const char16_t* s, char16_t** end, int base) {
  std::string a = tav::wcs::AsciiPrefix(s);
  char* e;
  unsigned long long v = strtoull(a.c_str(), &e, base);
  if (end) *end = tav::wcs::EndAt<char16_t>(s, a, e);
  return v;
}
inline double wcstod(const char16_t* s, char16_t** end) {
  std::string a = tav::wcs::AsciiPrefix(s);
  char* e;
  double v = strtod(a.c_str(), &e);
  if (end) *end = tav::wcs::EndAt<char16_t>(s, a, e);
  return v;
}
inline int _wtoi(const char16_t* s) { return s ? (int)wcstol(s, nullptr, 10) : 0; }
inline LONG _wtol(const char16_t* s) { return s ? wcstol(s, nullptr, 10) : 0; }
inline long long _wtoi64(const char16_t* s) { return s ? _wcstoi64(s, nullptr, 10) : 0; }
inline long long _wtoll(const char16_t* s) { return _wtoi64(s); }
inline double _wtof(const char16_t* s) { return s ? wcstod(s, nullptr) : 0.0; }

// Radix 10 writes a sign; other radices write the value's bits unsigned.
inline char16_t* _itow(int v, char16_t* buf, int radix) { return tav::wcs::ToText(v, buf, radix, true); }
inline char16_t* _ltow(LONG v, char16_t* buf, int radix) { return tav::wcs::ToText(v, buf, radix, true); }
inline char16_t* _ultow(ULONG v, char16_t* buf, int radix) { return tav::wcs::ToText(v, buf, radix, false); }
inline char16_t* _i64tow(long long v, char16_t* buf, int radix) { return tav::wcs::ToText(v, buf, radix, true); }
inline char16_t* _ui64tow(unsigned long long v, char16_t* buf, int radix) {
  return tav::wcs::ToText(v, buf, radix, false);
}
inline errno_t _itow_s(int v, char16_t* buf, size_t size, int radix) {
  char16_t tmp[72];
  tav::wcs::ToText(v, tmp, radix, true);
  return wcscpy_s(buf, size, tmp);
}
template <size_t N>
inline errno_t _itow_s(int v, char16_t (&buf)[N], int radix) {
  return _itow_s(v, buf, N, radix);
}

// ---- formatting ----
// Bounded, as C's swprintf: returns -1 when cut (the text is then cut and
// terminated).
inline int vswprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list ap) {
  return tav::FormatToBufferV(buf, count, fmt, ap);
}
inline int swprintf(char16_t* buf, size_t count, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = tav::FormatToBufferV(buf, count, fmt, ap);
  va_end(ap);
  return r;
}
// Unbounded, as the original _swprintf: the caller provides room.
inline int _vswprintf(char16_t* buf, const char16_t* fmt, va_list ap) {
  std::u16string out;
  tav::AppendFormatV(out, fmt, ap);
  std::char_traits<char16_t>::copy(buf, out.c_str(), out.size() + 1);
  return (int)out.size();
}
inline int _swprintf(char16_t* buf, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = _vswprintf(buf, fmt, ap);
  va_end(ap);
  return r;
}
inline int swprintf(char16_t* buf, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = _vswprintf(buf, fmt, ap);
  va_end(ap);
  return r;
}
// As the original _snwprintf: at most count units; terminated only when the
// text is shorter than count; -1 when cut.
inline int _vsnwprintf(char16_t* buf, size_t count, const char16_t* fmt, va_list ap) {
  std::u16string out;
  tav::AppendFormatV(out, fmt, ap);
  if (out.size() < count) {
    std::char_traits<char16_t>::copy(buf, out.c_str(), out.size() + 1);
    return (int)out.size();
  }
  std::char_traits<char16_t>::copy(buf, out.c_str(), count);
  return out.size() == count ? (int)count : -1;
}
inline int _snwprintf(char16_t* buf, size_t count, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = _vsnwprintf(buf, count, fmt, ap);
  va_end(ap);
  return r;
}
// The secure forms: a text that does not fit leaves the buffer empty and
// gives -1; _snwprintf_s with _TRUNCATE cuts and terminates instead.
inline int vswprintf_s(char16_t* buf, size_t size, const char16_t* fmt, va_list ap) {
  if (!buf || size == 0) return -1;
  int r = tav::FormatToBufferV(buf, size, fmt, ap);
  if (r < 0) buf[0] = 0;
  return r;
}
inline int swprintf_s(char16_t* buf, size_t size, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = vswprintf_s(buf, size, fmt, ap);
  va_end(ap);
  return r;
}
template <size_t N>
inline int swprintf_s(char16_t (&buf)[N], const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = vswprintf_s(buf, N, fmt, ap);
  va_end(ap);
  return r;
}
inline int _vsnwprintf_s(char16_t* buf, size_t size, size_t count, const char16_t* fmt, va_list ap) {
  if (!buf || size == 0) return -1;
  size_t room = count == _TRUNCATE ? size : (count < size ? count + 1 : size);
  int r = tav::FormatToBufferV(buf, room, fmt, ap);
  if (r < 0 && count != _TRUNCATE && count >= size) buf[0] = 0;
  return r;
}
inline int _snwprintf_s(char16_t* buf, size_t size, size_t count, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = _vsnwprintf_s(buf, size, count, fmt, ap);
  va_end(ap);
  return r;
}
template <size_t N>
inline int _snwprintf_s(char16_t (&buf)[N], size_t count, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = _vsnwprintf_s(buf, N, count, fmt, ap);
  va_end(ap);
  return r;
}
inline int _vscwprintf(const char16_t* fmt, va_list ap) {
  std::u16string out;
  tav::AppendFormatV(out, fmt, ap);
  return (int)out.size();
}
inline int _scwprintf(const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = _vscwprintf(fmt, ap);
  va_end(ap);
  return r;
}

inline int _vwprintfTo(FILE* f, const char16_t* fmt, va_list ap) {
  std::u16string out;
  tav::AppendFormatV(out, fmt, ap);
  std::string bytes = tav::Utf16ToUtf8(out.data(), out.size());
  return fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() ? (int)out.size() : -1;
}
inline int fwprintf(FILE* f, const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = _vwprintfTo(f, fmt, ap);
  va_end(ap);
  return r;
}
inline int wprintf(const char16_t* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int r = _vwprintfTo(stdout, fmt, ap);
  va_end(ap);
  return r;
}

// ---- locale, environment, time ----
inline char16_t* _wsetlocale(int category, const char16_t* locale) {
  std::string l = tav::wcs::Narrow(locale);
  return tav::wcs::Keep<0>(setlocale(category, locale ? l.c_str() : nullptr));
}
inline char16_t* _wgetenv(const char16_t* name) {
  return tav::wcs::Keep<1>(name ? getenv(tav::wcs::Narrow(name).c_str()) : nullptr);
}
inline size_t wcsftime(char16_t* buf, size_t size, const char16_t* fmt, const struct tm* t) {
  if (!buf || !size || !fmt || !t) return 0;
  std::string f = tav::wcs::Narrow(fmt);
  char out[1024];
  size_t n = f.empty() ? 0 : strftime(out, sizeof out, f.c_str(), t);
  if (n == 0 && !f.empty()) {
    buf[0] = 0;
    return 0;
  }
  std::u16string w = tav::Utf8ToUtf16(out, n);
  if (w.size() >= size) {
    buf[0] = 0;
    return 0;
  }
  std::char_traits<char16_t>::copy(buf, w.c_str(), w.size() + 1);
  return w.size();
}
inline int wcscoll(const char16_t* a, const char16_t* b) {
  return wcscoll(tav::wcs::ToWchar(a).c_str(), tav::wcs::ToWchar(b).c_str());
}
inline int _wcsicoll(const char16_t* a, const char16_t* b) {
  std::u16string x(a), y(b);
  _wcslwr(x.data());
  _wcslwr(y.data());
  return wcscoll(x.c_str(), y.c_str());
}

// ---- files, by system path ('\\' or '/') ----
inline FILE* _wfopen(const char16_t* path, const char16_t* mode) {
  if (!path || !mode) return nullptr;
  return fopen(tav::NativePath(path).c_str(), tav::wcs::Mode(mode).c_str());
}
inline errno_t _wfopen_s(FILE** f, const char16_t* path, const char16_t* mode) {
  if (!f) return EINVAL;
  *f = _wfopen(path, mode);
  return *f ? 0 : errno;
}
inline int _wremove(const char16_t* path) { return path ? remove(tav::NativePath(path).c_str()) : -1; }
inline int _wrename(const char16_t* from, const char16_t* to) {
  return from && to ? rename(tav::NativePath(from).c_str(), tav::NativePath(to).c_str()) : -1;
}

// ---- path parts ----
#ifndef _MAX_PATH
#define _MAX_PATH 260
#define _MAX_DRIVE 3
#define _MAX_DIR 256
#define _MAX_FNAME 256
#define _MAX_EXT 256
#endif
// Splits "X:\\dir\\name.ext" into its parts; any part may be null. Each
// part is cut to its size (the unsized form assumes the _MAX_ sizes).
inline errno_t _wsplitpath_s(const char16_t* path, char16_t* drive, size_t driveSize, char16_t* dir, size_t dirSize,
                             char16_t* fname, size_t fnameSize, char16_t* ext, size_t extSize) {
  if (!path) return EINVAL;
  auto put = [](char16_t* d, size_t size, const char16_t* s, size_t n) {
    if (!d || !size) return;
    n = n < size ? n : size - 1;
    std::char_traits<char16_t>::copy(d, s, n);
    d[n] = 0;
  };
  const char16_t* p = path;
  if (p[0] && p[1] == u':') {
    put(drive, driveSize, p, 2);
    p += 2;
  } else {
    put(drive, driveSize, p, 0);
  }
  const char16_t* lastSep = nullptr;
  const char16_t* lastDot = nullptr;
  for (const char16_t* q = p; *q; ++q) {
    if (*q == u'\\' || *q == u'/') {
      lastSep = q;
      lastDot = nullptr;
    } else if (*q == u'.') {
      lastDot = q;
    }
  }
  const char16_t* name = lastSep ? lastSep + 1 : p;
  put(dir, dirSize, p, name - p);
  const char16_t* end = name + wcslen(name);
  const char16_t* extStart = lastDot ? lastDot : end;
  put(fname, fnameSize, name, extStart - name);
  put(ext, extSize, extStart, end - extStart);
  return 0;
}
inline void _wsplitpath(const char16_t* path, char16_t* drive, char16_t* dir, char16_t* fname, char16_t* ext) {
  _wsplitpath_s(path, drive, _MAX_DRIVE, dir, _MAX_DIR, fname, _MAX_FNAME, ext, _MAX_EXT);
}
inline void _wmakepath(char16_t* path, const char16_t* drive, const char16_t* dir, const char16_t* fname,
                       const char16_t* ext) {
  std::u16string out;
  if (drive && *drive) {
    out += drive[0];
    out += u':';
  }
  if (dir && *dir) {
    out += dir;
    if (out.back() != u'\\' && out.back() != u'/') out += u'\\';
  }
  if (fname) out += fname;
  if (ext && *ext) {
    if (*ext != u'.') out += u'.';
    out += ext;
  }
  std::char_traits<char16_t>::copy(path, out.c_str(), out.size() + 1);
}
