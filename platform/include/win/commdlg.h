// The common file dialogs: open, save and folder choice, as dialogs of this
// platform (a folder list, a name field and the file types).
#pragma once

#include "user.h"

// Each OFN_ value is a single bit, so options are joined with | in the Flags field of
// OPENFILENAMEW.
#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_SHOWHELP 0x00000010
#define OFN_ENABLEHOOK 0x00000020
#define OFN_NOVALIDATE 0x00000100
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_EXTENSIONDIFFERENT 0x00000400
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_NOREADONLYRETURN 0x00008000
#define OFN_NOTESTFILECREATE 0x00010000
#define OFN_EXPLORER 0x00080000
#define OFN_NODEREFERENCELINKS 0x00100000
#define OFN_LONGNAMES 0x00200000
#define OFN_ENABLESIZING 0x00800000
#define OFN_DONTADDTORECENT 0x02000000
#define OFN_FORCESHOWHIDDEN 0x10000000
#define CDERR_DIALOGFAILURE 0xFFFF
#define FNERR_BUFFERTOOSMALL 0x3003

// The controls of the file dialog, for tests that fill it in.
#define IDC_FILEDLG_NAME 1152
#define IDC_FILEDLG_LIST 1120
#define IDC_FILEDLG_TYPES 1136
#define IDC_FILEDLG_FOLDER 1088

typedef UINT_PTR (*LPOFNHOOKPROC)(HWND, UINT, WPARAM, LPARAM);

typedef struct tagOFNW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  // Pairs of label and pattern, each string ended by a null and the list by one more:
  // "Text\0*.txt\0\0" holds one file type.
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  // Counts filter pairs from 1, so 2 means the third and fourth strings of lpstrFilter.
  DWORD nFilterIndex;
  LPWSTR lpstrFile;
  // The room in lpstrFile in characters, not bytes, with the terminator included.
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  // By Win32 convention, character offsets into lpstrFile of the name and of its extension:
  // "/tmp/a.txt" gives 5 and 7.
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  LPCWSTR lpTemplateName;
  void* pvReserved;
  DWORD dwReserved;
  DWORD FlagsEx;
} OPENFILENAMEW, OPENFILENAME, *LPOPENFILENAMEW, *LPOPENFILENAME;

// Folder choice.
#define BIF_RETURNONLYFSDIRS 0x00000001
#define BIF_EDITBOX 0x00000010
#define BIF_NEWDIALOGSTYLE 0x00000040
// Both bits together, 0x40 | 0x10 = 0x50; test for the whole value, since either bit may be set
// alone.
#define BIF_USENEWUI (BIF_NEWDIALOGSTYLE | BIF_EDITBOX)
#define BIF_NONEWFOLDERBUTTON 0x00000200
#define MAX_PATH_FOLDER 260
// Left incomplete here, so callers can only pass pointers to it and get the folder's path through
// SHGetPathFromIDListW.
typedef struct _ITEMIDLIST ITEMIDLIST;
typedef ITEMIDLIST* PIDLIST_ABSOLUTE;
typedef const ITEMIDLIST* PCIDLIST_ABSOLUTE;
typedef ITEMIDLIST* LPITEMIDLIST;
typedef const ITEMIDLIST* LPCITEMIDLIST;
typedef int (*BFFCALLBACK)(HWND hwnd, UINT msg, LPARAM lParam, LPARAM data);
typedef struct _browseinfoW {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;
  LPWSTR pszDisplayName;
  LPCWSTR lpszTitle;
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
} BROWSEINFOW, BROWSEINFO, *LPBROWSEINFOW, *LPBROWSEINFO;

extern "C" {
TAVAPI BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn);
TAVAPI BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn);
// Tells a cancelled dialog from a failed one after a FALSE return: by Win32 convention, 0 means
// the user cancelled.
TAVAPI DWORD CommDlgExtendedError();
// The chosen folder as an id list (free it with CoTaskMemFree); null when cancelled.
TAVAPI PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW bi);
// Takes no buffer size, so by Win32 convention path must have room for MAX_PATH characters.
TAVAPI BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR path);
TAVAPI void ILFree(LPITEMIDLIST pidl);
}
// As macros, these also rename any member or method with the same name in code that includes this
// header.
#define GetOpenFileName GetOpenFileNameW
#define GetSaveFileName GetSaveFileNameW
#define SHBrowseForFolder SHBrowseForFolderW
#define SHGetPathFromIDList SHGetPathFromIDListW
