// Processes: identity of the current one, the command line, and starting,
// waiting for and ending child processes. A process handle is signalled
// when the process has ended.
#pragma once

#include "kernel.h"

#define CREATE_NEW_CONSOLE 0x00000010
#define CREATE_NO_WINDOW 0x08000000
#define DETACHED_PROCESS 0x00000008
#define NORMAL_PRIORITY_CLASS 0x00000020
#define CREATE_UNICODE_ENVIRONMENT 0x00000400
#define STARTF_USESHOWWINDOW 0x00000001

typedef struct _STARTUPINFOW {
  DWORD cb;
  LPWSTR lpReserved;
  LPWSTR lpDesktop;
  LPWSTR lpTitle;
  DWORD dwX, dwY, dwXSize, dwYSize, dwXCountChars, dwYCountChars, dwFillAttribute;
  DWORD dwFlags;
  WORD wShowWindow;
  WORD cbReserved2;
  LPBYTE lpReserved2;
  HANDLE hStdInput, hStdOutput, hStdError;
} STARTUPINFOW, *LPSTARTUPINFOW, STARTUPINFO, *LPSTARTUPINFO;

typedef struct _PROCESS_INFORMATION {
  HANDLE hProcess;
  HANDLE hThread;
  DWORD dwProcessId;
  DWORD dwThreadId;
} PROCESS_INFORMATION, *PPROCESS_INFORMATION, *LPPROCESS_INFORMATION;

extern "C" {
TAVAPI DWORD GetCurrentProcessId();
// A pseudo handle that means "the calling process" (needs no CloseHandle).
TAVAPI HANDLE GetCurrentProcess();

// The program's command line, its arguments quoted as Windows would.
TAVAPI LPWSTR GetCommandLineW();

// Starts a program. The file is the application name, else the first word of
// the command line (Windows quoting rules); paths may use '\'. The program's
// own module path (GetModuleFileName) starts the running executable again.
// Both handles of the result are signalled when the process ends.
TAVAPI BOOL CreateProcessW(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                           LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                           LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                           LPPROCESS_INFORMATION processInformation);
TAVAPI BOOL GetExitCodeProcess(HANDLE process, LPDWORD exitCode);
// Ends a child process this process started (SIGKILL).
TAVAPI BOOL TerminateProcess(HANDLE process, UINT exitCode);
[[noreturn]] TAVAPI void ExitProcess(UINT exitCode);
}

inline LPWSTR GetCommandLine() { return GetCommandLineW(); }
inline BOOL CreateProcess(LPCWSTR applicationName, LPWSTR commandLine, LPSECURITY_ATTRIBUTES processAttributes,
                          LPSECURITY_ATTRIBUTES threadAttributes, BOOL inheritHandles, DWORD creationFlags,
                          LPVOID environment, LPCWSTR currentDirectory, LPSTARTUPINFOW startupInfo,
                          LPPROCESS_INFORMATION processInformation) {
  return CreateProcessW(applicationName, commandLine, processAttributes, threadAttributes, inheritHandles,
                        creationFlags, environment, currentDirectory, startupInfo, processInformation);
}
