/*
 * Runs the group tree pane: it builds the header, tree and buttons, and passes what the user does
 * there to the parent window as messages. A selection report sets the current folder id and name,
 * the header and the buttons; adding, deleting and renaming then work from that id. The group and
 * contact lists are borrowed pointers that this code only reads, leaving changes to the receiver
 * of its messages. Set the contact list before the group list if the first fill is to show counts,
 * because counting does nothing without contacts.
 */
#include "PhoneBookTreeContainer.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "WindowParts.h"

#include <tuple>
#include <vector>

IMPLEMENT_DYNAMIC(CPhoneBookTreeContainer, CWnd)

namespace {

enum : UINT {
  kCmdAddGroup = 32803,
  kCmdDeleteAllPc = 32804,
  kCmdDeleteGroup = 32805,
  kCmdRename = 32806,
  kCmdDeleteAllSim = 32807,
  kCmdDeleteAll = 32808,
};

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// Groups, the no-group folders and the search result share one icon.
int IconOf(int id) {
  if (id == PB_GROUP_ALL) return 9;
  if (id == PB_GROUP_SIM_ROOT) return 1;
  if (id == PB_GROUP_PC_ROOT) return 0;
  return 7;
}

}  // namespace

BEGIN_MESSAGE_MAP(CPhoneBookTreeContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TREE_SELECTION_CHANGED, &CPhoneBookTreeContainer::OnTreeSelectionChanged)
  ON_MESSAGE(WM_TREE_SET_FOCUS, &CPhoneBookTreeContainer::OnTreeSetFocus)
  ON_MESSAGE(WM_PB_DROPPED_ON_GROUP, &CPhoneBookTreeContainer::OnDropped)
  ON_MESSAGE(WM_TREE_END_LABEL_EDIT, &CPhoneBookTreeContainer::OnEndLabelEdit)
  ON_BN_CLICKED(CPhoneBookTreeContainer::IDC_ADD_GROUP, &CPhoneBookTreeContainer::OnAddGroup)
  ON_COMMAND(kCmdAddGroup, &CPhoneBookTreeContainer::OnAddGroup)
  ON_BN_CLICKED(CPhoneBookTreeContainer::IDC_DELETE_GROUP, &CPhoneBookTreeContainer::OnDeleteGroup)
  ON_COMMAND(kCmdDeleteGroup, &CPhoneBookTreeContainer::OnDeleteGroup)
  ON_COMMAND(kCmdRename, &CPhoneBookTreeContainer::OnRename)
  ON_COMMAND(kCmdDeleteAllPc, &CPhoneBookTreeContainer::OnDeleteAllPc)
  ON_COMMAND(kCmdDeleteAllSim, &CPhoneBookTreeContainer::OnDeleteAllSim)
  ON_COMMAND(kCmdDeleteAll, &CPhoneBookTreeContainer::OnDeleteAll)
END_MESSAGE_MAP()

CPhoneBookTreeContainer::CPhoneBookTreeContainer() = default;
// The two lists are not freed here, as the pane does not own them.
CPhoneBookTreeContainer::~CPhoneBookTreeContainer() = default;

// SendMessage returns only after the parent has handled the message, which is why callers may pass
// pointers to their own locals. Without a parent the result is 0, which OnAddGroup does not take
// as a refusal, since it looks for -1.
LRESULT CPhoneBookTreeContainer::ToFrame(UINT msg, WPARAM w, LPARAM l) {
  CWnd* frame = GetParent();
  return frame ? frame->SendMessage(msg, w, l) : 0;
}

int CPhoneBookTreeContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  // The children start with no size; OnSize gives them their places.
  const CRect none(0, 0, 0, 0);
  if (!m_header.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_THICKFRAME, none, this, IDC_HEADER)) return 0;
  windowparts::SetUpHeader(m_header);
  m_header.SetIconResource(11092, 11093, 18, 20);
  m_header.SetHeaderTitle(Text(352), -1);
  // TVS_SHOWSELALWAYS keeps the chosen folder marked while another control has the focus.
  if (!m_tree.CreateEx(WS_EX_TRANSPARENT, WS_CHILD | WS_VISIBLE | TVS_FULLROWSELECT | TVS_NOTOOLTIPS | TVS_SHOWSELALWAYS,
                       none, this, IDC_TREE))
    return -1;
  m_tree.Initialize(this);
  windowparts::CreateGlyphButtons(*this, {{m_btnAdd, IDC_ADD_GROUP, 11198, 350}, {m_btnDelete, IDC_DELETE_GROUP, 11197, 351}});
  m_btnDelete.EnableWindow(FALSE);
  return 0;
}

void CPhoneBookTreeContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  // WM_SIZE can arrive before the children exist. The buttons are created after the header and
  // tree, so a live add button means those are there too.
  if (!m_btnAdd.GetSafeHwnd()) return;
  windowparts::PlaceTreePane(cx, cy, m_header, m_tree, m_btnAdd, m_btnDelete);
}

void CPhoneBookTreeContainer::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  windowparts::PaintFrame(dc, rc, true);
}

// A null list leaves the earlier one in place. Before the tree window exists only the pointer is
// kept, and a later ReloadPBGroupTree fills the tree. Counting comes last, once the groups have
// been added.
void CPhoneBookTreeContainer::SetAllXMLPBGroupListPointer(contactrix::GroupList* pList) {
  if (!pList) return;
  m_pGroups = pList;
  if (!m_tree.GetSafeHwnd()) return;
  for (POSITION pos = m_pGroups->GetHeadPosition(); pos;) m_tree.AddUserGroupInPBTree(m_pGroups->GetNext(pos));
  UpdateFolderCount();
}

void CPhoneBookTreeContainer::UpdateFolderCount() {
  if (!m_pContacts || !m_tree.GetSafeHwnd()) return;
  // These point at the contacts inside the shared list, not at copies. The pointer list itself
  // ends with this call, so the tree must not hold on to it.
  CList<CPhoneBookItem*, CPhoneBookItem*> pointers;
  for (POSITION pos = m_pContacts->GetHeadPosition(); pos;) pointers.AddTail(&m_pContacts->GetNext(pos));
  m_tree.UpdateFolderCount(&pointers);
}

void CPhoneBookTreeContainer::ReloadPBGroupTree() {
  if (!m_tree.GetSafeHwnd()) return;
  // Drawing is off while the tree is emptied and refilled, to avoid flicker. Each path from here
  // must turn it on again, and the Invalidate then paints what was held back.
  m_tree.SendMessage(WM_SETREDRAW, 0, 0);
  m_tree.ReloadAllRootPBGroupItem();
  if (m_pGroups)
    for (POSITION pos = m_pGroups->GetHeadPosition(); pos;) m_tree.AddUserGroupInPBTree(m_pGroups->GetNext(pos));
  UpdateFolderCount();
  m_tree.SendMessage(WM_SETREDRAW, 1, 0);
  m_tree.Invalidate(FALSE);
}

void CPhoneBookTreeContainer::SelectFolderNow(int nFolderId) {
  if (!m_tree.GetSafeHwnd()) return;
  m_tree.SetItemSelected((DWORD)nFolderId);
  MSG pending;
  // Drops the selection reports still queued for this pane, older ones included. Left in the
  // queue, they would be handled after the caller has gone on to fill the list.
  while (::PeekMessageW(&pending, GetSafeHwnd(), WM_TREE_SELECTION_CHANGED, WM_TREE_SELECTION_CHANGED, PM_REMOVE)) {
  }
  HTREEITEM item = m_tree.GetSelectedItem();
  // An id the tree could not select must not be reported, as the item found would be another
  // folder's.
  if (!item || m_tree.FolderIdOf(item) != nFolderId) return;
  SendMessage(WM_TREE_SELECTION_CHANGED, (WPARAM)(LONG_PTR)nFolderId, (LPARAM)item);
}

void CPhoneBookTreeContainer::SetTitleFor(int id, const CString& name) { m_header.SetHeaderTitle(name, IconOf(id)); }

LRESULT CPhoneBookTreeContainer::OnTreeSelectionChanged(WPARAM wParam, LPARAM lParam) {
  const int id = (int)(LONG_PTR)wParam;
  auto item = reinterpret_cast<HTREEITEM>(lParam);
  // PC folders skip the question to the main window because they have no capacity limit. With no
  // main window the capacity counts as 0, which refuses the SIM's groups but not its root. A
  // refused id returns early and leaves the former folder current.
  if (id != PB_GROUP_PC_UNASSIGNED && id < PB_GROUP_PC_ROOT) {
    CWnd* main = AfxGetMainWnd();
    const LRESULT info = main && ::IsWindow(main->GetSafeHwnd()) ? main->SendMessage(WM_GET_STORAGE_INFO, 0, 3) : 0;
    if (!contactrix::IsSelectableFolder(id, (int)(info & 0xFFFF))) return 0;
  }
  if (id == PB_GROUP_NONE) {
    m_nFolderId = id;
    m_strFolderName.Empty();
    m_header.SetHeaderTitle(Text(352), -1);
    m_btnDelete.EnableWindow(FALSE);
    ToFrame(WM_NOTIFY_SELECTED_PB_GROUP, (WPARAM)(LONG_PTR)id, (LPARAM)(LPCTSTR)u"");
    return 0;
  }
  // A report without its tree item names the folder by its id; a folder
  // that is not in the tree is not taken.
  CString name;
  if (item) name = windowparts::FolderNameOf(m_tree.GetItemText(item));
  else m_tree.GetItemName((DWORD)id, name);
  if (!item && name.IsEmpty()) return 0;
  // The id and name are stored before the frame is told, so a frame that asks this pane during the
  // message gets the new folder.
  m_nFolderId = id;
  m_strFolderName = name;
  SetTitleFor(id, name);
  ToFrame(WM_NOTIFY_SELECTED_PB_GROUP, (WPARAM)(LONG_PTR)id, (LPARAM)(LPCTSTR)name);
  // Set after the frame has handled the report, so this state is the one that stays. Only real
  // groups can be deleted; the fixed folders turn the button off.
  m_btnDelete.EnableWindow(id != PB_GROUP_SIM_UNASSIGNED && id != PB_GROUP_PC_UNASSIGNED && id != PB_GROUP_ALL &&
                           id != PB_GROUP_SIM_ROOT && id != PB_GROUP_PC_ROOT && id != PB_GROUP_SEARCH);
  m_btnAdd.EnableWindow(id != PB_GROUP_SEARCH);
  return 0;
}

void CPhoneBookTreeContainer::OnAddGroup() {
  // Any current folder that is not the SIM's leads to a PC group. The tree supplies a folder id,
  // and taking off the root gives the group number: 10004 becomes PC group 4, 5 becomes SIM group
  // 4.
  const bool sim = contactrix::IsSimFolder(m_nFolderId);
  const int id = (int)m_tree.MakePBGroupIndexForPB(sim ? 1 : 0);
  const int number = sim ? id - PB_GROUP_SIM_ROOT : id - PB_GROUP_PC_ROOT;
  const _STORAGE_POSITION storage = sim ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC;
  CPBGroupItem group;
  group.SetGroupStoragePosition(storage);
  group.SetGroupIndex(number);
  group.SetGroupName(contactrix::MakeGroupName(Text(386), number, storage, m_pGroups));
  // A group the main program refuses stays out of the tree and is neither
  // selected nor reported.
  if (ToFrame(WM_ADD_PB_GROUP, (WPARAM)&group) == -1) return;
  HTREEITEM item = m_tree.AddUserGroupInPBTree(group);
  UpdateFolderCount();
  // Must follow the insertion, since SelectFolderNow reports nothing for a folder missing from the
  // tree.
  SelectFolderNow(id);
}

// The frame answers with a pointer to its search result; null or an empty list adds no folder.
void CPhoneBookTreeContainer::PutSearchFolderBack() {
  auto* found = reinterpret_cast<contactrix::ContactList*>(ToFrame(WM_GET_SEARCHED_PB_ITEMS));
  if (found && found->GetCount() > 0) m_tree.AddSearchedPBItemFolder((UINT)found->GetCount());
}

void CPhoneBookTreeContainer::OnDeleteGroup() {
  if (AfxMessageBox(Text(394), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  // Acts on the stored folder id, which a selection report or a drop has set, not on the tree's
  // present selection.
  ToFrame(WM_DELETE_PB_GROUP, (WPARAM)(LONG_PTR)m_nFolderId);
  m_btnDelete.EnableWindow(FALSE);
  PutSearchFolderBack();
}

// Kind 0 takes the PC's groups, 1 the SIM's and 2 both. The list holds copies, so the receiver can
// remove groups from the shared list while it walks this one.
void CPhoneBookTreeContainer::DeleteAllOfKind(int kind, UINT question) {
  contactrix::GroupList taken;
  if (m_pGroups) {
    for (POSITION pos = m_pGroups->GetHeadPosition(); pos;) {
      CPBGroupItem& g = m_pGroups->GetNext(pos);
      const int n = g.GetGroupIndex();
      const bool sim = g.GetGroupStoragePosition() == STORAGE_POSITION_USIM;
      // The no-group entries are never part of a bulk deletion.
      if (n == PB_GROUP_SIM_UNASSIGNED || n == PB_GROUP_PC_UNASSIGNED) continue;
      if ((kind == 0 && sim) || (kind == 1 && !sim)) continue;
      taken.AddTail(g);
    }
  }
  if (taken.IsEmpty()) {
    RoutelayAdapter::MessageBoxWithTimer(GetParent(), Text(460), nullptr, MB_ICONEXCLAMATION);
    return;
  }
  if (AfxMessageBox(Text(question), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  ToFrame(WM_DELETE_PB_GROUP_LIST, (WPARAM)&taken);
  m_btnDelete.EnableWindow(FALSE);
  // Rebuilds from the shared list after the message has been handled, then asks for the search
  // folder separately, because the reload adds only the roots and the listed groups.
  ReloadPBGroupTree();
  PutSearchFolderBack();
}

void CPhoneBookTreeContainer::OnDeleteAllPc() { DeleteAllOfKind(0, 462); }
void CPhoneBookTreeContainer::OnDeleteAllSim() { DeleteAllOfKind(1, 463); }
void CPhoneBookTreeContainer::OnDeleteAll() { DeleteAllOfKind(2, 461); }

// Only starts the edit; the typed name comes back through OnEndLabelEdit.
void CPhoneBookTreeContainer::OnRename() { m_tree.LabelEditing(); }

LRESULT CPhoneBookTreeContainer::OnEndLabelEdit(WPARAM wParam, LPARAM lParam) {
  const int id = (int)(LONG_PTR)lParam;
  // -1 refuses the new name. An edit that ends for a folder other than the current one is refused
  // before the frame hears of it.
  if (id != m_nFolderId) return -1;
  CString name(reinterpret_cast<LPCTSTR>(wParam));
  // SIM groups start at id 2, as id 1 is the SIM root.
  const _STORAGE_POSITION storage = (id >= 2 && id < PB_GROUP_PC_ROOT) ? STORAGE_POSITION_USIM : STORAGE_POSITION_PC;
  if (contactrix::IsGroupNameTaken(name, storage, m_pGroups, Text(219))) {
    RoutelayAdapter::MessageBoxWithTimer(GetParent(), Text(459), nullptr, MB_ICONEXCLAMATION);
    return -1;
  }
  ToFrame(WM_RENAME_PB_GROUP, (WPARAM)(LONG_PTR)id, (LPARAM)(LPCTSTR)name);
  if (id != PB_GROUP_NONE) {
    m_strFolderName = name;
    SetTitleFor(id, name);
  }
  return 0;
}

// The target becomes the current folder before the frame gets the drop, and the frame's answer
// goes back to the sender. The button condition must stay in step with the one in
// OnTreeSelectionChanged.
LRESULT CPhoneBookTreeContainer::OnDropped(WPARAM wParam, LPARAM lParam) {
  const int target = (int)(LONG_PTR)lParam;
  m_btnDelete.EnableWindow(target != PB_GROUP_SEARCH && target != PB_GROUP_SIM_UNASSIGNED &&
                           target != PB_GROUP_PC_UNASSIGNED && target != PB_GROUP_ALL && target != PB_GROUP_SIM_ROOT &&
                           target != PB_GROUP_PC_ROOT);
  m_nFolderId = target;
  return ToFrame(WM_PB_DROPPED_ON_GROUP, wParam, lParam);
}
