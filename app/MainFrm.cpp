/*
 * Runs the program's main window and its tray icon, and is the place where other parts send their
 * window messages. The constructor prepares the data folder, the settings and the log before any
 * window exists; OnCreate then places the window, registers for device events and adds the tray
 * icon, and gives up if a needed step fails. After that the message map drives everything:
 * handlers change the frame or the icon, keep a value for others to ask for, or hand the message
 * to the active view. m_nTrayMode tells whether the window has left the taskbar, and the minimise,
 * restore and position code depends on it. Exit from the tray menu and a language change both post
 * WM_CLOSE, so they end in the same closing sequence.
 */
#include "MainFrm.h"

#include <dbt.h>
#include <wtsapi32.h>
#include <tav/user.h>
#include <toolkit/CommandBars.h>
#include <toolkit/SkinManager.h>

#include "ConnectManagerInfoDlg.h"
#include "Dashpoint.h"
#include "DebugDialog.h"
#include "DashpointDoc.h"
#include "DashpointView.h"
#include "GlobalFunction.h"
#include "QVStatusLog.h"
#include "Resource.h"
#include "RoutelayAdapter.h"
#include "SQLEngine.h"

// Dynamic creation lets MFC build the frame from its runtime class, which needs a constructor
// without arguments. In the map below several messages share one handler; OnPassToView,
// OnPostToView and OnOpenDebugDialog tell them apart through GetCurrentMessage.
IMPLEMENT_DYNCREATE(CMainFrame, CBaseFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CBaseFrame)
  ON_WM_CREATE()
  ON_WM_SYSCOMMAND()
  ON_WM_TIMER()
  ON_WM_CLOSE()
  ON_WM_NCMOUSEMOVE()
  ON_COMMAND(ID_APP_EXIT, &CMainFrame::OnAppExit)
  ON_MESSAGE(WM_DISPLAYCHANGE, &CMainFrame::OnDisplayChange)
  ON_MESSAGE(XTWM_TRAY_NOTIFY, &CMainFrame::OnTrayNotify)
  ON_MESSAGE(WM_LANGUAGE_CHANGED, &CMainFrame::OnLanguageChanged)
  ON_MESSAGE(WM_MAINFRAME_ACTIVATE_INSTANCE, &CMainFrame::OnActivateInstance)
  ON_MESSAGE(WM_UPDATE_RSSI, &CMainFrame::OnUpdateRSSI)
  ON_MESSAGE(WM_MESSAGE_ICON_BLINK, &CMainFrame::OnMessageIconBlink)
  ON_MESSAGE(WM_MAINFRAME_BUTTON_REGION, &CMainFrame::OnButtonRegion)
  ON_MESSAGE(WM_UPDATE_DATA_CLASS, &CMainFrame::OnUpdateDataClass)
  ON_MESSAGE(WM_MAINFRAME_TRAY_ANIMATION, &CMainFrame::OnTrayAnimation)
  ON_MESSAGE(WM_MAINFRAME_TRAY_ICON, &CMainFrame::OnTrayIconSelect)
  ON_MESSAGE(WM_MAINFRAME_REDRAW_SHADOW, &CMainFrame::OnRedrawShadow)
  ON_MESSAGE(WM_SET_PROGRESS_STATUS, &CMainFrame::OnPassToView)
  ON_MESSAGE(WM_AT_READING_SMS, &CMainFrame::OnPassToView)
  ON_MESSAGE(WM_SAVE_ITEM, &CMainFrame::OnPassToView)
  ON_MESSAGE(WM_REMOVE_PC_PHONEBOOK, &CMainFrame::OnPassToView)
  ON_MESSAGE(WM_REFRESH_SETTINGS, &CMainFrame::OnPostToView)
  ON_MESSAGE(WM_NOTIFY_MODEM_STATUS, &CMainFrame::OnNotifyModemStatus)
  ON_MESSAGE(WM_ENABLE_MAIN_WINDOWS, &CMainFrame::OnEnableMainWindows)
  ON_MESSAGE(WM_MAINFRAME_NOTHING, &CMainFrame::OnNothing)
  ON_MESSAGE(WM_SET_FORCED_CLOSE, &CMainFrame::OnSetForcedClose)
  ON_MESSAGE(WM_GET_UI_STATE, &CMainFrame::OnGetUIState)
  ON_MESSAGE(WM_MAINFRAME_SET_UI_STATE, &CMainFrame::OnSetUIState)
  ON_MESSAGE(WM_MAINFRAME_OPEN_DEBUG_DIALOG, &CMainFrame::OnOpenDebugDialog)
  ON_MESSAGE(WM_MAINFRAME_OPEN_DEBUG_DIALOG_SE, &CMainFrame::OnOpenDebugDialog)
  ON_MESSAGE(WM_DEBUG_DIALOG_CLOSED, &CMainFrame::OnDebugDialogClosed)
  ON_MESSAGE(WM_AT_TENGMODE_REPORT, &CMainFrame::OnTengModeReport)
  ON_MESSAGE(WM_AT_CREG_NOTIFICATION, &CMainFrame::OnHeapStringReport)
  ON_MESSAGE(WM_AT_NWSTATE_NOTIFICATION, &CMainFrame::OnHeapStringReport)
  ON_MESSAGE(WM_MAINFRAME_OPERATOR_LIST, &CMainFrame::OnHeapStringReport)
  ON_MESSAGE(WM_SAVE_OUTLOOK_CONTACTS, &CMainFrame::OnSaveOutlookContacts)
  ON_MESSAGE(WM_REMOVE_PB_ITEMS, &CMainFrame::OnRemovePBItems)
END_MESSAGE_MAP()

namespace {

RoutelayAdapter* Modem() { return RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(); }
CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The row is the lParam of WM_MAINFRAME_TRAY_ANIMATION: 0 for searching, 1 for data. Each row
// holds the three icons whose count is passed to SetAnimationIcons.
const UINT kAnimationSets[2][3] = {{IDI_TRAY_SEARCH_1, IDI_TRAY_SEARCH_2, IDI_TRAY_SEARCH_3},
                                   {IDI_TRAY_DATA_1, IDI_TRAY_DATA_2, IDI_TRAY_DATA_3}};

// "C:\Data" becomes "C:\Data\", and a path that already ends so is unchanged. An empty path stays
// empty, because a lone backslash would mean the root of the current drive.
CString WithBackslash(CString path) {
  if (!path.IsEmpty() && path.Right(1) != _T("\\")) path += _T("\\");
  return path;
}

}  // namespace

// No window exists yet, so a missing data folder is only noted here and OnCreate shows the
// message.
CMainFrame::CMainFrame() {
  // The state values first: they must hold whatever happens to the folders.
  m_strProductTitle = Text(IDS_PRODUCT_TITLE);
  if (m_strProductTitle.IsEmpty()) m_strProductTitle = DASHPOINT_WINDOW_CLASS;
  m_nCurrentProfileID = (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("InternetProfileDefault"), -1);

  m_strDataDir = CGlobalFunction::GetDataDir(FALSE);
  if (GetFileAttributesW(m_strDataDir) == INVALID_FILE_ATTRIBUTES) {
    // ERROR_ALREADY_EXISTS covers a folder that another process made between the check and this
    // call; it counts as success and gets its access rights too.
    if (CreateDirectoryW(m_strDataDir, nullptr) || GetLastError() == ERROR_ALREADY_EXISTS)
      CGlobalFunction::ChangeFileSecurity(m_strDataDir);
  }
  // The folder itself is checked again, so this one test covers a failed creation whatever its
  // cause.
  if (GetFileAttributesW(m_strDataDir) == INVALID_FILE_ATTRIBUTES) {
    // Reported once the window exists (OnCreate); the program runs without
    // its data folder.
    m_bDataDirMissing = TRUE;
  }

  if (!m_bDataDirMissing) {
    CString docs = WithBackslash(CGlobalFunction::GetCommonDocDir(FALSE));
    CGlobalFunction::MyWriteProfileString(_T("EnvironmentSettings"), _T("Path"), docs, HKEY_LOCAL_MACHINE);
    CGlobalFunction::MyWriteProfileString(_T("EnvironmentSettings"), _T("Path"), docs, HKEY_CURRENT_USER);

    CString table;
    table.Format(_T("%s\\%s"), (LPCTSTR)m_strDataDir, _T("NetworkInfoTableData.xml"));
    // Copied only when absent, so a table already in the data folder is never replaced by the
    // installed one.
    if (GetFileAttributesW(table) == INVALID_FILE_ATTRIBUTES) {
      CString source = WithBackslash(CGlobalFunction::GetRunDir()) + _T("NetworkInfoTableData.xml");
      if (CopyFileW(source, table, FALSE)) {
        CGlobalFunction::ChangeFileSecurity(table);
        // CopyFileW carries the source's attributes over; a read-only original would otherwise
        // leave a copy that cannot be written.
        SetFileAttributesW(table, FILE_ATTRIBUTE_NORMAL);
      }
    }

    CString logPath;
    logPath.Format(_T("%sDashpointLog.txt"), (LPCTSTR)WithBackslash(m_strDataDir));
    // The log gets its path and format before its pointer goes to CGlobalFunction, so no line is
    // printed through a half-prepared log.
    g_StatusLog.Init(logPath);
    g_StatusLog.Enable(1);
    g_StatusLog.PrintTime(1);
    g_StatusLog.PrintAppName(1);
    g_StatusLog.SetAppName(_T("TAVRINO Modem"));
    CGlobalFunction::SetLogPointer(&g_StatusLog);
    CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] CM Version : %s"), DASHPOINT_VERSION);
    CGlobalFunction::ChangeFileSecurity(logPath);

    // A negative value means that there is no entry yet: logging is then switched on and the
    // choice stored. A stored 0 is kept, so logging that was turned off stays off.
    int fileLog = (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("EnableFileLog"), -1);
    if (fileLog < 0) {
      fileLog = 1;
      CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("EnableFileLog"), 1);
    }
    CGlobalFunction::EnableFileLog(fileLog);
  }
}

CMainFrame::~CMainFrame() = default;

// The base class fills cs first, and the changes go on top. Without WS_THICKFRAME the user cannot
// resize the window, so it keeps the kWidth by kHeight that InitialPosition counts on. Without
// FWS_ADDTOTITLE, MFC does not add the document's name to the title.
BOOL CMainFrame::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CBaseFrame::PreCreateWindow(cs)) return FALSE;
  cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME | FWS_ADDTOTITLE);
  cs.style |= WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  cs.cx = kWidth;
  cs.cy = kHeight;
  // The class must be registered under this name before the frame is created, or the creation
  // fails.
  cs.lpszClass = DASHPOINT_WINDOW_CLASS;
  cs.hMenu = nullptr;
  return TRUE;
}

// If either coordinate is -1, nothing was saved and the window is centred in the work area.
// Otherwise the saved place is pulled inside: with a work area from 0 to 1920 and a window 400
// wide, x = 1800 becomes 1520.
CPoint CMainFrame::InitialPosition(int x, int y, const CRect& rcWork) {
  if (x == -1 || y == -1)
    return CPoint(rcWork.left + (rcWork.Width() - kWidth) / 2, rcWork.top + (rcWork.Height() - kHeight) / 2);
  x = std::max(x, 0);
  y = std::max(y, 0);
  x = std::max<int>(x, rcWork.left);
  y = std::max<int>(y, rcWork.top);
  // The upper bounds win.
  x = std::min<int>(x, rcWork.right - kWidth);
  y = std::min<int>(y, rcWork.bottom - kHeight);
  return CPoint(x, y);
}

// Returning -1 makes Windows abandon the window. That happens when the base class, the device
// notification or the tray icon fails; a missing data folder only brings a warning at the end.
int CMainFrame::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CBaseFrame::OnCreate(lpCreateStruct) == -1) return -1;

  DEV_BROADCAST_DEVICEINTERFACE_W filter{};
  // The structure must carry its own size. With this filter, the arrival and removal of serial
  // ports reach this window as WM_DEVICECHANGE.
  filter.dbcc_size = sizeof filter;
  filter.dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  filter.dbcc_classguid = GUID_DEVINTERFACE_COMPORT;
  m_hDevNotify = RegisterDeviceNotificationW(GetSafeHwnd(), &filter, DEVICE_NOTIFY_WINDOW_HANDLE);
  if (!m_hDevNotify) {
    CString text;
    text.Format(_T("Can't register device notification: %u"), (unsigned)GetLastError());
    AfxMessageBox(text, MB_ICONWARNING);
    return -1;
  }

  // Asks for WM_WTSSESSION_CHANGE, which reports events such as locking and unlocking, for this
  // session alone.
  WTSRegisterSessionNotification(GetSafeHwnd(), NOTIFY_FOR_THIS_SESSION);
  XTPSkinManager()->Remove(GetSafeHwnd());
  SetWindowText(m_strProductTitle);

  int x = (int)CGlobalFunction::MyGetProfileInt(_T("Perch_Settings"), _T("x"), -1);
  int y = (int)CGlobalFunction::MyGetProfileInt(_T("Perch_Settings"), _T("y"), -1);
  // The saved rectangle chooses the monitor. If that monitor is gone, the nearest remaining one is
  // taken, and its work area then limits the position. With nothing saved, a rectangle at the
  // origin chooses the primary monitor.
  CRect probe = (x == -1 || y == -1) ? CRect(0, 0, kWidth, kHeight) : CRect(x, y, x + kWidth, y + kHeight);
  MONITORINFO mi{};
  // GetMonitorInfoW fails unless cbSize is set beforehand.
  mi.cbSize = sizeof mi;
  GetMonitorInfoW(MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &mi);
  CPoint at = InitialPosition(x, y, CRect(mi.rcWork));
  SetWindowPos(nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  // Writes the default only when there is no entry, so a user who set it to 0 keeps that choice.
  if ((int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("AutoStart"), -1) == -1)
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoStart"), 1);

  // The chat style sheet of the interface language.
  static const struct {
    // Two ids can share a sheet: 3 and 18 both give Spanish, 21 and 22 both give
    // ChineseSimplified.
    int id;
    LPCTSTR name;
  } kStyleLanguages[] = {{1, _T("German")},      {2, _T("French")},     {3, _T("Spanish")},   {18, _T("Spanish")},
                         {4, _T("Italian")},     {5, _T("Dutch")},      {6, _T("Swedish")},   {7, _T("Danish")},
                         {8, _T("Portuguese")},  {19, _T("Portuguese")}, {9, _T("Finnish")},  {10, _T("Norwegian")},
                         {11, _T("Turkish")},    {12, _T("Greek")},     {13, _T("Czech")},    {14, _T("Hungarian")},
                         {15, _T("Polish")},     {16, _T("Slovak")},    {17, _T("Croatian")}, {20, _T("Russian")},
                         {21, _T("ChineseSimplified")}, {22, _T("ChineseSimplified")}};
  // Stays in force for an id that is not in the table.
  LPCTSTR language = _T("English");
  for (const auto& l : kStyleLanguages)
    if (l.id == (int)CGlobalFunction::GetLanguageResouceID()) language = l.name;
  if (!m_bDataDirMissing) {
    CString runDir = CGlobalFunction::GetRunDir();
    // The format below adds its own backslash, so a trailing one is cut off. For language id 1 the
    // source becomes StyleSheet\MessengerStyleSheet_German.xsl under the program's folder.
    if (runDir.Right(1) == _T("\\")) runDir = runDir.Left(runDir.GetLength() - 1);
    CString sheet, copy;
    sheet.Format(_T("%s\\StyleSheet\\%s_%s.xsl"), (LPCTSTR)runDir, _T("MessengerStyleSheet"), language);
    copy = WithBackslash(m_strDataDir) + _T("MessengerStyleSheet.xsl");
    // The copy of the last start is hidden, and CopyFileW refuses to overwrite a hidden file, so
    // it is deleted first. Copying at every start also makes a changed language take effect.
    DeleteFileW(copy);
    if (CopyFileW(sheet, copy, FALSE)) SetFileAttributesW(copy, FILE_ATTRIBUTE_HIDDEN);
  }

  if (!CreateTrayIcon()) {
    AfxMessageBox(_T("Failed to create tray icon\n"));
    return -1;
  }
  if (RoutelayAdapter* modem = Modem()) modem->SetCloseMode(0);

  if (m_bDataDirMissing) {
    CString text;
    text.Format(Text(IDS_NO_DATA_FOLDER), (LPCTSTR)m_strDataDir);
    OutputDebugStringW(text);
    RoutelayAdapter::MessageBoxWithTimer(this, text, nullptr, MB_OK | MB_ICONWARNING);
  }
  return 0;
}

// Makes up to five tries with a second between them, so a shell that is not ready at once does not
// end the start. The thread blocks meanwhile, four seconds at worst plus the tries themselves.
BOOL CMainFrame::CreateTrayIcon() {
  for (int attempt = 0; attempt < 5; ++attempt) {
    if (attempt) Sleep(1000);
    if (!m_trayIcon.Create(m_strProductTitle, 0, this, IDI_TRAY, IDR_TRAY_MENU, ID_TRAY_INTERNET)) continue;
    m_trayIcon.SetAnimationIcons(kAnimationSets[0], 3);
    m_trayIcon.AddIcon();
    return TRUE;
  }
  return FALSE;
}

// The cast is unchecked and holds as long as the active view is a CDashpointView. It is null while
// no view is active, so callers test it.
CDashpointView* CMainFrame::GetView() const { return static_cast<CDashpointView*>(GetActiveView()); }

CDashpointDoc* CMainFrame::GetDoc() { return static_cast<CDashpointDoc*>(GetActiveDocument()); }

// In tray mode nothing is written, so the place of a minimised window never replaces the last
// normal one. OnCreate reads these two values at the next start.
void CMainFrame::SavePosition() {
  if (m_nTrayMode) return;
  CRect rc;
  GetWindowRect(&rc);
  CGlobalFunction::MyWriteProfileInt(_T("Perch_Settings"), _T("x"), rc.left);
  CGlobalFunction::MyWriteProfileInt(_T("Perch_Settings"), _T("y"), rc.top);
}

// The window is hidden around the style change because the taskbar takes note of the extended
// style when a window is shown. Mode 1 swaps the taskbar button for the tool window style; mode 0
// brings the button back and the window to the front.
void CMainFrame::SwitchTrayMode(int nMode) {
  if (nMode == m_nTrayMode) return;
  ShowWindow(SW_HIDE);
  if (nMode) {
    ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
    ShowWindow(SW_SHOW);
  } else {
    ModifyStyleEx(WS_EX_TOOLWINDOW, WS_EX_APPWINDOW);
    ShowWindow(SW_SHOW);
    Sleep(50);
    ShowWindow(SW_SHOWDEFAULT);
    SetForegroundWindow();
    SetForegroundWindow();
    ShowWindow(SW_SHOWDEFAULT);
  }
  m_nTrayMode = nMode;
}

void CMainFrame::OnSysCommand(UINT nID, LPARAM lParam) {
  // Windows uses the low four bits itself: a double click on the caption can arrive as 0xF032, and
  // the mask turns it into SC_MAXIMIZE, 0xF030.
  switch (nID & 0xFFF0) {
    case SC_MAXIMIZE:
      // The middle caption button shows the device information, never a
      // maximised window.
      SendMessage(WM_MAINFRAME_REDRAW_SHADOW, 0, 0);
      CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] Device information requested."));
      ShowDeviceInformation();
      return;
    // Swallowing the command keeps the screen saver from starting while this window is active.
    case SC_SCREENSAVE:
      return;
    case SC_MINIMIZE:
      m_bShadowHidden = 0;
      // Must come before the base class minimises the window and before m_nTrayMode becomes 1;
      // afterwards the position would be wrong or not saved at all.
      SavePosition();
      CBaseFrame::OnSysCommand(nID, lParam);
      // The window is minimised by now. It is hidden for the style change and shown again
      // minimised without taking the focus, so it has no taskbar button and is reached through the
      // tray icon.
      if (m_nTrayMode == 0) {
        ShowWindow(SW_HIDE);
        ModifyStyleEx(WS_EX_APPWINDOW, WS_EX_TOOLWINDOW);
        ShowWindow(SW_SHOWMINNOACTIVE);
        m_nTrayMode = 1;
      }
      return;
    case SC_RESTORE:
      m_bShadowHidden = 0;
      break;
  }
  CBaseFrame::OnSysCommand(nID, lParam);
}

void CMainFrame::OnTimer(UINT_PTR nIDEvent) { CBaseFrame::OnTimer(nIDEvent); }

void CMainFrame::OnNcMouseMove(UINT nHitTest, POINT point) { CBaseFrame::OnNcMouseMove(nHitTest, point); }

void CMainFrame::OnClose() { CloseSequence(); }

void CMainFrame::OnAppExit() {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] Exit chosen in the tray menu."));
  // Posted, so the menu command finishes first and the exit then runs through OnClose like any
  // other close.
  PostMessage(WM_CLOSE);
}

LRESULT CMainFrame::OnDisplayChange(WPARAM, LPARAM) {
  // Nothing is drawn yet; the flag makes the next WM_MAINFRAME_REDRAW_SHADOW do it.
  m_bShadowHidden = 1;
  return 0;
}

// The menu is loaded anew each time, so its changes last for one showing. The popup belongs to it
// and goes with DestroyMenu.
void CMainFrame::ShowTrayMenu() {
  HMENU menu = CGlobalFunction::GetMenuFromResource(IDR_TRAY_MENU);
  if (!menu) return;
  HMENU popup = GetSubMenu(menu, 0);
  if (popup) {
    SetMenuDefaultItem(popup, ID_TRAY_INTERNET, FALSE);
    RoutelayAdapter* modem = Modem();
    BOOL connected = modem && modem->IsTheWirelessInternetConnectedOrNot();
    ModifyMenuW(popup, ID_TRAY_INTERNET, MF_BYCOMMAND | MF_STRING, ID_TRAY_INTERNET,
                Text(connected ? IDS_TRAY_DISCONNECT : IDS_TRAY_CONNECT));
    // ModifyMenuW rewrites the item, so it is marked as the default again.
    SetMenuDefaultItem(popup, ID_TRAY_INTERNET, FALSE);
    CDashpointView* view = GetView();
    // The loop needs the command ids from ID_TRAY_INTERNET to ID_TRAY_HELP to be consecutive.
    // Items outside that range stay usable while the settings window is open.
    if (view && view->IsSettingsWindowOpen())
      for (UINT id = ID_TRAY_INTERNET; id <= ID_TRAY_HELP; ++id) EnableMenuItem(popup, id, MF_BYCOMMAND | MF_DISABLED);
    POINT pt;
    GetCursorPos(&pt);
    // Without this, a popup opened from a tray icon does not close when the user clicks elsewhere.
    SetForegroundWindow();
    CXTPCommandBars::TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, this);
  }
  DestroyMenu(menu);
}

// lParam carries the event on the icon. 1 means that it was dealt with, even where nothing is
// done, and 0 that it was not.
LRESULT CMainFrame::OnTrayNotify(WPARAM, LPARAM lParam) {
  switch (static_cast<UINT>(lParam)) {
    case WM_LBUTTONUP:
      CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] Tray icon clicked."));
      // Does nothing if the window is already in normal mode, so the two calls after it are what
      // bring such a window forward.
      SwitchTrayMode(0);
      ShowWindow(SW_SHOW);
      SetForegroundWindow();
      return 1;
    case WM_LBUTTONDBLCLK:
    case 0x402:
    case 0x403:
    case 0x404:
    case 0x405:
      return 1;
    case WM_RBUTTONUP:
      CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] Tray menu opened."));
      ShowTrayMenu();
      return 1;
    case WM_MOUSEHOVER:
      m_trayIcon.SetTooltipText(m_strProductTitle);
      return 1;
  }
  return 0;
}

// The language is stored before the new process starts, so that process can read it. A negative
// result keeps this one running; zero closes it as well, though the log then shows 0.
LRESULT CMainFrame::OnLanguageChanged(WPARAM wParam, LPARAM) {
  CGlobalFunction::MyWriteProfileInt(_T("Language"), _T("LanguageID"), static_cast<int>(wParam));
  int started = StartRestartProcess();
  CGlobalFunction::DebugAndLogPrint(_T("[CM][MSG] CM restart because the resource dll changed.(%d)"), started > 0 ? 1 : 0);
  if (started < 0) {
    // No new process: closing now would leave the user without the program.
    RoutelayAdapter::MessageBoxWithTimer(this, Text(IDS_RESTART_FAILED), nullptr, MB_OK | MB_ICONWARNING);
    return 0;
  }
  // Set before the post, so the flag already holds when WM_CLOSE is handled.
  m_bForcedClose = 1;
  PostMessage(WM_CLOSE);
  return 0;
}

LRESULT CMainFrame::OnActivateInstance(WPARAM, LPARAM) {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Another start of the program: coming to the front."));
  // SwitchTrayMode returns at once when the mode is unchanged, so a window in normal mode has to
  // be shown here directly.
  if (m_nTrayMode) {
    SwitchTrayMode(0);
  } else {
    ShowWindow(SW_SHOW);
    SetForegroundWindow();
  }
  return 0;
}

LRESULT CMainFrame::OnUpdateRSSI(WPARAM wParam, LPARAM) {
  if (RoutelayAdapter* modem = Modem()) modem->SetRSSIValue(static_cast<int>(wParam));
  UpdateRSSILevelUI(static_cast<int>(wParam));
  return 0;
}

LRESULT CMainFrame::OnMessageIconBlink(WPARAM wParam, LPARAM) {
  SetCurrentMessageIconStatus(static_cast<BOOL>(wParam));
  // Repeated messages with the same value are logged once, at the change.
  if (static_cast<int>(wParam) != m_nLastBlink)
    CGlobalFunction::DebugAndLogPrint(_T("[SMS][STATE] Icon blinking : %s"), wParam == 1 ? _T("TRUE") : _T("FALSE"));
  m_nLastBlink = static_cast<int>(wParam);
  return 0;
}

LRESULT CMainFrame::OnButtonRegion(WPARAM wParam, LPARAM) {
  SetShowHideButtonRegion(static_cast<BOOL>(wParam));
  return 0;
}

// lParam sets the connected flag on every call. A wParam of 5 stops there, as
// CViewInternet::DataClassConnected intends; 0 to 4 also choose the network type and its name, so
// 2 logs "3G". Larger values change no type and log an empty name.
LRESULT CMainFrame::OnUpdateDataClass(WPARAM wParam, LPARAM lParam) {
  m_bDataConnected = lParam != 0;
  if (wParam == 5) return 0;
  static const LPCTSTR kNames[] = {_T("2G GSM"), _T("2G EDGE"), _T("3G"), _T("3G+"), _T("Disconnected")};
  if (wParam <= 4) SetCurrentNetTypeForIcon(static_cast<_NET_CONNECT_TYPE>(wParam));
  CGlobalFunction::DebugAndLogPrint(_T("[NETWORK][STATE] Data Class Type : %s"), wParam <= 4 ? kNames[wParam] : _T(""));
  return 0;
}

// wParam 0 stops the animation. Otherwise an lParam of 0 or 1 selects the icon set, and any other
// value starts the set used last.
LRESULT CMainFrame::OnTrayAnimation(WPARAM wParam, LPARAM lParam) {
  if (!wParam) {
    m_trayIcon.StopAnimation();
    return 0;
  }
  if (lParam == 0 || lParam == 1) {
    m_nAnimationSet = static_cast<int>(lParam);
    m_trayIcon.SetAnimationIcons(kAnimationSets[m_nAnimationSet], 3);
  }
  m_trayIcon.StartAnimation(500);
  return 0;
}

LRESULT CMainFrame::OnTrayIconSelect(WPARAM wParam, LPARAM) {
  static const UINT kIcons[] = {IDI_TRAY_NO_DEVICE, IDI_TRAY, IDI_TRAY_CONNECTED, IDI_TRAY};
  // wParam is unsigned, so a negative number sent by mistake becomes a large one and is ignored
  // too.
  if (wParam <= 3) m_trayIcon.SetIcon(kIcons[wParam]);
  return 0;
}

// Redraws only if the flag is set, and clears it, so repeated requests cost nothing until the
// display changes again.
LRESULT CMainFrame::OnRedrawShadow(WPARAM, LPARAM) {
  if (m_bShadowHidden) {
    RedrawShadow();
    ShowWindow(SW_SHOWNA);
    m_bShadowHidden = 0;
  }
  return 0;
}

// MFC passes a handler no message number, so it is read from GetCurrentMessage to forward the same
// message. Sending keeps the sender waiting, so pointers in the parameters stay valid. The view's
// answer is returned for two messages only; the rest get 0.
LRESULT CMainFrame::OnPassToView(WPARAM wParam, LPARAM lParam) {
  const MSG* msg = GetCurrentMessage();
  CDashpointView* view = GetView();
  if (!view || !msg) return 0;
  LRESULT r = view->SendMessage(msg->message, wParam, lParam);
  return (msg->message == WM_SAVE_ITEM || msg->message == WM_REMOVE_PC_PHONEBOOK) ? r : 0;
}

// The sender does not wait here, so the parameters must be plain values or point to something that
// outlives the call.
LRESULT CMainFrame::OnPostToView(WPARAM wParam, LPARAM lParam) {
  const MSG* msg = GetCurrentMessage();
  if (CDashpointView* view = GetView(); view && msg) view->PostMessage(msg->message, wParam, lParam);
  return 0;
}

LRESULT CMainFrame::OnNotifyModemStatus(WPARAM, LPARAM) {
  if (CDashpointView* view = GetView()) view->NotifyAllWindows();
  return 0;
}

// Exactly 1 enables; any other value disables both the view's windows and the frame.
LRESULT CMainFrame::OnEnableMainWindows(WPARAM wParam, LPARAM) {
  if (CDashpointView* view = GetView()) view->EnableViewWindows(wParam == 1);
  EnableWindow(wParam == 1);
  return 0;
}

LRESULT CMainFrame::OnNothing(WPARAM, LPARAM) { return 0; }

LRESULT CMainFrame::OnSetForcedClose(WPARAM wParam, LPARAM) {
  m_bForcedClose = static_cast<int>(wParam);
  return 0;
}

// The frame only keeps this number for others; CViewInternet::UIState asks for it and
// SetFrameState or PostFrameState changes it.
LRESULT CMainFrame::OnGetUIState(WPARAM, LPARAM) { return m_nUIState; }

LRESULT CMainFrame::OnSetUIState(WPARAM wParam, LPARAM) {
  m_nUIState = static_cast<int>(wParam);
  return 0;
}

// Without a modem the dialog still opens, with the firmware, hardware and number fields empty and
// the program version filled in.
void CMainFrame::ShowDeviceInformation() {
  RoutelayAdapter* modem = Modem();
  CConnectManagerInfoDlg dlg(this);
  CString firmware, hardware, number;
  if (modem) {
    firmware = modem->GetCurrentSWVersion();
    hardware = modem->GetCurrentHWVersion();
    number.Format(_T("%s"), (LPCTSTR)CGlobalFunction::InsertHypenInTheNumber(modem->GetCurrentModemNumber()));
  }
  dlg.SetFWVersion(firmware);
  dlg.SetProgramVersion(DASHPOINT_VERSION);
  dlg.SetHWVersion(hardware);
  dlg.SetMyNumber(number);
  dlg.DoModal();
}

// Both dialogs are modeless: each is created at its first request, kept in its member and merely
// shown again later.
LRESULT CMainFrame::OnOpenDebugDialog(WPARAM, LPARAM) {
  const MSG* msg = GetCurrentMessage();
  bool second = msg && msg->message == WM_MAINFRAME_OPEN_DEBUG_DIALOG_SE;
  CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] Engineering dialog %d requested."), second ? 2 : 1);
  if (!second) {
    if (!m_pDebugDialog) {
      auto* dlg = new CDebugDialog(this);
      // The member is set only after the window exists. A failed dialog is deleted here, so the
      // next request starts afresh.
      if (!dlg->Create(CDebugDialog::IDD, this)) {
        delete dlg;
        return 0;
      }
      m_pDebugDialog = dlg;
    }
    m_pDebugDialog->ShowWindow(SW_SHOW);
    return 0;
  }
  // The second one only talks to a connected modem.
  if (!(Modem() && Modem()->IsTheModemConnectedOrNot())) return 0;
  if (!m_pDebugDialogSe) {
    auto* dlg = new CDebugDialogSe(this);
    if (!dlg->Create(CDebugDialogSe::IDD, this)) {
      delete dlg;
      return 0;
    }
    m_pDebugDialogSe = dlg;
  }
  m_pDebugDialogSe->ShowWindow(SW_SHOW);
  return 0;
}

// Forgets the pointer without deleting the dialog, so the next request creates a new one. 1 means
// the first dialog, any other value the second.
LRESULT CMainFrame::OnDebugDialogClosed(WPARAM wParam, LPARAM) {
  if (wParam == 1)
    m_pDebugDialog = nullptr;
  else
    m_pDebugDialogSe = nullptr;
  return 0;
}

// The text is copied and the sender's CString is not freed here, unlike in OnHeapStringReport, so
// it must stay alive until this returns.
LRESULT CMainFrame::OnTengModeReport(WPARAM wParam, LPARAM) {
  if (m_pDebugDialogSe && wParam) {
    CString text;
    text.Format(_T("%s"), (LPCTSTR)*reinterpret_cast<CString*>(wParam));
    m_pDebugDialogSe->ShowTengMode(text);
  }
  return 1;
}

// Reports whose handlers come with the start-up sequence and the readers:
// the heap text is freed here whatever becomes of the report.
LRESULT CMainFrame::OnHeapStringReport(WPARAM wParam, LPARAM) {
  auto text = TakeHeapString(wParam);
  return 0;
}

// A contact sync run on its worker hands over lists it owns and waits: the
// database changes here, on the window thread, before the run goes on.
LRESULT CMainFrame::OnSaveOutlookContacts(WPARAM wParam, LPARAM) {
  CSQLEngine* engine = CDatavaultSingleTone<CSQLEngine>::GetSingleTone();
  // The list still belongs to the sender and is not deleted here. The refresh follows the save so
  // that the current list takes in the new entries.
  if (auto* list = reinterpret_cast<CPhoneBookItemList*>(wParam); list && engine) {
    engine->SavePhoneBookItemListFromOutlook(*list);
    engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  }
  return 0;
}

// Same terms as the save above: the sender keeps the list, and nothing happens when the list or
// the engine is null.
LRESULT CMainFrame::OnRemovePBItems(WPARAM wParam, LPARAM) {
  CSQLEngine* engine = CDatavaultSingleTone<CSQLEngine>::GetSingleTone();
  if (auto* list = reinterpret_cast<CPhoneBookItemList*>(wParam); list && engine) {
    engine->RemovePhoneBookItemList(*list);
    engine->RefreshCurrentItemList(ITEM_TYPE_PHONEBOOK);
  }
  return 0;
}

// Keys are seen here before they are dispatched, so the shortcuts work whichever control has the
// focus. They are not swallowed: the base class gets each message as well.
BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    // The high bit of GetKeyState tells that the key is down; the low bit is only the toggle
    // state.
    bool ctrlShift = (GetKeyState(VK_CONTROL) & 0x8000) && (GetKeyState(VK_SHIFT) & 0x8000);
    if (pMsg->wParam == VK_F1) {
      CGlobalFunction::HtmlHelpW(::GetDesktopWindow(), nullptr);
    } else if (pMsg->wParam == VK_F11 && ctrlShift) {
      SendMessage(WM_MAINFRAME_OPEN_DEBUG_DIALOG, 0, 0);
    } else if (pMsg->wParam == VK_F12 && ctrlShift) {
      SendMessage(WM_MAINFRAME_OPEN_DEBUG_DIALOG_SE, 0, 0);
    }
  }
  return CBaseFrame::PreTranslateMessage(pMsg);
}
