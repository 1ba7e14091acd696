#include "PhoneBookListControl.h"

#include "DragDropText.h"
#include "GlobalFunction.h"
#include "ListCellRules.h"
#include "MessageTable.h"
#include "SelectOtherPhoneNumberrDlg.h"

IMPLEMENT_DYNAMIC(CPhoneBookListControl, CCustomListCtrl)
IMPLEMENT_DYNAMIC(CPhoneBookListControlForPBSelectDlg, CPhoneBookListControl)

BEGIN_MESSAGE_MAP(CPhoneBookListControl, CCustomListCtrl)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CPhoneBookListControl::OnItemChanged)
  ON_NOTIFY_REFLECT(LVN_BEGINDRAG, &CPhoneBookListControl::OnBeginDrag)
END_MESSAGE_MAP()

BEGIN_MESSAGE_MAP(CPhoneBookListControlForPBSelectDlg, CPhoneBookListControl)
  ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &CPhoneBookListControlForPBSelectDlg::OnItemChangedForPicker)
  ON_MESSAGE(WM_OTHER_NUMBER_DLG_DESTROYED, &CPhoneBookListControlForPBSelectDlg::OnSelectOtherPhoneNumberDlgDestroyed)
  ON_MESSAGE(WM_EXCHANGE_TO_SELECTED_NUMBER, &CPhoneBookListControlForPBSelectDlg::OnExchangeTheNumberToTheSelectNumber)
  ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

// Group ids of the contact group tree that start no drag.
enum { kNoGroup = -1, kSearchResults = -4 };

// Commands of menu 11239.
enum : UINT { kEdit = 32815, kDelete = 32810, kSelectAll = 32813 };

}  // namespace

CPhoneBookListControl::CPhoneBookListControl() = default;
CPhoneBookListControl::~CPhoneBookListControl() = default;

void CPhoneBookListControl::SetDisplayCurrentItemList(int nGroupId, CList<CPhoneBookItem, CPhoneBookItem&>& contacts) {
  BeginWaitCursor();
  m_nGroupId = nGroupId;
  m_bLockUpdate = TRUE;
  SetRedraw(FALSE);
  DeleteAllItems();
  UINT row = 0;
  for (POSITION pos = contacts.GetHeadPosition(); pos; ++row) {
    CPhoneBookItem& c = contacts.GetNext(pos);
    InsertListCtrlItem(row, 0, c.GetName(), c.GetStoragePosition() > 0 ? 1 : 0);
    SetItemData((int)row, row);
  }
  m_bLockUpdate = FALSE;
  SetRedraw(TRUE);
  Invalidate(FALSE);
  EndWaitCursor();
}

void CPhoneBookListControl::OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult) {
  auto* nm = reinterpret_cast<NMLISTVIEW*>(pNMHDR);
  if (pResult) *pResult = 0;
  if (nm->iItem < 0) return;
  auto data = (LONG_PTR)GetItemData(nm->iItem);
  if (data < 0 || m_bLockUpdate) return;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LIST_ITEM_CHANGED, (WPARAM)data, (LPARAM)nm->uNewState);
}

void CPhoneBookListControl::OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  if (m_nGroupId == kNoGroup || m_nGroupId == kSearchResults) return;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_DRAG_BEGIN, 0, 0);
  listcraft::RunDragWithText(listcraft::kContactDragMarker, m_nGroupId);
}

void CPhoneBookListControl::ContextMenu(int nItem, CPoint ptScreen) {
  if (m_bMoving) return;
  HMENU menu = CGlobalFunction::GetMenuFromResource(11239);
  if (!menu) return;
  HMENU popup = ::GetSubMenu(menu, 0);
  if (!popup) {
    ::DestroyMenu(menu);
    return;
  }
  int n = (int)GetSelectedCount();
  if (IsItemSelectedAll()) {
    CString deselect = CGlobalFunction::GetStringFromResource(456) + u"\tCtrl+Shift+A";
    ::ModifyMenuW(popup, kSelectAll, MF_BYCOMMAND | MF_STRING, kSelectAll, deselect);
    if (GetItemCount() > 1) ::EnableMenuItem(popup, kEdit, MF_BYCOMMAND | MF_GRAYED);
  } else {
    ::ModifyMenuW(popup, kSelectAll, MF_BYCOMMAND | MF_STRING, kSelectAll, CGlobalFunction::GetStringFromResource(458));
    if (n == 0) {
      ::EnableMenuItem(popup, kDelete, MF_BYCOMMAND | MF_GRAYED);
      ::EnableMenuItem(popup, kEdit, MF_BYCOMMAND | MF_GRAYED);
    } else if (n > 1) {
      ::EnableMenuItem(popup, kDelete, MF_BYCOMMAND | MF_ENABLED);
      ::EnableMenuItem(popup, kEdit, MF_BYCOMMAND | MF_GRAYED);
    } else {
      ::EnableMenuItem(popup, kDelete, MF_BYCOMMAND | MF_ENABLED);
      ::EnableMenuItem(popup, kEdit, MF_BYCOMMAND | MF_ENABLED);
    }
  }
  CWnd* parent = GetParent();
  ::TrackPopupMenu(popup, TPM_RIGHTBUTTON, ptScreen.x, ptScreen.y, 0, parent ? parent->GetSafeHwnd() : nullptr,
                   nullptr);
  ::DestroyMenu(menu);
}

CPhoneBookListControlForPBSelectDlg::CPhoneBookListControlForPBSelectDlg() = default;

CPhoneBookListControlForPBSelectDlg::~CPhoneBookListControlForPBSelectDlg() {
  // The chooser deletes itself with its window; it must not call back here.
  if (m_pChooser && m_pChooser->GetSafeHwnd()) m_pChooser->DestroyWindow();
}

void CPhoneBookListControlForPBSelectDlg::OnDestroy() {
  if (m_pChooser && m_pChooser->GetSafeHwnd()) m_pChooser->DestroyWindow();
  m_pChooser = nullptr;
  CPhoneBookListControl::OnDestroy();
}

void CPhoneBookListControlForPBSelectDlg::OnItemChangedForPicker(NMHDR*, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_LIST_ITEM_CHANGED, 0, 0);
}

void CPhoneBookListControlForPBSelectDlg::ContextMenu(int nItem, CPoint ptScreen) {
  m_nMenuRow = nItem;
  if (!m_pContacts) return;
  auto data = (LONG_PTR)GetItemData(nItem);
  if (data < 0 || data >= (LONG_PTR)m_pContacts->GetCount()) return;
  POSITION pos = m_pContacts->FindIndex((INT_PTR)data);
  CPhoneBookItem* contact = pos ? m_pContacts->GetAt(pos) : nullptr;
  if (!contact) return;
  if (m_pChooser && m_pChooser->GetSafeHwnd()) m_pChooser->DestroyWindow();
  auto* chooser = new CSelectOtherPhoneNumberrDlg(this);
  chooser->SetPosition(ptScreen.x, ptScreen.y);
  chooser->SetPhoneBookItem(*contact);
  if (!chooser->Create(CSelectOtherPhoneNumberrDlg::kTemplate, this)) {
    delete chooser;
    return;
  }
  m_pChooser = chooser;
  chooser->ShowWindow(SW_SHOW);
}

LRESULT CPhoneBookListControlForPBSelectDlg::OnSelectOtherPhoneNumberDlgDestroyed(WPARAM, LPARAM) {
  m_pChooser = nullptr;
  return 0;
}

LRESULT CPhoneBookListControlForPBSelectDlg::OnExchangeTheNumberToTheSelectNumber(WPARAM wParam, LPARAM) {
  auto* number = reinterpret_cast<const WCHAR*>(wParam);
  if (!listcraft::IsReadableText(number) || m_nMenuRow < 0 || m_nMenuRow >= GetItemCount()) return 0;
  SetItem(m_nMenuRow, 1, LVIF_TEXT, CGlobalFunction::InsertHypenInTheNumber(number), 0, 0, 0, 0);
  return 0;
}
