/*
 * Runs the inside of the main window: it creates and places the controls, opens the feature
 * windows and passes messages on to them. Buttons, tray commands and the settings menu lead to
 * OpenFeature, which checks the SIM, then brings an open window forward or makes a new one. The
 * pointers to the feature windows are the shared state behind this. Phone book, SMS and chat
 * windows live on the heap and delete themselves, so their closing messages must clear the
 * pointers. The settings window is modal and lives on the stack of RunSettingsWindow, so its
 * pointer may be used only while that method runs.
 */
#include "DashpointView.h"

#include "ContactrixFrame.h"
#include "DashpointDoc.h"
#include "SQLEngine.h"
#include "DashpointViewInternet.h"
#include "PopupMenuDlg.h"
#include "ConvoviewFrame.h"
#include "PrefcraftFrame.h"
#include "SmsdeskFrame.h"
#include "GlobalFunction.h"
#include "Resource.h"
#include "RoutelayAdapter.h"
#include "drawing/MemDCEx.h"


IMPLEMENT_DYNCREATE(CDashpointView, CView)

BEGIN_MESSAGE_MAP(CDashpointView, CView)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_WM_DESTROY()
  ON_WM_MOUSEMOVE()
  ON_MESSAGE(WM_MOUSEHOVER, &CDashpointView::OnMouseHover)
  ON_MESSAGE(WM_MOUSELEAVE, &CDashpointView::OnMouseLeave)
  ON_WM_TIMER()
  ON_BN_CLICKED(IDC_BTN_INTERNET, &CDashpointView::OnButtonInternetClicked)
  ON_BN_CLICKED(IDC_BTN_PHONEBOOK, &CDashpointView::OnPhoneBookButton)
  ON_BN_CLICKED(IDC_BTN_SMS, &CDashpointView::OnSmsButton)
  ON_BN_CLICKED(IDC_BTN_CHAT, &CDashpointView::OnChatButton)
  ON_BN_CLICKED(IDC_BTN_SETTINGS, &CDashpointView::OnSettingsButton)
  ON_COMMAND(ID_TRAY_INTERNET, &CDashpointView::OnButtonInternetClicked)
  ON_COMMAND(ID_TRAY_SMS, &CDashpointView::OnSmsButton)
  ON_COMMAND(ID_TRAY_PHONEBOOK, &CDashpointView::OnPhoneBookButton)
  ON_COMMAND(ID_TRAY_SETTINGS, &CDashpointView::OnTraySettings)
  ON_COMMAND(ID_TRAY_CHAT, &CDashpointView::OnChatButton)
  ON_COMMAND(ID_TRAY_HELP, &CDashpointView::OnTrayHelp)
  ON_COMMAND(ID_TRAY_OPERATOR_PAGE_1, &CDashpointView::OnOperatorPage1)
  ON_COMMAND(ID_TRAY_OPERATOR_PAGE_2, &CDashpointView::OnOperatorPage2)
  ON_MESSAGE(WM_PHONEBOOK_WINDOW_CLOSED, &CDashpointView::OnPhoneBookWindowClosed)
  ON_MESSAGE(WM_MESSAGE_WINDOW_CLOSED, &CDashpointView::OnMessageWindowClosed)
  ON_MESSAGE(WM_CHAT_WINDOW_CLOSED, &CDashpointView::OnChatWindowClosed)
  ON_MESSAGE(WM_POPUP_MENU_CLOSED, &CDashpointView::OnPopupMenuClosed)
  ON_MESSAGE(WM_POPUP_MENU_SETTINGS, &CDashpointView::OnPopupMenuSettings)
  ON_MESSAGE(WM_POPUP_MENU_HELP, &CDashpointView::OnAnswerZero)
  ON_MESSAGE(WM_VIEW_NOTHING, &CDashpointView::OnAnswerZero)
  ON_MESSAGE(WM_START_DATA_CHATTING, &CDashpointView::OnStartDataChatting)
  ON_MESSAGE(WM_OPEN_OPERATOR_PAGE, &CDashpointView::OnOpenOperatorPage)
  ON_MESSAGE(WM_ENABLE_VIEW_WINDOWS, &CDashpointView::OnEnableViewWindows)
  ON_MESSAGE(WM_SIM_READ_COMPLETE, &CDashpointView::OnSimReadComplete)
  ON_MESSAGE(WM_SET_PROGRESS_STATUS, &CDashpointView::OnSetProgressStatus)
  ON_MESSAGE(WM_SELECT_NETWORK_AUTOMATIC, &CDashpointView::OnSelectNetworkAutomatic)
  ON_MESSAGE(WM_REFRESH_SETTINGS, &CDashpointView::OnRefreshSettings)
  ON_MESSAGE(WM_SAVE_ITEM, &CDashpointView::OnSaveItem)
  ON_MESSAGE(WM_VIEW_CONNECTION_RESULT, &CDashpointView::OnConnectionResult)
  ON_MESSAGE(WM_VIEW_CONNECTION_STATE, &CDashpointView::OnInternetConnectionNotification)
  ON_MESSAGE(WM_AT_TGCOUNT_NOTIFICATION, &CDashpointView::OnTrafficReport)
  ON_MESSAGE(WM_SMS_SENDING_STATE, &CDashpointView::OnSmsSendingState)
  ON_MESSAGE(WM_AT_READING_SMS, &CDashpointView::OnReadingSms)
  ON_MESSAGE(WM_VIEW_AUTO_CONNECT, &CDashpointView::OnAutoConnect)
  ON_MESSAGE(WM_DELETE_ITEMS, &CDashpointView::OnDeleteItems)
  ON_MESSAGE(WM_REPLACE_MESSAGE_LIST, &CDashpointView::OnReplaceMessageList)
  ON_MESSAGE(WM_REPLACE_MESSAGE_ITEM, &CDashpointView::OnReplaceMessageItem)
  ON_MESSAGE(WM_REPLACE_PB_ITEM_LIST, &CDashpointView::OnReplacePbItemList)
  ON_MESSAGE(WM_REPLACE_GROUP_PB_ITEMS, &CDashpointView::OnReplacePbItemList)
  ON_MESSAGE(WM_SET_PB_ITEM_MODIFIED, &CDashpointView::OnSetPbItemModified)
  ON_MESSAGE(WM_RENAME_MESSAGE_GROUP, &CDashpointView::OnRenameMessageGroup)
  ON_MESSAGE(WM_REMOVE_MESSAGE_GROUP, &CDashpointView::OnRemoveMessageGroup)
  ON_MESSAGE(WM_RENAME_PB_GROUP, &CDashpointView::OnRenamePbGroup)
  ON_MESSAGE(WM_IMPORT_PB_RECORD, &CDashpointView::OnImportPbRecord)
  ON_MESSAGE(WM_CSV_IMPORT_REFRESH, &CDashpointView::OnReloadContacts)
  ON_MESSAGE(WM_ADD_MSG_TO_PB_COMPLETED, &CDashpointView::OnReloadContacts)
  ON_MESSAGE(WM_OUTLOOK_PB_INSERTED, &CDashpointView::OnReloadContacts)
  ON_MESSAGE(WM_REMOVE_PC_PHONEBOOK, &CDashpointView::OnRemovePcPhoneBook)
  ON_MESSAGE(WM_REFRESH_MESSAGE_WINDOW, &CDashpointView::OnRefreshMessageWindow)
  ON_MESSAGE(WM_INSERT_NETWORK_PROFILE, &CDashpointView::OnNetworkProfile)
  ON_MESSAGE(WM_REPLACE_NETWORK_PROFILE, &CDashpointView::OnNetworkProfile)
  ON_MESSAGE(WM_DELETE_NETWORK_PROFILE, &CDashpointView::OnNetworkProfile)
  ON_MESSAGE(WM_SAVE_NETWORK_PROFILES, &CDashpointView::OnNetworkProfile)
  ON_MESSAGE(WM_SAVE_CHAT_CONTENTS, &CDashpointView::OnSaveChatContents)
  ON_MESSAGE(WM_VIEW_CHAT_MESSAGE, &CDashpointView::OnChatMessage)
  ON_MESSAGE(WM_VIEW_POPUP_CLICKED, &CDashpointView::OnPopupClicked)
  ON_MESSAGE(WM_SMS_SEND_COMPLETED, &CDashpointView::OnSmsSendCompleted)
  ON_MESSAGE(WM_CANCEL_LONG_SMS, &CDashpointView::OnCancelLongSms)
  ON_MESSAGE(WM_SMS_SEND_PROGRESS, &CDashpointView::OnSmsSendProgress)
  ON_MESSAGE(WM_SMS_PROGRESS_DIALOG_DESTROYED, &CDashpointView::OnProgressDialogDestroyed)
  ON_MESSAGE(WM_SENDING_SMS_CANCELED, &CDashpointView::OnSendingSmsCanceled)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr DWORD kButtonStyle = 0x5000000B;  // child, visible, owner-drawn

// May give null, which is why callers test the pointer before they use it.
RoutelayAdapter* Modem() { return RoutelaySingleTone<RoutelayAdapter>::GetSingleTone(); }

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The operator portals of the tray menu and the network label's short name:
// settings of the build (section Perch_Settings), empty by default.
CString OperatorPage(int nPage) {
  // Page 2, for example, is read from the entry OperatorPage2.
  CString entry;
  entry.Format(_T("OperatorPage%d"), nPage);
  return CGlobalFunction::MyGetProfileString(_T("Perch_Settings"), entry, _T(""));
}

}  // namespace

CDashpointView::CDashpointView() : m_pInternet(std::make_unique<CViewInternet>(*this)) {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][INFO] OS Version: %d"), (int)CGlobalFunction::GetOSVersion());
}

CDashpointView::~CDashpointView() = default;

CDashpointDoc* CDashpointView::GetDocument() const { return static_cast<CDashpointDoc*>(m_pDocument); }

BOOL CDashpointView::PreCreateWindow(CREATESTRUCT& cs) {
  if (!CView::PreCreateWindow(cs)) return FALSE;
  // Has to follow the base call, because CView's own version can add the sunken edge that is
  // removed here.
  cs.style &= ~WS_BORDER;
  cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
  return TRUE;
}

// The controls are created with an empty rectangle; OnSize gives them their places once they
// exist.
int CDashpointView::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CView::OnCreate(lpCreateStruct) == -1) return -1;
  m_bmpBackground.LoadBitmap(IDB_VIEW_BACKGROUND);
  CRect empty(0, 0, 0, 0);
  m_btnInternetConnect.Create(_T(""), kButtonStyle, empty, this, IDC_BTN_INTERNET);
  // Icon 4 is the one UpdateInternetButton uses for busy, so the button starts in that look.
  m_btnInternetConnect.ChangeAnimatedGIFIcon(4);
  m_ctrlConnectionTime.Create(nullptr, _T(""), 0x50000000, empty, this, IDC_CONNECTION_TIME);
  m_ctrlTraffic.Create(nullptr, _T(""), 0x50000000, empty, this, IDC_TRAFFIC);
  // The style is child and visible, as for the two displays above, plus WS_CLIPCHILDREN.
  m_labelNetwork.Create(nullptr, _T(""), 0x52000000, empty, this, IDC_NETWORK_LABEL);
  m_labelNetwork.SetBGImage(IDB_NETWORK_LABEL);
  m_labelNetwork.SetTransMode(1);
  m_labelNetwork.SetTextColor(0xCCCCCC);
  struct {
    CHoverButtonString* button;
    UINT id, bitmap, tip;
  } buttons[] = {
      {&m_btnPhoneBook, IDC_BTN_PHONEBOOK, IDB_BUTTON_PHONEBOOK, IDS_TIP_PHONEBOOK},
      {&m_btnSms, IDC_BTN_SMS, IDB_BUTTON_SMS, IDS_TIP_MESSAGE},
      {&m_btnChat, IDC_BTN_CHAT, IDB_BUTTON_CHAT, IDS_TIP_CHAT},
      {&m_btnSettings, IDC_BTN_SETTINGS, IDB_BUTTON_SETTINGS, IDS_TIP_SETTINGS},
  };
  for (auto& b : buttons) {
    b.button->Create(_T(""), kButtonStyle, empty, this, b.id);
    b.button->LoadBitmapW(b.bitmap, kMagenta);
    b.button->SetToolTipText(Text(b.tip));
  }
  // Stands until a later SetNetworkLabel call replaces it.
  SetNetworkLabel(Text(IDS_DEVICE_NOT_DETECTED));
  return 0;
}

void CDashpointView::OnInitialUpdate() {
  CView::OnInitialUpdate();
  if (RoutelayAdapter* modem = Modem()) {
    // The presence of the device is asked from the system and recorded in the adapter before
    // FindModemAdapter runs.
    BOOL present = modem->CheckTargetDeviceAttachedAtWindow(GUID_DEVINTERFACE_COMPORT, TAVRINO_MODEM_DEVICE_NAME);
    modem->SetModemIsConnectedOrNot(present);
  }
  FindModemAdapter();
}

void CDashpointView::OnSize(UINT nType, int cx, int cy) {
  CView::OnSize(nType, cx, cy);
  // A size message can arrive before the buttons exist; the SMS button's handle tells whether the
  // layout can be done.
  if (!m_btnSms.GetSafeHwnd()) return;
  m_ctrlConnectionTime.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  CSize traffic = m_ctrlTraffic.GetControlSize();
  // Example for a view 320 wide and a traffic display 40 high: the display starts at x 162, the
  // label at y 43 with a width of 300, and the Internet button at y 75.
  m_ctrlTraffic.SetWindowPos(nullptr, cx / 2 + 2, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  int labelTop = traffic.cy + 3;
  m_labelNetwork.SetWindowPos(nullptr, 10, labelTop, cx - 20, 18, SWP_NOZORDER);
  CSize internet = m_btnInternetConnect.GetButtonSize();
  m_btnInternetConnect.SetWindowPos(nullptr, 62, labelTop + 32, internet.cx, internet.cy, SWP_NOZORDER);
  CSize sms = m_btnSms.GetButtonSize();
  // The phone book button's width also stands for the SMS button beside it. With 80 for it and 70
  // for chat, the row starts at x 0, 81, 161 and 231.
  int w = m_btnPhoneBook.GetButtonSize().cx;
  int wc = m_btnChat.GetButtonSize().cx;
  // The height of the SMS button alone sets the top of the whole row, so the buttons share one
  // upper edge.
  int y = cy - sms.cy;
  m_btnSms.SetWindowPos(nullptr, 0, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btnPhoneBook.SetWindowPos(nullptr, w + 1, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btnChat.SetWindowPos(nullptr, 2 * w + 1, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btnSettings.SetWindowPos(nullptr, 2 * w + wc + 1, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CDashpointView::OnDraw(CDC* pDC) {
  CRect rc;
  GetClientRect(&rc);
  CMemDCEx mem(pDC, &rc);
  m_bmpBackground.Paint(&mem, 0, 0);
}

void CDashpointView::OnPaint() {
  // CPaintDC has to be made here, as it marks the view as painted; OnDraw then works on whatever
  // device context it is given.
  CPaintDC dc(this);
  OnDraw(&dc);
}

// TRUE tells Windows that the background is done. OnDraw paints the bitmap instead, and erasing
// first would make the view flicker.
BOOL CDashpointView::OnEraseBkgnd(CDC*) { return TRUE; }

void CDashpointView::OnDestroy() {
  // Stopped before the wait below, so these timers produce no new ticks while the view is being
  // taken down. Killing a timer that does not run does no harm.
  for (UINT_PTR id : {1, 36, 38, 18}) KillTimer(id);
  // A release asked for at the end of the connection is finished first.
  if (m_pInternet) m_pInternet->DrainAddressWork();
  CView::OnDestroy();
}

void CDashpointView::OnMouseMove(UINT nFlags, CPoint point) {
  // While the flag is set no new request is made, so one stay of the pointer does not bring hover
  // reports without end.
  if (!m_bMouseTracked) {
    TRACKMOUSEEVENT tme{};
    tme.cbSize = sizeof tme;
    tme.dwFlags = TME_LEAVE | TME_HOVER;
    tme.hwndTrack = GetSafeHwnd();
    tme.dwHoverTime = 1;
    m_bMouseTracked = TrackMouseEvent(&tme) ? 1 : 0;
  }
  CView::OnMouseMove(nFlags, point);
}

// The clock and the traffic display send their hover reports here as well, and they end here.
LRESULT CDashpointView::OnMouseHover(WPARAM, LPARAM) { return 0; }

LRESULT CDashpointView::OnMouseLeave(WPARAM, LPARAM) {
  // A leave passed on by a display clears this flag too, so the next move over the view itself
  // arms tracking again.
  m_bMouseTracked = 0;
  return 0;
}

void CDashpointView::SetNetworkLabel(LPCTSTR lpszText) {
  CString text = lpszText ? lpszText : _T("");
  // Logs the text as it came, before the short name can replace it.
  CGlobalFunction::DebugAndLogPrint(_T("################[ %s ]################"), (LPCTSTR)text);
  // The long operator name shown in its short form: settings of the build.
  CString longName = CGlobalFunction::MyGetProfileString(_T("Perch_Settings"), _T("OperatorLongName"), _T(""));
  CString shortName = CGlobalFunction::MyGetProfileString(_T("Perch_Settings"), _T("OperatorShortName"), _T(""));
  // Replaced only when both names are set and the whole text equals the long name, regardless of
  // case; a label that merely contains the name stays as it is.
  if (!longName.IsEmpty() && !shortName.IsEmpty() && text.CompareNoCase(longName) == 0) text = shortName;
  m_labelNetwork.SetLable(text);
}

void CDashpointView::UpdateInternetButton(BOOL bBusy) {
  RoutelayAdapter* modem = Modem();
  // Busy is tested first, so it wins over whatever state the modem reports.
  if (bBusy) {
    m_btnInternetConnect.ChangeAnimatedGIFIcon(4);
    m_btnInternetConnect.SetToolTipText(CString(), FALSE);
  } else if (modem && modem->IsTheWirelessInternetConnectedOrNot()) {
    m_btnInternetConnect.ChangeAnimatedGIFIcon(2);
    m_btnInternetConnect.SetToolTipText(Text(IDS_TIP_DISCONNECT));
    // Sent rather than posted, so the frame has taken the new state before this method returns.
    if (CWnd* frame = MainFrame()) frame->SendMessage(WM_MAINFRAME_SET_UI_STATE, 7, 0);
  } else {
    m_btnInternetConnect.ChangeAnimatedGIFIcon(0);
    m_btnInternetConnect.SetToolTipText(Text(IDS_TIP_CONNECT));
  }
}

CWnd* CDashpointView::MainFrame() const { return AfxGetMainWnd(); }

bool CDashpointView::SimReady(bool settings) {
  RoutelayAdapter* modem = Modem();
  // Without a connected modem there is no SIM to wait for, so the windows may open on the stored
  // data.
  if (!modem || !modem->IsTheModemConnectedOrNot()) return true;
  if (!modem->IsTheUSIMInserted()) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] Refused: no SIM card."));
    RoutelayAdapter::MessageBoxWithTimer(this, Text(IDS_INSERT_SIM), nullptr, MB_OK | MB_ICONWARNING);
    return false;
  }
  // The settings window may open while the card is still being read; the other features have to
  // wait.
  if (!settings && !modem->HasTheUSIMReadingBeenCompleted()) {
    CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] Refused: the SIM card is being read."));
    RoutelayAdapter::MessageBoxWithTimer(this, Text(IDS_READING_SIM), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  return true;
}

// The log line is fixed English, while the box takes its text from the language resources.
void CDashpointView::NotAvailable(UINT nTextID, LPCTSTR lpszWhat) {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] %s: not available in this version."), lpszWhat);
  RoutelayAdapter::MessageBoxWithTimer(this, Text(nTextID), nullptr, MB_OK | MB_ICONINFORMATION);
}

void CDashpointView::OpenFeature(Feature feature) {
  // Indexed by the Feature value, so the order must stay phone book, SMS, chat, settings.
  static const LPCTSTR kNames[] = {_T("Phone book window"), _T("Message window"), _T("Chat window"),
                                   _T("Settings window")};
  m_strLastRequest = kNames[feature];
  CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] %s requested."), kNames[feature]);
  if (CWnd* frame = MainFrame()) frame->SendMessage(WM_MAINFRAME_REDRAW_SHADOW, 0, 0);
  // Checked for open windows too: with the SIM missing, an existing window is not brought forward
  // either.
  if (!SimReady(feature == kSettings)) return;
  CWnd* open = feature == kPhoneBook ? m_pPhoneBookWnd
               : feature == kSms     ? m_pSmsWnd
               : feature == kChat    ? m_pChatWnd
                                     : m_pSettingsWnd;
  // The pointer alone is not enough; a window object without a handle counts as not open.
  if (open && open->GetSafeHwnd()) {
    // Restoring comes first, since a minimized window would not become visible by moving it to the
    // top.
    open->SendMessage(WM_SYSCOMMAND, SC_RESTORE, 0);
    open->SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // Brings the window up to date with the modem, as it may have been in the background for a
    // while.
    open->SendMessage(WM_NOTIFY_MODEM_STATUS, 0, 0);
    open->ShowWindow(SW_SHOW);
    return;
  }
  if (feature == kPhoneBook) {
    OpenPhoneBookWindow();
    return;
  }
  if (feature == kSms) {
    OpenSmsWindow();
    return;
  }
  if (feature == kChat) {
    // Name and number are filled only while OnStartDataChatting runs; after a click on the chat
    // button they are empty.
    OpenChatWindow(m_strChatName, m_strChatNumber);
    return;
  }
  // The other feature windows are libraries of their own that this version
  // does not contain yet.
  switch (feature) {
    case kPhoneBook: break;
    case kSms: break;
    case kChat: break;
    case kSettings: RunSettingsWindow(); break;
  }
}

// The modal settings window on this stack. While an Internet connection is
// up its PIN buttons and network page are off. When the program is closing
// as it returns, it still counts as open (no second one, tray items stay
// off), but nothing is sent to it any more.
void CDashpointView::RunSettingsWindow() {
  if (m_bSettingsHeld) return;
  RoutelayAdapter* modem = Modem();
  const bool online = modem && modem->IsTheWirelessInternetConnectedOrNot();
  CPrefcraftFrame dlg(this);
  dlg.EnablePinButtons(online ? FALSE : TRUE);
  // Network search needs a connected modem and no Internet connection: online gives FALSE, offline
  // with a modem TRUE, offline without one FALSE.
  dlg.SetEnableNetworkSearchingContainer(online ? FALSE : (modem && modem->IsTheModemConnectedOrNot() ? TRUE : FALSE));
  if (CDashpointDoc* doc = GetDocument()) dlg.SetAllNetworkInfoTableList(&doc->GetProfileList());
  // Set before DoModal, whose own message loop lets other messages reach the view; their handlers
  // find the open window through this pointer.
  m_pSettingsWnd = &dlg;
  // Saved now, because after DoModal the view may be gone and its members must not be touched
  // until the handle has been checked.
  const HWND self = GetSafeHwnd();
  dlg.DoModal();
  CGlobalFunction::DebugAndLogPrint(_T("[SETTINGS][STATE] Modal Finished."));
  // The program may have closed the main window meanwhile, and with it this view.
  if (!::IsWindow(self) || CWnd::FromHandlePermanent(self) != this) return;
  if (RoutelayAdapter* now = Modem(); now && now->GetCloseMode()) m_bSettingsHeld = TRUE;
  // Cleared before dlg leaves its scope, so that no later message goes to a destroyed stack
  // object.
  m_pSettingsWnd = nullptr;
}

// The phone-book window on the engine's current lists; it tells the view
// when it closes and deletes itself.
void CDashpointView::OpenPhoneBookWindow() {
  auto* window = new CContactrixFrame(this);
  // The desktop is passed as parent, so the window is not a child of the main frame.
  if (!window->Create(CContactrixFrame::IDD, CWnd::FromHandle(::GetDesktopWindow()))) {
    // A window that was never created gets no closing message and cannot delete itself, so it is
    // freed here.
    delete window;
    return;
  }
  // Set only after Create succeeded, so the pointer does not name a freed object.
  m_pPhoneBookWnd = window;
  if (CSQLEngine* engine = CDatavaultSingleTone<CSQLEngine>::GetSingleTone()) {
    // The lists are handed over before the status message and the first display, so the window has
    // its data when it appears.
    window->SetAllXMLMessageListPointer(engine->GetCurrentMessageItemList());
    window->SetAllXMLPhoneBookListPointer(engine->GetCurrentPhoneBookItemList());
    window->SetAllXMLPBGroupListPointer(engine->GetCurrentPBGroupItemList());
  }
  window->SendMessage(WM_NOTIFY_MODEM_STATUS, 0, 0);
  // Centered on the view while still hidden, so it does not jump on the screen.
  window->CenterWindow(this);
  window->ShowWindow(SW_SHOW);
}

// The SMS window on the engine's current lists; it tells the view when it
// closes and deletes itself.
void CDashpointView::OpenSmsWindow() {
  auto* window = new CSmsdeskFrame(this);
  if (!window->Create(CSmsdeskFrame::IDD, CWnd::FromHandle(::GetDesktopWindow()))) {
    delete window;
    return;
  }
  // From here on the window belongs to itself; the view only remembers it until
  // WM_MESSAGE_WINDOW_CLOSED arrives.
  m_pSmsWnd = window;
  if (CSQLEngine* engine = CDatavaultSingleTone<CSQLEngine>::GetSingleTone()) {
    window->SetAllXMLMessageListPointer(engine->GetCurrentMessageItemList());
    window->SetAllXMLUserMsgGroupListPointer(engine->GetCurrentMsgGroupItemList());
    window->SetAllXMLPhoneBookListPointer(engine->GetCurrentPhoneBookItemList());
    // Takes two lists at once, the spam numbers first and the spam sentences second.
    window->SetAllXMLSpamListPointer(engine->GetCurrentSpamNumberItemList(), engine->GetCurrentSpamSentenceItemList());
    window->SetAllXMLPBGroupListPointer(engine->GetCurrentPBGroupItemList());
  }
  window->SendMessage(WM_NOTIFY_MODEM_STATUS, 0, 0);
  window->CenterWindow(this);
  window->ShowWindow(SW_SHOW);
}

// The chat window on the engine's contacts, for the partner when one is
// given; it tells the view when it closes and deletes itself.
void CDashpointView::OpenChatWindow(const CString& name, const CString& number) {
  auto* window = new CConvoviewFrame(this);
  if (!window->Create(CConvoviewFrame::IDD, CWnd::FromHandle(::GetDesktopWindow()))) {
    delete window;
    return;
  }
  m_pChatWnd = window;
  if (CSQLEngine* engine = CDatavaultSingleTone<CSQLEngine>::GetSingleTone())
    window->SetAllXMLPhoneBookListPointer(engine->GetCurrentPhoneBookItemList());
  // The number decides: a name without a number leaves the chat window without a partner.
  if (!number.IsEmpty()) window->SetReceiverNameAndNumber(name, number);
  window->SendMessage(WM_NOTIFY_MODEM_STATUS, 0, 0);
  window->CenterWindow(this);
  window->ShowWindow(SW_SHOW);
}

void CDashpointView::OnPhoneBookButton() { OpenFeature(kPhoneBook); }
void CDashpointView::OnSmsButton() { OpenFeature(kSms); }
void CDashpointView::OnChatButton() { OpenFeature(kChat); }
// The settings menu: a pop-up at the click that offers settings and help.
void CDashpointView::OnSettingsButton() {
  m_strLastRequest = _T("Settings menu");
  CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] Settings menu requested."));
  if (CWnd* frame = MainFrame()) frame->SendMessage(WM_MAINFRAME_REDRAW_SHADOW, 0, 0);
  // The SIM must be fully read even though the menu leads to the settings. The pointer stays set
  // until the menu reports its end, so a second click opens no second menu.
  if (!SimReady(false) || m_pPopupMenu) return;
  auto* menu = new CPopupMenuDlg(this);
  CPoint pt;
  // The click position recorded by the button becomes the starting point of the menu.
  m_btnSettings.GetCursorPosLBtnDown(&pt);
  menu->SetStartPoint(pt.x, pt.y);
  if (!menu->Create(CPopupMenuDlg::IDD, this)) {
    delete menu;
    return;
  }
  // As with the feature windows, remembered only after Create succeeded and cleared by the closing
  // message.
  m_pPopupMenu = menu;
  menu->ShowWindow(SW_SHOW);
}

// OpenFeature lets the settings through while the SIM is being read, so the tray command makes
// that check itself. A missing card is left to SimReady, which has its own message for it.
void CDashpointView::OnTraySettings() {
  RoutelayAdapter* modem = Modem();
  if (modem && modem->IsTheModemConnectedOrNot() && modem->IsTheUSIMInserted() &&
      !modem->HasTheUSIMReadingBeenCompleted()) {
    RoutelayAdapter::MessageBoxWithTimer(this, Text(IDS_READING_SIM), nullptr, MB_OK | MB_ICONEXCLAMATION);
    return;
  }
  OpenFeature(kSettings);
}

void CDashpointView::OnTrayHelp() {
  m_strLastRequest = _T("Help");
  CGlobalFunction::DebugAndLogPrint(_T("[CM][UI] Help requested."));
  // A zero result means that no help window was opened, and the user is told so.
  if (!CGlobalFunction::HtmlHelpW(nullptr, nullptr))
    RoutelayAdapter::MessageBoxWithTimer(this, Text(IDS_NO_HELP), nullptr, MB_OK | MB_ICONINFORMATION);
}

void CDashpointView::OnOperatorPage1() { OnOpenOperatorPage(1, 0); }
void CDashpointView::OnOperatorPage2() { OnOpenOperatorPage(2, 0); }


LRESULT CDashpointView::OnOpenOperatorPage(WPARAM wParam, LPARAM) {
  // Page numbers run from 1 to 5. The tray commands use 1 and 2, and the others can come by
  // message. WPARAM is unsigned, so a negative number arrives as a huge one and is refused.
  if (wParam < 1 || wParam > 5) return 0;
  CString page = OperatorPage(static_cast<int>(wParam));
  // A page without a setting opens nothing.
  if (!page.IsEmpty()) ShellExecuteW(nullptr, _T("open"), page, nullptr, nullptr, SW_SHOWNORMAL);
  return 0;
}

LRESULT CDashpointView::OnPhoneBookWindowClosed(WPARAM, LPARAM) {
  // The window deletes itself, so the pointer has to be dropped now; the next request then makes a
  // new window.
  m_pPhoneBookWnd = nullptr;
  return 0;
}
LRESULT CDashpointView::OnMessageWindowClosed(WPARAM, LPARAM) {
  m_pSmsWnd = nullptr;
  return 0;
}
LRESULT CDashpointView::OnChatWindowClosed(WPARAM, LPARAM) {
  m_pChatWnd = nullptr;
  return 0;
}
LRESULT CDashpointView::OnPopupMenuClosed(WPARAM, LPARAM) {
  m_pPopupMenu = nullptr;
  return 0;
}
LRESULT CDashpointView::OnPopupMenuSettings(WPARAM, LPARAM) {
  // The card was already checked when the menu opened; SimReady runs again in case it was removed
  // meanwhile.
  OpenFeature(kSettings);
  return 0;
}
LRESULT CDashpointView::OnAnswerZero(WPARAM, LPARAM) { return 0; }

// wParam points to the name and lParam to the number; either may be null and then counts as empty.
// Both are copied into members because OpenFeature has no parameters for them.
LRESULT CDashpointView::OnStartDataChatting(WPARAM wParam, LPARAM lParam) {
  m_strChatName = wParam ? reinterpret_cast<LPCTSTR>(wParam) : _T("");
  m_strChatNumber = lParam ? reinterpret_cast<LPCTSTR>(lParam) : _T("");
  OpenFeature(kChat);
  // An open chat window was only restored: it takes the new partner now.
  if (auto* chat = dynamic_cast<CConvoviewFrame*>(m_pChatWnd); chat && !m_strChatNumber.IsEmpty())
    chat->SetReceiverNameAndNumber(m_strChatName, m_strChatNumber);
  // Emptied so that a later click on the chat button does not bring this partner back.
  m_strChatName.Empty();
  m_strChatNumber.Empty();
  return 0;
}

LRESULT CDashpointView::OnEnableViewWindows(WPARAM wParam, LPARAM) {
  EnableViewWindows(wParam != 0);
  return 0;
}

void CDashpointView::EnableViewWindows(BOOL bEnable) {
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Frame State : %s"), bEnable ? _T("Enabled") : _T("Disabled"));
  // Disabling the view also keeps mouse and keyboard input from its buttons, which are its
  // children.
  EnableWindow(bEnable);
  for (CWnd* w : {m_pSmsWnd, m_pChatWnd, m_pSettingsWnd})
    if (w && w->GetSafeHwnd()) w->EnableWindow(bEnable);
}

LRESULT CDashpointView::OnSimReadComplete(WPARAM wParam, LPARAM lParam) {
  // Each window gets the message with unchanged parameters and finishes its handling before the
  // next one is told.
  for (CWnd* w : {m_pPhoneBookWnd, m_pSmsWnd, m_pChatWnd, m_pSettingsWnd})
    if (w && w->GetSafeHwnd()) w->SendMessage(WM_SIM_READ_COMPLETE, wParam, lParam);
  return 0;
}

LRESULT CDashpointView::OnSetProgressStatus(WPARAM wParam, LPARAM lParam) {
  // Progress goes to the phone book and SMS windows alone.
  for (CWnd* w : {m_pPhoneBookWnd, m_pSmsWnd})
    if (w && w->GetSafeHwnd()) w->SendMessage(WM_SET_PROGRESS_STATUS, wParam, lParam);
  return 0;
}

// Passed on to the settings window; the view itself gives it no meaning.
LRESULT CDashpointView::OnSelectNetworkAutomatic(WPARAM wParam, LPARAM lParam) {
  if (m_pSettingsWnd && m_pSettingsWnd->GetSafeHwnd())
    m_pSettingsWnd->SendMessage(WM_SELECT_NETWORK_AUTOMATIC, wParam, lParam);
  return 0;
}

LRESULT CDashpointView::OnRefreshSettings(WPARAM wParam, LPARAM lParam) {
  // Posted, not sent: this returns before the settings window acts, so the parameters must not
  // point to data that ends with the caller.
  if (m_pSettingsWnd && m_pSettingsWnd->GetSafeHwnd())
    m_pSettingsWnd->PostMessage(WM_REFRESH_SETTINGS, wParam, lParam);
  return 0;
}

void CDashpointView::NotifyAllWindows() {
  for (CWnd* w : {m_pSmsWnd, m_pPhoneBookWnd, m_pChatWnd})
    if (w && w->GetSafeHwnd()) w->SendMessage(WM_NOTIFY_MODEM_STATUS, 0, 0);
  // The settings window takes the modem state in another form: a single message with 1 when the
  // adapter exists and its modem is connected, otherwise 0.
  if (m_pSettingsWnd && m_pSettingsWnd->GetSafeHwnd()) {
    RoutelayAdapter* modem = Modem();
    m_pSettingsWnd->SendMessage(WM_ENABLE_NETWORK_SEARCHING, modem && modem->IsTheModemConnectedOrNot() ? 1 : 0, 0);
  }
}

void CDashpointView::CloseAllBrowsers() {
  // Goes over the addresses of the members so that the loop can clear the pointers themselves. The
  // settings window is left out, as it lives on the stack of RunSettingsWindow and cannot be ended
  // this way.
  for (CWnd** w : {&m_pPhoneBookWnd, &m_pSmsWnd, &m_pChatWnd}) {
    // The closing message may already have cleared the member when this returns; setting it to
    // null again changes nothing.
    if (*w && (*w)->GetSafeHwnd()) (*w)->DestroyWindow();
    *w = nullptr;
  }
  CGlobalFunction::DebugAndLogPrint(_T("[CM][STATE] Close All Browser."));
}

CString CDashpointView::EngineeringCode(int nDialog) {
  CString value = CGlobalFunction::MyGetProfileString(_T("Debug"), nDialog == 1 ? _T("EngineeringCode1") : _T("EngineeringCode2"),
                                                       nDialog == 1 ? _T("**q8152*#") : _T("**q8152**"));
  // Lowered like the key buffer, so upper and lower case do not matter in the comparison.
  value.MakeLower();
  return value;
}

// Sees key messages before they reach their window and collects the typed characters to look for
// the two codes. Apart from the space, which is swallowed, the keys go on to the base class, so
// normal input still works.
BOOL CDashpointView::PreTranslateMessage(MSG* pMsg) {
  // Backspace and Return start the collection anew; a code has to be typed without them.
  if (pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_BACK || pMsg->wParam == VK_RETURN)) {
    m_strKeyBuffer.Empty();
  } else if (pMsg->message == WM_CHAR) {
    // TRUE marks the message as handled, so a space neither reaches a control nor enters the
    // buffer.
    if (pMsg->wParam == VK_SPACE) return TRUE;
    // Control characters such as Escape lie below 0x20 and are not collected.
    if (pMsg->wParam >= 0x20) {
      // Keeps the buffer from growing without end; at 1024 characters it starts again from
      // nothing.
      if (m_strKeyBuffer.GetLength() >= 1024) m_strKeyBuffer.Empty();
      m_strKeyBuffer += static_cast<TCHAR>(pMsg->wParam);
      m_strKeyBuffer.MakeLower();
      for (int dialog : {1, 2}) {
        CString code = EngineeringCode(dialog);
        // The code may follow other typing, as Find accepts any position. An empty setting turns
        // its dialog off; without the length test, Find would report a match at once.
        if (!code.IsEmpty() && m_strKeyBuffer.Find(code) >= 0) {
          // Emptied before the frame is told, so the same typing cannot open the dialog a second
          // time with the next key.
          m_strKeyBuffer.Empty();
          if (CWnd* frame = MainFrame())
            frame->SendMessage(dialog == 1 ? WM_MAINFRAME_OPEN_DEBUG_DIALOG : WM_MAINFRAME_OPEN_DEBUG_DIALOG_SE, 0, 0);
          // One key opens at most one dialog, and the first code has precedence.
          break;
        }
      }
    }
  }
  return CView::PreTranslateMessage(pMsg);
}
