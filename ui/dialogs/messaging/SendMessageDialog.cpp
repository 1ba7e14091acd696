#include "SendMessageDialog.h"

#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "PBSelectDlg.h"
#include "ReceiverText.h"
#include "RoutelayAdapter.h"

namespace {

constexpr UINT kCaptionLogo = 11112, kButtonStrip = 11048, kBoardBitmap = 11109;
constexpr UINT kNoDevice = 133, kClose = 160, kNewMessage = 179, kCancel = 180, kSend = 181, kRewrite = 182,
               kReply = 183, kForward = 184, kSave = 185, kDetails = 186, kEnterText = 256, kEnterReceiver = 258,
               kDraftSaved = 271, kDraftTitle = 275, kTooManyReceivers = 400;
constexpr WPARAM kDraftsFolder = 8;

CString Str(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

bool OnlyBlanksAndBreaks(const CString& s) {
  for (int i = 0; i < s.GetLength(); ++i)
    if (s[i] != u' ' && s[i] != u'\r' && s[i] != u'\n') return false;
  return true;
}

int BitmapHeight(UINT id) {
  CBitmap bmp;
  BITMAP bm{};
  if (bmp.LoadBitmap(id)) bmp.GetBitmap(&bm);
  return bm.bmHeight;
}

int BitmapWidth(UINT id) {
  CBitmap bmp;
  BITMAP bm{};
  if (bmp.LoadBitmap(id)) bmp.GetBitmap(&bm);
  return bm.bmWidth;
}

}  // namespace

IMPLEMENT_DYNAMIC(CSendMessageDialog, CDialog)

BEGIN_MESSAGE_MAP(CSendMessageDialog, CBaseDialog)
  ON_WM_TIMER()
  ON_BN_CLICKED(CSendMessageDialog::IDC_SECOND, &CSendMessageDialog::OnNewWrite)
  ON_BN_CLICKED(CSendMessageDialog::IDC_THIRD, &CSendMessageDialog::OnSaveMessage)
  ON_MESSAGE(WM_ADD_SYMBOL, &CSendMessageDialog::OnAddSymbolToTheParent)
  ON_MESSAGE(WM_NOTIFY_MODEM_STATUS, &CSendMessageDialog::OnNotifyModemStatus)
  ON_MESSAGE(WM_PHONEBOOK_BUTTON_CLICKED, &CSendMessageDialog::OnPhoneBookButtonClicked)
  ON_MESSAGE(WM_FILL_RECEIVER_NUMBER, &CSendMessageDialog::OnFillReceiverNumbers)
  ON_MESSAGE(WM_ENFORCE_TO_CLOSE, &CSendMessageDialog::OnEnforceToClosed)
END_MESSAGE_MAP()

CSendMessageDialog::CSendMessageDialog(CWnd* pTarget) : CBaseDialog(IDD, pTarget), m_pTarget(pTarget) {
  VisibleBottomLogo(FALSE);
  ChangeLogoIcon(kCaptionLogo);
}

CSendMessageDialog::~CSendMessageDialog() = default;

void CSendMessageDialog::DoDataExchange(CDataExchange* pDX) {
  CBaseDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDOK, m_btn1);
  DDX_Control(pDX, IDC_SECOND, m_btn2);
  DDX_Control(pDX, IDC_THIRD, m_btn3);
  DDX_Control(pDX, IDCANCEL, m_btn4);
}

void CSendMessageDialog::SetSelectPhoneBookSetToReceiverList(CList<CPhoneBookItem, CPhoneBookItem&>* pList) {
  if (!pList) return;
  m_ownContacts.RemoveAll();
  for (POSITION pos = pList->GetHeadPosition(); pos;) m_ownContacts.AddTail(pList->GetNext(pos));
}

void CSendMessageDialog::Warn(UINT id) {
  RoutelayAdapter::MessageBoxWithTimer(this, Str(id), nullptr, MB_ICONEXCLAMATION);
}

void CSendMessageDialog::PutNumbersOrWarn(const CString& numbers) {
  if (m_receivers.AddReceiverNumbers(numbers)) return;
  CString text;
  text.Format(Str(kTooManyReceivers), (int)kMaxReceivers);
  RoutelayAdapter::MessageBoxWithTimer(this, text, nullptr, MB_ICONEXCLAMATION);
}

void CSendMessageDialog::SetButtons(UINT first, BOOL firstEnabled, UINT second, UINT fourth) {
  m_btn1.SetMainTitle(Str(first));
  m_btn1.EnableWindow(firstEnabled);
  m_btn2.SetMainTitle(Str(second));
  m_btn4.SetMainTitle(Str(fourth));
}

void CSendMessageDialog::ShowReceivers(bool show) {
  m_receivers.ShowWindow(show ? SW_SHOW : SW_HIDE);
  m_detail.ShowWindow(show ? SW_HIDE : SW_SHOW);
}

BOOL CSendMessageDialog::OnInitDialog() {
  CBaseDialog::OnInitDialog();
  if (CGlobalFunction::IsTheSendMessageDialogIsNowLoadedOrNot()) {
    CBaseDialog::OnCancel();
    return FALSE;
  }
  CGlobalFunction::SetSendMessageDialogIsAlreadyLoadedOrNot(1);
  SetWindowPos(nullptr, 0, 0, 252, 459, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);

  const bool view = m_eMode == SEND_MESSAGE_DIALOG_VIEW_RECEIVED || m_eMode == SEND_MESSAGE_DIALOG_VIEW_SENT;
  m_board.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_BOARD);
  m_board.GetEditor().SendMessage(EM_SETREADONLY, view ? TRUE : FALSE, 0);
  m_receivers.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_RECEIVERS);
  m_detail.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 0, 0), this, IDC_DETAIL);
  if (m_pContacts) m_detail.SetPhoneBookItemListPointer(m_pContacts);
  m_board.SetWindowPos(nullptr, 0, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

  for (CHoverButtonString* b : {&m_btn1, &m_btn2, &m_btn3, &m_btn4}) {
    b->DisableModeCanBeDescribed();
    b->LoadBitmapW(kButtonStrip, RGB(255, 0, 255));
  }

  UINT caption = kNewMessage;
  m_btn3.SetMainTitle(Str(kSave));
  m_btn3.ShowWindow(SW_SHOW);
  switch (m_eMode) {
    case SEND_MESSAGE_DIALOG_VIEW_RECEIVED:
    case SEND_MESSAGE_DIALOG_VIEW_SENT:
      caption = kDetails;
      SetButtons(kReply, m_eMode == SEND_MESSAGE_DIALOG_VIEW_RECEIVED, kForward, kClose);
      m_btn3.ShowWindow(SW_HIDE);
      break;
    case SEND_MESSAGE_DIALOG_REPLY:
      caption = kReply;
      SetButtons(kSend, TRUE, kRewrite, kCancel);
      break;
    case SEND_MESSAGE_DIALOG_FORWARD:
      caption = kForward;
      SetButtons(kSend, TRUE, kRewrite, kCancel);
      break;
    case SEND_MESSAGE_DIALOG_EDIT_STORED:
      caption = kDraftTitle;
      SetButtons(kSend, TRUE, kRewrite, kCancel);
      m_btn3.ShowWindow(SW_HIDE);
      break;
    case SEND_MESSAGE_DIALOG_TO_CONTACTS:
      SetButtons(kSend, TRUE, kRewrite, kCancel);
      m_btn3.ShowWindow(SW_HIDE);
      break;
    default: SetButtons(kSend, TRUE, kRewrite, kCancel); break;
  }
  SetWindowText(Str(caption));
  if (m_eMode == SEND_MESSAGE_DIALOG_REPLY) m_board.SetMessageText(u"");
  if (m_eMode == SEND_MESSAGE_DIALOG_FORWARD || view || m_eMode == SEND_MESSAGE_DIALOG_EDIT_STORED)
    m_board.SetMessageText(m_target.GetMainMessage());
  if (view || m_eMode == SEND_MESSAGE_DIALOG_EDIT_STORED) {
    ShowReceivers(false);
    m_detail.ShowDetailList();
    m_detail.FillMessageDetail(&m_target);
  } else {
    ShowReceivers(true);
  }
  if (m_eMode == SEND_MESSAGE_DIALOG_TO_CONTACTS) m_receivers.GetPhoneBookButton().ShowWindow(SW_HIDE);

  CRect client;
  GetClientRect(&client);
  const CSize b1 = m_btn1.GetButtonSize(), b2 = m_btn2.GetButtonSize();
  const int x1 = ((client.Width() / 2) - b1.cx) / 2;
  const int y1 = client.bottom - b1.cy - b2.cy - 10;
  m_btn1.SetWindowPos(nullptr, x1, y1, b1.cx, b1.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  m_btn3.SetWindowPos(nullptr, x1, y1 + b1.cy + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_btn2.SetWindowPos(nullptr, x1 + client.Width() / 2, y1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  m_btn4.SetWindowPos(nullptr, x1 + client.Width() / 2, y1 + b1.cy + 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  const int boardH = BitmapHeight(kBoardBitmap);
  const int paneW = BitmapWidth(kBoardBitmap), paneH = client.Height() - b1.cy - b2.cy - boardH - 25;
  m_receivers.SetWindowPos(nullptr, 0, boardH + 10, paneW, paneH, SWP_NOZORDER | SWP_NOACTIVATE);
  m_detail.SetWindowPos(nullptr, 0, boardH + 10, paneW, paneH, SWP_NOZORDER | SWP_NOACTIVATE);

  if (!m_strCaption.IsEmpty()) SetWindowText(m_strCaption);
  SetTimer(IDT_FOCUS, 500, nullptr);
  SetTimer(IDT_RECEIVERS, 100, nullptr);
  return TRUE;
}

void CSendMessageDialog::OnTimer(UINT_PTR nIDEvent) {
  if (nIDEvent == IDT_FOCUS) {
    KillTimer(IDT_FOCUS);
    if (m_eMode == SEND_MESSAGE_DIALOG_NEW || m_eMode == SEND_MESSAGE_DIALOG_REPLY || m_eMode == SEND_MESSAGE_DIALOG_FORWARD)
      m_board.SendMessage(WM_MESSAGE_BOARD_SET_FOCUS, 0, 0);
  } else if (nIDEvent == IDT_RECEIVERS) {
    KillTimer(IDT_RECEIVERS);
    if (m_eMode == SEND_MESSAGE_DIALOG_TO_CONTACTS) {
      SetReceivedNumber();
    } else if (m_eMode == SEND_MESSAGE_DIALOG_EDIT_STORED) {
      PutNumbersOrWarn(m_target.GetSendOrReceivedPhoneNumber());
      ChangeDialogModeToDraftMessageCanBeWritten(1);
    } else if (m_eMode == SEND_MESSAGE_DIALOG_REPLY) {
      PutNumbersOrWarn(m_target.GetSendOrReceivedPhoneNumber());
    }
  }
  CBaseDialog::OnTimer(nIDEvent);
}

void CSendMessageDialog::OnOK() {
  if (m_eMode == SEND_MESSAGE_DIALOG_VIEW_RECEIVED || m_eMode == SEND_MESSAGE_DIALOG_VIEW_SENT) {
    ChangeDialogModeToReplyOrForwording(SEND_MESSAGE_DIALOG_REPLY);
    return;
  }
  if (!SendSMSMessageToFrame()) return;
  CGlobalFunction::SetSendMessageDialogIsAlreadyLoadedOrNot(0);
  CBaseDialog::OnOK();
}

void CSendMessageDialog::OnNewWrite() {
  switch (m_eMode) {
    case SEND_MESSAGE_DIALOG_VIEW_RECEIVED:
    case SEND_MESSAGE_DIALOG_VIEW_SENT: ChangeDialogModeToReplyOrForwording(SEND_MESSAGE_DIALOG_FORWARD); break;
    case SEND_MESSAGE_DIALOG_EDIT_STORED: ChangeDialogModeToDraftMessageCanBeWritten(0); break;
    default:
      m_board.SetMessageText(u"");
      m_board.SendMessage(WM_MESSAGE_BOARD_SET_FOCUS, 0, 0);
      break;
  }
}

void CSendMessageDialog::OnCancel() {
  CGlobalFunction::SetSendMessageDialogIsAlreadyLoadedOrNot(0);
  CBaseDialog::OnCancel();
}

LRESULT CSendMessageDialog::OnEnforceToClosed(WPARAM, LPARAM) {
  OnCancel();
  return 0;
}

LRESULT CSendMessageDialog::OnAddSymbolToTheParent(WPARAM wParam, LPARAM) {
  auto* text = reinterpret_cast<const WCHAR*>(wParam);
  if (!text) return 0;
  CString piece(text);
  if (piece == u"&&") piece = u"&";
  m_board.InsertTextAtCaret(piece);
  return 0;
}

CString CSendMessageDialog::ReadEditorText() {
  m_board.GetEditor().GetWindowText(m_board.m_strStoredText);
  return m_board.m_strStoredText;
}

CMessageItem CSendMessageDialog::MakeOutgoing(const CString& text, const CString& receivers,
                                              _MESSAGE_STORED_POSITION folder) const {
  CMessageItem item;
  item.SetUSIMIndex(-1);
  item.SetMainMessage(text);
  item.SetMessageType(MESSAGE_TYPE_SENT);
  item.SetMessageStoredPosition(folder);
  item.SetSendOrReceivedPhoneNumber(receivers);
  item.SetStoragePosition(STORAGE_POSITION_PC);
  item.SetReadOrNotStatus(1);
  SYSTEMTIME st{};
  ::GetLocalTime(&st);
  FILETIME ft{};
  ::SystemTimeToFileTime(&st, &ft);
  item.SetSendOrReceivedTime(ft.dwHighDateTime, ft.dwLowDateTime, 0);
  return item;
}

BOOL CSendMessageDialog::SendSMSMessageToFrame() {
  if (!CommonFlagAdapter().IsTheModemConnectedOrNot()) {
    Warn(kNoDevice);
    return FALSE;
  }
  const CString text = ReadEditorText();
  m_target.SetMainMessage(text);
  CString numbers;
  m_receivers.GetReceiverList().GetAllReceiverNumbers(numbers);
  if (numbers.IsEmpty()) {
    Warn(kEnterReceiver);
    return FALSE;
  }
  m_target.SetSendOrReceivedPhoneNumber(numbers);
  CMessageItem item = MakeOutgoing(text, numbers, MESSAGE_STORED_POSITION_SENT);
  LRESULT answer;
  if (m_eMode == SEND_MESSAGE_DIALOG_EDIT_STORED)
    answer = m_pTarget ? m_pTarget->SendMessage(WM_SEND_SMS_TO_FRAME, (WPARAM)&m_target, 1) : -1;
  else
    answer = m_pTarget ? m_pTarget->SendMessage(WM_SEND_SMS_TO_FRAME, (WPARAM)&item, 0) : -1;
  return answer == -1 ? FALSE : TRUE;
}

void CSendMessageDialog::OnSaveMessage() {
  const CString text = ReadEditorText();
  if (OnlyBlanksAndBreaks(text)) {
    Warn(kEnterText);
    return;
  }
  CString numbers;
  m_receivers.GetReceiverList().GetAllReceiverNumbers(numbers);
  if (numbers.IsEmpty()) {
    Warn(kEnterReceiver);
    return;
  }
  CMessageItem draft = MakeOutgoing(text, numbers, MESSAGE_STORED_POSITION_DRAFTS);
  if (!m_pTarget || m_pTarget->SendMessage(WM_SAVE_ITEM, (WPARAM)&draft, ITEM_TYPE_MESSAGE) == -1) return;
  m_pTarget->SendMessage(WM_FOLDER_SELECT, kDraftsFolder, 0);
  Warn(kDraftSaved);
}

void CSendMessageDialog::ChangeDialogModeToReplyOrForwording(int nMode) {
  if (nMode == SEND_MESSAGE_DIALOG_REPLY || nMode == SEND_MESSAGE_DIALOG_FORWARD) {
    m_eMode = (_SEND_MESSAGE_DIALOG_TYPE)nMode;
    SetButtons(kSend, TRUE, kRewrite, kClose);
    ShowReceivers(true);
    SetWindowText(Str(nMode == SEND_MESSAGE_DIALOG_REPLY ? kReply : kForward));
    m_board.GetEditor().SendMessage(EM_SETREADONLY, FALSE, 0);
    if (nMode == SEND_MESSAGE_DIALOG_REPLY) {
      m_board.SetMessageText(u"");
      PutNumbersOrWarn(m_target.GetSendOrReceivedPhoneNumber());
    }
    SendMessage(WM_NCPAINT, 1, 0);
    m_board.SendMessage(WM_MESSAGE_BOARD_SET_FOCUS, 0, 0);
  }
  m_btn3.SetMainTitle(Str(kSave));
  m_btn3.ShowWindow(SW_SHOW);
}

void CSendMessageDialog::ChangeDialogModeToDraftMessageCanBeWritten(BOOL bKeepText) {
  SetWindowText(Str(kDraftTitle));
  m_btn3.ShowWindow(SW_HIDE);
  SetButtons(kSend, TRUE, kRewrite, kCancel);
  ShowReceivers(true);
  m_board.GetEditor().SendMessage(EM_SETREADONLY, FALSE, 0);
  m_board.SetMessageText(bKeepText ? CString(m_target.GetMainMessage()) : CString());
  m_board.SendMessage(WM_MESSAGE_BOARD_SET_FOCUS, 0, 0);
  PutNumbersOrWarn(m_target.GetSendOrReceivedPhoneNumber());
}

void CSendMessageDialog::SetReceivedNumber() {
  CString numbers;
  for (POSITION pos = m_ownContacts.GetHeadPosition(); pos;) {
    const CPhoneBookItem& c = m_ownContacts.GetNext(pos);
    for (LPCTSTR n : {c.GetCellPhoneNumber(), c.GetHomeNumber(), c.GetOfficeNumber(), c.GetETCNumber(), c.GetFaxNumber()}) {
      if (n && *n) {
        numbers += n;
        numbers += u";";
        break;
      }
    }
  }
  PutNumbersOrWarn(numbers);
}

LRESULT CSendMessageDialog::OnPhoneBookButtonClicked(WPARAM, LPARAM) {
  CPBSelectDlg picker(this);
  if (m_pContacts) picker.SetAllXMLPhoneBookListPointer(m_pContacts);
  WINDOWPLACEMENT wp{};
  wp.length = sizeof(wp);
  GetWindowPlacement(&wp);
  RECT rc = wp.rcNormalPosition;
  picker.SetParentWindowPos(rc);
  picker.DoModal();
  return 0;
}

LRESULT CSendMessageDialog::OnFillReceiverNumbers(WPARAM, LPARAM lParam) {
  auto* picked = reinterpret_cast<CStringList*>(lParam);
  CString numbers;
  if (picked)
    for (POSITION pos = picked->GetHeadPosition(); pos;) {
      numbers += picked->GetNext(pos);
      numbers += u";";
    }
  if (m_receivers.AddReceiverNumbers(numbers)) return 0;
  CString text;
  text.Format(Str(kTooManyReceivers), (int)kMaxReceivers);
  RoutelayAdapter::MessageBoxWithTimer(this, text, nullptr, MB_ICONEXCLAMATION);
  return 1;
}
