#include "PhoneBookListContainer.h"

#include <CommonFlagAdapter.h>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "WindowParts.h"

#include <tuple>

IMPLEMENT_DYNAMIC(CPhoneBookListContainer, CWnd)

namespace {

enum : UINT {
  kCmdDelete = 32810,
  kCmdMoveToSim = 32811,
  kCmdMoveToPc = 32812,
  kCmdSelectAll = 32813,
  kCmdEdit = 32815,
  kCmdCopyToSim = 32833,
  kCmdCopyToPc = 32834,
};

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

void SetupHeader(CHeader& header, UINT title) {
  windowparts::SetUpHeader(header);
  header.SetHeaderTitle(Text(title), -1);
}

}  // namespace

BEGIN_MESSAGE_MAP(CPhoneBookListContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_LIST_ITEM_CHANGED, &CPhoneBookListContainer::OnListItemChanged)
  ON_MESSAGE(WM_DRAG_BEGIN, &CPhoneBookListContainer::OnDragBegin)
  ON_NOTIFY(NM_DBLCLK, CPhoneBookListContainer::IDC_LIST, &CPhoneBookListContainer::OnListDblClk)
  ON_BN_CLICKED(CPhoneBookListContainer::IDC_ADD, &CPhoneBookListContainer::OnAdd)
  ON_BN_CLICKED(CPhoneBookListContainer::IDC_DELETE, &CPhoneBookListContainer::OnDelete)
  ON_COMMAND(kCmdDelete, &CPhoneBookListContainer::OnDelete)
  ON_COMMAND(kCmdEdit, &CPhoneBookListContainer::OnEdit)
  ON_COMMAND(kCmdSelectAll, &CPhoneBookListContainer::OnSelectAll)
  ON_COMMAND_EX(kCmdMoveToSim, &CPhoneBookListContainer::OnMoveOrCopyEx)
  ON_COMMAND_EX(kCmdMoveToPc, &CPhoneBookListContainer::OnMoveOrCopyEx)
  ON_COMMAND_EX(kCmdCopyToSim, &CPhoneBookListContainer::OnMoveOrCopyEx)
  ON_COMMAND_EX(kCmdCopyToPc, &CPhoneBookListContainer::OnMoveOrCopyEx)
END_MESSAGE_MAP()

CPhoneBookListContainer::CPhoneBookListContainer() = default;
CPhoneBookListContainer::~CPhoneBookListContainer() = default;

LRESULT CPhoneBookListContainer::ToFrame(UINT msg, WPARAM w, LPARAM l) {
  CWnd* frame = GetParent();
  return frame ? frame->SendMessage(msg, w, l) : 0;
}

int CPhoneBookListContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  if (!m_header.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, none, this, IDC_HEADER)) return 0;
  SetupHeader(m_header, 226);
  m_list.DisableHScroll();
  if (m_list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS, none, this,
                    IDC_LIST)) {
    _COLUMN_CONTENTS column;
    column.nColumn = 0;
    column.strHeading = Text(226);
    column.nFormat = LVCFMT_LEFT;
    column.nWidth = 200;
    column.nHeaderBitmapId = 0;
    column.crMask = RGB(255, 0, 255);
    m_list.Initialize(&column, 1, 11194, 11193, 18, 22, 2);
  }
  windowparts::CreateGlyphButtons(*this, {{m_btnAdd, IDC_ADD, 11196, 348}, {m_btnDelete, IDC_DELETE, 11195, 349}});
  UpdateDeleteButton();
  return 0;
}

void CPhoneBookListContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_btnAdd.GetSafeHwnd()) return;
  const int hh = m_header.GetSafeHwnd() ? m_header.GetRightHeaderHeight() : 0;
  const CSize b = m_btnAdd.GetButtonSize();
  const int y = cy - b.cy - 5, x1 = (cx / 2 - b.cx) / 2;
  if (m_header.GetSafeHwnd()) m_header.MoveWindow(0, 0, cx, hh);
  m_btnAdd.SetWindowPos(nullptr, x1, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_btnDelete.SetWindowPos(nullptr, cx / 2 + x1, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  if (m_list.GetSafeHwnd()) m_list.MoveWindow(1, hh, cx - 2, cy - b.cy - hh - 10);
}

void CPhoneBookListContainer::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  windowparts::PaintFrame(dc, rc, true);
}

void CPhoneBookListContainer::UpdateDeleteButton() {
  if (m_btnDelete.GetSafeHwnd()) m_btnDelete.EnableWindow(GetSelectedPBItemCount() > 0);
}

void CPhoneBookListContainer::DisplayPBItemsInFolder(int nFolderId) {
  BeginWaitCursor();
  if (nFolderId != kKeepFolder) m_nFolderId = nFolderId;
  if (m_pContacts && m_list.GetSafeHwnd()) {
    ToFrame(WM_LOCK_WINDOW_UPDATE, 1);
    m_displayed.RemoveAll();
    if (m_nFolderId == PB_GROUP_SEARCH) {
      for (POSITION pos = m_searched.GetHeadPosition(); pos;) m_displayed.AddTail(m_searched.GetNext(pos));
    } else {
      for (POSITION pos = m_pContacts->GetHeadPosition(); pos;) {
        CPhoneBookItem& c = m_pContacts->GetNext(pos);
        if (contactrix::FolderListsContact(m_nFolderId, c)) m_displayed.AddTail(c);
      }
    }
    m_list.SetDisplayCurrentItemList(m_nFolderId, m_displayed);
    ToFrame(WM_LOCK_WINDOW_UPDATE, 0);
  }
  UpdateDeleteButton();
  EndWaitCursor();
}

void CPhoneBookListContainer::SelectPBItem(const CPhoneBookItem& item) {
  if (!m_list.GetSafeHwnd()) return;
  int row = 0;
  for (POSITION pos = m_displayed.GetHeadPosition(); pos; ++row) {
    if (m_displayed.GetNext(pos) == item) {
      for (int r = 0; r < m_list.GetItemCount(); ++r) {
        if ((int)m_list.GetItemData(r) != row) continue;
        m_list.SetItemState(r, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        m_list.EnsureVisible(r, FALSE);
        return;
      }
      return;
    }
  }
}

bool CPhoneBookListContainer::CopyOf(LONG_PTR position, CPhoneBookItem& out) const {
  if (position < 0 || position >= (LONG_PTR)m_displayed.GetCount()) return false;
  POSITION pos = m_displayed.FindIndex((INT_PTR)position);
  if (!pos) return false;
  out = m_displayed.GetAt(pos);
  return true;
}

void CPhoneBookListContainer::GetSelectedPBItemList(contactrix::ContactList& out) {
  out.RemoveAll();
  if (!m_list.GetSafeHwnd()) return;
  for (POSITION pos = m_list.GetFirstSelectedItemPosition(); pos;) {
    const int row = m_list.GetNextSelectedItem(pos);
    CPhoneBookItem c;
    if (CopyOf((LONG_PTR)m_list.GetItemData(row), c)) out.AddTail(c);
  }
}

void CPhoneBookListContainer::SetSearchedPBItemList(contactrix::ContactList& found) {
  m_searched.RemoveAll();
  m_displayed.RemoveAll();
  for (POSITION pos = found.GetHeadPosition(); pos;) {
    CPhoneBookItem& c = found.GetNext(pos);
    m_searched.AddTail(c);
    m_displayed.AddTail(c);
  }
}

void CPhoneBookListContainer::ReplaceSearchedPBItemList(contactrix::ContactList& found) {
  m_searched.RemoveAll();
  for (POSITION pos = found.GetHeadPosition(); pos;) m_searched.AddTail(found.GetNext(pos));
  if (m_nFolderId == PB_GROUP_SEARCH) DisplayPBItemsInFolder(PB_GROUP_SEARCH);
}

void CPhoneBookListContainer::GetDraggedPBItemList(contactrix::ContactList& out) {
  for (POSITION pos = m_dragged.GetHeadPosition(); pos;) out.AddTail(m_dragged.GetNext(pos));
}

int CPhoneBookListContainer::IsAllPBItemsSelected() {
  if (!m_list.GetSafeHwnd()) return 0;
  const int n = m_list.GetItemCount();
  return n > 0 && (int)m_list.GetSelectedCount() == n ? 1 : 0;
}

int CPhoneBookListContainer::GetSelectedPBItemCount() {
  return m_list.GetSafeHwnd() ? (int)m_list.GetSelectedCount() : 0;
}

LRESULT CPhoneBookListContainer::OnListItemChanged(WPARAM wParam, LPARAM) {
  CPhoneBookItem taken;
  if (!CopyOf((LONG_PTR)wParam, taken)) {
    ToFrame(WM_NOTIFY_SELECTED_ITEM_COUNT, 0, 0);
    return 0;
  }
  UpdateDeleteButton();
  const int n = GetSelectedPBItemCount();
  if (n == 1) {
    POSITION pos = m_list.GetFirstSelectedItemPosition();
    const int row = pos ? m_list.GetNextSelectedItem(pos) : -1;
    if (row < 0 || !CopyOf((LONG_PTR)m_list.GetItemData(row), taken)) {
      ToFrame(WM_NOTIFY_SELECTED_ITEM_COUNT, 0, 0);
      return 0;
    }
  }
  m_reported = taken;
  ToFrame(WM_SET_PB_PREVIEW_MODE, taken.GetStoragePosition() == STORAGE_POSITION_USIM ? 1 : 0);
  ToFrame(WM_NOTIFY_SELECTED_ITEM_COUNT, (WPARAM)n, (LPARAM)&m_reported);
  return 0;
}

LRESULT CPhoneBookListContainer::OnDragBegin(WPARAM, LPARAM) {
  GetSelectedPBItemList(m_dragged);
  return 0;
}

void CPhoneBookListContainer::OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult) {
  if (pResult) *pResult = 0;
  auto* nm = reinterpret_cast<NMITEMACTIVATE*>(pNMHDR);
  if (!nm || nm->iItem < 0) return;
  CPhoneBookItem c;
  if (!CopyOf((LONG_PTR)m_list.GetItemData(nm->iItem), c)) return;
  if (GetSelectedPBItemCount() != 1) return;
  m_reported = c;
  ToFrame(WM_PB_LIST_DBLCLK, (WPARAM)&m_reported);
}

void CPhoneBookListContainer::OnAdd() { ToFrame(WM_ADD_NEW_PB_ITEM); }
void CPhoneBookListContainer::OnDelete() { ToFrame(WM_DELETE_SELECTED_PB_ITEMS); }
void CPhoneBookListContainer::OnEdit() { ToFrame(WM_EDIT_SELECTED_PB_ITEM); }

void CPhoneBookListContainer::OnSelectAll() {
  if (m_list.IsItemSelectedAll()) m_list.SetAllItemsUnSelected();
  else m_list.SetAllItemsSelected();
}

BOOL CPhoneBookListContainer::OnMoveOrCopyEx(UINT nID) {
  struct Rule {
    UINT cmd;
    bool sim, copy;
    UINT notice, question, failure, nothing;
  };
  static const Rule kRules[] = {{kCmdMoveToSim, true, false, 0, 495, 253, 500},
                                {kCmdMoveToPc, false, false, 0, 495, 253, 500},
                                {kCmdCopyToSim, true, true, 713, 732, 733, 734},
                                {kCmdCopyToPc, false, true, 0, 732, 733, 734}};
  const Rule* rule = nullptr;
  for (const Rule& r : kRules)
    if (r.cmd == nID) rule = &r;
  if (!rule) return FALSE;
  m_list.SetMoving(1);
  CWnd* frame = GetParent();
  do {
    if (rule->sim && CommonFlagAdapter().IsTheUSIMInserted() == 0) {
      RoutelayAdapter::MessageBoxWithTimer(frame, Text(601), nullptr, MB_ICONEXCLAMATION);
      break;
    }
    CString groupName;
    const LRESULT r = ToFrame(rule->sim ? WM_SELECT_PB_TARGET_GROUP_SIM : WM_SELECT_PB_TARGET_GROUP_PC,
                              (WPARAM)&groupName, (LPARAM)m_nFolderId);
    if (r == -1) break;
    const int target = rule->sim ? (r == PB_GROUP_SIM_UNASSIGNED ? PB_GROUP_SIM_UNASSIGNED : (int)r - PB_GROUP_SIM_ROOT)
                                 : (r == PB_GROUP_PC_UNASSIGNED ? PB_GROUP_PC_UNASSIGNED : (int)r - PB_GROUP_PC_ROOT);
    contactrix::ContactList selected, changed;
    GetSelectedPBItemList(selected);
    for (POSITION pos = selected.GetHeadPosition(); pos;) {
      CPhoneBookItem c = selected.GetNext(pos);
      c.SetGroupIndex(target);
      c.SetStoragePosition(rule->sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC);
      if (rule->copy) c.SetCopy(1);
      changed.AddTail(c);
    }
    if (selected.IsEmpty()) {
      RoutelayAdapter::MessageBoxWithTimer(frame, Text(rule->nothing), nullptr, MB_ICONEXCLAMATION);
      break;
    }
    if (rule->notice) AfxMessageBox(Text(rule->notice), MB_OK);
    CString question;
    question.Format(Text(rule->question), (LPCTSTR)groupName);
    if (AfxMessageBox(question, MB_YESNO | MB_ICONQUESTION) != IDYES) break;
    const LRESULT answer = ToFrame(WM_MOVE_PB_ITEMS, (WPARAM)&selected, (LPARAM)&changed);
    if (answer == 1 || answer == 2) {
      RoutelayAdapter::MessageBoxWithTimer(frame, Text(answer == 1 ? 252 : rule->failure), Text(249),
                                           MB_ICONEXCLAMATION);
      ToFrame(WM_FOLDER_SELECT, (WPARAM)r);
    }
  } while (false);
  m_list.SetMoving(0);
  return TRUE;
}

BOOL CPhoneBookListContainer::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN) {
    if (pMsg->wParam == VK_DELETE) {
      if (CWnd* frame = GetParent()) frame->PostMessage(WM_PB_DELETE_KEY_DOWN, 0, 0);
    } else if (pMsg->wParam == 'A' && ::GetKeyState(VK_CONTROL) < 0 && m_list.GetSafeHwnd()) {
      if (::GetKeyState(VK_SHIFT) < 0) m_list.SetAllItemsUnSelected();
      else m_list.SetAllItemsSelected();
    }
  }
  return CWnd::PreTranslateMessage(pMsg);
}
