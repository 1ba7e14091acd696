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

// ---- notification-area icons ----
#define NIM_ADD 0x00000000
#define NIM_MODIFY 0x00000001
#define NIM_DELETE 0x00000002
#define NIM_SETFOCUS 0x00000003
#define NIM_SETVERSION 0x00000004

#define NIF_MESSAGE 0x00000001
#define NIF_ICON 0x00000002
#define NIF_TIP 0x00000004
#define NIF_STATE 0x00000008
#define NIF_INFO 0x00000010
#define NIF_GUID 0x00000020
#define NIF_REALTIME 0x00000040
#define NIF_SHOWTIP 0x00000080

#define NIS_HIDDEN 0x00000001
#define NIS_SHAREDICON 0x00000002

#define NIIF_NONE 0x00000000
#define NIIF_INFO 0x00000001
#define NIIF_WARNING 0x00000002
#define NIIF_ERROR 0x00000003

#define NOTIFYICON_VERSION 3
#define NOTIFYICON_VERSION_4 4

#define NIN_SELECT (0x0400 + 0)
#define NIN_KEYSELECT (NIN_SELECT | 0x1)
#define NIN_BALLOONSHOW (0x0400 + 2)
#define NIN_BALLOONHIDE (0x0400 + 3)
#define NIN_BALLOONTIMEOUT (0x0400 + 4)
#define NIN_BALLOONUSERCLICK (0x0400 + 5)

typedef struct _NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  union {
    UINT uTimeout;
    UINT uVersion;
  };
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
  GUID guidItem;
  HICON hBalloonIcon;
} NOTIFYICONDATAW, *PNOTIFYICONDATAW;
typedef NOTIFYICONDATAW NOTIFYICONDATA;
typedef PNOTIFYICONDATAW PNOTIFYICONDATA;

extern "C" {
// Adds, changes or removes an icon of the notification area. Clicks on it
// post uCallbackMessage to hWnd: wParam uID and lParam the mouse message, or
// with NOTIFYICON_VERSION_4 wParam the point and lParam the message (low
// word) and uID (high word). The icon is shown by the desktop's system tray
// where there is one; without one the call still succeeds (logged once).
TAVAPI BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);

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
inline BOOL Shell_NotifyIcon(DWORD message, PNOTIFYICONDATAW data) { return Shell_NotifyIconW(message, data); }
inline HINSTANCE ShellExecute(HWND owner, LPCWSTR verb, LPCWSTR file, LPCWSTR parameters, LPCWSTR directory,
                              INT showCommand) {
  return ShellExecuteW(owner, verb, file, parameters, directory, showCommand);
}
