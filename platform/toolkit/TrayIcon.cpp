// The toolkit's notification-area icon over Shell_NotifyIcon (the display
// back end shows it in the desktop's system tray when there is one).
#include "toolkit/TrayIcon.h"

#include "mfc/resources.h"
#include "win/shell.h"

// Keeps one icon in the notification area and turns mouse events on it into a menu or a command.
// Create makes a window of no size that receives the shell's callbacks and the animation timer. A
// callback goes to m_pNotifyWnd first and, if that returns 0, to OnTrayNotification. m_bAdded
// records whether the shell has the icon: setters store their value and send it just when it does,
// and AddIcon later sends what was stored. The object owns the still icon and the animation
// frames.
IMPLEMENT_DYNAMIC(CXTTrayIcon, CWnd)

namespace {

// Loads the icon at the small icon size, or 16 where the system reports none. The caller owns the
// result, which is null when the load fails.
HICON LoadTrayIcon(UINT id) {
  LPCTSTR name = MAKEINTRESOURCEW(id);
  HINSTANCE inst = AfxFindResourceHandle(name, RT_GROUP_ICON);
  int cx = GetSystemMetrics(SM_CXSMICON), cy = GetSystemMetrics(SM_CYSMICON);
  return static_cast<HICON>(LoadImageW(inst, name, IMAGE_ICON, cx > 0 ? cx : 16, cy > 0 ? cy : 16, 0));
}

}  // namespace

CXTTrayIcon::CXTTrayIcon() = default;

CXTTrayIcon::~CXTTrayIcon() {
  // Removal needs the window handle to name the icon to the shell, so the window is destroyed
  // last.
  RemoveIcon();
  RemoveAnimationIcons();
  if (m_hIcon) DestroyIcon(m_hIcon);
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CXTTrayIcon::Create(LPCTSTR lpszCaption, DWORD dwStyle, CWnd* pParentWnd, UINT uIcon, UINT uMenuID,
                         UINT uDefMenuItemID, bool bDefMenuItemByPos) {
  m_pNotifyWnd = pParentWnd;
  m_nMenuID = uMenuID;
  m_nDefaultItem = uDefMenuItemID;
  m_bDefaultByPos = bDefMenuItemByPos;
  m_strTip = lpszCaption ? lpszCaption : _T("");
  if (!GetSafeHwnd() &&
      !CreateEx(0, AfxRegisterWndClass(0), _T("TrayIconWindow"), WS_POPUP, 0, 0, 0, 0, nullptr, nullptr))
    return FALSE;
  HICON icon = LoadTrayIcon(uIcon);
  if (!icon) return FALSE;
  // The new icon is loaded before the old one is destroyed, so a failed load leaves the old one in
  // place.
  if (m_hIcon) DestroyIcon(m_hIcon);
  m_hIcon = icon;
  m_bHidden = (dwStyle & NIS_HIDDEN) != 0;
  return AddIcon();
}

// The shell finds the icon by window and ID; flags tell it which of the other fields to read.
BOOL CXTTrayIcon::Notify(DWORD action, UINT flags) {
  NOTIFYICONDATAW nid{};
  nid.cbSize = sizeof nid;
  nid.hWnd = GetSafeHwnd();
  nid.uID = m_nID;
  nid.uFlags = flags;
  nid.uCallbackMessage = XTWM_TRAY_NOTIFY;
  nid.hIcon = m_hIcon;
  if (flags & NIF_TIP) {
    // Longer tips are cut to leave one place for the terminating null, which the zeroed structure
    // supplies.
    int n = std::min(m_strTip.GetLength(), static_cast<int>(sizeof nid.szTip / sizeof nid.szTip[0]) - 1);
    for (int i = 0; i < n; ++i) nid.szTip[i] = m_strTip[i];
  }
  if (flags & NIF_STATE) {
    nid.dwStateMask = NIS_HIDDEN;
    nid.dwState = m_bHidden ? NIS_HIDDEN : 0;
  }
  return Shell_NotifyIconW(action, &nid);
}

BOOL CXTTrayIcon::AddIcon() {
  if (!GetSafeHwnd()) return FALSE;
  if (m_bAdded) return TRUE;
  // After a failure the flag stays false, so a later call tries again.
  m_bAdded = Notify(NIM_ADD, NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_STATE) != FALSE;
  return m_bAdded;
}

BOOL CXTTrayIcon::RemoveIcon() {
  if (!m_bAdded) return TRUE;
  m_bAdded = false;
  return Notify(NIM_DELETE, 0);
}

BOOL CXTTrayIcon::HideIcon() {
  m_bHidden = true;
  return m_bAdded ? Notify(NIM_MODIFY, NIF_STATE) : TRUE;
}

// An icon not yet added is added now, and AddIcon passes the new state along.
BOOL CXTTrayIcon::ShowIcon() {
  m_bHidden = false;
  return m_bAdded ? Notify(NIM_MODIFY, NIF_STATE) : AddIcon();
}

// Takes ownership of hIcon and destroys the one before it, unless both are the same handle.
BOOL CXTTrayIcon::SetIcon(HICON hIcon) {
  if (!hIcon) return FALSE;
  if (m_hIcon && m_hIcon != hIcon) DestroyIcon(m_hIcon);
  m_hIcon = hIcon;
  return m_bAdded ? Notify(NIM_MODIFY, NIF_ICON) : TRUE;
}

BOOL CXTTrayIcon::SetIcon(UINT nIDResource) { return SetIcon(LoadTrayIcon(nIDResource)); }

BOOL CXTTrayIcon::SetTooltipText(LPCTSTR lpszTip) {
  m_strTip = lpszTip ? lpszTip : _T("");
  return m_bAdded ? Notify(NIM_MODIFY, NIF_TIP) : TRUE;
}

BOOL CXTTrayIcon::SetDefaultMenuItem(UINT uItem, bool bByPos) {
  m_nDefaultItem = uItem;
  m_bDefaultByPos = bByPos;
  return TRUE;
}

BOOL CXTTrayIcon::SetAnimationIcons(const UINT* lpIDArray, int nIDCount) {
  // The timer shows icons from m_animation, so it is stopped before they are destroyed.
  StopAnimation();
  RemoveAnimationIcons();
  for (int i = 0; i < nIDCount; ++i) {
    HICON icon = LoadTrayIcon(lpIDArray[i]);
    if (!icon) {
      // All or nothing: one failed load drops the frames loaded so far.
      RemoveAnimationIcons();
      return FALSE;
    }
    m_animation.push_back(icon);
  }
  return TRUE;
}

void CXTTrayIcon::RemoveAnimationIcons() {
  for (HICON icon : m_animation) DestroyIcon(icon);
  m_animation.clear();
}

BOOL CXTTrayIcon::StartAnimation(UINT uElapse) {
  if (m_animation.empty() || !GetSafeHwnd()) return FALSE;
  m_bAnimating = true;
  // The timer advances before it shows a frame, so with three frames the order is 1, 2, 0.
  m_nFrame = 0;
  SetTimer(kAnimationTimer, uElapse ? uElapse : 500, nullptr);
  return TRUE;
}

void CXTTrayIcon::StopAnimation() {
  if (!m_bAnimating) return;
  m_bAnimating = false;
  if (GetSafeHwnd()) KillTimer(kAnimationTimer);
  // Back to the still icon.
  if (m_bAdded) Notify(NIM_MODIFY, NIF_ICON);
}

bool CXTTrayIcon::InstallIconPending() { return AddIcon() != FALSE; }

bool CXTTrayIcon::MinimizeToTray(CWnd* pWnd) {
  if (!pWnd || !pWnd->GetSafeHwnd()) return false;
  pWnd->ShowWindow(SW_HIDE);
  return true;
}

// Returns 1 when the event was handled and 0 when it was not. The right button opens the first
// submenu of the menu resource; a double click runs the default item.
LRESULT CXTTrayIcon::OnTrayNotification(WPARAM wParam, LPARAM lParam) {
  if (wParam != m_nID || !m_pNotifyWnd || !m_pNotifyWnd->GetSafeHwnd()) return 0;
  if (lParam == WM_RBUTTONUP && m_nMenuID) {
    CMenu menu;
    if (!menu.LoadMenu(m_nMenuID)) return 0;
    CMenu* sub = menu.GetSubMenu(0);
    if (!sub) return 0;
    SetMenuDefaultItem(sub->m_hMenu, m_nDefaultItem, m_bDefaultByPos);
    POINT pt;
    GetCursorPos(&pt);
    // Without the foreground the menu would stay open when the user clicks elsewhere. The empty
    // message posted after it is the customary partner of this call and lets the menu close
    // properly.
    m_pNotifyWnd->SetForegroundWindow();
    ::TrackPopupMenu(sub->m_hMenu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, 0, m_pNotifyWnd->GetSafeHwnd(),
                     nullptr);
    m_pNotifyWnd->PostMessage(WM_NULL, 0, 0);
    return 1;
  }
  if (lParam == WM_LBUTTONDBLCLK && m_nDefaultItem) {
    UINT cmd = m_nDefaultItem;
    if (m_bDefaultByPos && m_nMenuID) {
      CMenu menu;
      if (!menu.LoadMenu(m_nMenuID) || !menu.GetSubMenu(0)) return 0;
      // The default item is a position here, but WM_COMMAND needs an ID, so the menu is loaded to
      // look it up.
      cmd = menu.GetSubMenu(0)->GetMenuItemID(static_cast<int>(m_nDefaultItem));
    }
    m_pNotifyWnd->SendMessage(WM_COMMAND, cmd, 0);
    return 1;
  }
  return 0;
}

LRESULT CXTTrayIcon::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == XTWM_TRAY_NOTIFY) {
    // The notification window first; what it leaves goes to the icon's own handling.
    LRESULT handled = 0;
    if (m_pNotifyWnd && m_pNotifyWnd->GetSafeHwnd())
      handled = m_pNotifyWnd->SendMessage(XTWM_TRAY_NOTIFY, wParam, lParam);
    if (!handled) handled = OnTrayNotification(wParam, lParam);
    return handled;
  }
  if (message == WM_TIMER && wParam == kAnimationTimer) {
    if (m_bAnimating && !m_animation.empty() && m_bAdded) {
      m_nFrame = (m_nFrame + 1) % static_cast<int>(m_animation.size());
      // Filled here and not through Notify, which would send m_hIcon. That still icon stays
      // untouched for StopAnimation to bring back.
      NOTIFYICONDATAW nid{};
      nid.cbSize = sizeof nid;
      nid.hWnd = GetSafeHwnd();
      nid.uID = m_nID;
      nid.uFlags = NIF_ICON;
      nid.hIcon = m_animation[static_cast<size_t>(m_nFrame)];
      Shell_NotifyIconW(NIM_MODIFY, &nid);
    }
    return 0;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
