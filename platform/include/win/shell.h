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

#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

extern "C" {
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
