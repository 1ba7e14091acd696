// CMenu: the framework object of a menu.
#pragma once

#include "../win/menu.h"
#include "CObject.h"
#include "CString.h"

// Wraps a menu handle in an object whose inline methods pass m_hMenu straight to the global menu
// functions and hand back their results. They keep no state of their own and do not check the
// handle first, so it must be set before they are useful. Drawing and measuring are virtual hooks
// that do nothing until a derived class overrides them.
class CWnd;
struct tagDRAWITEMSTRUCT;
struct tagMEASUREITEMSTRUCT;

class TAVAPI CMenu : public CObject {
  // Creation by run-time class uses new CMenu, so the default constructor must stay available. The
  // macro also leaves the access level public.
  DECLARE_DYNCREATE(CMenu)
 public:
  // Null until a menu is given to the object; the inline wrappers read it directly.
  HMENU m_hMenu = nullptr;

  CMenu() = default;
  ~CMenu() override;
  // A copy would leave two objects holding the same handle.
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  // Both answer null on a null object, as the framework's callers expect.
  operator HMENU() const { return GetSafeHmenu(); }
  HMENU GetSafeHmenu() const;
  // The object attached to a menu, or a temporary one kept until the menu is
  // destroyed through the framework or DeleteTempMap.
  static CMenu* PASCAL FromHandle(HMENU hMenu);
  static void PASCAL DeleteTempMap();
  BOOL Attach(HMENU hMenu);
  HMENU Detach();

  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL LoadMenu(LPCTSTR lpszResourceName);
  BOOL LoadMenu(UINT nIDResource);
  BOOL LoadMenuIndirect(const void* lpMenuTemplate);
  BOOL DestroyMenu();

  CMenu* GetSubMenu(int nPos) const;
  // The leading :: is required here and below: inside the class the plain name finds the method
  // itself, not the global function.
  int GetMenuItemCount() const { return ::GetMenuItemCount(m_hMenu); }
  UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
  UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
  int GetMenuString(UINT nIDItem, LPTSTR lpString, int nMaxCount, UINT nFlags) const {
    return ::GetMenuStringW(m_hMenu, nIDItem, lpString, nMaxCount, nFlags);
  }
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  // fByPos comes last here so that it can have a default, but third in the global call. By default
  // uItem is a command ID, not a position.
  BOOL GetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE) {
    return ::GetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
  }
  BOOL SetMenuItemInfo(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE) {
    return ::SetMenuItemInfoW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
  }
  BOOL InsertMenuItem(UINT uItem, LPMENUITEMINFO lpMenuItemInfo, BOOL fByPos = FALSE) {
    return ::InsertMenuItemW(m_hMenu, uItem, fByPos, lpMenuItemInfo);
  }
  // The ID is pointer-sized because with MF_POPUP it carries a submenu handle. The defaults let a
  // separator be added with flags alone.
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr) {
    return ::AppendMenuW(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr) {
    return ::InsertMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr) {
    return ::ModifyMenuW(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
  // Unlike RemoveMenu, which only detaches a submenu, this also destroys the submenu the item
  // opens.
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    // The global function returns -1 for a missing item, which the cast turns into 0xFFFFFFFF;
    // compare with (UINT)-1, not with < 0.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
  }
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
  }
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
  // The two arguments change places on the way to the global function. Both are integers, so
  // passing them in the wrong order would still compile.
  UINT GetDefaultItem(UINT gmdiFlags, BOOL fByPos = FALSE) { return ::GetMenuDefaultItem(m_hMenu, fByPos, gmdiFlags); }
  BOOL SetMenuItemBitmaps(UINT nPosition, UINT nFlags, HBITMAP unchecked, HBITMAP checked) {
    return ::SetMenuItemBitmaps(m_hMenu, nPosition, nFlags, unchecked, checked);
  }
  // With TPM_RETURNCMD the chosen command; otherwise TRUE, and the owner gets WM_COMMAND.
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);
  BOOL TrackPopupMenuEx(UINT fuFlags, int x, int y, CWnd* pWnd, LPTPMPARAMS lptpm);

  virtual void DrawItem(tagDRAWITEMSTRUCT* lpDrawItemStruct) {}
  virtual void MeasureItem(tagMEASUREITEMSTRUCT* lpMeasureItemStruct) {}
};
