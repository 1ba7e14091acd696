#include "MessageListControl.h"

#include "DragDropText.h"
#include "FolderIds.h"
#include "GlobalFunction.h"
#include "ListCellRules.h"
#include "MessageFolderMenu.h"
#include "MessageTable.h"

IMPLEMENT_DYNAMIC(CMessageListControl, CCustomListCtrl)

BEGIN_MESSAGE_MAP(CMessageListControl, CCustomListCtrl)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CMessageListControl::OnItemChanged)
  ON_NOTIFY_REFLECT(LVN_BEGINDRAG, &CMessageListControl::OnBeginDrag)
END_MESSAGE_MAP()

namespace {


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
  if (m_nFolderId == -1 || m_nFolderId == MSG_FOLDER_DRAFTS) return;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_DRAG_BEGIN, 0, 0);
  listcraft::RunDragWithText(listcraft::kMessageDragMarker, m_nFolderId);
}

void CMessageListControl::ContextMenu(int, CPoint ptScreen) {
  listcraft::MessageMenuState state;
  state.folderId = m_nFolderId;
  state.chosen = (int)GetSelectedCount();
  state.allChosen = IsItemSelectedAll() != FALSE;
  listcraft::ShowMessageFolderMenu(GetParent(), state, ptScreen);
}
