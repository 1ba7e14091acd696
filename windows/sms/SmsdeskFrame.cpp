#include "SmsdeskFrame.h"

#include <tuple>

#include "CommonFlagAdapter.h"
#include "GlobalFunction.h"
#include "ImportCSVFileLoadingDlg.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "SendMessageDialog.h"
#include "SpamRegistrySettingDlg.h"
#include "WindowParts.h"

IMPLEMENT_DYNAMIC(CSmsdeskFrame, CDialog)

BEGIN_MESSAGE_MAP(CSmsdeskFrame, CBaseFrameForBrowser)
  ON_MESSAGE(WM_MSG_WRITE_NEW, &CSmsdeskFrame::OnWriteNewMessage)
  ON_MESSAGE(WM_MSG_SPAM_SETTINGS, &CSmsdeskFrame::OnSettingSpam)
  ON_BN_CLICKED(CSmsdeskFrame::IDC_PREVIEW_BUTTON, &CSmsdeskFrame::OnToggleBtnMsgPreview)
  ON_BN_CLICKED(CSmsdeskFrame::IDC_LIST_BUTTON, &CSmsdeskFrame::OnToggleBtnMsgListView)
  ON_BN_CLICKED(CSmsdeskFrame::IDC_FORWARD, &CSmsdeskFrame::OnBtnForwarding)
  ON_BN_CLICKED(CSmsdeskFrame::IDC_REPLY, &CSmsdeskFrame::OnBtnReply)
  ON_BN_CLICKED(CSmsdeskFrame::IDC_DELETE, &CSmsdeskFrame::OnBtnDelete)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_MESSAGE(WM_TRACK_MAIN_MENU, &CSmsdeskFrame::OnTrackMainMenu)
  ON_COMMAND(CSmsdeskFrame::ID_NEW_MESSAGE, &CSmsdeskFrame::OnMenuNewMessage)
  ON_COMMAND(CSmsdeskFrame::ID_ADD_TO_PB, &CSmsdeskFrame::OnMenuAddToPhoneBook)
  ON_COMMAND(CSmsdeskFrame::ID_ADD_FOLDER, &CSmsdeskFrame::OnMenuAddFolder)
  ON_COMMAND(CSmsdeskFrame::ID_SPAM_SETTINGS, &CSmsdeskFrame::OnMenuSpam)
  ON_COMMAND(CSmsdeskFrame::ID_DELETE, &CSmsdeskFrame::OnBtnDelete)
  ON_COMMAND(CSmsdeskFrame::ID_SELECT_ALL, &CSmsdeskFrame::OnMenuSelectAll)
  ON_COMMAND(CSmsdeskFrame::ID_LIST_VIEW, &CSmsdeskFrame::OnToggleBtnMsgListView)
  ON_COMMAND(CSmsdeskFrame::ID_CARD_VIEW, &CSmsdeskFrame::OnToggleBtnMsgPreview)
  ON_COMMAND(CSmsdeskFrame::ID_HELP_TOPIC, &CSmsdeskFrame::OnMenuHelp)
  ON_COMMAND(IDCANCEL, &CSmsdeskFrame::OnMenuExit)
  ON_MESSAGE(WM_NOTIFY_SELECTED_MSG_FOLDER, &CSmsdeskFrame::OnNotifyCurrentSelectedFolderInfo)
  ON_MESSAGE(WM_NOTIFY_SELECTED_ITEM_COUNT, &CSmsdeskFrame::OnNotifyCurrentSelectedItemCount)
  ON_MESSAGE(WM_OPEN_MESSAGE_ITEM, &CSmsdeskFrame::OnDBClickFromMsgListItem)
  ON_MESSAGE(WM_MOVE_MESSAGE_ITEMS, &CSmsdeskFrame::OnMoveMessageItem)
  ON_MESSAGE(WM_MSG_DROPPED_ON_FOLDER, &CSmsdeskFrame::OnMoveMessageByDragAndDrop)
  ON_MESSAGE(WM_DELETE_MSG_USER_FOLDER, &CSmsdeskFrame::OnDeleteMSGUserFolderInXML)
  ON_MESSAGE(WM_SAVE_ITEM, &CSmsdeskFrame::OnSaveItemAtXMLOrDB)
  ON_MESSAGE(WM_NOTIFY_MODEM_STATUS, &CSmsdeskFrame::OnNotiModemStatus)
  ON_MESSAGE(WM_SEND_SMS_TO_FRAME, &CSmsdeskFrame::OnSendSMSMessageToFrame)
  ON_MESSAGE(WM_SMS_SEND_COMPLETED, &CSmsdeskFrame::OnSendSMSCompleted)
  ON_MESSAGE(WM_SMS_SEND_COMPLETED_NOTICE, &CSmsdeskFrame::OnSendCompletedNoti)
  ON_MESSAGE(WM_SMS_RETRANSFER_CANCELED, &CSmsdeskFrame::OnRetransferSMSCanceled)
  ON_MESSAGE(WM_SENDING_SMS_CANCELED, &CSmsdeskFrame::OnSendingSMSCanceled)
  ON_MESSAGE(WM_SEARCH_KEYWORD, &CSmsdeskFrame::OnSearchKeyWord)
  ON_MESSAGE(WM_MSG_DELETE_KEY_DOWN, &CSmsdeskFrame::OnDeleteKeyDown)
  ON_MESSAGE(WM_MSG_DELETE_FROM_MENU, &CSmsdeskFrame::OnDeleteKeyDown)
  ON_MESSAGE(WM_ADD_MSG_TO_PB, &CSmsdeskFrame::OnAddMSGToPBItem)
  ON_MESSAGE(WM_RENAME_MESSAGE_GROUP, &CSmsdeskFrame::OnReplaceMsgGroupItemName)
  ON_MESSAGE(WM_EMPTY_SELECTED_MSG_FOLDER, &CSmsdeskFrame::OnEmptySelectedFolder)
  ON_MESSAGE(WM_EMPTY_ALL_USER_MSG_FOLDERS, &CSmsdeskFrame::OnEmptyAllUserFolder)
  ON_MESSAGE(WM_DELETE_ALL_USER_MSG_FOLDERS, &CSmsdeskFrame::OnDeleteAllUserFolder)
  ON_MESSAGE(WM_EMPTY_ALL_MSG_FOLDERS, &CSmsdeskFrame::OnEmptyAllFolder)
  ON_MESSAGE(WM_SELECT_TARGET_MSG_FOLDER, &CSmsdeskFrame::OnSelectTargetUserFolderID)
  ON_MESSAGE(WM_FOLDER_SELECT, &CSmsdeskFrame::OnFolderSelect)
  ON_MESSAGE(WM_MSG_FORWARD_FROM_MENU, &CSmsdeskFrame::OnForwardingFromContextmenu)
  ON_MESSAGE(WM_MSG_SEND_FROM_MENU, &CSmsdeskFrame::OnForwardingFromContextmenu)
  ON_MESSAGE(WM_MSG_REPLY_FROM_MENU, &CSmsdeskFrame::OnReplyFromContextMenu)
  ON_MESSAGE(WM_REGISTER_MSG_TO_SPAM, &CSmsdeskFrame::OnRegisterSelectedMsgToSpam)
  ON_MESSAGE(WM_REPLACE_MESSAGE_ITEM, &CSmsdeskFrame::OnReplaceMSGItemAtXML)
  ON_MESSAGE(WM_CHECK_MODEM_STATUS, &CSmsdeskFrame::OnCheckModemStatus)
  ON_MESSAGE(WM_START_DATA_CHATTING, &CSmsdeskFrame::OnStartDataChatting)
  ON_MESSAGE(WM_SET_PROGRESS_STATUS, &CSmsdeskFrame::OnSetProgressStatus)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr UINT kBox = 0x30;

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

}  // namespace

CSmsdeskFrame::CSmsdeskFrame(CWnd* pView) : CBaseFrameForBrowser(IDD, nullptr), m_pView(pView) {
  VisibleMenu(1);
  ChangeLogoIcon(11114);
}

CSmsdeskFrame::~CSmsdeskFrame() {
  m_bDeleteOnDestroy = false;
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CSmsdeskFrame::Create(UINT nIDTemplate, CWnd* pParentWnd) {
  if (!CBaseFrameForBrowser::Create(nIDTemplate, pParentWnd)) return FALSE;
  m_bDeleteOnDestroy = true;
  return TRUE;
}

BOOL CSmsdeskFrame::CreateFrame(CWnd* pParent) { return CBaseFrameForBrowser::Create(IDD, pParent); }

void CSmsdeskFrame::DoDataExchange(CDataExchange* pDX) { CBaseFrameForBrowser::DoDataExchange(pDX); }

LRESULT CSmsdeskFrame::ToView(UINT msg, WPARAM w, LPARAM l) {
  return m_pView && ::IsWindow(m_pView->GetSafeHwnd()) ? m_pView->SendMessage(msg, w, l) : -1;
}

bool CSmsdeskFrame::ModemConnected() { return CommonFlagAdapter().IsTheModemConnectedOrNot() == 1; }

void CSmsdeskFrame::Notice(UINT nTextId, UINT nCaption) { Notice(Text(nTextId), nCaption); }
void CSmsdeskFrame::Notice(const CString& text, UINT nCaption) {
  const CString caption = nCaption ? Text(nCaption) : CString();
  RoutelayAdapter::MessageBoxWithTimer(this, text, nCaption ? (LPCTSTR)caption : nullptr, kBox);
}

int CSmsdeskFrame::Ask(UINT nTextId) { return AfxMessageBox(Text(nTextId), MB_YESNO | MB_ICONQUESTION); }

BOOL CSmsdeskFrame::OnInitDialog() {
  CBaseFrameForBrowser::OnInitDialog();
  SetWindowText(Text(152));
  SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)));
  SendMessage(WM_SETICON, ICON_BIG, (LPARAM)::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(11059)));
  const CRect none(0, 0, 0, 0);
  m_toolBar.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, none, this, IDC_TOOLBAR);
  const DWORD pane = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  m_treePane.Create(nullptr, u"", pane, none, this, IDC_TREE_PANE);
  m_listPane.Create(nullptr, u"", pane, none, this, IDC_LIST_PANE);
  for (auto [btn, id, title] : {std::tuple{&m_btnPreview, (UINT)IDC_PREVIEW_BUTTON, 224u},
                                std::tuple{&m_btnList, (UINT)IDC_LIST_BUTTON, 225u}}) {
    btn->Create(u"", 0x5000000B, none, this, id);
    btn->LoadBitmapW(11160, kMagenta);
    btn->SetMainTitle(Text(title));
    btn->SetTextColor(RGB(113, 106, 186));
  }
  m_btnList.SetChecked(1);
  for (auto [btn, id, title] : {std::tuple{&m_btnForward, (UINT)IDC_FORWARD, 184u},
                                std::tuple{&m_btnReply, (UINT)IDC_REPLY, 183u},
                                std::tuple{&m_btnDelete, (UINT)IDC_DELETE, 239u}}) {
    btn->Create(u"", 0x5000000B, none, this, id);
    btn->DisableModeCanBeDescribed();
    btn->LoadBitmapW(11049, kMagenta);
    btn->SetMainTitle(Text(title));
    btn->EnableWindow(FALSE);
  }
  if (m_pMessages) SetAllXMLMessageListPointer(m_pMessages);
  if (m_pContacts) SetAllXMLPhoneBookListPointer(m_pContacts);
  if (m_pFolders) SetAllXMLUserMsgGroupListPointer(m_pFolders);
  SetWindowPos(nullptr, 0, 0, 800, 560, SWP_NOMOVE | SWP_NOZORDER);
  SetTimer(kTimerSelectSim, 500, nullptr);
  return TRUE;
}

void CSmsdeskFrame::OnSize(UINT nType, int cx, int cy) {
  CBaseDialog::OnSize(nType, cx, cy);
  if (!m_btnDelete.GetSafeHwnd()) return;
  const int H = m_toolBar.GetBandHeight();
  const CSize p = m_btnPreview.GetButtonSize(), b = m_btnDelete.GetButtonSize();
  m_toolBar.MoveWindow(0, 5, cx, H);
  m_treePane.MoveWindow(0, H + 10, 200, cy - H - 50);
  m_btnPreview.SetWindowPos(nullptr, 205, H + 11, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btnList.SetWindowPos(nullptr, 205 + p.cx, H + 11, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_listPane.MoveWindow(205, H + p.cy + 10, cx - 205, cy - p.cy - H - 50);
  const int y = cy - b.cy - 5;
  const int xDelete = cx - b.cx - 5, xForward = cx - 2 * b.cx - 10, xReply = xForward - b.cx - 5;
  m_btnDelete.SetWindowPos(nullptr, xDelete, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btnForward.SetWindowPos(nullptr, xForward, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btnReply.SetWindowPos(nullptr, xReply, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

void CSmsdeskFrame::SetAllXMLMessageListPointer(smsdesk::MessageList* pList) {
  if (!pList) return;
  m_pMessages = pList;
  m_listPane.SetAllXMLMessageListPointer(pList);
  m_treePane.SetAllXMLMessageListPointer(pList);
}

void CSmsdeskFrame::SetAllXMLPhoneBookListPointer(ContactList* pList) {
  if (!pList) return;
  m_pContacts = pList;
  m_listPane.SetAllXMLPhoneBookListPointer(pList);
}

void CSmsdeskFrame::SetAllXMLSpamListPointer(SpamList* pNumbers, SpamList* pSentences) {
  if (!pNumbers || !pSentences) return;
  m_pSpamNumbers = pNumbers;
  m_pSpamSentences = pSentences;
}

void CSmsdeskFrame::SetAllXMLUserMsgGroupListPointer(smsdesk::FolderList* pList) {
  if (!pList) return;
  m_pFolders = pList;
  m_treePane.SetAllXMLUserMsgGroupListPointer(pList);
  if (m_listPane.GetSafeHwnd()) m_listPane.DisplayMessagesInFolder(CMessageListContainer::kKeepFolder);
}

void CSmsdeskFrame::SetAllXMLPBGroupListPointer(GroupList* pList) {
  if (pList) m_pPBGroups = pList;
}

BOOL CSmsdeskFrame::IsSendMessageDialog() const { return m_pCompose && m_pCompose->GetSafeHwnd() ? TRUE : FALSE; }

void CSmsdeskFrame::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerSelectSim:
      KillTimer(kTimerSelectSim);
      m_treePane.Tree().SetItemSelected(MSG_FOLDER_SIM_ROOT);
      break;
    case kTimerDelete:
      if (m_pProgress && m_pProgress->GetSafeHwnd() && m_pProgress->IsWindowVisible()) {
        KillTimer(kTimerDelete);
        SelectedMessageItemToDelete();
      }
      break;
    default: break;
  }
  CBaseDialog::OnTimer(nIDEvent);
}

// ---- the main menu -------------------------------------------------------------

void CSmsdeskFrame::PrepareMainMenu(HMENU hPopup, int nSubMenu) {
  if (!hPopup) return;
  if (nSubMenu == 0) {
    const bool one = m_treePane.GetCurrentFolderId() != 0 && m_listPane.GetSelectedMessageCount() == 1;
    const bool noReply = m_listPane.SendMessage(WM_LIST_CONTEXT_MENU, 0, 0) != 0;
    ::EnableMenuItem(hPopup, ID_ADD_TO_PB, MF_BYCOMMAND | (one && !noReply ? MF_ENABLED : MF_GRAYED));
  } else if (nSubMenu == 1) {
    CString text;
    if (m_listPane.IsAllMessagesSelected()) {
      text = Text(456) + u"\tCtrl+Shift+A";
    } else {
      text = Text(458);
      if (m_listPane.GetSelectedMessageCount() == 0) ::EnableMenuItem(hPopup, ID_DELETE, MF_BYCOMMAND | MF_GRAYED);
    }
    ::ModifyMenuW(hPopup, ID_SELECT_ALL, MF_BYCOMMAND | MF_STRING, ID_SELECT_ALL, text);
  }
}

LRESULT CSmsdeskFrame::OnTrackMainMenu(WPARAM wParam, LPARAM) {
  static const CPoint kAt[] = {{9, 0}, {66, 0}, {120, 0}, {214, 0}};
  const int sub = (int)wParam - 4;
  if (sub < 0 || sub > 3) return 0;
  windowparts::TrackMainMenu(*this, 11169, sub, kAt[sub], [this](HMENU popup, int n) { PrepareMainMenu(popup, n); });
  return 0;
}

void CSmsdeskFrame::OnMenuSelectAll() { m_listPane.SelectAll(!m_listPane.IsAllMessagesSelected()); }
void CSmsdeskFrame::OnMenuHelp() { CGlobalFunction::HtmlHelpW(nullptr, _T("3. Message.htm")); }

// ---- views and buttons ---------------------------------------------------------

void CSmsdeskFrame::OnToggleBtnMsgPreview() {
  if (m_btnPreview.GetToggleStatus()) return;
  m_btnList.SetChecked(0);
  m_btnPreview.SetChecked(1);
  m_listPane.Cards().EnableWindow(TRUE);
  m_listPane.Cards().ShowWindow(SW_SHOW);
  m_listPane.List().ShowWindow(SW_HIDE);
  m_listPane.List().SetAllItemsUnSelected();
  m_listPane.SetViewMode(1);
  CRect rc;
  m_listPane.GetClientRect(&rc);
  m_listPane.Cards().MoveWindow(1, 1, rc.Width() - 2, rc.Height() - 2);
  m_listPane.Cards().SetFocus();
}

void CSmsdeskFrame::OnToggleBtnMsgListView() {
  if (m_btnList.GetToggleStatus()) return;
  m_btnPreview.SetChecked(0);
  m_btnList.SetChecked(1);
  m_listPane.List().ShowWindow(SW_SHOW);
  m_listPane.Cards().ShowWindow(SW_HIDE);
  m_listPane.Cards().SetAllItemsUnSelected();
  m_listPane.SetViewMode(0);
  CRect rc;
  m_listPane.GetClientRect(&rc);
  m_listPane.List().MoveWindow(1, 1, rc.Width() - 2, rc.Height() - 2);
  m_listPane.List().SetFocus();
}

LRESULT CSmsdeskFrame::OnNotifyCurrentSelectedFolderInfo(WPARAM wParam, LPARAM) {
  const int id = (int)(LONG_PTR)wParam;
  m_listPane.DisplayMessagesInFolder(id);
  const smsdesk::FolderButtons b = smsdesk::ButtonsForFolder(id);
  m_btnForward.SetMainTitle(Text(b.forwardTitle));
  m_btnReply.ShowWindow(b.reply ? SW_SHOW : SW_HIDE);
  m_btnForward.ShowWindow(b.forward ? SW_SHOW : SW_HIDE);
  m_btnDelete.ShowWindow(b.remove ? SW_SHOW : SW_HIDE);
  for (CWnd* w : {(CWnd*)&m_btnReply, (CWnd*)&m_btnForward, (CWnd*)&m_btnDelete}) w->EnableWindow(FALSE);
  return 0;
}

LRESULT CSmsdeskFrame::OnNotifyCurrentSelectedItemCount(WPARAM wParam, LPARAM lParam) {
  const smsdesk::SelectionButtons b = smsdesk::ButtonsForSelection((int)wParam, (int)lParam, ModemConnected());
  if (b.forwardTitle) m_btnForward.SetMainTitle(Text(b.forwardTitle));
  m_btnReply.EnableWindow(b.reply);
  m_btnForward.EnableWindow(b.forward);
  m_btnDelete.EnableWindow(b.remove);
  return 0;
}

LRESULT CSmsdeskFrame::OnNotiModemStatus(WPARAM, LPARAM) {
  const BOOL on = ModemConnected();
  m_btnForward.EnableWindow(on);
  m_btnReply.EnableWindow(on);
  if (IsSendMessageDialog()) m_pCompose->SendMessage(WM_NOTIFY_MODEM_STATUS, 0, 0);
  return 0;
}

// ---- the compose dialog ---------------------------------------------------------

INT_PTR CSmsdeskFrame::RunComposeDialog(int nMode, const CMessageItem* pItem) {
  CSendMessageDialog dlg(this);
  dlg.SetPhoneBookItemListPointer(m_pContacts);
  dlg.SetPhoneBookGroupItemListPointer(m_pPBGroups);
  dlg.SetSendDialogMode((_SEND_MESSAGE_DIALOG_TYPE)nMode);
  if (pItem) {
    CMessageItem item(*pItem);
    dlg.SetTargetMessageToViewDetail(item);
  }
  m_pCompose = &dlg;
  const INT_PTR answer = dlg.DoModal();
  m_pCompose = nullptr;
  return answer;
}

LRESULT CSmsdeskFrame::OnWriteNewMessage(WPARAM, LPARAM) {
  if (!ModemConnected()) {
    Notice(133);
    return 0;
  }
  RunComposeDialog(SEND_MESSAGE_DIALOG_NEW, nullptr);
  return 0;
}

LRESULT CSmsdeskFrame::OnDBClickFromMsgListItem(WPARAM wParam, LPARAM) {
  auto* item = reinterpret_cast<CMessageItem*>(wParam);
  if (!item) return 0;
  CMessageItem message(*item);
  const int mode = smsdesk::OpenMode(message);
  m_listPane.MarkMessageRead(message);
  if (message.GetReadOrNotStatus() == 0) message.SetReadOrNotStatus(1);
  if (IsSendMessageDialog()) {
    m_pCompose->SetTargetMessageToViewDetail(message);
    m_pCompose->SetSendDialogMode((_SEND_MESSAGE_DIALOG_TYPE)mode);
    return 0;
  }
  RunComposeDialog(mode, &message);
  return 0;
}

void CSmsdeskFrame::OnBtnReply() {
  if (m_listPane.GetSelectedMessageCount() != 1) return;
  smsdesk::MessageList selection;
  m_listPane.GetSelectedMessageList(selection);
  if (selection.IsEmpty()) return;
  RunComposeDialog(SEND_MESSAGE_DIALOG_REPLY, &selection.GetHead());
}

void CSmsdeskFrame::OnBtnForwarding() {
  if (m_listPane.GetSelectedMessageCount() != 1) return;
  smsdesk::MessageList selection;
  m_listPane.GetSelectedMessageList(selection);
  if (selection.IsEmpty()) return;
  CString title;
  m_btnForward.GetMainTitle(title);
  const int mode = smsdesk::ForwardMode(CurrentFolder(), title.CompareNoCase(Text(181)) == 0);
  RunComposeDialog(mode, &selection.GetHead());
}

LRESULT CSmsdeskFrame::OnForwardingFromContextmenu(WPARAM, LPARAM) {
  OnBtnForwarding();
  return 0;
}

LRESULT CSmsdeskFrame::OnReplyFromContextMenu(WPARAM, LPARAM) {
  OnBtnReply();
  return 0;
}

INT_PTR CSmsdeskFrame::RunSpamDialog() {
  CSpamRegistrySettingDlg dlg(this);
  dlg.SetTargetWindow(m_pView);
  dlg.SetAllSpamItemList(m_pSpamNumbers, m_pSpamSentences);
  return dlg.DoModal();
}

LRESULT CSmsdeskFrame::OnSettingSpam(WPARAM, LPARAM) {
  RunSpamDialog();
  return 0;
}

LRESULT CSmsdeskFrame::OnStartDataChatting(WPARAM, LPARAM) {
  smsdesk::MessageList selection;
  m_listPane.GetSelectedMessageList(selection);
  CString name, number;
  if (!selection.IsEmpty()) {
    number = smsdesk::FirstReceiver(selection.GetHead().GetSendOrReceivedPhoneNumber());
    if (m_pContacts)
      for (POSITION pos = m_pContacts->GetHeadPosition(); pos;) {
        CPhoneBookItem& c = m_pContacts->GetNext(pos);
        if (CGlobalFunction::ComaprePhoneNumber(c.GetCellPhoneNumber(), number) ||
            CGlobalFunction::ComaprePhoneNumber(c.GetOfficeNumber(), number) ||
            CGlobalFunction::ComaprePhoneNumber(c.GetHomeNumber(), number)) {
          name = c.GetName();
          break;
        }
      }
  }
  ToView(WM_START_DATA_CHATTING, (WPARAM)(LPCTSTR)name, (LPARAM)(LPCTSTR)number);
  return 0;
}

LRESULT CSmsdeskFrame::OnCheckModemStatus(WPARAM, LPARAM) {
  if (ModemConnected()) return 1;
  Notice(380);
  return 0;
}

// ---- the progress box ------------------------------------------------------------

void CSmsdeskFrame::ShowProgressDialog(LPCTSTR lpszTitle, const CString& mainText, int bCancelEnable,
                                       UINT nMethodType) {
  HideProgressDialog();
  auto* box = new CImportCSVFileLoadingDlg(this, 1);
  if (!box->Create(CImportCSVFileLoadingDlg::IDD, this)) {
    delete box;
    return;
  }
  m_pProgress = box;
  box->SetWindowText(lpszTitle ? lpszTitle : _T(""));
  CString text = mainText;
  box->SetMainMessage(text);
  box->SetCancelEnable(bCancelEnable);
  box->SetMethodType(nMethodType);
  box->OnBegin(this);
  box->ShowWindow(SW_SHOW);
  box->CenterWindow(this);
}

void CSmsdeskFrame::HideProgressDialog() { windowparts::CloseProgressBox(m_pProgress); }

LRESULT CSmsdeskFrame::OnSetProgressStatus(WPARAM wParam, LPARAM lParam) {
  windowparts::ApplyProgressStatus(m_pProgress, wParam, lParam);
  return 0;
}

// ---- closing ---------------------------------------------------------------------

void CSmsdeskFrame::OnCancel() {
  HideProgressDialog();
  rootwin::FadeOut(GetSafeHwnd(), CBaseDialog::GetFadeSleep());
  DestroyWindow();
}

void CSmsdeskFrame::PostNcDestroy() {
  CBaseFrameForBrowser::PostNcDestroy();
  ToView(WM_MESSAGE_WINDOW_CLOSED, 0, 0);
  if (m_bDeleteOnDestroy) delete this;
}
