// Generic-text names of the C run time. The system is Unicode throughout:
// every _t name is the wide (char16_t) function of win/wcs.h.
#pragma once

#include "windows.h"
#include "win/wcs.h"

typedef char16_t _TCHAR;
typedef char16_t _TSCHAR;
typedef char16_t _TUCHAR;
typedef char16_t _TXCHAR;
typedef unsigned int _TINT;
#define _TEOF 0xFFFFu

#define _tcslen wcslen
#define _tcsnlen wcsnlen
#define _tcsclen wcslen
#define _tcscpy wcscpy
#define _tcsncpy wcsncpy
#define _tcscat wcscat
#define _tcsncat wcsncat
#define _tcsdup _wcsdup
#define _tcscpy_s wcscpy_s
#define _tcsncpy_s wcsncpy_s
#define _tcscat_s wcscat_s
#define _tcscmp wcscmp
#define _tcsncmp wcsncmp
#define _tcsicmp _wcsicmp
#define _tcsnicmp _wcsnicmp
#define _tcsncicmp _wcsnicmp
#define _tcschr wcschr
#define _tcsrchr wcsrchr
#define _tcsstr wcsstr
#define _tcsspn wcsspn
#define _tcscspn wcscspn
#define _tcspbrk wcspbrk
#define _tcstok wcstok
#define _tcstok_s wcstok_s
#define _tcsupr _wcsupr
#define _tcslwr _wcslwr
#define _tcsupr_s _wcsupr_s
#define _tcslwr_s _wcslwr_s
#define _tcsrev _wcsrev
#define _tcscoll wcscoll
#define _tcsicoll _wcsicoll
#define _tcsnccmp wcsncmp
#define _tcsnccpy wcsncpy
#define _tcsinc(p) ((p) + 1)
#define _tcsdec(start, p) ((p) > (start) ? (p) - 1 : nullptr)
#define _tcsnextc(p) ((unsigned)*(p))

#define _ttoi _wtoi
#define _tstoi _wtoi
#define _ttol _wtol
#define _tstol _wtol
#define _ttoi64 _wtoi64
#define _tstoi64 _wtoi64
#define _ttoll _wtoll
#define _ttof _wtof
#define _tstof _wtof
#define _tcstol wcstol
#define _tcstoul wcstoul
#define _tcstoi64 _wcstoi64
#define _tcstoui64 _wcstoui64
#define _tcstod wcstod
#define _itot _itow
#define _itot_s _itow_s
#define _ltot _ltow
#define _ultot _ultow
#define _i64tot _i64tow
#define _ui64tot _ui64tow

#define _stprintf _swprintf
#define _vstprintf _vswprintf
#define _sntprintf _snwprintf
#define _vsntprintf _vsnwprintf
#define _stprintf_s swprintf_s
#define _vstprintf_s vswprintf_s
#define _sntprintf_s _snwprintf_s
#define _vsntprintf_s _vsnwprintf_s
#define _sctprintf _scwprintf
#define _vsctprintf _vscwprintf
#define _tprintf wprintf
#define _ftprintf fwprintf

#define _tsetlocale _wsetlocale
#define _tgetenv _wgetenv
#define _tcsftime wcsftime
#define _tfopen _wfopen
#define _tfopen_s _wfopen_s
#define _tremove _wremove
#define _trename _wrename
#define _tsplitpath _wsplitpath
#define _tsplitpath_s _wsplitpath_s
#define _tmakepath _wmakepath

// Character classes and case of one UTF-16 unit.
inline int _istdigit(unsigned c) { return c < 0x10000 && tav::IsDigit16((char16_t)c); }
inline int _istalpha(unsigned c) { return c < 0x10000 && tav::IsAlpha16((char16_t)c); }
inline int _istalnum(unsigned c) { return _istdigit(c) || _istalpha(c); }
inline int _istspace(unsigned c) { return c < 0x10000 && tav::IsSpace16((char16_t)c); }
inline int _istupper(unsigned c) { return c < 0x10000 && tav::ToLower16((char16_t)c) != c; }
inline int _istlower(unsigned c) { return c < 0x10000 && tav::ToUpper16((char16_t)c) != c; }
inline int _istxdigit(unsigned c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
inline int _istcntrl(unsigned c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }
inline int _istprint(unsigned c) { return c < 0x10000 && !_istcntrl(c); }
inline int _istpunct(unsigned c) {
  return c < 0x80 ? (c > 0x20 && c < 0x7F && !_istalnum(c)) : 0;
}
inline int _istascii(unsigned c) { return c < 0x80; }
inline _TCHAR _totupper(unsigned c) { return c < 0x10000 ? tav::ToUpper16((char16_t)c) : (char16_t)c; }
inline _TCHAR _totlower(unsigned c) { return c < 0x10000 ? tav::ToLower16((char16_t)c) : (char16_t)c; }
