#include "ContactrixFrame.h"

#include <CommonFlagAdapter.h>

#include "GlobalFunction.h"
#include "MessageBoxDialog.h"
#include "MessageTable.h"
#include "OutlookSyncProcDlg.h"
#include "RoutelayAdapter.h"
#include "WindowParts.h"

BEGIN_MESSAGE_MAP(CContactrixFrame, CBaseFrameForBrowser)
  ON_WM_SIZE()
  ON_WM_TIMER()
  ON_BN_CLICKED(CContactrixFrame::IDC_FIRST_BUTTON, &CContactrixFrame::OnFirstButton)
  ON_BN_CLICKED(CContactrixFrame::IDC_SECOND_BUTTON, &CContactrixFrame::OnSecondButton)
  ON_COMMAND(CContactrixFrame::ID_EDIT_CONTACT, &CContactrixFrame::OnSecondButton)
  ON_COMMAND(CContactrixFrame::ID_ADD_CONTACT, &CContactrixFrame::OnRegisterNewPBMainMenu)
  ON_COMMAND(CContactrixFrame::ID_ADD_GROUP, &CContactrixFrame::OnAddANewPBGroupMainMenu)
  ON_COMMAND(CContactrixFrame::ID_SEND_MESSAGE, &CContactrixFrame::OnSendAMessageMainMenu)
  ON_COMMAND(CContactrixFrame::ID_CHAT, &CContactrixFrame::OnLoadAMessengerMainMenu)
  ON_COMMAND(CContactrixFrame::ID_IMPORT, &CContactrixFrame::OnImportPBToCSVMainMenu)
  ON_COMMAND(CContactrixFrame::ID_EXPORT, &CContactrixFrame::OnExportPBToCSVMainMenu)
  ON_COMMAND(CContactrixFrame::ID_DELETE, &CContactrixFrame::OnMainMenuDeleteOperatiion)
  ON_COMMAND(CContactrixFrame::ID_SELECT_ALL, &CContactrixFrame::OnMainMenuSelectAllItem)
  ON_COMMAND(CContactrixFrame::ID_HELP_TOPIC, &CContactrixFrame::OnMainMenuHelp)
  ON_COMMAND(IDCANCEL, &CContactrixFrame::OnMainMenuExit)
  ON_MESSAGE(WM_ADD_NEW_PB_ITEM, &CContactrixFrame::OnAddingNewPhonebook)
  ON_MESSAGE(WM_PB_SEND_MESSAGE, &CContactrixFrame::OnSendingMessageInPBToolBar)
  ON_MESSAGE(WM_START_DATA_CHATTING, &CContactrixFrame::OnStartDataChatting)
  ON_MESSAGE(WM_SET_PROGRESS_STATUS, &CContactrixFrame::OnSetProgressStatus)
  ON_MESSAGE(WM_TRACK_MAIN_MENU, &CContactrixFrame::OnTrackMainMenu)
  ON_MESSAGE(WM_NOTIFY_SELECTED_PB_GROUP, &CContactrixFrame::OnNotifyCurrentSelectedFolderInfo)
  ON_MESSAGE(WM_NOTIFY_SELECTED_ITEM_COUNT, &CContactrixFrame::OnNotifyCurrentSelectedItemCount)
  ON_MESSAGE(WM_SAVE_ITEM, &CContactrixFrame::OnSaveItemAtXMLOrDB)
  ON_MESSAGE(WM_NOTIFY_MODEM_STATUS, &CContactrixFrame::OnNotiModemStatus)
  ON_MESSAGE(WM_SEND_SMS_TO_FRAME, &CContactrixFrame::OnSendSMSMessageToFrame)
  ON_MESSAGE(WM_SMS_SEND_COMPLETED, &CContactrixFrame::OnSendSMSCompleted)
  ON_MESSAGE(WM_SMS_SEND_COMPLETED_NOTICE, &CContactrixFrame::OnSendCompletedNoti)
  ON_MESSAGE(WM_SMS_RETRANSFER_CANCELED, &CContactrixFrame::OnRetransferSMSCanceled)
  ON_MESSAGE(WM_SENDING_SMS_CANCELED, &CContactrixFrame::OnSendingSMSCanceled)
  ON_MESSAGE(WM_SEARCH_KEYWORD, &CContactrixFrame::OnSearchKeyWord)
  ON_MESSAGE(WM_ADD_PB_GROUP, &CContactrixFrame::OnAddNewGroupItemToXML)
  ON_MESSAGE(WM_DELETE_PB_GROUP, &CContactrixFrame::OnDeleteSelectedPBGroupInXML)
  ON_MESSAGE(WM_ADD_PB_PHOTO, &CContactrixFrame::OnAddPhoto)
  ON_MESSAGE(WM_CHECK_MODEM_STATUS, &CContactrixFrame::OnCheckModemStatus)
  ON_MESSAGE(WM_NOTIFY_PB_EDIT_MODE, &CContactrixFrame::OnIsModifcationMode)
  ON_MESSAGE(WM_MODIFY_PB_ITEM, &CContactrixFrame::OnModifiedPhoneBookItem)
  ON_MESSAGE(WM_NOTIFY_LIMITED_USIM_COUNT, &CContactrixFrame::OnNotifyLimitedUsimCount)
  ON_MESSAGE(WM_REGISTER_NEW_PB_ITEM, &CContactrixFrame::OnRegisterNewPhoneBook)
  ON_MESSAGE(WM_REMOVE_PB_PHOTO, &CContactrixFrame::OnRemovePhoto)
  ON_MESSAGE(WM_PB_NOT_MODIFIED, &CContactrixFrame::OnNoModifiedContents)
  ON_MESSAGE(WM_DELETE_SELECTED_PB_ITEMS, &CContactrixFrame::OnDeleteSelectedPBItem)
  ON_MESSAGE(WM_PB_LIST_DBLCLK, &CContactrixFrame::OnDBClickFromPBList)
  ON_MESSAGE(WM_PB_DELETE_KEY_DOWN, &CContactrixFrame::OnDeleteKeyDown)
  ON_MESSAGE(WM_PB_EXPORT_CSV, &CContactrixFrame::OnExportPB)
  ON_MESSAGE(WM_PB_IMPORT_CSV, &CContactrixFrame::OnImportPB)
  ON_MESSAGE(WM_CSV_IMPORT_CANCEL, &CContactrixFrame::OnCSVImportCancel)
  ON_MESSAGE(WM_PB_DROPPED_ON_GROUP, &CContactrixFrame::OnMovePhoneBookByDragAndDrop)
  ON_MESSAGE(WM_RENAME_PB_GROUP, &CContactrixFrame::OnReplacePBGroupItemName)
  ON_MESSAGE(WM_DELETE_PB_GROUP_LIST, &CContactrixFrame::OnDeleteSelectedPBGroupList)
  ON_MESSAGE(WM_FOLDER_SELECT, &CContactrixFrame::OnFolderSelect)
  ON_MESSAGE(WM_SELECT_PB_TARGET_GROUP_PC, &CContactrixFrame::OnSelectTargetPBFolderIDInPC)
  ON_MESSAGE(WM_MOVE_PB_ITEMS, &CContactrixFrame::OnMovePhoneBookItem)
  ON_MESSAGE(WM_SELECT_PB_TARGET_GROUP_SIM, &CContactrixFrame::OnSelectTargetPBFolderIDInUSIM)
  ON_MESSAGE(WM_EDIT_SELECTED_PB_ITEM, &CContactrixFrame::OnEditSelectedPBItem)
  ON_MESSAGE(WM_SET_PB_PREVIEW_MODE, &CContactrixFrame::OnSetPBItemPreviewMode)
  ON_MESSAGE(WM_PB_OUTLOOK_SYNC, &CContactrixFrame::OnOutlookSync)
  ON_MESSAGE(WM_OUTLOOK_PB_INSERTED, &CContactrixFrame::InsertOutlookPBItemCompleted)
  ON_MESSAGE(WM_ENABLE_SECOND_BUTTON, &CContactrixFrame::OnEnableSecondButton)
  ON_MESSAGE(WM_SIM_READ_COMPLETE, &CContactrixFrame::OnSimReadComplete)
  ON_MESSAGE(WM_GET_SEARCHED_PB_ITEMS, &CContactrixFrame::OnGetSearchedPBItemList)
  ON_MESSAGE(WM_LOCK_WINDOW_UPDATE, &CContactrixFrame::OnLockWindowUpdate)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr UINT kBox = 0x30;  // exclamation icon

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

}  // namespace

CContactrixFrame::CContactrixFrame(CWnd* pMainView) : CBaseFrameForBrowser(IDD, nullptr), m_pMainView(pMainView) {
  VisibleMenu(1);
  SetViewMenuHide();
  ChangeLogoIcon(11123);
}

CContactrixFrame::~CContactrixFrame() = default;

void CContactrixFrame::DoDataExchange(CDataExchange* pDX) { CBaseFrameForBrowser::DoDataExchange(pDX); }

LRESULT CContactrixFrame::ToView(UINT msg, WPARAM w, LPARAM l) {
  return m_pMainView && ::IsWindow(m_pMainView->GetSafeHwnd()) ? m_pMainView->SendMessage(msg, w, l) : -1;
}

void CContactrixFrame::Notice(UINT nTextId) { Notice(Text(nTextId)); }
void CContactrixFrame::Notice(const CString& text) { RoutelayAdapter::MessageBoxWithTimer(this, text, nullptr, kBox); }

void CContactrixFrame::NotAvailable(LPCTSTR lpszWhat) {
  CGlobalFunction::DebugAndLogPrint(_T("[PB][UI] %s: not available in this version."), lpszWhat);
  CString text;
  text.Format(Text(IDS_PB_NOT_AVAILABLE), lpszWhat);
  Notice(text);
}

bool CContactrixFrame::ModemConnected() { return CommonFlagAdapter().IsTheModemConnectedOrNot() == 1; }

BOOL CContactrixFrame::OnInitDialog() {
  CBaseFrameForBrowser::OnInitDialog();
  SetWindowText(Text(153));
  SendMessage(WM_SETICON, ICON_SMALL, (LPARAM)::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(128)));
  SendMessage(WM_SETICON, ICON_BIG, (LPARAM)::LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(11060)));
  const CRect none(0, 0, 0, 0);
  m_toolBar.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, none, this, IDC_TOOLBAR);
  const DWORD pane = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
  m_treePane.Create(nullptr, u"", pane, none, this, IDC_TREE_PANE);
  m_listPane.Create(nullptr, u"", pane, none, this, IDC_LIST_PANE);
  m_preview.Create(nullptr, u"", pane, none, this, IDC_PREVIEW_PANE);
  m_btnFirst.Create(u"", 0x4000000B, none, this, IDC_FIRST_BUTTON);
  m_btnFirst.DisableModeCanBeDescribed();
  m_btnFirst.LoadBitmapW(11049, kMagenta);
  m_btnSecond.Create(u"", 0x5000000B, none, this, IDC_SECOND_BUTTON);
  m_btnSecond.DisableModeCanBeDescribed();
  m_btnSecond.LoadBitmapW(11049, kMagenta);
  m_btnSecond.SetMainTitle(Text(356));
  m_btnSecond.EnableWindow(FALSE);
  if (m_pContacts) {
    m_treePane.SetAllXMLPhoneBookListPointer(m_pContacts);
    m_listPane.SetAllXMLPhoneBookListPointer(m_pContacts);
  }
  if (m_pGroups) {
    m_treePane.SetAllXMLPBGroupListPointer(m_pGroups);
    m_preview.SetAllPBGroupItemPointer(m_pGroups);
  }
  SetWindowPos(nullptr, 0, 0, 800, 560, SWP_NOMOVE | SWP_NOZORDER);
  SetTimer(kTimerSelectAll, 500, nullptr);
  return TRUE;
}

void CContactrixFrame::OnSize(UINT nType, int cx, int cy) {
  CBaseDialog::OnSize(nType, cx, cy);
  if (!m_toolBar.GetSafeHwnd()) return;
  const int H = m_toolBar.GetBandHeight();
  m_toolBar.MoveWindow(0, 5, cx, H);
  if (m_treePane.GetSafeHwnd()) m_treePane.MoveWindow(0, H + 10, 200, cy - H - 50);
  if (m_listPane.GetSafeHwnd()) m_listPane.MoveWindow(205, H + 10, 200, cy - H - 50);
  if (m_preview.GetSafeHwnd()) m_preview.MoveWindow(410, H + 10, cx - 415, cy - H - 50);
  if (m_btnSecond.GetSafeHwnd()) {
    const CSize b = m_btnSecond.GetButtonSize();
    m_btnSecond.SetWindowPos(nullptr, cx - b.cx - 5, cy - b.cy - 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  if (m_btnFirst.GetSafeHwnd()) {
    const CSize b = m_btnFirst.GetButtonSize();
    m_btnFirst.SetWindowPos(nullptr, cx - 2 * b.cx - 10, cy - b.cy - 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
}

void CContactrixFrame::SetAllXMLPhoneBookListPointer(contactrix::ContactList* pList) {
  if (!pList) return;
  m_pContacts = pList;
  m_treePane.SetAllXMLPhoneBookListPointer(pList);
  m_listPane.SetAllXMLPhoneBookListPointer(pList);
}

void CContactrixFrame::SetAllXMLPBGroupListPointer(contactrix::GroupList* pList) {
  if (!pList) return;
  m_pGroups = pList;
  m_treePane.SetAllXMLPBGroupListPointer(pList);
  m_preview.SetAllPBGroupItemPointer(pList);
}

void CContactrixFrame::RefreshAllItems() {
  m_treePane.ReloadPBGroupTree();
  m_listPane.DisplayPBItemsInFolder(CPhoneBookListContainer::kKeepFolder);
}

void CContactrixFrame::OnTimer(UINT_PTR nIDEvent) {
  switch (nIDEvent) {
    case kTimerSelectAll:
      KillTimer(kTimerSelectAll);
      m_treePane.Tree().SetItemSelected(PB_GROUP_ALL);
      break;
    case kTimerReselect:
      KillTimer(kTimerReselect);
      m_treePane.SelectFolderNow(m_nFolderToReselect);
      m_listPane.DisplayPBItemsInFolder(m_nFolderToReselect);
      break;
    case kTimerDelete:
      if (m_pProgress && m_pProgress->GetSafeHwnd() && m_pProgress->IsWindowVisible()) {
        KillTimer(kTimerDelete);
        SelectedPhoneBookItemToDelete();
      }
      break;
    case kTimerImport:
      KillTimer(kTimerImport);
      if (!RunImportLoop()) return;
      break;
    default: break;
  }
  CBaseDialog::OnTimer(nIDEvent);
}

// ---- the main menu -----------------------------------------------------------

void CContactrixFrame::PrepareMainMenu(HMENU hPopup, int nSubMenu) {
  if (!hPopup) return;
  if (nSubMenu == 0) {
    const int mode = m_preview.GetCurrentMode();
    if (mode == PB_PREVIEW_EDIT_PC || mode == PB_PREVIEW_EDIT_USIM) {
      ::EnableMenuItem(hPopup, ID_ADD_CONTACT, MF_BYCOMMAND | MF_GRAYED);
      ::EnableMenuItem(hPopup, ID_EDIT_CONTACT, MF_BYCOMMAND | MF_GRAYED);
    } else {
      ::EnableMenuItem(hPopup, ID_ADD_CONTACT, MF_BYCOMMAND | MF_ENABLED);
      if (m_listPane.GetSelectedPBItemCount() == 1) {
        ::EnableMenuItem(hPopup, ID_EDIT_CONTACT, MF_BYCOMMAND | MF_ENABLED);
      } else {
        ::EnableMenuItem(hPopup, ID_EDIT_CONTACT, MF_BYCOMMAND | MF_GRAYED);
        ::EnableMenuItem(hPopup, ID_CHAT, MF_BYCOMMAND | MF_GRAYED);
      }
    }
  } else if (nSubMenu == 1) {
    if (m_listPane.IsAllPBItemsSelected()) {
      ::ModifyMenuW(hPopup, ID_SELECT_ALL, MF_BYCOMMAND | MF_STRING, ID_SELECT_ALL,
                    Text(456) + u"\tCtrl+Shift+A");
    } else {
      ::ModifyMenuW(hPopup, ID_SELECT_ALL, MF_BYCOMMAND | MF_STRING, ID_SELECT_ALL, Text(458));
      ::EnableMenuItem(hPopup, ID_DELETE,
                       MF_BYCOMMAND | (m_listPane.GetSelectedPBItemCount() > 0 ? MF_ENABLED : MF_GRAYED));
    }
  }
}

LRESULT CContactrixFrame::OnTrackMainMenu(WPARAM wParam, LPARAM) {
  int sub = -1;
  CPoint at;
  switch ((int)wParam) {
    case 4: sub = 0; at = CPoint(9, 0); break;
    case 5: sub = 1; at = CPoint(66, 0); break;
    case 7: sub = 2; at = CPoint(150, 0); break;
    default: return 0;
  }
  windowparts::TrackMainMenu(*this, 11240, sub, at, [this](HMENU popup, int n) { PrepareMainMenu(popup, n); });
  return 0;
}

void CContactrixFrame::OnRegisterNewPBMainMenu() { OnAddingNewPhonebook(0, 0); }
void CContactrixFrame::OnAddANewPBGroupMainMenu() { m_treePane.OnAddGroup(); }
void CContactrixFrame::OnSendAMessageMainMenu() { OnSendingMessageInPBToolBar(0, 0); }
void CContactrixFrame::OnLoadAMessengerMainMenu() { OnStartDataChatting(0, 0); }
void CContactrixFrame::OnImportPBToCSVMainMenu() { OnImportPB(0, 0); }
void CContactrixFrame::OnExportPBToCSVMainMenu() { OnExportPB(0, 0); }
void CContactrixFrame::OnMainMenuDeleteOperatiion() { OnDeleteSelectedPBItem(0, 0); }

void CContactrixFrame::OnMainMenuSelectAllItem() {
  CPhoneBookListControl& list = m_listPane.List();
  if (m_listPane.IsAllPBItemsSelected()) list.SetAllItemsUnSelected();
  else list.SetAllItemsSelected();
}

void CContactrixFrame::OnMainMenuHelp() { CGlobalFunction::HtmlHelpW(nullptr, _T("4. Phonebook.htm")); }
void CContactrixFrame::OnMainMenuExit() { OnCancel(); }

// ---- edit mode and the two buttons ---------------------------------------------

LRESULT CContactrixFrame::OnIsModifcationMode(WPARAM wParam, LPARAM) {
  m_bEditing = (int)wParam;
  if (wParam == 1) {
    m_treePane.EnableWindow(FALSE);
    m_btnFirst.SetMainTitle(Text(395));
    m_btnFirst.ShowWindow(SW_SHOW);
    m_btnFirst.EnableWindow(TRUE);
    m_btnSecond.SetMainTitle(Text(180));
    m_btnSecond.ShowWindow(SW_SHOW);
    m_btnSecond.EnableWindow(TRUE);
  } else {
    m_treePane.EnableWindow(TRUE);
    m_listPane.EnableWindow(TRUE);
    m_btnFirst.ShowWindow(SW_HIDE);
    m_btnFirst.EnableWindow(FALSE);
    m_btnSecond.SetMainTitle(Text(356));
    m_btnSecond.ShowWindow(SW_SHOW);
    m_btnSecond.EnableWindow(m_preview.IsRegisterMode() ? FALSE : TRUE);
  }
  return 0;
}

void CContactrixFrame::OnFirstButton() {
  m_preview.FirstButtonClicked();
  m_btnFirst.EnableWindow(TRUE);
  m_btnSecond.EnableWindow(TRUE);
}

void CContactrixFrame::OnSecondButton() { m_preview.SecondButtonClicked(); }

LRESULT CContactrixFrame::OnEditSelectedPBItem(WPARAM, LPARAM) {
  m_preview.SecondButtonClicked();
  return 0;
}

LRESULT CContactrixFrame::OnDBClickFromPBList(WPARAM wParam, LPARAM) {
  if (auto* c = reinterpret_cast<const CPhoneBookItem*>(wParam)) m_preview.TargetPBItemToBeModified(*c);
  return 0;
}

LRESULT CContactrixFrame::OnEnableSecondButton(WPARAM wParam, LPARAM) {
  m_btnSecond.EnableWindow(wParam ? TRUE : FALSE);
  return 0;
}

// ---- selection and folders ---------------------------------------------------

LRESULT CContactrixFrame::OnNotifyCurrentSelectedFolderInfo(WPARAM wParam, LPARAM lParam) {
  m_nFolderId = (int)(LONG_PTR)wParam;
  auto* name = reinterpret_cast<LPCTSTR>(lParam);
  CGlobalFunction::DebugAndLogPrint(_T("[PB][GROUP][INFO] %s (%d)"), name ? name : _T(""), m_nFolderId);
  SendMessage(WM_SET_PB_PREVIEW_MODE, contactrix::IsSimFolder(m_nFolderId) ? 1 : 0, 0);
  m_preview.SetPhoneBookItem(nullptr);
  m_listPane.DisplayPBItemsInFolder(m_nFolderId);
  return 0;
}

LRESULT CContactrixFrame::OnSetPBItemPreviewMode(WPARAM wParam, LPARAM) {
  m_preview.SetPhoneBookPreviewMode((int)wParam);
  return 0;
}

LRESULT CContactrixFrame::OnNotifyCurrentSelectedItemCount(WPARAM wParam, LPARAM lParam) {
  auto* c = reinterpret_cast<const CPhoneBookItem*>(lParam);
  if (wParam == 1 && c) {
    m_preview.SetPhoneBookItem(c);
    m_btnSecond.EnableWindow(TRUE);
  } else {
    m_preview.SetPhoneBookItem(nullptr);
    m_btnSecond.EnableWindow(FALSE);
  }
  return 0;
}

LRESULT CContactrixFrame::OnFolderSelect(WPARAM wParam, LPARAM) {
  m_treePane.SelectFolderNow((int)(LONG_PTR)wParam);
  return 0;
}

// ---- other handlers ------------------------------------------------------------


LRESULT CContactrixFrame::OnSimReadComplete(WPARAM, LPARAM) {
  m_preview.UpdateFieldLimit();
  return 0;
}

LRESULT CContactrixFrame::OnLockWindowUpdate(WPARAM wParam, LPARAM) {
  if (wParam) {
    LockWindowUpdate();
  } else {
    UnlockWindowUpdate();
    UpdateWindow();
  }
  return 0;
}

LRESULT CContactrixFrame::OnStartDataChatting(WPARAM, LPARAM) {
  if (m_listPane.GetSelectedPBItemCount() > 1) return 0;
  contactrix::ContactList selected;
  m_listPane.GetSelectedPBItemList(selected);
  CString name, number;
  if (!selected.IsEmpty()) {
    name = selected.GetHead().GetName();
    number = selected.GetHead().GetCellPhoneNumber();
  }
  ToView(WM_START_DATA_CHATTING, (WPARAM)(LPCTSTR)name, (LPARAM)(LPCTSTR)number);
  return 0;
}

LRESULT CContactrixFrame::OnOutlookSync(WPARAM, LPARAM) {
  // Its run result is of no use here: a run that changed the phone book has
  // already had the view reload it (WM_OUTLOOK_PB_INSERTED).
  COutlookSyncProcDlg dialog(this);
  dialog.DoModal();
  return 0;
}

LRESULT CContactrixFrame::InsertOutlookPBItemCompleted(WPARAM wParam, LPARAM lParam) {
  return ToView(WM_OUTLOOK_PB_INSERTED, wParam, lParam);
}

LRESULT CContactrixFrame::OnGetSearchedPBItemList(WPARAM, LPARAM) { return (LRESULT)&m_searched; }

LRESULT CContactrixFrame::OnSetProgressStatus(WPARAM wParam, LPARAM lParam) {
  windowparts::ApplyProgressStatus(m_pProgress, wParam, lParam);
  return 0;
}

// ---- the progress box ------------------------------------------------------------

void CContactrixFrame::ShowProgressDialog(LPCTSTR lpszTitle, const CString* pMainText, int bCancelEnable,
                                          UINT nMethodType) {
  if (!pMainText) return;
  HideProgressDialog();
  auto* box = new CImportCSVFileLoadingDlg(this, pMainText->IsEmpty() ? 0 : 1);
  if (!box->Create(CImportCSVFileLoadingDlg::IDD, this)) {
    delete box;
    return;
  }
  m_pProgress = box;
  box->SetWindowText(lpszTitle ? lpszTitle : _T(""));
  CString text = *pMainText;
  box->SetMainMessage(text);
  box->SetMethodType(nMethodType);
  box->OnBegin(this);
  box->SetCancelEnable(bCancelEnable);
  box->ShowWindow(SW_SHOW);
  box->CenterWindow(this);
  box->UpdateWindow();
}

void CContactrixFrame::HideProgressDialog() { windowparts::CloseProgressBox(m_pProgress); }

// ---- closing ---------------------------------------------------------------------------

void CContactrixFrame::OnCancel() {
  HideProgressDialog();
  rootwin::FadeOut(GetSafeHwnd(), CBaseDialog::GetFadeSleep());
  DestroyWindow();
}

void CContactrixFrame::PostNcDestroy() {
  CBaseFrameForBrowser::PostNcDestroy();
  CWnd* view = m_pMainView;
  if (view && ::IsWindow(view->GetSafeHwnd())) view->SendMessage(WM_PHONEBOOK_WINDOW_CLOSED, 0, 0);
  delete this;
}
