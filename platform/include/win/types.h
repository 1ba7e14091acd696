// Basic Windows data types, constants and macros, as the system's code uses them.
// Wide text is UTF-16: WCHAR and TCHAR are char16_t (never wchar_t, which is
// 32-bit here). LONG, DWORD and friends keep their 32-bit Windows widths.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Declarations of the platform are exported from libPlatform.so.
#define TAVAPI __attribute__((visibility("default")))

#define WINAPI
#define CALLBACK
#define APIENTRY
#define PASCAL
#define CDECL
#define __stdcall
#define __cdecl
#define FAR
#define NEAR
#define far
#define near
#define CONST const
#define IN
#define OUT
#define OPTIONAL
#define AFXAPI
#define AFX_EXT_CLASS TAVAPI
#define AFX_CLASS_EXPORT TAVAPI
#define AFX_EXT_API TAVAPI
#define AFX_EXT_DATA TAVAPI
// Expands to nothing, so whatever stands in the parentheses has no effect; symbol visibility is
// set through TAVAPI.
#define __declspec(x)
#define UNREFERENCED_PARAMETER(P) ((void)(P))
#define UNICODE 1
#define _UNICODE 1

// An int, not bool: a nonzero value other than 1 is true as well, so test against FALSE or zero
// rather than for equality with TRUE.
typedef int BOOL;
typedef unsigned char BYTE;
typedef unsigned short WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef int32_t INT;
// The same type as INT and BOOL here, just as DWORD, UINT and ULONG are one type. Overloads that
// differ only in these names would define one function twice.
typedef int32_t LONG;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef uint16_t USHORT;
typedef unsigned char UCHAR;
typedef char CHAR;
typedef char16_t WCHAR;
typedef WCHAR TCHAR;
typedef WCHAR OLECHAR;
typedef int BOOLEAN_INT;
typedef unsigned char BOOLEAN;
typedef float FLOAT;
typedef double DOUBLE;
typedef int64_t LONGLONG;
typedef uint64_t ULONGLONG;
// A typedef, not a keyword, so "unsigned __int64" does not compile; use ULONGLONG or UINT64.
typedef int64_t __int64;
typedef int64_t INT64;
typedef uint64_t UINT64;
typedef uint64_t DWORD64;
typedef uint64_t DWORDLONG;
typedef int32_t INT32;
typedef uint32_t UINT32;
typedef int16_t INT16;
typedef uint16_t UINT16;
typedef int8_t INT8;
typedef uint8_t UINT8;
// The _PTR types are as wide as a pointer, DWORD_PTR included despite its name. A pointer put
// through a plain DWORD or LONG loses its upper half on a 64-bit system.
typedef intptr_t INT_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t ULONG_PTR;
typedef uintptr_t DWORD_PTR;
typedef uintptr_t SIZE_T;
typedef intptr_t SSIZE_T;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
// Signed on purpose of use: the top bit marks failure, which SUCCEEDED and FAILED read as the
// sign.
typedef LONG HRESULT;
typedef DWORD COLORREF;
typedef DWORD LCID;
typedef WORD LANGID;
typedef WORD ATOM;
typedef BYTE* PBYTE;
typedef BYTE* LPBYTE;
typedef const BYTE* LPCBYTE;
typedef WORD* LPWORD;
typedef DWORD* LPDWORD;
typedef DWORD* PDWORD;
typedef LONG* LPLONG;
typedef LONG* PLONG;
typedef UINT* LPUINT;
typedef UINT* PUINT;
typedef INT* LPINT;
typedef INT* PINT;
typedef BOOL* LPBOOL;
typedef BOOL* PBOOL;
typedef void VOID;
typedef void* PVOID;
typedef void* LPVOID;
typedef const void* LPCVOID;
typedef COLORREF* LPCOLORREF;
typedef ULONG_PTR* PULONG_PTR;
typedef DWORD_PTR* PDWORD_PTR;
typedef LONGLONG* PLONGLONG;
typedef ULONGLONG* PULONGLONG;
typedef SIZE_T* PSIZE_T;

typedef CHAR* LPSTR;
typedef CHAR* PSTR;
typedef const CHAR* LPCSTR;
typedef const CHAR* PCSTR;
typedef WCHAR* LPWSTR;
typedef WCHAR* PWSTR;
typedef WCHAR* PWCHAR;
typedef const WCHAR* LPCWSTR;
typedef const WCHAR* PCWSTR;
typedef TCHAR* LPTSTR;
typedef TCHAR* PTSTR;
typedef const TCHAR* LPCTSTR;
typedef const TCHAR* PCTSTR;
typedef OLECHAR* LPOLESTR;
typedef const OLECHAR* LPCOLESTR;
// To the compiler the same as LPOLESTR, so it does not notice ordinary text passed as a BSTR,
// which lacks the length stored in front of the characters.
typedef OLECHAR* BSTR;

// Text literals. _T("x") and L"x" in system code both give UTF-16.
#define __TEXT16(q) u##q
// Goes through __TEXT16 so that a macro argument is expanded before u is pasted on: with NAME
// defined as "abc", _T(NAME) gives u"abc", where pasting directly would give uNAME.
#define _T(x) __TEXT16(x)
#define _TEXT(x) __TEXT16(x)
#define TEXT(x) __TEXT16(x)
#define OLESTR(x) __TEXT16(x)

// Handles are distinct opaque pointer types, as with STRICT.
#define DECLARE_HANDLE(name) \
  struct name##__ { int unused; }; \
  typedef struct name##__* name
typedef void* HANDLE;
typedef HANDLE* PHANDLE;
typedef HANDLE* LPHANDLE;
// Each of these makes its own struct type, so passing an HDC where an HWND is expected fails to
// compile.
DECLARE_HANDLE(HWND);
DECLARE_HANDLE(HINSTANCE);
DECLARE_HANDLE(HKEY);
DECLARE_HANDLE(HDC);
DECLARE_HANDLE(HGDIOBJ__TAG);
DECLARE_HANDLE(HMENU);
DECLARE_HANDLE(HICON);
DECLARE_HANDLE(HBITMAP);
DECLARE_HANDLE(HBRUSH);
DECLARE_HANDLE(HPEN);
DECLARE_HANDLE(HFONT);
DECLARE_HANDLE(HRGN);
DECLARE_HANDLE(HPALETTE);
DECLARE_HANDLE(HRSRC);
DECLARE_HANDLE(HACCEL);
DECLARE_HANDLE(HMONITOR);
DECLARE_HANDLE(HIMAGELIST__TAG);
DECLARE_HANDLE(HDROP);
DECLARE_HANDLE(HGLRC);
DECLARE_HANDLE(HTREEITEM__TAG);
DECLARE_HANDLE(HDEVNOTIFY__TAG);
DECLARE_HANDLE(HPOWERNOTIFY__TAG);
// A void pointer, so pens, brushes, fonts and bitmaps convert to it without a cast; the way back
// needs one.
typedef void* HGDIOBJ;
typedef HICON HCURSOR;
typedef HINSTANCE HMODULE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HDEVNOTIFY;
typedef HKEY* PHKEY;
typedef int HFILE;

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);
typedef INT_PTR (*FARPROC)();
typedef void (*TIMERPROC)(HWND, UINT, UINT_PTR, DWORD);

#define TRUE 1
#define FALSE 0
#ifndef NULL
#define NULL nullptr
#endif

// Counts the terminating null: 259 characters of text fit.
#define MAX_PATH 260
#define INFINITE 0xFFFFFFFFu
// Not null, so a null test misses it. The step through LONG_PTR sets all bits at the full pointer
// width.
#define INVALID_HANDLE_VALUE ((HANDLE)(LONG_PTR)-1)

#define MAKEWORD(a, b) ((WORD)(((BYTE)(((DWORD_PTR)(a)) & 0xff)) | ((WORD)((BYTE)(((DWORD_PTR)(b)) & 0xff))) << 8))
// The high half becomes a DWORD before the shift; a WORD would be promoted to signed int, which
// 0x8000 and above would overflow.
#define MAKELONG(a, b) ((LONG)(((WORD)(((DWORD_PTR)(a)) & 0xffff)) | ((DWORD)((WORD)(((DWORD_PTR)(b)) & 0xffff))) << 16))
#define LOWORD(l) ((WORD)(((DWORD_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((DWORD_PTR)(l)) >> 16) & 0xffff))
#define LOBYTE(w) ((BYTE)(((DWORD_PTR)(w)) & 0xff))
#define HIBYTE(w) ((BYTE)((((DWORD_PTR)(w)) >> 8) & 0xff))
// The DWORD cast stops sign extension: MAKELONG(0, 0x8000) is negative, and widening it directly
// to 64 bits would fill the upper half with ones.
#define MAKEWPARAM(l, h) ((WPARAM)(DWORD)MAKELONG(l, h))
#define MAKELPARAM(l, h) ((LPARAM)(DWORD)MAKELONG(l, h))
#define MAKELRESULT(l, h) ((LRESULT)(DWORD)MAKELONG(l, h))
// The cast to short restores the sign of coordinates left of or above the origin: 0xFFF6 gives
// -10, where LOWORD alone gives 65526.
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
// Carries a 16-bit number in a pointer; it must not be dereferenced. Code that accepts a name or a
// number tests IS_INTRESOURCE first, which also holds for null.
#define MAKEINTRESOURCE(i) ((LPTSTR)((ULONG_PTR)((WORD)(i))))
#define MAKEINTRESOURCEW(i) MAKEINTRESOURCE(i)
#define IS_INTRESOURCE(r) ((((ULONG_PTR)(r)) >> 16) == 0)
#define MAKEINTATOM(i) ((LPTSTR)((ULONG_PTR)((WORD)(i))))

// Red is the lowest byte: RGB(255, 128, 0) is 0x000080FF. Each part is cut to a byte, so 256
// becomes 0. The top byte stays 0, which keeps colours distinct from the CLR_ values below.
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r) | ((WORD)((BYTE)(g)) << 8)) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(rgb) (LOBYTE(rgb))
#define GetGValue(rgb) (LOBYTE(((WORD)(rgb)) >> 8))
#define GetBValue(rgb) (LOBYTE((rgb) >> 16))
#define CLR_INVALID 0xFFFFFFFFu
#define CLR_NONE 0xFFFFFFFFu
#define CLR_DEFAULT 0xFF000000u

// min and max as functions, not macros, so the standard headers stay usable.
#include <type_traits>
// Mixed arguments are compared in their common type, so min(-1, 1u) is 1, as -1 turns into a large
// unsigned number. The result is a value, not a reference to an argument.
template <class A, class B> constexpr std::common_type_t<A, B> min(A a, B b) { return a < b ? a : b; }
template <class A, class B> constexpr std::common_type_t<A, B> max(A a, B b) { return a > b ? a : b; }
// For real arrays only: with a pointer, which an array parameter is too, it divides the pointer's
// size by the element's and gives a wrong count.
#define _countof(a) (sizeof(a) / sizeof((a)[0]))
#define ARRAYSIZE(a) _countof(a)

// HRESULT values.
#define _HRESULT_TYPEDEF_(x) ((HRESULT)(x))
#define S_OK ((HRESULT)0)
// Passes SUCCEEDED although it differs from S_OK, so a call that may return it needs a comparison
// with the exact value.
#define S_FALSE ((HRESULT)1)
// The cast matters where long has 64 bits: the bare literal is positive there, and as an HRESULT
// it is negative.
#define E_UNEXPECTED _HRESULT_TYPEDEF_(0x8000FFFFL)
#define E_NOTIMPL _HRESULT_TYPEDEF_(0x80004001L)
#define E_OUTOFMEMORY _HRESULT_TYPEDEF_(0x8007000EL)
#define E_INVALIDARG _HRESULT_TYPEDEF_(0x80070057L)
#define E_NOINTERFACE _HRESULT_TYPEDEF_(0x80004002L)
#define E_POINTER _HRESULT_TYPEDEF_(0x80004003L)
#define E_HANDLE _HRESULT_TYPEDEF_(0x80070006L)
#define E_ABORT _HRESULT_TYPEDEF_(0x80004004L)
#define E_FAIL _HRESULT_TYPEDEF_(0x80004005L)
#define E_ACCESSDENIED _HRESULT_TYPEDEF_(0x80070005L)
#define E_PENDING _HRESULT_TYPEDEF_(0x8000000AL)
#define SUCCEEDED(hr) (((HRESULT)(hr)) >= 0)
#define FAILED(hr) (((HRESULT)(hr)) < 0)
// Zero and negative values pass unchanged, so success stays S_OK and a finished HRESULT is not
// wrapped again. Otherwise facility 7 and the failure bit are added: ERROR_ACCESS_DENIED (5)
// becomes 0x80070005, which is E_ACCESSDENIED. The argument is evaluated twice, so pass a variable
// rather than a call.
#define HRESULT_FROM_WIN32(x) \
  ((HRESULT)(x) <= 0 ? ((HRESULT)(x)) : ((HRESULT)(((x) & 0x0000FFFF) | (7 << 16) | 0x80000000)))
#define HRESULT_CODE(hr) ((hr) & 0xFFFF)

typedef struct tagPOINT {
  LONG x;
  LONG y;
} POINT, *PPOINT, *LPPOINT;

typedef struct tagPOINTS {
  SHORT x;
  SHORT y;
} POINTS, *PPOINTS, *LPPOINTS;

typedef struct tagSIZE {
  LONG cx;
  LONG cy;
} SIZE, *PSIZE, *LPSIZE;
typedef SIZE SIZEL;

// By convention right and bottom lie just outside, so the width is right - left with no 1 added.
typedef struct tagRECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
} RECT, *PRECT, *LPRECT;
typedef const RECT* LPCRECT;
typedef RECT RECTL;

typedef struct _GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
} GUID;
typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;
// Comparing bytes works because the fields, 4 + 2 + 2 + 8, fill 16 bytes without padding.
inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof(GUID)) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }
#define IsEqualGUID(a, b) ((a) == (b))
#define IsEqualIID(a, b) ((a) == (b))

// LowPart comes first to match QuadPart on a little-endian machine: 0x100000002 reads as LowPart 2
// and HighPart 1. The halves are reached through u only.
typedef union _LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
} LARGE_INTEGER, *PLARGE_INTEGER;

typedef union _ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  } u;
  ULONGLONG QuadPart;
} ULARGE_INTEGER, *PULARGE_INTEGER;

// Error codes of GetLastError that the system looks at.
#define ERROR_SUCCESS 0L
#define NO_ERROR 0L
#define ERROR_INVALID_FUNCTION 1L
#define ERROR_FILE_NOT_FOUND 2L
#define ERROR_PATH_NOT_FOUND 3L
#define ERROR_TOO_MANY_OPEN_FILES 4L
#define ERROR_ACCESS_DENIED 5L
#define ERROR_INVALID_HANDLE 6L
#define ERROR_NOT_ENOUGH_MEMORY 8L
// HRESULT_FROM_WIN32 turns this one into E_OUTOFMEMORY (14 is 0xE); ERROR_NOT_ENOUGH_MEMORY gives
// 0x80070008, which a test for E_OUTOFMEMORY misses.
#define ERROR_OUTOFMEMORY 14L
#define ERROR_NO_MORE_FILES 18L
#define ERROR_WRITE_PROTECT 19L
#define ERROR_NOT_READY 21L
#define ERROR_SHARING_VIOLATION 32L
#define ERROR_HANDLE_EOF 38L
#define ERROR_NOT_SUPPORTED 50L
#define ERROR_FILE_EXISTS 80L
#define ERROR_INVALID_PARAMETER 87L
#define ERROR_BROKEN_PIPE 109L
#define ERROR_INSUFFICIENT_BUFFER 122L
#define ERROR_INVALID_NAME 123L
#define ERROR_MOD_NOT_FOUND 126L
#define ERROR_PROC_NOT_FOUND 127L
#define ERROR_DIR_NOT_EMPTY 145L
#define ERROR_ALREADY_EXISTS 183L
#define ERROR_ENVVAR_NOT_FOUND 203L
#define ERROR_MORE_DATA 234L
#define ERROR_NO_MORE_ITEMS 259L
#define ERROR_DIRECTORY 267L
#define ERROR_OPERATION_ABORTED 995L
#define ERROR_IO_INCOMPLETE 996L
// Reports an overlapped operation that has started and not yet finished, so its buffer must stay
// valid until it completes.
#define ERROR_IO_PENDING 997L
#define ERROR_NOACCESS 998L
#define ERROR_CANTOPEN 1011L
#define ERROR_CANTREAD 1012L
#define ERROR_CANTWRITE 1013L
#define ERROR_KEY_DELETED 1018L
#define ERROR_INVALID_WINDOW_HANDLE 1400L
#define ERROR_TIMEOUT 1460L
#define ERROR_DEVICE_NOT_CONNECTED 1167L
#define ERROR_NOT_FOUND 1168L
#define ERROR_CLASS_ALREADY_EXISTS 1410L
#define ERROR_CLASS_DOES_NOT_EXIST 1411L
#define ERROR_RESOURCE_DATA_NOT_FOUND 1812L
#define ERROR_RESOURCE_TYPE_NOT_FOUND 1813L
#define ERROR_RESOURCE_NAME_NOT_FOUND 1814L
#define ERROR_GEN_FAILURE 31L
#define ERROR_BAD_FORMAT 11L
#define ERROR_INVALID_DATA 13L
