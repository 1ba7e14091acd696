// The UI toolkit's notification-area icon: an icon with a tip, an optional
// animation through a list of icons and a context menu, over Shell_NotifyIcon.
// The icon talks to the shell through a hidden window of its own, which
// hands each mouse event on to the notification window (the parent given to
// Create) as XTWM_TRAY_NOTIFY (wParam the icon id, lParam the mouse message);
// when that window answers 0 the icon's own handling runs: the menu on a
// right click, the default item on a double click.
#pragma once

#include "../afxwin.h"

#include <vector>

// The message the notification window gets for every event of its icon.
#define XTWM_TRAY_NOTIFY 0x273D

class TAVAPI CXTTrayIcon : public CWnd {
  DECLARE_DYNAMIC(CXTTrayIcon)
 public:
  // Timer of the animation on the icon's own window.
  static const UINT_PTR kAnimationTimer = 1;

  CXTTrayIcon();
  ~CXTTrayIcon() override;

  // Makes the hidden window and adds the icon (resource uIcon of the resource
  // chain) with the tip; uMenuID names the menu whose first sub-menu a right
  // click shows, uDefMenuItemID its default item (a command id, or a
  // position with bDefMenuItemByPos). FALSE when the window or the icon
  // could not be made.
  virtual BOOL Create(LPCTSTR lpszCaption, DWORD dwStyle, CWnd* pParentWnd, UINT uIcon, UINT uMenuID = 0,
                      UINT uDefMenuItemID = 0, bool bDefMenuItemByPos = false);

  // Adds the icon to the notification area again when it is not there.
  BOOL AddIcon();
  BOOL RemoveIcon();
  BOOL HideIcon();
  BOOL ShowIcon();
  bool IsIconAdded() const { return m_bAdded; }

  BOOL SetIcon(HICON hIcon);
  BOOL SetIcon(UINT nIDResource);
  HICON GetIcon() const { return m_hIcon; }
  BOOL SetTooltipText(LPCTSTR lpszTip);
  CString GetTooltipText() const { return m_strTip; }
  BOOL SetDefaultMenuItem(UINT uItem, bool bByPos);
  UINT GetMenuID() const { return m_nMenuID; }
  void SetNotificationWnd(CWnd* pWnd) { m_pNotifyWnd = pWnd; }
  CWnd* GetNotificationWnd() const { return m_pNotifyWnd; }
  UINT GetID() const { return m_nID; }

  // The animation: the icons (resource ids) shown in turn, a frame every uElapse ms.
  BOOL SetAnimationIcons(const UINT* lpIDArray, int nIDCount);
  BOOL StartAnimation(UINT uElapse = 500);
  void StopAnimation();
  bool IsAnimating() const { return m_bAnimating; }
  int GetAnimationFrame() const { return m_nFrame; }

  // Installs the icon when a notification area is there to take it; true
  // when the icon is added.
  virtual bool InstallIconPending();
  // Hides the window into the notification area (the toolkit's minimise to
  // tray); true when done.
  virtual bool MinimizeToTray(CWnd* pWnd);
  virtual void RemoveAnimationIcons();
  // The icon's own handling of an event the notification window left alone;
  // 1 when handled.
  virtual LRESULT OnTrayNotification(WPARAM wParam, LPARAM lParam);

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL Notify(DWORD action, UINT flags);

  CWnd* m_pNotifyWnd = nullptr;
  UINT m_nID = 1;
  HICON m_hIcon = nullptr;
  CString m_strTip;
  UINT m_nMenuID = 0;
  UINT m_nDefaultItem = 0;
  bool m_bDefaultByPos = false;
  bool m_bAdded = false;
  bool m_bHidden = false;
  std::vector<HICON> m_animation;
  bool m_bAnimating = false;
  int m_nFrame = 0;
};
