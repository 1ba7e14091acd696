// Shell folders. The places behind each CSIDL value are those of tav/roots.h;
// paths come back in Windows form (UTF-16, '\' separators, no trailing '\').
#pragma once

#include "kernel.h"

#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_COMMON_APPDATA 0x0023
#define CSIDL_WINDOWS 0x0024
#define CSIDL_SYSTEM 0x0025
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_PROFILE 0x0028
#define CSIDL_COMMON_DOCUMENTS 0x002e
#define CSIDL_FLAG_CREATE 0x8000
#define CSIDL_FLAG_DONT_VERIFY 0x4000
#define CSIDL_FLAG_MASK 0xFF00

#define SE_ERR_FNF 2
#define SE_ERR_NOASSOC 31

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

extern "C" {
// Opens a file: a program is started with the parameters, anything else
// (documents, folders, URLs) goes to the desktop's opener, xdg-open (or the
// command in TAV_SHELL_OPEN). The verb is ignored. Greater than 32 on
// success, else ERROR_FILE_NOT_FOUND (2) or SE_ERR_NOASSOC (31).
TAVAPI HINSTANCE ShellExecuteW(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                               INT showCommand);
// Splits a command line by the Windows rules; free the result with LocalFree.
TAVAPI LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* count);

// TRUE and the folder in path (MAX_PATH characters); FALSE and an empty path
// when the folder is unknown or cannot be made.
TAVAPI BOOL SHGetSpecialFolderPathW(HWND owner, LPWSTR path, int csidl, BOOL create);
// S_OK, E_INVALIDARG for an unknown CSIDL, E_FAIL when the folder cannot be made.
TAVAPI HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);
}

inline BOOL SHGetSpecialFolderPath(HWND owner, LPWSTR path, int csidl, BOOL create) {
  return SHGetSpecialFolderPathW(owner, path, csidl, create);
}
inline HRESULT SHGetFolderPath(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path) {
  return SHGetFolderPathW(owner, csidl, token, flags, path);
}
inline HINSTANCE ShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                              INT showCommand) {
  return ShellExecuteW(owner, verb, file, parameters, directory, showCommand);
}
