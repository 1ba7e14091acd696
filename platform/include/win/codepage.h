// Code pages, conversions between 8-bit and UTF-16 text, and the Win32 wide
// C-string helpers (lstr*, Char*, IsChar*).
// The ANSI code page of this platform is UTF-8: CP_ACP, CP_THREAD_ACP and
// CP_OEMCP all convert as CP_UTF8. Other code pages (1252, 1253, 936, ...)
// go through iconv.
#pragma once

#include "types.h"

#define CP_ACP 0
#define CP_OEMCP 1
#define CP_MACCP 2
#define CP_THREAD_ACP 3
#define CP_SYMBOL 42
#define CP_UTF7 65000
#define CP_UTF8 65001

#define MB_PRECOMPOSED 0x00000001
#define MB_COMPOSITE 0x00000002
#define MB_USEGLYPHCHARS 0x00000004
#define MB_ERR_INVALID_CHARS 0x00000008

#define WC_COMPOSITECHECK 0x00000200
#define WC_DISCARDNS 0x00000010
#define WC_SEPCHARS 0x00000020
#define WC_DEFAULTCHAR 0x00000040
#define WC_ERR_INVALID_CHARS 0x00000080
#define WC_NO_BEST_FIT_CHARS 0x00000400

#ifndef ERROR_NO_UNICODE_TRANSLATION
#define ERROR_NO_UNICODE_TRANSLATION 1113L
#endif
#ifndef ERROR_INVALID_FLAGS
#define ERROR_INVALID_FLAGS 1004L
#endif

#define MAX_DEFAULTCHAR 2
#define MAX_LEADBYTES 12

typedef struct _cpinfo {
  UINT MaxCharSize;
  BYTE DefaultChar[MAX_DEFAULTCHAR];
  BYTE LeadByte[MAX_LEADBYTES];
} CPINFO, *LPCPINFO;

extern "C" {
// cbMultiByte / cchWideChar of -1: the input is zero-terminated and the
// terminator is converted (and counted) too. An output size of 0 asks for
// the size needed. Invalid input becomes U+FFFD (or '?' for 8-bit code pages)
// unless MB_ERR_INVALID_CHARS / WC_ERR_INVALID_CHARS ask for failure.
TAVAPI int MultiByteToWideChar(UINT CodePage, DWORD dwFlags, LPCSTR lpMultiByteStr, int cbMultiByte,
                               LPWSTR lpWideCharStr, int cchWideChar);
TAVAPI int WideCharToMultiByte(UINT CodePage, DWORD dwFlags, LPCWSTR lpWideCharStr, int cchWideChar,
                               LPSTR lpMultiByteStr, int cbMultiByte, LPCSTR lpDefaultChar,
                               LPBOOL lpUsedDefaultChar);

TAVAPI UINT GetACP();
TAVAPI UINT GetOEMCP();
TAVAPI BOOL IsValidCodePage(UINT CodePage);
TAVAPI BOOL GetCPInfo(UINT CodePage, LPCPINFO lpCPInfo);
TAVAPI BOOL IsDBCSLeadByte(BYTE TestChar);
TAVAPI BOOL IsDBCSLeadByteEx(UINT CodePage, BYTE TestChar);

TAVAPI int lstrlenW(LPCWSTR lpString);
TAVAPI LPWSTR lstrcpyW(LPWSTR lpString1, LPCWSTR lpString2);
TAVAPI LPWSTR lstrcpynW(LPWSTR lpString1, LPCWSTR lpString2, int iMaxLength);
TAVAPI LPWSTR lstrcatW(LPWSTR lpString1, LPCWSTR lpString2);
TAVAPI int lstrcmpW(LPCWSTR lpString1, LPCWSTR lpString2);
TAVAPI int lstrcmpiW(LPCWSTR lpString1, LPCWSTR lpString2);
TAVAPI int lstrlenA(LPCSTR lpString);
TAVAPI LPSTR lstrcpyA(LPSTR lpString1, LPCSTR lpString2);
TAVAPI LPSTR lstrcpynA(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
TAVAPI LPSTR lstrcatA(LPSTR lpString1, LPCSTR lpString2);
TAVAPI int lstrcmpA(LPCSTR lpString1, LPCSTR lpString2);
TAVAPI int lstrcmpiA(LPCSTR lpString1, LPCSTR lpString2);

// CharUpper/CharLower take either a string or, when the high word of the
// pointer is zero, a single character in its low word.
TAVAPI LPWSTR CharUpperW(LPWSTR lpsz);
TAVAPI LPWSTR CharLowerW(LPWSTR lpsz);
TAVAPI DWORD CharUpperBuffW(LPWSTR lpsz, DWORD cchLength);
TAVAPI DWORD CharLowerBuffW(LPWSTR lpsz, DWORD cchLength);
TAVAPI LPWSTR CharNextW(LPCWSTR lpsz);
TAVAPI LPWSTR CharPrevW(LPCWSTR lpszStart, LPCWSTR lpszCurrent);
TAVAPI LPSTR CharNextA(LPCSTR lpsz);
TAVAPI BOOL IsCharAlphaW(WCHAR ch);
TAVAPI BOOL IsCharAlphaNumericW(WCHAR ch);
TAVAPI BOOL IsCharUpperW(WCHAR ch);
TAVAPI BOOL IsCharLowerW(WCHAR ch);
}

#define lstrlen lstrlenW
#define lstrcpy lstrcpyW
#define lstrcpyn lstrcpynW
#define lstrcat lstrcatW
#define lstrcmp lstrcmpW
#define lstrcmpi lstrcmpiW
#define CharUpper CharUpperW
#define CharLower CharLowerW
#define CharUpperBuff CharUpperBuffW
#define CharLowerBuff CharLowerBuffW
#define CharNext CharNextW
#define CharPrev CharPrevW
#define IsCharAlpha IsCharAlphaW
#define IsCharAlphaNumeric IsCharAlphaNumericW
#define IsCharUpper IsCharUpperW
#define IsCharLower IsCharLowerW

// Character classes and simple case mapping of UTF-16 code units, shared by
// CString, the tchar functions and CharUpper/CharLower. The mapping covers
// Latin, Greek, Cyrillic and full-width Latin, as the user-interface
// languages need; it does not depend on the C locale.
namespace tav {
TAVAPI char16_t ToUpper16(char16_t c);
TAVAPI char16_t ToLower16(char16_t c);
TAVAPI bool IsSpace16(char16_t c);
TAVAPI bool IsAlpha16(char16_t c);
TAVAPI bool IsDigit16(char16_t c);
}  // namespace tav
