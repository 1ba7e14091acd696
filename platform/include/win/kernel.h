// Kernel services: last error, handles, environment, debug output, version
// information and modules. Synchronisation is in sync.h, threads in thread.h,
// processes in process.h.
#pragma once

#include "types.h"

typedef struct _SECURITY_ATTRIBUTES {
  DWORD nLength;
  LPVOID lpSecurityDescriptor;
  BOOL bInheritHandle;
} SECURITY_ATTRIBUTES, *PSECURITY_ATTRIBUTES, *LPSECURITY_ATTRIBUTES;

#define DUPLICATE_CLOSE_SOURCE 0x00000001
#define DUPLICATE_SAME_ACCESS 0x00000002

#define ERROR_NOT_OWNER 288L
#define ERROR_TOO_MANY_POSTS 298L
#define ERROR_INVALID_HANDLE_STATE 1609L
#define ERROR_CALL_NOT_IMPLEMENTED 120L
#define ERROR_BAD_ENVIRONMENT 10L
#define ERROR_NOT_ENOUGH_QUOTA 1816L

// Version information (GetVersionEx).
#define VER_PLATFORM_WIN32s 0
#define VER_PLATFORM_WIN32_WINDOWS 1
#define VER_PLATFORM_WIN32_NT 2
#define VER_NT_WORKSTATION 0x0000001
#define VER_NT_DOMAIN_CONTROLLER 0x0000002
#define VER_NT_SERVER 0x0000003

typedef struct _OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
} OSVERSIONINFOW, *POSVERSIONINFOW, *LPOSVERSIONINFOW, OSVERSIONINFO, *POSVERSIONINFO, *LPOSVERSIONINFO;

typedef struct _OSVERSIONINFOEXW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
  WORD wServicePackMajor;
  WORD wServicePackMinor;
  WORD wSuiteMask;
  BYTE wProductType;
  BYTE wReserved;
} OSVERSIONINFOEXW, *POSVERSIONINFOEXW, *LPOSVERSIONINFOEXW, OSVERSIONINFOEX, *POSVERSIONINFOEX,
    *LPOSVERSIONINFOEX;

extern "C" {
TAVAPI DWORD GetLastError();
TAVAPI void SetLastError(DWORD code);

// Handles of kernel objects (events, mutexes, semaphores, threads, processes, files).
TAVAPI BOOL CloseHandle(HANDLE h);
TAVAPI BOOL DuplicateHandle(HANDLE sourceProcess, HANDLE source, HANDLE targetProcess, LPHANDLE target,
                            DWORD access, BOOL inherit, DWORD options);

// Environment.
TAVAPI DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buffer, DWORD size);
TAVAPI DWORD GetEnvironmentVariableA(LPCSTR name, LPSTR buffer, DWORD size);
TAVAPI BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value);
TAVAPI BOOL SetEnvironmentVariableA(LPCSTR name, LPCSTR value);

// Debugger output: stderr when TAV_DEBUG_OUTPUT=1, and the hook of tav/kernel.h.
TAVAPI void OutputDebugStringW(LPCWSTR text);
TAVAPI void OutputDebugStringA(LPCSTR text);

// The reported Windows version (a platform setting, see tav/kernel.h).
TAVAPI BOOL GetVersionExW(LPOSVERSIONINFOW info);
TAVAPI DWORD GetVersion();

// Modules. A null module is the program itself.
TAVAPI DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
TAVAPI DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size);

// number * numerator / denominator through 64 bits, rounded to the nearest
// integer (halves away from zero); -1 on overflow or a zero denominator.
TAVAPI int MulDiv(int number, int numerator, int denominator);
}

inline DWORD GetEnvironmentVariable(LPCWSTR name, LPWSTR buffer, DWORD size) {
  return GetEnvironmentVariableW(name, buffer, size);
}
inline BOOL SetEnvironmentVariable(LPCWSTR name, LPCWSTR value) { return SetEnvironmentVariableW(name, value); }
inline void OutputDebugString(LPCWSTR text) { OutputDebugStringW(text); }
inline BOOL GetVersionEx(LPOSVERSIONINFOW info) { return GetVersionExW(info); }
inline BOOL GetVersionEx(LPOSVERSIONINFOEXW info) { return GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(info)); }
inline BOOL GetVersionExW(LPOSVERSIONINFOEXW info) { return GetVersionExW(reinterpret_cast<LPOSVERSIONINFOW>(info)); }
inline DWORD GetModuleFileName(HMODULE module, LPWSTR buffer, DWORD size) {
  return GetModuleFileNameW(module, buffer, size);
}
