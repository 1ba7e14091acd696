// The clipboard of the process: formats with global memory blocks.
#pragma once

#include "memory.h"
#include "user.h"

#define CF_TEXT 1
#define CF_BITMAP 2
#define CF_OEMTEXT 7
#define CF_DIB 8
#define CF_UNICODETEXT 13
#define CF_HDROP 15
#define CF_LOCALE 16

#define WM_RENDERFORMAT 0x0305
#define WM_RENDERALLFORMATS 0x0306
#define WM_DESTROYCLIPBOARD 0x0307
#define WM_CLIPBOARDUPDATE 0x031D

extern "C" {
TAVAPI BOOL OpenClipboard(HWND owner);
TAVAPI BOOL CloseClipboard();
TAVAPI BOOL EmptyClipboard();
// The clipboard takes the block; it is freed when the clipboard is emptied.
TAVAPI HANDLE SetClipboardData(UINT format, HANDLE data);
// CF_TEXT and CF_UNICODETEXT are converted into each other (code page 0).
TAVAPI HANDLE GetClipboardData(UINT format);
TAVAPI BOOL IsClipboardFormatAvailable(UINT format);
TAVAPI int CountClipboardFormats();
TAVAPI UINT EnumClipboardFormats(UINT format);
TAVAPI HWND GetClipboardOwner();
TAVAPI HWND GetOpenClipboardWindow();
TAVAPI UINT RegisterClipboardFormatW(LPCWSTR name);
TAVAPI DWORD GetClipboardSequenceNumber();
}
#define RegisterClipboardFormat RegisterClipboardFormatW
