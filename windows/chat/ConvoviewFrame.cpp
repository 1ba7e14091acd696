/*
 * Runs a chat window with one partner: a panel of bubbles, a number box, a message box and the
 * sending, saving and closing around them. Send fills m_jobMessage and starts ChatSendThreadProc,
 * which reports back through window messages: WM_CHAT_SENDING adds the bubble, then WM_CHAT_SENT
 * or WM_CHAT_SEND_FAILED settles it. From the first to the second, m_nSendingId holds the bubble's
 * id, and while it is not 0 the window refuses keys, a change of contact, symbols and closing.
 * Delivered and received messages are also collected in m_entries, which saving passes to the main
 * view and closing compares with m_nSavedEntries.
 */
#include "ConvoviewFrame.h"

#include <CommonFlagAdapter.h>
#include <afxdlgs.h>

#include "ChatRules.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "PBSelectDlg.h"
#include "RoutelayAdapter.h"
#include "SelectSymbolDialog.h"
#include "SendSMSThread.h"
#include "toolkit/SkinManager.h"

BEGIN_MESSAGE_MAP(CConvoviewFrame, CBaseFrameForBrowser)
  ON_WM_CTLCOLOR()
  ON_WM_PAINT()
  ON_BN_CLICKED(CConvoviewFrame::IDC_PHONEBOOK, &CConvoviewFrame::OnPhonebookClicked)
  ON_BN_CLICKED(CConvoviewFrame::IDC_SAVE, &CConvoviewFrame::OnSaveChatClicked)
  ON_BN_CLICKED(CConvoviewFrame::IDC_SYMBOLS, &CConvoviewFrame::OnSymbolClicked)
  ON_BN_CLICKED(CConvoviewFrame::IDC_SEND, &CConvoviewFrame::OnSendClicked)
  ON_EN_CHANGE(CConvoviewFrame::IDC_NUMBER, &CConvoviewFrame::OnEnChangeEditNumber)
  ON_EN_KILLFOCUS(CConvoviewFrame::IDC_NUMBER, &CConvoviewFrame::OnEnKillFocus)
  ON_EN_CHANGE(CConvoviewFrame::IDC_MESSAGE, &CConvoviewFrame::OnChange)
  ON_MESSAGE(WM_NOTIFY_MODEM_STATUS, &CConvoviewFrame::OnNotiModemStatus)
  ON_MESSAGE(WM_SMS_SEND_COMPLETED, &CConvoviewFrame::OnNotiModemStatus)
  ON_MESSAGE(WM_FILL_RECEIVER_NUMBER, &CConvoviewFrame::OnFillReceiverNumber)
  ON_MESSAGE(WM_CHAT_SENDING, &CConvoviewFrame::OnPushingMessage)
  ON_MESSAGE(WM_CHAT_SENT, &CConvoviewFrame::OnPushMessage)
  ON_MESSAGE(WM_CHAT_SEND_FAILED, &CConvoviewFrame::OnSendFailMessage)
  ON_MESSAGE(WM_CHAT_MESSAGE_RECEIVED, &CConvoviewFrame::OnReceiveMessage)
  ON_MESSAGE(WM_SYMBOL_DIALOG_DESTROYED, &CConvoviewFrame::OnSymbolDialogDestoryed)
  ON_MESSAGE(WM_ADD_SYMBOL, &CConvoviewFrame::OnAddSymbolToTheParent)
  ON_MESSAGE(WM_CHAT_CHECK_NUMBER_CHANGE, &CConvoviewFrame::OnCheckReceiverNumberChanged)
END_MESSAGE_MAP()

namespace {

// Magenta is the transparent colour of the bitmaps, both in the buttons and in OnPaint's
// TransparentBlt.
constexpr COLORREF kMagenta = RGB(255, 0, 255), kGrey = RGB(82, 82, 82);
constexpr UINT kBox = 0x30;
constexpr UINT kTitle = 154, kTo = 193, kPhoneBookTip = 134, kSymbolsTip = 170, kSaveTitle = 513, kSendTitle = 514,
               kNoDevice = 133, kOtherSending = 517, kNoNumber = 258, kNoText = 256, kBusyContacts = 515,
               kChangeContact = 516, kBusyClose = 527, kUnsaved = 528, kNoContact = 529, kNoFolder = 530,
               kFileName = 531, kSaved = 532, kReplace = 533, kBusyWriting = 534;

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The chat worker's lists of the last run: receivers each followed by ';'.
CString g_sent, g_failed;

// Skips windows that are null or have no handle and returns 0 for them. Called from the worker, it
// waits until the window's own thread has handled the message, so each step is finished on screen
// before the next begins.
LRESULT Send(CWnd* wnd, UINT msg, WPARAM w, LPARAM l) {
  return wnd && wnd->GetSafeHwnd() ? ::SendMessageW(wnd->GetSafeHwnd(), msg, w, l) : 0;
}

// A timeout of 0 only looks at the event and does not wait. A job without an event counts as not
// cancelled.
bool Signalled(CEvent* e) { return e && ::WaitForSingleObject(e->m_hObject, 0) == WAIT_OBJECT_0; }

}  // namespace

// Carries out one send and owns the job, which it deletes on both ways out. The message itself
// belongs to the window and is copied before use. The flag and WM_SMS_SENDING_STATE frame the
// work: 0 at the start, 1 at the end, also after a cancel.
UINT ChatSendThreadProc(LPVOID pParam) {
  auto* job = static_cast<_SEND_SMS_THREAD_PARAM*>(pParam);
  if (!job || !job->pMessage) {
    delete job;
    return 0;
  }
  CommonFlagAdapter flags;
  flags.SetMessageIsToBeSendingNow(1);
  Send(job->pTargetWnd, WM_SMS_SENDING_STATE, 0, 0);
  g_sent.Empty();
  g_failed.Empty();
  ::Sleep(100);
  // The chat window adds its bubble and sets m_nSendingId here, which must happen before the
  // result messages that refer to that id.
  Send(job->pSendingWnd, WM_CHAT_SENDING, 0, 0);
  ::Sleep(100);
  CMessageItem copy(*job->pMessage);
  const CString receiver = copy.GetSendOrReceivedPhoneNumber();
  if (!Signalled(job->pCancelEvent)) {
    int result = 0;
    // Without a facade the result stays 0, so the message ends as failed and the window is told
    // like after any other failed send.
    if (RoutelayAdapter* facade = RoutelayAdapter::GetSingleTone())
      result = facade->SendMessageToAir(&copy, 1, 1, job->pSendingWnd, 0);
    else
      CGlobalFunction::DebugAndLogPrint(_T("[CHATTING][ERROR] send worker: no connection facade"));
    // The event is looked at again because the send itself takes time; a cancel that came
    // meanwhile suppresses the result.
    if (!Signalled(job->pCancelEvent)) {
      (result ? g_sent : g_failed) += receiver + u";";
      ::Sleep(100);
      if (result) {
        Send(job->pSendingWnd, WM_CHAT_SENT, 0, 0);
        Send(job->pTargetWnd, WM_SMS_SEND_COMPLETED, (WPARAM)job->pSendingWnd, 0);
      } else {
        Send(job->pTargetWnd, WM_SMS_SEND_COMPLETED, (WPARAM)job->pSendingWnd, 0);
        Send(job->pSendingWnd, WM_CHAT_SEND_FAILED, 0, 0);
      }
    }
  }
  // Ends the state begun with 0 above. It is sent outside the cancel checks so that the target
  // does not stay in the sending state.
  Send(job->pTargetWnd, WM_SMS_SENDING_STATE, 1, 0);
  delete job;
  flags.SetMessageIsToBeSendingNow(0);
  return 0;
}

// The resources loaded here are used by OnPaint and OnCtlColor. They are members so that they live
// as long as the window, since a brush returned to the system must outlast the call.
CConvoviewFrame::CConvoviewFrame(CWnd* pMainView) : CBaseFrameForBrowser(IDD, nullptr), m_pMainView(pMainView) {
  VisibleMenu(0);
  ChangeLogoIcon(11113);
  VisibleBottomLogo(0);
  LocateTitleCenter(0);
  m_bmpNumberBox.LoadBitmap(11258);
  m_bmpMessageBox.LoadBitmap(11261);
  m_whiteBrush.CreateSolidBrush(RGB(255, 255, 255));
}

CConvoviewFrame::~CConvoviewFrame() = default;

void CConvoviewFrame::DoDataExchange(CDataExchange* pDX) { CBaseFrameForBrowser::DoDataExchange(pDX); }

// Returns nothing, which lets handlers of type void leave with return Notice(...) in a single
// statement.
void CConvoviewFrame::Notice(UINT nTextId) { RoutelayAdapter::MessageBoxWithTimer(this, Text(nTextId), nullptr, kBox); }

int CConvoviewFrame::Ask(UINT nTextId) { return AfxMessageBox(Text(nTextId), MB_YESNO | MB_ICONQUESTION); }

// May be called before the window exists: the strings are kept, ShowPartner does nothing then, and
// OnInitDialog shows them later. Null counts as empty, and the number is held without dashes.
void CConvoviewFrame::SetReceiverNameAndNumber(LPCTSTR lpszName, LPCTSTR lpszNumber) {
  m_strName = lpszName ? lpszName : _T("");
  m_strNumber = lpszNumber ? lpszNumber : _T("");
  m_strNumber.Remove(u'-');
  ShowPartner();
}

// The box shows the partner's name when there is one: that text is not a
// number typed by the user, so the change it causes leaves the number alone.
void CConvoviewFrame::ShowPartner(LPCTSTR lpszText) {
  if (!m_editNumber.GetSafeHwnd()) return;
  // The edit control sends EN_CHANGE from within SetWindowText, so the flag has to be set before
  // the call and can be cleared right after it.
  m_bShowingPartner = TRUE;
  m_editNumber.SetWindowText(lpszText ? CString(lpszText) : ShownPartner());
  m_bShowingPartner = FALSE;
}

// Creates the controls with empty rectangles; OnPaint gives them their places. The base class must
// run first, because the controls need the finished dialog as their parent.
BOOL CConvoviewFrame::OnInitDialog() {
  CBaseFrameForBrowser::OnInitDialog();
  SetWindowText(Text(kTitle));
  SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)));
  SendMessage(WM_SETICON, ICON_BIG, (LPARAM)::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(11058)));
  SetWindowPos(nullptr, 0, 0, 252, 487, SWP_NOMOVE | SWP_NOZORDER);

  LOGFONTW lf{};
  lf.lfHeight = 12;
  lstrcpynW(lf.lfFaceName, Text(138), LF_FACESIZE);
  m_font.CreateFontIndirect(&lf);

  const CRect none(0, 0, 0, 0);
  m_panel.Create(0x56010000, none, this, 0);
  chatpanel::SetUpPanel(m_panel);

  m_stTo.Create(Text(kTo), WS_CHILD, none, this, IDC_TO);
  m_stTo.SetColor(kGrey, RGB(235, 235, 235));
  m_stPicture.Create(u"", WS_CHILD, none, this, IDC_NUMBER_PICTURE);
  m_stPicture.LoadBitmapW(11258, kMagenta);
  m_editNumber.Create(WS_CHILD | ES_AUTOHSCROLL, none, this, IDC_NUMBER);
  m_editNumber.SetMessenger(1);
  m_editNumber.SetFont(&m_font);
  // This holds until the first change made by typing; from then on OnEnChangeEditNumber sets the
  // limit.
  m_editNumber.SetLimitText(21);

  m_btnPhoneBook.Create(u"", 0x5000000B, none, this, IDC_PHONEBOOK);
  m_btnPhoneBook.LoadBitmapW(11121, kMagenta);
  m_btnPhoneBook.SetToolTipText(Text(kPhoneBookTip));
  m_btnSave.Create(u"", 0x5000000B, none, this, IDC_SAVE);
  m_btnSave.DisableModeCanBeDescribed();
  m_btnSave.LoadBitmapW(11275, kMagenta);
  m_btnSave.SetMaxWidth(190);
  m_btnSave.SetTextColor(kGrey);
  m_btnSave.SetMainTitle(Text(kSaveTitle));
  m_btnSymbols.Create(u"", 0x5000000B, none, this, IDC_SYMBOLS);
  m_btnSymbols.LoadBitmapW(11122, kMagenta);
  m_btnSymbols.SetTextColor(kGrey);
  m_btnSymbols.SetToolTipText(Text(kSymbolsTip));

  m_editMessage.Create(0x50201004, none, this, IDC_MESSAGE);
  m_editMessage.SetFont(&m_font);
  CGlobalFunction::SetDefaultThemeing(m_editMessage.GetSafeHwnd());

  m_btnSend.Create(u"", 0x5000000B, none, this, IDC_SEND);
  m_btnSend.DisableModeCanBeDescribed();
  m_btnSend.LoadBitmapW(11275, kMagenta);
  m_btnSend.SetMaxWidth(235);
  m_btnSend.SetTextColor(kGrey);
  m_btnSend.SetMainTitle(Text(kSendTitle));
  // Shows a partner that was set before the window was created, when there was no edit box to
  // write to.
  if (!m_strNumber.IsEmpty() || !m_strName.IsEmpty()) ShowPartner();
  return TRUE;
}

// Besides drawing, this lays out the controls on every paint, from the client width and the sizes
// of the button bitmaps. A control moved elsewhere in the code would be put back by the next
// paint.
void CConvoviewFrame::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  const int w = rc.Width();
  auto size = [](CHoverButtonString& b) { return b.GetButtonSize(); };
  auto blit = [&](CBitmap& bmp, int x, int y) {
    // A bitmap that failed to load is left out, and the layout goes on without it.
    if (!bmp.GetSafeHandle()) return;
    BITMAP bm{};
    bmp.GetBitmap(&bm);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap* old = mem.SelectObject(&bmp);
    dc.TransparentBlt(x, y, bm.bmWidth, bm.bmHeight, &mem, 0, 0, bm.bmWidth, bm.bmHeight, kMagenta);
    // The bitmap is taken out of the memory DC before that is destroyed, as it is a member and is
    // selected again at the next paint.
    mem.SelectObject(old);
  };
  // Painting must neither change the stacking order nor take the activation from another window.
  const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE;
  m_panel.SetWindowPos(nullptr, 0, 0, w, 280, flags);
  m_stTo.SetWindowPos(nullptr, 5, 285, 200, 18, flags | SWP_SHOWWINDOW);
  blit(m_bmpNumberBox, 5, 305);
  m_editNumber.SetWindowPos(nullptr, 10, 307, 170, 18, flags | SWP_SHOWWINDOW);
  const int hBook = size(m_btnPhoneBook).cy;
  m_btnPhoneBook.SetWindowPos(nullptr, w - size(m_btnPhoneBook).cx, 303, 0, 0, flags | SWP_NOSIZE);
  m_btnSave.SetWindowPos(nullptr, w - size(m_btnSave).cx, hBook + 310, 0, 0, flags | SWP_NOSIZE);
  m_btnSymbols.SetWindowPos(nullptr, 5, hBook + 310, 0, 0, flags | SWP_NOSIZE);
  // The rows are stacked by button height. With a phone book button 24 high and a symbol button 20
  // high, the symbol row is at 334, the message frame at 359, its edit box at 361 and Send at 417.
  const int y = hBook + size(m_btnSymbols).cy + 315;
  blit(m_bmpMessageBox, 0, y);
  m_editMessage.SetWindowPos(nullptr, 2, y + 2, w - 8, 50, flags);
  m_btnSend.SetWindowPos(nullptr, w - size(m_btnSend).cx, y + 58, 0, 0, flags | SWP_NOSIZE);
}

HBRUSH CConvoviewFrame::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor) {
  // The box is recognised by its id and not by nCtlColor, because a disabled edit control asks for
  // its colours as a static one.
  const int id = pWnd ? pWnd->GetDlgCtrlID() : 0;
  if (id == IDC_NUMBER || id == IDC_MESSAGE) {
    const BOOL enabled = pWnd->IsWindowEnabled();
    // While a message is being sent the message box is disabled, and black on grey tells it apart
    // from the box ready for typing.
    if (id == IDC_MESSAGE && !enabled) {
      pDC->SetTextColor(RGB(0, 0, 0));
      pDC->SetBkColor(RGB(204, 204, 204));
    } else {
      pDC->SetTextColor(kGrey);
      pDC->SetBkColor(RGB(255, 255, 255));
      if (enabled) pDC->SetBkMode(TRANSPARENT);
    }
    return (HBRUSH)m_whiteBrush.GetSafeHandle();
  }
  return CBaseFrameForBrowser::OnCtlColor(pDC, pWnd, nCtlColor);
}

BOOL CConvoviewFrame::PreTranslateMessage(MSG* pMsg) {
  // The keys are swallowed before any control sees them, so nothing typed during a send reaches
  // the boxes or triggers a button.
  if (m_nSendingId && (pMsg->message == WM_KEYDOWN || pMsg->message == WM_CHAR || pMsg->message == WM_SYSKEYDOWN))
    return TRUE;
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_F1) {
    CGlobalFunction::HtmlHelpW(nullptr, _T("5. Messenger.htm"));
    return TRUE;
  }
  // Swallowing the double click keeps the message box from selecting a word.
  if (pMsg->message == WM_LBUTTONDBLCLK && pMsg->hwnd == m_editMessage.GetSafeHwnd()) return TRUE;
  // Posted and not sent, so the edit box handles the click first and the question about changing
  // the contact comes afterwards.
  if (pMsg->message == WM_LBUTTONDOWN && pMsg->hwnd == m_editNumber.GetSafeHwnd())
    PostMessage(WM_CHAT_CHECK_NUMBER_CHANGE, 0, 0);
  return CBaseFrameForBrowser::PreTranslateMessage(pMsg);
}

// Covers Send and both edit boxes. The contact and symbol buttons stay enabled, and their handlers
// answer with a notice during a send.
void CConvoviewFrame::EnableBoxes(BOOL bEnable) {
  m_btnSend.EnableWindow(bEnable);
  m_editMessage.EnableWindow(bEnable);
  m_editNumber.EnableWindow(bEnable);
}

void CConvoviewFrame::EmptyConversation() {
  m_entries.RemoveAll();
  // Bubble ids run from 1 to m_nBubbles without a gap, as each new bubble takes the next number.
  // Resetting the counter is right only because all groups are removed here.
  for (int id = 1; id <= m_nBubbles; ++id) m_panel.RemoveGroup(id);
  m_nBubbles = 0;
}

// ---- partner ------------------------------------------------------------------------

void CConvoviewFrame::OnPhonebookClicked() {
  if (m_nSendingId) {
    Notice(kBusyContacts);
    return;
  }
  // With no partner yet there is nothing to lose, so the question is left out.
  if (!m_strNumber.IsEmpty() && Ask(kChangeContact) != IDYES) return;
  EmptyConversation();
  CString shown;
  m_editNumber.GetWindowText(shown);
  // The message is cleared only when the number box showed something. A text typed before the
  // first contact was chosen is kept.
  if (!shown.IsEmpty()) m_editMessage.SetWindowText(u"");
  // This causes OnEnChangeEditNumber, which empties m_strNumber too, so a cancelled picker leaves
  // the chat without a number.
  m_editNumber.SetWindowText(u"");
  CPBSelectDlg picker(this);
  if (m_pContacts) picker.SetAllXMLPhoneBookListPointer(m_pContacts);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  picker.SetParentWindowPos(wp.rcNormalPosition);
  // The chat has one partner, and OnFillReceiverNumber takes the first entry of its lists.
  picker.SetSingleSelectionOnly();
  picker.DoModal();
}

void CConvoviewFrame::OnEnChangeEditNumber() {
  // The change comes from ShowPartner, and the text may be a name; reading it would overwrite the
  // real number.
  if (m_bShowingPartner) return;
  CString text;
  m_editNumber.GetWindowText(text);
  int dashes = 0;
  for (int i = 0; i < text.GetLength(); ++i)
    if (text[i] == u'-') ++dashes;
  // Dashes do not use up the limit: 010-1234-5678 has two, so the limit is 22 and m_strNumber
  // becomes 01012345678.
  m_editNumber.SetLimitText(20 + dashes);
  text.Remove(u'-');
  m_strNumber = text;
  // Once the user has typed, the change of number is over, and the next click into the box asks
  // again.
  m_bNumberChanging = FALSE;
}

void CConvoviewFrame::OnEnKillFocus() {}

// Takes the name of the first contact and the first number. If either list is null or empty, both
// name and number are cleared, so an old name cannot stay beside a missing number. The lists are
// only read here.
LRESULT CConvoviewFrame::OnFillReceiverNumber(WPARAM wParam, LPARAM lParam) {
  auto* contacts = reinterpret_cast<CList<CPhoneBookItem, CPhoneBookItem&>*>(wParam);
  auto* numbers = reinterpret_cast<CStringList*>(lParam);
  if (contacts && numbers && !contacts->IsEmpty() && !numbers->IsEmpty()) {
    m_strName = contacts->GetHead().GetName();
    m_strNumber = numbers->GetHead();
    m_strNumber.Remove(u'-');
  } else {
    m_strName.Empty();
    m_strNumber.Empty();
  }
  ShowPartner();
  return 0;
}

LRESULT CConvoviewFrame::OnCheckReceiverNumberChanged(WPARAM, LPARAM) {
  // The user has already agreed to change the number and has not typed yet, so a further click
  // does not ask again.
  if (m_bNumberChanging) return 0;
  if (m_strNumber.IsEmpty()) {
    m_bNumberChanging = FALSE;
    return 0;
  }
  // Takes the focus out of the number box before the question opens.
  SetFocus();
  if (Ask(kChangeContact) != IDYES) return 0;
  EmptyConversation();
  m_editMessage.SetWindowText(u"");
  m_editNumber.SetWindowText(u"");
  m_strNumber.Empty();
  // Must come after the boxes are cleared: emptying the number box runs OnEnChangeEditNumber,
  // which sets the flag to FALSE.
  m_bNumberChanging = TRUE;
  m_editNumber.PostMessage(WM_ACTIVATE, 1, 0);
  return 0;
}

// ---- message box --------------------------------------------------------------------

void CConvoviewFrame::OnChange() {
  CString text;
  m_editMessage.GetWindowText(text);
  chatrules::Limit l = chatrules::MessageLimit(text);
  // The size of one message, 160 or 70, is remembered for OnAddSymbolToTheParent. The box's own
  // limit may be twice that.
  m_nLimit = l.single;
  m_editMessage.SetLimitText(l.limit);
  // The cut text is checked again by the change it causes; that check's limit holds.
  if (l.cutTo >= 0 && l.cutTo < text.GetLength()) {
    m_editMessage.SetWindowText(text.Left(l.cutTo));
    // SetWindowText puts the caret at the start, so it is moved to the end, where the user was
    // typing.
    m_editMessage.SetSel(l.cutTo, l.cutTo);
  }
}

void CConvoviewFrame::OnSymbolClicked() {
  if (m_nSendingId) {
    Notice(kBusyWriting);
    return;
  }
  // The symbol window is modeless and is created once. Later clicks reuse it until
  // WM_SYMBOL_DIALOG_DESTROYED clears the pointer.
  if (!m_pSymbols) {
    m_pSymbols = new CSelectSymbolDialog(this);
    if (!m_pSymbols->Create(CSelectSymbolDialog::IDD, this)) {
      delete m_pSymbols;
      m_pSymbols = nullptr;
      return;
    }
  }
  WINDOWPLACEMENT wp{};
  wp.length = sizeof wp;
  GetWindowPlacement(&wp);
  WINDOWPLACEMENT sp{};
  sp.length = sizeof sp;
  m_pSymbols->GetWindowPlacement(&sp);
  const CRect& r = wp.rcNormalPosition;
  // Placed to the right of the chat, whose width OnInitDialog sets to 252. For a chat at left 100
  // and top 50 the symbol window spans 352 to 652 across and 70 to 340 down.
  sp.rcNormalPosition = CRect(r.left + 252, r.top + 20, r.left + 552, r.top + 290);
  sp.showCmd = SW_SHOW;
  m_pSymbols->SetWindowPlacement(&sp);
  m_pSymbols->ShowWindow(SW_SHOW);
}

LRESULT CConvoviewFrame::OnSymbolDialogDestoryed(WPARAM, LPARAM) {
  // Only the pointer is dropped, so that the next click creates a new window instead of using the
  // destroyed one.
  m_pSymbols = nullptr;
  return 0;
}

LRESULT CConvoviewFrame::OnAddSymbolToTheParent(WPARAM wParam, LPARAM) {
  auto* symbol = reinterpret_cast<LPCTSTR>(wParam);
  if (!symbol) return 0;
  CString s = symbol;
  // A doubled ampersand stands for one character and is reduced before the length check, where it
  // would otherwise count as two.
  s.Replace(_T("&&"), _T("&"));
  CString text;
  m_editMessage.GetWindowText(text);
  // The symbol goes in only if it fits one message: at 159 of 160 characters one more is accepted,
  // at 160 nothing is inserted and the caret just moves to the end.
  if (m_nLimit - text.GetLength() < s.GetLength()) {
    m_editMessage.SetSel(text.GetLength(), text.GetLength());
  } else {
    m_editMessage.ReplaceSel(s, TRUE);
  }
  m_editMessage.SetFocus();
  return 0;
}

// ---- sending ------------------------------------------------------------------------

void CConvoviewFrame::OnSendClicked() {
  CommonFlagAdapter flags;
  if (!flags.IsTheModemConnectedOrNot()) return Notice(kNoDevice);
  // The flag is shared with other senders in the program and is raised by the worker, so this also
  // stops a chat message while another one is being sent.
  if (flags.IsMessageToBeSendingNow() == 1) return Notice(kOtherSending);
  if (m_strNumber.IsEmpty()) return Notice(kNoNumber);
  CString text;
  m_editMessage.GetWindowText(text);
  CString trimmed = text;
  // Trimming serves only the check for an empty message; the text is sent with its blanks as
  // typed.
  trimmed.Trim(u' ');
  if (trimmed.IsEmpty()) return Notice(kNoText);

  // OnPushingMessage reads this text for the bubble, after the worker has announced the send.
  m_strLastSent = text;
  // The worker gets a pointer to this member, so it must not be refilled before that worker has
  // made its copy.
  m_jobMessage = CMessageItem();
  m_jobMessage.SetUSIMIndex(-1);
  m_jobMessage.SetMainMessage(text);
  m_jobMessage.SetMessageType(MESSAGE_TYPE_SENT);
  m_jobMessage.SetMessageStoredPosition(MESSAGE_STORED_POSITION_SENT);
  m_jobMessage.SetSendOrReceivedPhoneNumber(m_strNumber);
  m_jobMessage.SetStoragePosition(STORAGE_POSITION_PC);
  m_jobMessage.SetReadOrNotStatus(1);
  SYSTEMTIME st{};
  ::GetLocalTime(&st);
  FILETIME ft{};
  ::SystemTimeToFileTime(&st, &ft);
  m_jobMessage.SetSendOrReceivedTime(ft.dwHighDateTime, ft.dwLowDateTime, 0);

  // Clears a cancel left from an earlier send, which would stop the new job before it began.
  m_sendEvent.ResetEvent();
  auto* job = new _SEND_SMS_THREAD_PARAM{m_pMainView, this, &m_jobMessage, 0, &m_sendEvent, nullptr, 0};
  // Disabled before the worker starts, because m_nSendingId is set only when WM_CHAT_SENDING
  // arrives, and a second click in between would start another job.
  EnableBoxes(FALSE);
  StartSendJob(job);
}

// Passes ownership of the job to the worker function. In MBN mode that function runs on the
// calling thread, so the whole send with its pauses is finished when this returns; otherwise it
// runs on a new thread.
void CConvoviewFrame::StartSendJob(_SEND_SMS_THREAD_PARAM* job) {
  if (CommonFlagAdapter().EnableMBNMode()) {
    ChatSendThreadProc(job);
    return;
  }
  AfxBeginThread(ChatSendThreadProc, job, THREAD_PRIORITY_NORMAL, 0, 0, nullptr);
}

// Turns a bubble into an entry of the saved conversation. The title is the one who wrote and the
// number field the one addressed: a sent message has Me and the partner's display name, a received
// one the partner and Me.
void CConvoviewFrame::AddEntry(const tagMessage_Data& d) {
  CMessengerContentsForXML e;
  const bool sent = d.nDirection == 0;
  e.SetTitle(sent ? Text(chatpanel::kMe) : ShownPartner());
  e.SetNumber(sent ? d.strDisplayName : Text(chatpanel::kMe));
  e.SetDateTime(chatpanel::FormatEntryTime(d.time));
  e.SetMessage(d.strMessage);
  m_entries.AddTail(e);
}

// Adds the bubble for the message just handed over. Its name is that of the first contact whose
// cell number equals m_strNumber; without a match the number is shown with hyphens. A found name
// also becomes m_strName, so the partner shown later agrees with the bubble.
LRESULT CConvoviewFrame::OnPushingMessage(WPARAM, LPARAM) {
  auto* d = new tagMessage_Data;
  d->nID = ++m_nBubbles;
  bool named = false;
  if (m_pContacts) {
    for (POSITION pos = m_pContacts->GetHeadPosition(); pos && !named;) {
      CPhoneBookItem& c = m_pContacts->GetNext(pos);
      if (CString(c.GetCellPhoneNumber()).CompareNoCase(m_strNumber) == 0) {
        d->strDisplayName = c.GetName();
        m_strName = c.GetName();
        named = true;
      }
    }
  }
  if (!named) d->strDisplayName = CGlobalFunction::InsertHypenInTheNumber(m_strNumber);
  d->strMessage = m_strLastSent;
  d->nDirection = 0;
  d->time = COleDateTime::GetCurrentTime();
  // From here until the result arrives the window counts as sending.
  m_nSendingId = d->nID;
  chatpanel::AddBubble(m_panel, d);
  return 0;
}

LRESULT CConvoviewFrame::OnPushMessage(WPARAM, LPARAM) {
  auto* g = static_cast<CMyTaskPanelGroup*>(m_panel.FindGroup(m_nSendingId));
  chatpanel::SetBubbleState(m_panel, m_nSendingId, chatpanel::kCompleted, TRUE);
  // The boxes are enabled before SetFocus, as a disabled window cannot take the focus.
  EnableBoxes(TRUE);
  m_editMessage.SetWindowText(u"");
  m_editMessage.SetFocus();
  if (g && g->GetMessageData()) {
    g->SetCaption(g->GetMessageData()->strDisplayName);
    // Only a delivered message becomes an entry. A failed one keeps its bubble but is not part of
    // the saved conversation.
    AddEntry(*g->GetMessageData());
  }
  // Reset last, because the bubble is looked up by this id above and the locks on keys and closing
  // depend on it.
  m_nSendingId = 0;
  return 0;
}

// Marks the bubble as failed and makes the window ready again. The message box is emptied here
// too, so the text remains only in the failed bubble.
LRESULT CConvoviewFrame::OnSendFailMessage(WPARAM, LPARAM) {
  chatpanel::SetBubbleState(m_panel, m_nSendingId, chatpanel::kFailed, TRUE);
  m_editMessage.SetWindowText(u"");
  EnableBoxes(TRUE);
  m_nSendingId = 0;
  return 0;
}

LRESULT CConvoviewFrame::OnReceiveMessage(WPARAM wParam, LPARAM) {
  auto* item = reinterpret_cast<CMessageItem*>(wParam);
  if (!item) return 0;
  // Only the last digits: the log is no place for whole phone numbers.
  CGlobalFunction::DebugAndLogPrint(_T("[CHATTING] CurrentNumber : %s \t-\t ReceiveNumber : %s\n"),
                                    (LPCTSTR)chatrules::LogNumber(m_strNumber),
                                    (LPCTSTR)chatrules::LogNumber(item->GetSendOrReceivedPhoneNumber()));
  // Messages from other numbers are not for this chat and are ignored. The comparison is left to
  // the shared function rather than made character by character.
  if (!CGlobalFunction::ComaprePhoneNumber(m_strNumber, item->GetSendOrReceivedPhoneNumber())) return 0;
  auto* d = new tagMessage_Data;
  d->nID = ++m_nBubbles;
  d->strMessage = item->GetMainMessage();
  d->nDirection = 1;
  d->time = COleDateTime::GetCurrentTime();
  chatpanel::AddBubble(m_panel, d);
  // A received message has no sending phase, so its entry is added at once.
  AddEntry(*d);
  return 0;
}

// Nothing is done for modem status or WM_SMS_SEND_COMPLETED; the chat learns its result from
// WM_CHAT_SENT and WM_CHAT_SEND_FAILED.
LRESULT CConvoviewFrame::OnNotiModemStatus(WPARAM, LPARAM) { return 0; }

// ---- saving -------------------------------------------------------------------------

CString CConvoviewFrame::ProposedFileName(const SYSTEMTIME& now) const {
  return chatrules::ProposedFileName(Text(kFileName), ShownPartner(), now);
}

// Returns FALSE and leaves path untouched when the user cancels.
BOOL CConvoviewFrame::ChooseSavePath(const CString& proposed, CString& path) {
  CFileDialog dlg(FALSE, _T("xml"), proposed, OFN_HIDEREADONLY, _T("XML file(*.xml) | *.xml||"), this);
  if (dlg.DoModal() != IDOK) return FALSE;
  path = dlg.GetPathName();
  return TRUE;
}

void CConvoviewFrame::OnSaveChatClicked() {
  if (m_strNumber.IsEmpty()) return Notice(kNoContact);
  const CString folder = CGlobalFunction::GetDataDir(1) + _T("ChattingData");
  bool created = false;
  if (::GetFileAttributesW(folder) == INVALID_FILE_ATTRIBUTES) {
    if (!::CreateDirectoryW(folder, nullptr)) {
      CString text;
      text.Format(Text(kNoFolder), (LPCTSTR)folder);
      RoutelayAdapter::MessageBoxWithTimer(this, text, nullptr, kBox);
      return;
    }
    created = true;
  }
  CGlobalFunction::ChangeFileSecurity(folder);
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  CString proposed = ProposedFileName(now);
  // A folder made just now is proposed with its full path, so the dialog opens in it. If it
  // existed already, the file name alone is proposed.
  if (created) proposed = folder + _T("\\") + proposed;
  // Skinning is off while the file dialog is open and is turned on again whether or not a path was
  // chosen. A return added between the two calls would leave it off.
  XTPSkinManager()->EnableDialogSkinning(FALSE);
  CString path;
  if (ChooseSavePath(proposed, path)) SaveTo(path);
  XTPSkinManager()->EnableDialogSkinning(TRUE);
}

// Passes the entries to the main view for writing, tells the user, and puts the style sheet of the
// interface language beside the data. Returns FALSE only if the user declines to replace a file.
BOOL CConvoviewFrame::SaveTo(const CString& path) {
  // The dialog does not ask before replacing: a second save to the same name would be lost silently.
  if (::GetFileAttributesW(path) != INVALID_FILE_ATTRIBUTES) {
    CString question;
    question.Format(Text(kReplace), (LPCTSTR)path);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) return FALSE;
  }
  if (m_pMainView && m_pMainView->GetSafeHwnd())
    m_pMainView->SendMessage(WM_SAVE_CHAT_CONTENTS, (WPARAM)&m_entries, (LPARAM)(LPCTSTR)path);
  CString name = path;
  // Either kind of slash may come last, and ReverseFind gives -1 when there is none. A path ending
  // in chats/may.xml is reported as may.xml, and a bare name stays whole.
  const int slash = std::max(name.ReverseFind(u'\\'), name.ReverseFind(u'/'));
  if (slash >= 0) name = name.Mid(slash + 1);
  CString saved;
  saved.Format(Text(kSaved), (LPCTSTR)name);
  RoutelayAdapter::MessageBoxWithTimer(this, saved, nullptr, kBox);
  CGlobalFunction::ChangeFileSecurity(path);
  CString sheet;
  CString run = CGlobalFunction::GetRunDir();
  // One trailing slash is removed because the format adds its own. For language id 3 the source is
  // MessengerStyleSheet_Spanish.xsl in the StyleSheet folder.
  if (!run.IsEmpty() && (run.Right(1) == _T("\\") || run.Right(1) == _T("/"))) run = run.Left(run.GetLength() - 1);
  sheet.Format(_T("%s\\StyleSheet\\%s_%s.xsl"), (LPCTSTR)run, _T("MessengerStyleSheet"),
               chatrules::StyleSheetLanguage(CGlobalFunction::GetLanguageResouceID()));
  // The copy has the same name for every language, so the old one must go first. Its attributes
  // are set to normal beforehand, since a read-only file cannot be deleted and CopyFile fails on a
  // hidden target.
  const CString copy = CGlobalFunction::GetDataDir(1) + _T("MessengerStyleSheet.xsl");
  ::SetFileAttributesW(copy, FILE_ATTRIBUTE_NORMAL);
  ::DeleteFileW(copy);
  if (::CopyFileW(sheet, copy, FALSE)) ::SetFileAttributesW(copy, FILE_ATTRIBUTE_HIDDEN);
  else CGlobalFunction::DebugAndLogPrint(_T("[CHATTING][ERROR] style sheet %s not copied"), (LPCTSTR)sheet);
  // OnCancel compares this count with the current one to see whether anything was added since the
  // save.
  m_nSavedEntries = (int)m_entries.GetCount();
  return TRUE;
}

// ---- closing ------------------------------------------------------------------------

void CConvoviewFrame::OnCancel() {
  // The worker holds pointers to this window, its message and its event, so the window must not go
  // away while a send is under way.
  if (m_nSendingId) return Notice(kBusyClose);
  if ((int)m_entries.GetCount() != m_nSavedEntries && Ask(kUnsaved) == IDYES) OnSaveChatClicked();
  // The layered style must be set first, or SetLayeredWindowAttributes has no effect.
  ModifyStyleEx(0, WS_EX_LAYERED);
  // Alpha runs from 255 down to 5 in 26 steps; with 10 ms each the window fades for about 260 ms.
  // The pause goes through GetFadeSleep, which supplies the function to call.
  for (int alpha = 255; alpha > 0; alpha -= 10) {
    ::SetLayeredWindowAttributes(GetSafeHwnd(), 0, (BYTE)alpha, LWA_ALPHA);
    GetFadeSleep()(10);
  }
  // Leads to PostNcDestroy, where the object deletes itself, so no member may be used after this
  // line.
  DestroyWindow();
}

void CConvoviewFrame::PostNcDestroy() {
  CBaseFrameForBrowser::PostNcDestroy();
  // The main view is told before the object is deleted, while a pointer it may hold to this window
  // is still valid.
  if (m_pMainView && m_pMainView->GetSafeHwnd()) m_pMainView->SendMessage(WM_CHAT_WINDOW_CLOSED, 0, 0);
  // The window owns itself and therefore has to be created with new.
  delete this;
}
