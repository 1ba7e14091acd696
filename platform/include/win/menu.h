// Menus: menu objects, their items, pop-up menus tracked in their own window.
#pragma once

#include "resources.h"
#include "user.h"

#define MF_INSERT 0x00000000L
#define MF_CHANGE 0x00000080L
#define MF_APPEND 0x00000100L
#define MF_DELETE 0x00000200L
#define MF_REMOVE 0x00001000L
#define MF_BYCOMMAND 0x00000000L
#define MF_BYPOSITION 0x00000400L
#define MF_ENABLED 0x00000000L
#define MF_UNCHECKED 0x00000000L
#define MF_STRING 0x00000000L
#define MF_BITMAP 0x00000004L
#define MF_OWNERDRAW 0x00000100L
#define MF_USECHECKBITMAPS 0x00000200L
#define MF_UNHILITE 0x00000000L
#define MF_HILITE 0x00000080L
#define MF_DEFAULT 0x00001000L
#define MF_SYSMENU 0x00002000L
#define MF_RIGHTJUSTIFY 0x00004000L
#define MF_MOUSESELECT 0x00008000L
#define MFT_STRING MF_STRING
#define MFT_BITMAP MF_BITMAP
#define MFT_MENUBARBREAK MF_MENUBARBREAK
#define MFT_MENUBREAK MF_MENUBREAK
#define MFT_OWNERDRAW MF_OWNERDRAW
#define MFT_RADIOCHECK 0x00000200L
#define MFT_SEPARATOR MF_SEPARATOR
#define MFT_RIGHTORDER 0x00002000L
#define MFT_RIGHTJUSTIFY MF_RIGHTJUSTIFY
#define MFS_GRAYED 0x00000003L
#define MFS_DISABLED MFS_GRAYED
#define MFS_CHECKED MF_CHECKED
#define MFS_HILITE MF_HILITE
#define MFS_ENABLED MF_ENABLED
#define MFS_UNCHECKED MF_UNCHECKED
#define MFS_UNHILITE MF_UNHILITE
#define MFS_DEFAULT MF_DEFAULT
#define MIIM_STATE 0x00000001
#define MIIM_ID 0x00000002
#define MIIM_SUBMENU 0x00000004
#define MIIM_CHECKMARKS 0x00000008
#define MIIM_TYPE 0x00000010
#define MIIM_DATA 0x00000020
#define MIIM_STRING 0x00000040
#define MIIM_BITMAP 0x00000080
#define MIIM_FTYPE 0x00000100

#define TPM_LEFTBUTTON 0x0000L
#define TPM_RIGHTBUTTON 0x0002L
#define TPM_LEFTALIGN 0x0000L
#define TPM_CENTERALIGN 0x0004L
#define TPM_RIGHTALIGN 0x0008L
#define TPM_TOPALIGN 0x0000L
#define TPM_VCENTERALIGN 0x0010L
#define TPM_BOTTOMALIGN 0x0020L
#define TPM_HORIZONTAL 0x0000L
#define TPM_VERTICAL 0x0040L
#define TPM_NONOTIFY 0x0080L
#define TPM_RETURNCMD 0x0100L
#define TPM_RECURSE 0x0001L
#define TPM_NOANIMATION 0x4000L

#define WM_MENUCHAR 0x0120
#define WM_UNINITMENUPOPUP 0x0125
#define WM_MENURBUTTONUP 0x0122
#define MNC_IGNORE 0
#define MNC_CLOSE 1
#define MNC_EXECUTE 2
#define MNC_SELECT 3

typedef struct tagMENUITEMINFOW {
  UINT cbSize;
  UINT fMask;
  UINT fType;
  UINT fState;
  UINT wID;
  HMENU hSubMenu;
  HBITMAP hbmpChecked;
  HBITMAP hbmpUnchecked;
  ULONG_PTR dwItemData;
  LPWSTR dwTypeData;
  UINT cch;
  HBITMAP hbmpItem;
} MENUITEMINFOW, MENUITEMINFO, *LPMENUITEMINFOW, *LPMENUITEMINFO;
typedef const MENUITEMINFOW* LPCMENUITEMINFOW;
typedef LPCMENUITEMINFOW LPCMENUITEMINFO;

typedef struct tagTPMPARAMS {
  UINT cbSize;
  RECT rcExclude;
} TPMPARAMS, *LPTPMPARAMS;

extern "C" {
TAVAPI HMENU CreateMenu();
TAVAPI HMENU CreatePopupMenu();
TAVAPI BOOL DestroyMenu(HMENU menu);
TAVAPI BOOL IsMenu(HMENU menu);
TAVAPI int GetMenuItemCount(HMENU menu);
TAVAPI UINT GetMenuItemID(HMENU menu, int pos);
TAVAPI HMENU GetSubMenu(HMENU menu, int pos);
TAVAPI UINT GetMenuState(HMENU menu, UINT item, UINT flags);
TAVAPI int GetMenuStringW(HMENU menu, UINT item, LPWSTR buf, int max, UINT flags);
TAVAPI BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR id, LPCWSTR text);
TAVAPI BOOL InsertMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCWSTR text);
TAVAPI BOOL ModifyMenuW(HMENU menu, UINT pos, UINT flags, UINT_PTR id, LPCWSTR text);
TAVAPI BOOL RemoveMenu(HMENU menu, UINT pos, UINT flags);
TAVAPI BOOL DeleteMenu(HMENU menu, UINT pos, UINT flags);
TAVAPI BOOL EnableMenuItem(HMENU menu, UINT item, UINT enable);  // returns the previous state, -1 when missing
TAVAPI DWORD CheckMenuItem(HMENU menu, UINT item, UINT check);
TAVAPI BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
TAVAPI BOOL SetMenuDefaultItem(HMENU menu, UINT item, UINT byPos);
TAVAPI UINT GetMenuDefaultItem(HMENU menu, UINT byPos, UINT flags);
TAVAPI BOOL GetMenuItemInfoW(HMENU menu, UINT item, BOOL byPos, LPMENUITEMINFOW info);
TAVAPI BOOL SetMenuItemInfoW(HMENU menu, UINT item, BOOL byPos, LPCMENUITEMINFOW info);
TAVAPI BOOL InsertMenuItemW(HMENU menu, UINT item, BOOL byPos, LPCMENUITEMINFOW info);
TAVAPI BOOL SetMenuItemBitmaps(HMENU menu, UINT pos, UINT flags, HBITMAP unchecked, HBITMAP checked);
TAVAPI BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect);
TAVAPI BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS params);
TAVAPI BOOL EndMenu();
TAVAPI BOOL DrawMenuBar(HWND hwnd);
}

#define AppendMenu AppendMenuW
#define InsertMenu InsertMenuW
#define ModifyMenu ModifyMenuW
#define GetMenuString GetMenuStringW
#define GetMenuItemInfo GetMenuItemInfoW
#define SetMenuItemInfo SetMenuItemInfoW
#define InsertMenuItem InsertMenuItemW
