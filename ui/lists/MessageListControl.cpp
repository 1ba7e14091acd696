#include "MessageListControl.h"

#include "DatavaultSingleTone.h"
#include "DragDropText.h"
#include "FolderIds.h"
#include "GlobalFunction.h"
#include "ListCellRules.h"
#include "MessageTable.h"
#include "SQLEngine.h"

IMPLEMENT_DYNAMIC(CMessageListControl, CCustomListCtrl)

BEGIN_MESSAGE_MAP(CMessageListControl, CCustomListCtrl)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CMessageListControl::OnItemChanged)
  ON_NOTIFY_REFLECT(LVN_BEGINDRAG, &CMessageListControl::OnBeginDrag)
END_MESSAGE_MAP()

namespace {

enum {
  kFolderUnassigned = MSG_FOLDER_UNASSIGNED,
  kFolderSimRoot = MSG_FOLDER_SIM_ROOT,
  kFolderPcRoot = MSG_FOLDER_PC_ROOT,
  kFolderSimSent = MSG_FOLDER_SIM_SENT,
  kFolderSimInbox = MSG_FOLDER_SIM_INBOX,
  kFolderPcSent = MSG_FOLDER_PC_SENT,
  kFolderPcInbox = MSG_FOLDER_PC_INBOX,
  kFolderSearch = MSG_FOLDER_NONE,
  kFolderDrafts = MSG_FOLDER_DRAFTS,
  kFolderSpam = MSG_FOLDER_SPAM,
  kFolderTrash = MSG_FOLDER_TRASH,
  kFolderSearchPc = MSG_FOLDER_SEARCH,
  kFolderUserRoot = MSG_FOLDER_USER_ROOT,
};

// Commands of menu 11236.
enum : UINT {
  kReply = 32789,
  kForward = 32790,
  kToUserFolder = 32792,
  kMarkSpam = 32793,
  kAddToPhoneBook = 32772,
  kMessenger = 32818,
  kSelectAll = 32797,
  kSend = 32799,
  kUserToUserFolder = 32802,
};

CString FirstNumber(LPCTSTR number) {
  CString n(number);
  int semi = n.Find(u';');
  return semi >= 0 ? n.Left(semi) : n;
}

CString ContactNameOf(const CString& number, CList<CPhoneBookItem*, CPhoneBookItem*>* contacts) {
  if (number.IsEmpty() || !contacts) return CString();
  for (POSITION pos = contacts->GetHeadPosition(); pos;) {
    CPhoneBookItem* c = contacts->GetNext(pos);
    if (!c) continue;
    if (CGlobalFunction::IsTheSamePhoneNumber(c->GetCellPhoneNumber(), number) ||
        CGlobalFunction::IsTheSamePhoneNumber(c->GetOfficeNumber(), number) ||
        CGlobalFunction::IsTheSamePhoneNumber(c->GetHomeNumber(), number))
      return CString(c->GetName());
  }
  return CString();
}

void Gray(HMENU menu, UINT id) { ::EnableMenuItem(menu, id, MF_BYCOMMAND | MF_GRAYED); }

}  // namespace

CMessageListControl::CMessageListControl() = default;
CMessageListControl::~CMessageListControl() = default;

int CMessageListControl::RowImageOf(const CMessageItem& item) {
  bool sim = item.GetStoragePosition() != STORAGE_POSITION_PC;
  bool received = item.GetMessageType() == MESSAGE_TYPE_RECEIVED;
  bool read = item.GetReadOrNotStatus() != 0;
  _MESSAGE_STORED_POSITION where = item.GetMessageStoredPosition();
  if (sim) return received ? (read ? 2 : 4) : 3;
  if (!received) {
    if (where == MESSAGE_STORED_POSITION_TRASH) return 9;
    if (where == MESSAGE_STORED_POSITION_DRAFTS) return 7;
    return 1;
  }
  if (!read) return 4;
  switch (where) {
    case MESSAGE_STORED_POSITION_SPAM: return 6;
    case MESSAGE_STORED_POSITION_TRASH: return 9;
    case MESSAGE_STORED_POSITION_RESERVED: return 8;
    default: return 0;
  }
}

CString CMessageListControl::DateTextOf(const CMessageItem& item) {
  return DateTextOf(item, CGlobalFunction::GetStringFromResource(190), CGlobalFunction::GetStringFromResource(191));
}

CString CMessageListControl::DateTextOf(const CMessageItem& item, const CString& am, const CString& pm) {
  UINT high = item.GetSendOrReceivedTimeHigh(), low = item.GetSendOrReceivedTimeLow();
  if (high == 0 || low == 0) return CString();
  FILETIME ft{low, high};
  SYSTEMTIME st{};
  if (!::FileTimeToSystemTime(&ft, &st)) return CString();
  int hour = st.wHour;
  const CString& half = hour >= 12 ? pm : am;
  if (hour >= 12) hour -= 12;
  if (hour == 0) hour = 12;
  CString text;
  text.Format(u"%04d %02d/%02d %s %02d:%02d", st.wYear, st.wMonth, st.wDay, (LPCTSTR)half, hour, st.wMinute);
  return text;
}

void CMessageListControl::Fill(int nFolderId, CList<CMessageItem, CMessageItem&>& messages,
                               CList<CPhoneBookItem*, CPhoneBookItem*>* contacts) {
  m_nFolderId = nFolderId;
  m_bLockUpdate = TRUE;
  SetRedraw(FALSE);
  DeleteAllItems();
  const CString am = CGlobalFunction::GetStringFromResource(190), pm = CGlobalFunction::GetStringFromResource(191);
  UINT row = 0;
  for (POSITION pos = messages.GetHeadPosition(); pos; ++row) {
    CMessageItem& item = messages.GetNext(pos);
    CString number = FirstNumber(item.GetSendOrReceivedPhoneNumber());
    CString name = ContactNameOf(number, contacts);
    CString numberText = CGlobalFunction::InsertHypenInTheNumber(number);
    CString date = DateTextOf(item, am, pm);
    CString text;
    if (item.GetMessageType() == MESSAGE_TYPE_RECEIVED && item.GetDuplicateRecvMsg())
      text.Format(u"%s - %s", (LPCTSTR)CGlobalFunction::GetStringFromResource(295), item.GetMainMessage());
    else
      text = item.GetMainMessage();
    text.Replace(u"\r\n", u" ");
    text.Replace(u"\n", u" ");
    InsertListCtrlItem(row, 0, name, (UINT)RowImageOf(item));
    SetItemText((int)row, 1, numberText);
    SetItemText((int)row, 2, date);
    SetItemText((int)row, 3, text);
    SetItemData((int)row, row);
  }
}

void CMessageListControl::SetDisplayCurrentItemList(int nFolderId, CList<CMessageItem, CMessageItem&>& messages,
                                                    CList<CPhoneBookItem*, CPhoneBookItem*>* contacts) {
  Fill(nFolderId, messages, contacts);
  ReorderingListCtrl();
  SetRedraw(TRUE);
  m_bLockUpdate = FALSE;
  Invalidate(FALSE);
}

void CMessageListControl::SetDisplayCurrentItemListWithoutReordering(
    int nFolderId, CList<CMessageItem, CMessageItem&>& messages, CList<CPhoneBookItem*, CPhoneBookItem*>* contacts) {
  Fill(nFolderId, messages, contacts);
  SetRedraw(TRUE);
  m_bLockUpdate = FALSE;
  Invalidate(TRUE);
}

void CMessageListControl::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  if (pResult) *pResult = 0;
  if (nm->iItem < 0) return;
  auto data = (LONG_PTR)GetItemData(nm->iItem);
  if (data < 0 || m_bLockUpdate) return;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LIST_ITEM_CHANGED, (WPARAM)data, 0);
}

void CMessageListControl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  if (m_nFolderId == -1 || m_nFolderId == kFolderDrafts) return;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_DRAG_BEGIN, 0, 0);
  listcraft::RunDragWithText(listcraft::kMessageDragMarker, m_nFolderId);
}

void CMessageListControl::ContextMenu(int nItem, CPoint ptScreen) {
  HMENU menu = CGlobalFunction::GetMenuFromResource(11236);
  if (!menu) return;
  int n = (int)GetSelectedCount();
  int g = 0;
  if (CSQLEngine* engine = CDatavaultSingleTone<CSQLEngine>::GetSingleTone())
    g = (int)engine->GetCurrentMsgGroupItemList()->GetCount();

  int sub = 7;
  HMENU popup = nullptr;
  auto take = [&](int index) {
    sub = index;
    popup = ::GetSubMenu(menu, index);
  };
  switch (m_nFolderId) {
    case kFolderSimInbox:
    case kFolderPcInbox:
      take(m_nFolderId == kFolderSimInbox ? 0 : 2);
      if (!popup) break;
      if (n != 1) Gray(popup, kReply), Gray(popup, kForward), Gray(popup, kAddToPhoneBook);
      if (g == 0) Gray(popup, kToUserFolder);
      break;
    case kFolderSimSent:
    case kFolderPcSent:
      take(m_nFolderId == kFolderSimSent ? 1 : 3);
      if (!popup) break;
      if (n != 1) Gray(popup, kForward), Gray(popup, kAddToPhoneBook);
      if (g == 0) Gray(popup, kToUserFolder);
      break;
    case kFolderDrafts:
      take(4);
      if (!popup) break;
      if (n == 1) ::EnableMenuItem(popup, kSend, MF_BYCOMMAND | MF_ENABLED);
      else Gray(popup, kSend), Gray(popup, kAddToPhoneBook);
      break;
    case kFolderSpam:
      take(5);
      if (!popup) break;
      if (g == 0) Gray(popup, kToUserFolder);
      if (n != 1) Gray(popup, kAddToPhoneBook);
      break;
    case kFolderTrash:
      take(8);
      if (!popup) break;
      if (g < 2) Gray(popup, kUserToUserFolder);
      break;
    case kFolderSimRoot:
    case kFolderPcRoot:
    case kFolderSearch:
    case kFolderSearchPc:
      take(7);
      if (!popup) break;
      if (n != 1) Gray(popup, kAddToPhoneBook);
      break;
    default:
      if (m_nFolderId == kFolderUnassigned || m_nFolderId >= kFolderUserRoot) {
        take(6);
        if (!popup) break;
        if (g < 2) Gray(popup, kUserToUserFolder);
        if (n != 1) Gray(popup, kAddToPhoneBook);
      }
      break;
  }
  if (!popup) {
    ::DestroyMenu(menu);
    return;
  }

  if (IsItemSelectedAll()) {
    CString deselect = CGlobalFunction::GetStringFromResource(456) + u"\tCtrl+Shift+A";
    ::ModifyMenuW(popup, kSelectAll, MF_BYCOMMAND | MF_STRING, kSelectAll, deselect);
  } else {
    ::EnableMenuItem(popup, kSelectAll, MF_BYCOMMAND | (n >= 1 ? MF_ENABLED : MF_GRAYED));
  }
  CWnd* parent = GetParent();
  if (parent && parent->SendMessage(WM_LIST_CONTEXT_MENU, 0, 0) != 0)
    Gray(popup, kReply), Gray(popup, kMarkSpam), Gray(popup, kAddToPhoneBook), Gray(popup, kMessenger);
  if (n != 1) Gray(popup, kMessenger);
  (void)sub;
  (void)nItem;
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, parent ? parent->GetSafeHwnd() : nullptr,
                   nullptr);
  ::DestroyMenu(menu);
}
