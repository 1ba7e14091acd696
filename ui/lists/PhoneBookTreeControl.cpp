#include "PhoneBookTreeControl.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "MessageTreeControl.h"

#include <set>

IMPLEMENT_DYNAMIC(CPhoneBookTreeControl, CCustomTreeControl)

BEGIN_MESSAGE_MAP(CPhoneBookTreeControl, CCustomTreeControl)
  ON_NOTIFY_REFLECT(TVN_ENDLABELEDITW, &CPhoneBookTreeControl::OnTvnEndlabeledit)
END_MESSAGE_MAP()

namespace {

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

bool IsSimGroupId(int id) { return (id >= 2 && id <= 9999) || id == PB_GROUP_SIM_UNASSIGNED; }

// The count is the last parenthesis: a group's own name may hold one too.
CString NameBeforeCount(const CString& text) {
  int open = text.ReverseFind(u'(');
  CString name = open < 0 ? text : text.Left(open);
  name.Trim();
  return name;
}

}  // namespace

CPhoneBookTreeControl::CPhoneBookTreeControl() = default;
CPhoneBookTreeControl::~CPhoneBookTreeControl() = default;

void CPhoneBookTreeControl::Initialize(CWnd* pTarget) {
  CCustomTreeControl::Initialize(pTarget);
  AddFixedItems();
}

void CPhoneBookTreeControl::AddFixedItems() {
  m_hAll = AddItem(nullptr, Text(347), PB_GROUP_ALL, 0, 9);
  m_hSimRoot = AddItem(nullptr, Text(200), PB_GROUP_SIM_ROOT, 0, 1);
  AddItem(m_hSimRoot, Text(219), PB_GROUP_SIM_UNASSIGNED, 0, 7);
  m_hPcRoot = AddItem(nullptr, Text(203), PB_GROUP_PC_ROOT, 0, 0);
  AddItem(m_hPcRoot, Text(219), PB_GROUP_PC_UNASSIGNED, 0, 7);
  Expand(m_hSimRoot, TVE_EXPAND);
  Expand(m_hPcRoot, TVE_EXPAND);
}

void CPhoneBookTreeControl::DeleteAllPBGroupItem() {
  SetRedraw(FALSE);
  if (m_hSearch) DeleteItem(m_hSearch);
  m_hSearch = nullptr;
  if (m_hPcRoot) {
    for (HTREEITEM h = GetChildItem(m_hPcRoot); h;) {
      HTREEITEM next = GetNextSiblingItem(h);
      if ((int)GetItemData(h) != PB_GROUP_PC_UNASSIGNED) DeleteItem(h);
      h = next;
    }
    DeleteItem(m_hPcRoot);
  }
  if (m_hSimRoot) {
    for (HTREEITEM h = GetChildItem(m_hSimRoot); h;) {
      HTREEITEM next = GetNextSiblingItem(h);
      if ((int)GetItemData(h) != PB_GROUP_PC_UNASSIGNED) DeleteItem(h);
      h = next;
    }
    DeleteItem(m_hSimRoot);
  }
  if (m_hAll) DeleteItem(m_hAll);
  m_hPcRoot = m_hSimRoot = m_hAll = nullptr;
  SetRedraw(TRUE);
}

void CPhoneBookTreeControl::ReloadAllRootPBGroupItem() {
  DeleteAllPBGroupItem();
  AddFixedItems();
}

HTREEITEM CPhoneBookTreeControl::AddUserGroupInPBTree(CPBGroupItem& group) {
  bool sim = group.GetGroupStoragePosition() == STORAGE_POSITION_USIM;
  int k = group.GetGroupIndex();
  if ((sim && k == PB_GROUP_SIM_UNASSIGNED) || (!sim && k == PB_GROUP_PC_UNASSIGNED)) return nullptr;
  HTREEITEM root = sim ? m_hSimRoot : m_hPcRoot;
  HTREEITEM item = AddItem(root, group.GetGroupName(), (sim ? PB_GROUP_SIM_ROOT : PB_GROUP_PC_ROOT) + k, 0, 7);
  Expand(root, TVE_EXPAND);
  return item;
}

void CPhoneBookTreeControl::AddSearchedPBItemFolder(UINT nCount) {
  if (m_hSearch) DeleteItem(m_hSearch);
  m_hSearch = AddItem(nullptr, Text(274), PB_GROUP_SEARCH, nCount, 8);
}

void CPhoneBookTreeControl::UpdateFolderCount(CList<CPhoneBookItem*, CPhoneBookItem*>* pContacts) {
  auto count = [&](bool sim, int groupIndex, bool any) {
    int n = 0;
    if (pContacts)
      for (POSITION pos = pContacts->GetHeadPosition(); pos;) {
        CPhoneBookItem* c = pContacts->GetNext(pos);
        if (!c) continue;
        bool onSim = c->GetStoragePosition() == STORAGE_POSITION_USIM;
        if (onSim != sim) continue;
        if (any || c->GetGroupIndex() == groupIndex) ++n;
      }
    return n;
  };
  CString text;
  for (HTREEITEM h = GetChildItem(m_hPcRoot); h; h = GetNextSiblingItem(h)) {
    int id = (int)GetItemData(h);
    int k = (id == PB_GROUP_PC_UNASSIGNED || id == PB_GROUP_SIM_UNASSIGNED) ? PB_GROUP_PC_UNASSIGNED : id - PB_GROUP_PC_ROOT;
    text.Format(u"%s (%02d)", (LPCTSTR)NameBeforeCount(GetItemText(h)), count(false, k, false));
    SetItemText(h, text);
  }
  int pcTotal = count(false, 0, true);
  text.Format(u"%s (%02d) ", (LPCTSTR)Text(203), pcTotal);
  SetItemText(m_hPcRoot, text);
  for (HTREEITEM h = GetChildItem(m_hSimRoot); h; h = GetNextSiblingItem(h)) {
    int id = (int)GetItemData(h);
    int k = (id == PB_GROUP_PC_UNASSIGNED || id == PB_GROUP_SIM_UNASSIGNED) ? PB_GROUP_SIM_UNASSIGNED : id - PB_GROUP_SIM_ROOT;
    text.Format(u"%s (%02d)", (LPCTSTR)NameBeforeCount(GetItemText(h)), count(true, k, false));
    SetItemText(h, text);
  }
  int simTotal = count(true, 0, true);
  text.Format(u"%s (%02d)", (LPCTSTR)Text(200), simTotal);
  SetItemText(m_hSimRoot, text);
  text.Format(u"%s (%02d)", (LPCTSTR)Text(347), simTotal + pcTotal);
  SetItemText(m_hAll, text);
}

void CPhoneBookTreeControl::SetItemSelected(DWORD nGroupId) {
  int id = (int)nGroupId;
  HTREEITEM item = nullptr;
  if (id == PB_GROUP_ALL) item = m_hAll;
  else if (id == PB_GROUP_SIM_ROOT) item = m_hSimRoot;
  else if (id == PB_GROUP_PC_ROOT) item = m_hPcRoot;
  else if (id == PB_GROUP_SEARCH) item = m_hSearch;
  else item = FindChild(IsSimGroupId(id) ? m_hSimRoot : m_hPcRoot, id);
  if (item) SelectItem(item);
}

UINT CPhoneBookTreeControl::MakePBGroupIndexForPB(BOOL bSim) {
  HTREEITEM root = bSim ? m_hSimRoot : m_hPcRoot;
  std::set<int> taken;
  for (HTREEITEM h = GetChildItem(root); h; h = GetNextSiblingItem(h)) taken.insert((int)GetItemData(h));
  int id = bSim ? 2 : PB_GROUP_PC_ROOT + 1;
  while (taken.count(id)) ++id;
  return (UINT)id;
}

BOOL CPhoneBookTreeControl::DeletePBGroup(UINT nGroupId) {
  int id = (int)nGroupId;
  if (id == PB_GROUP_SIM_ROOT || id == PB_GROUP_PC_ROOT || id == PB_GROUP_PC_UNASSIGNED ||
      id == PB_GROUP_SIM_UNASSIGNED || id == PB_GROUP_SEARCH)
    return FALSE;
  HTREEITEM h = FindChild((id >= 2 && id <= 9999) ? m_hSimRoot : m_hPcRoot, id);
  if (!h) return FALSE;
  DeleteItem(h);
  return TRUE;
}

BOOL CPhoneBookTreeControl::OleDropEnterAndOver(HTREEITEM hItem, CString& strDragText) {
  if (!hItem) return FALSE;
  int target = FolderIdOf(hItem);
  if (target == PB_GROUP_NONE || target == PB_GROUP_ALL || target == PB_GROUP_SIM_ROOT || target == PB_GROUP_PC_ROOT ||
      target == PB_GROUP_SEARCH)
    return FALSE;
  // Only this program's contact drag: any other text would move the
  // contacts left over from an earlier drag.
  CString marker = Text(442);
  if (marker.IsEmpty() || strDragText.Find(marker) < 0) return FALSE;
  return CMessageTreeControl::SourceIdOf(strDragText, 442) != target ? TRUE : FALSE;
}

void CPhoneBookTreeControl::OleDropTarget(HTREEITEM hItem, CString& strDragText) {
  int source = CMessageTreeControl::SourceIdOf(strDragText, 442);
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_PB_DROPPED_ON_GROUP, (WPARAM)(LONG_PTR)source, (LPARAM)(LONG_PTR)FolderIdOf(hItem));
}

void CPhoneBookTreeControl::ContextMenu(HTREEITEM hItem, CPoint ptScreen) {
  int sub = -1;
  if (!hItem) {
    sub = 3;
  } else {
    int id = FolderIdOf(hItem);
    if (id == PB_GROUP_PC_ROOT) sub = 0;
    else if (id == PB_GROUP_SIM_ROOT) sub = 2;
    else if (id == PB_GROUP_ALL) sub = 4;
    else if (id != PB_GROUP_PC_UNASSIGNED && id != PB_GROUP_SIM_UNASSIGNED && id != PB_GROUP_SEARCH) sub = 1;
  }
  TrackSubMenu(11237, sub, ptScreen);
}

void CPhoneBookTreeControl::OnTvnEndlabeledit(NMHDR* pNMHDR, LRESULT* pResult) {
  listcraft::EndTreeLabelEdit(*this, pNMHDR, pResult);
}
