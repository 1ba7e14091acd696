#include "MessageTreeControl.h"

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"

#include <algorithm>
#include <set>

IMPLEMENT_DYNAMIC(CMessageTreeControl, CCustomTreeControl)

BEGIN_MESSAGE_MAP(CMessageTreeControl, CCustomTreeControl)
  ON_NOTIFY_REFLECT(TVN_ENDLABELEDITW, &CMessageTreeControl::OnTvnEndlabeledit)
END_MESSAGE_MAP()

namespace {

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

// The item text's name: before the last "(" less one character, trimmed;
// the whole text without "(".
CString NameForCount(const CString& text) {
  int open = text.ReverseFind(u'(');
  CString name = open < 0 ? text : text.Left(std::max(0, open - 1));
  name.Trim();
  return name;
}

bool IsUser(int id) { return id >= MSG_FOLDER_FIRST_USER; }

// Where a message drag from one folder may go.
bool DropAllowed(int source, int target) {
  auto any = [&](std::initializer_list<int> ids) {
    return std::find(ids.begin(), ids.end(), target) != ids.end() || IsUser(target);
  };
  switch (source) {
    case MSG_FOLDER_SIM_SENT: return any({5, 10});
    case MSG_FOLDER_SIM_INBOX: return any({6, 9, 10});
    case MSG_FOLDER_PC_SENT: return any({3, 10});
    case MSG_FOLDER_PC_INBOX: return any({4, 9, 10});
    case MSG_FOLDER_SPAM: return any({4, 6, 10});
    case MSG_FOLDER_TRASH: return any({1, 2, 3, 4, 5, 6, 8, 9});
    case MSG_FOLDER_DRAFTS: return target == MSG_FOLDER_TRASH;
    case MSG_FOLDER_UNASSIGNED:
    case MSG_FOLDER_USER_ROOT: return any({1, 2, 3, 4, 5, 6, 9, 10});
    default: return IsUser(source) && any({1, 2, 3, 4, 5, 6, 9, 10});
  }
}

}  // namespace

CMessageTreeControl::CMessageTreeControl() = default;
CMessageTreeControl::~CMessageTreeControl() = default;

int CMessageTreeControl::SourceIdOf(const CString& dragText, UINT nMarkerId) {
  CString rest = dragText;
  rest.Replace(Text(nMarkerId), u"");
  rest.Remove(u':');
  rest.Trim();
  if (rest.IsEmpty()) return 0;
  int sign = 1, at = 0;
  if (rest[0] == u'-') sign = -1, at = 1;
  long long value = 0;
  if (at >= rest.GetLength()) return 0;
  for (; at < rest.GetLength(); ++at) {
    WCHAR c = rest[at];
    if (c < u'0' || c > u'9') return 0;
    value = value * 10 + (c - u'0');
    if (value > 0x7FFFFFFF) return 0;
  }
  return (int)(sign * value);
}

void CMessageTreeControl::Initialize(CWnd* pTarget) {
  CCustomTreeControl::Initialize(pTarget);
  m_hSimRoot = AddItem(nullptr, Text(200), MSG_FOLDER_SIM_ROOT, 0, 1);
  m_hSimInbox = AddItem(m_hSimRoot, Text(201), MSG_FOLDER_SIM_INBOX, 0, 3);
  m_hSimSent = AddItem(m_hSimRoot, Text(202), MSG_FOLDER_SIM_SENT, 0, 2);
  m_hPcRoot = AddItem(nullptr, Text(203), MSG_FOLDER_PC_ROOT, 0, 0);
  m_hPcInbox = AddItem(m_hPcRoot, Text(201), MSG_FOLDER_PC_INBOX, 0, 3);
  m_hPcSent = AddItem(m_hPcRoot, Text(202), MSG_FOLDER_PC_SENT, 0, 2);
  m_hDrafts = AddItem(m_hPcRoot, Text(204), MSG_FOLDER_DRAFTS, 0, 4);
  m_hSpam = AddItem(m_hPcRoot, Text(205), MSG_FOLDER_SPAM, 0, 5);
  m_hUserRoot = AddItem(m_hPcRoot, Text(206), MSG_FOLDER_USER_ROOT, 0, 6);
  AddItem(m_hUserRoot, Text(234), MSG_FOLDER_UNASSIGNED, 0, 6);
  Expand(m_hSimRoot, TVE_EXPAND);
  Expand(m_hPcRoot, TVE_EXPAND);
  Expand(m_hUserRoot, TVE_EXPAND);
}

void CMessageTreeControl::AddNewUserGroup(CString& strName, UINT& nFolderId) {
  std::set<int> taken;
  int largest = MSG_FOLDER_FIRST_USER;
  for (HTREEITEM h = GetChildItem(m_hUserRoot); h; h = GetNextSiblingItem(h)) {
    int id = (int)GetItemData(h);
    taken.insert(id);
    largest = std::max(largest, id);
  }
  int id = MSG_FOLDER_FIRST_USER;
  while (id <= largest && taken.count(id)) ++id;
  CString name;
  if (CWnd* parent = GetParent()) parent->SendMessage(WM_MSG_GROUP_ADDED, (WPARAM)(id - MSG_FOLDER_USER_BASE), (LPARAM)&name);
  AddItem(m_hUserRoot, name, id, 0, 6);
  Expand(m_hUserRoot, TVE_EXPAND);
  strName = name;
  nFolderId = (UINT)id;
}

void CMessageTreeControl::AddUserGroup(CMsgGroupItem& group) {
  int k = group.GetGroupIndex();
  if (k != 0) AddItem(m_hUserRoot, group.GetGroupName(), MSG_FOLDER_USER_BASE + k, 0, 6);
  else if (!FindChild(m_hUserRoot, MSG_FOLDER_UNASSIGNED)) AddItem(m_hUserRoot, Text(234), MSG_FOLDER_UNASSIGNED, 0, 6);
  Expand(m_hUserRoot, TVE_EXPAND);
}

void CMessageTreeControl::AddUnIdentifiedUserGroupForSMS() {
  CMsgGroupItem group;
  group.SetGroupIndex(0);
  group.SetGroupName(Text(234));
  AddUserGroup(group);
}

void CMessageTreeControl::AddSearchedMSGItemFolder(UINT nCount) {
  if (m_hSearch) DeleteItem(m_hSearch);
  m_hSearch = AddItem(nullptr, Text(274), MSG_FOLDER_SEARCH, nCount, 8);
}

BOOL CMessageTreeControl::DeleteUserGroup(UINT nFolderId) {
  if ((int)nFolderId < MSG_FOLDER_FIRST_USER) return FALSE;
  HTREEITEM h = FindChild(m_hUserRoot, (int)nFolderId);
  if (!h) return FALSE;
  DeleteItem(h);
  return TRUE;
}

void CMessageTreeControl::DeleteAllUserGroup() {
  for (HTREEITEM h = GetChildItem(m_hUserRoot); h;) {
    HTREEITEM next = GetNextSiblingItem(h);
    if ((int)GetItemData(h) != MSG_FOLDER_UNASSIGNED) DeleteItem(h);
    h = next;
  }
}

void CMessageTreeControl::UpdateFolderCount(CList<CMessageItem*, CMessageItem*>* pMessages) {
  auto count = [&](auto match) {
    int n = 0;
    if (pMessages)
      for (POSITION pos = pMessages->GetHeadPosition(); pos;) {
        CMessageItem* m = pMessages->GetNext(pos);
        if (m && match(*m)) ++n;
      }
    return n;
  };
  auto on = [](const CMessageItem& m, _STORAGE_POSITION s) { return m.GetStoragePosition() == s; };
  auto at = [](const CMessageItem& m, int where) { return (int)m.GetMessageStoredPosition() == where; };
  auto countOf = [&](int id) -> int {
    switch (id) {
      case MSG_FOLDER_SIM_INBOX: return count([&](auto& m) { return on(m, STORAGE_POSITION_USIM) && at(m, 0); });
      case MSG_FOLDER_SIM_SENT: return count([&](auto& m) { return on(m, STORAGE_POSITION_USIM) && at(m, 1); });
      case MSG_FOLDER_PC_INBOX: return count([&](auto& m) { return on(m, STORAGE_POSITION_PC) && at(m, 0); });
      case MSG_FOLDER_PC_SENT: return count([&](auto& m) { return on(m, STORAGE_POSITION_PC) && at(m, 1); });
      case MSG_FOLDER_DRAFTS: return count([&](auto& m) { return on(m, STORAGE_POSITION_PC) && at(m, 2); });
      case MSG_FOLDER_SPAM: return count([&](auto& m) { return on(m, STORAGE_POSITION_PC) && at(m, 3); });
      case MSG_FOLDER_UNASSIGNED: return count([&](auto& m) { return on(m, STORAGE_POSITION_PC) && at(m, 6); });
      case MSG_FOLDER_USER_ROOT:
        return count([&](auto& m) {
          return (on(m, STORAGE_POSITION_PC) && (int)m.GetMessageStoredPosition() >= 8) || at(m, 6);
        });
      default:
        if (id >= MSG_FOLDER_FIRST_USER)
          return count([&](auto& m) { return on(m, STORAGE_POSITION_PC) && at(m, 7 + (id - MSG_FOLDER_USER_BASE)); });
        return 0;
    }
  };
  auto recount = [&](HTREEITEM root) {
    int sum = 0;
    for (HTREEITEM h = GetChildItem(root); h; h = GetNextSiblingItem(h)) {
      int n = countOf((int)GetItemData(h));
      sum += n;
      CString text;
      text.Format(u"%s (%02d) ", (LPCTSTR)NameForCount(GetItemText(h)), n);
      SetItemText(h, text);
    }
    return sum;
  };
  int pc = recount(m_hPcRoot);
  int sim = recount(m_hSimRoot);
  recount(m_hUserRoot);
  CString text;
  text.Format(u"%s (%02d) ", (LPCTSTR)Text(203), pc);
  SetItemText(m_hPcRoot, text);
  text.Format(u"%s (%02d) ", (LPCTSTR)Text(200), sim);
  SetItemText(m_hSimRoot, text);
}

void CMessageTreeControl::SetItemSelected(DWORD nFolderId) {
  int id = (int)nFolderId;
  HTREEITEM item = nullptr;
  switch (id) {
    case MSG_FOLDER_SIM_ROOT: item = m_hSimRoot; break;
    case MSG_FOLDER_PC_ROOT: item = m_hPcRoot; break;
    case MSG_FOLDER_SIM_SENT: item = m_hSimSent; break;
    case MSG_FOLDER_SIM_INBOX: item = m_hSimInbox; break;
    case MSG_FOLDER_PC_SENT: item = m_hPcSent; break;
    case MSG_FOLDER_PC_INBOX: item = m_hPcInbox; break;
    case MSG_FOLDER_DRAFTS: item = m_hDrafts; break;
    case MSG_FOLDER_SPAM: item = m_hSpam; break;
    case MSG_FOLDER_UNASSIGNED:
    case MSG_FOLDER_USER_ROOT: item = m_hUserRoot; break;
    case MSG_FOLDER_SEARCH:
      item = m_hSearch;
      if (item) SelectItem(item);
      if (m_pTarget && ::IsWindow(m_pTarget->GetSafeHwnd()))
        m_pTarget->SendMessage(WM_TREE_SELECTION_CHANGED, MSG_FOLDER_SEARCH, (LPARAM)m_hSearch);
      return;
    case MSG_FOLDER_NONE:
    case MSG_FOLDER_TRASH: return;
    default:
      if (id >= MSG_FOLDER_FIRST_USER) item = FindChild(m_hUserRoot, id);
      break;
  }
  if (item) SelectItem(item);
}

BOOL CMessageTreeControl::OleDropEnterAndOver(HTREEITEM hItem, CString& strDragText) {
  if (!hItem) return FALSE;
  int target = FolderIdOf(hItem);
  if (target == -1 || target == MSG_FOLDER_NONE || target == MSG_FOLDER_SEARCH || target == MSG_FOLDER_USER_ROOT)
    return FALSE;
  CString marker = Text(245);
  if (marker.IsEmpty() || strDragText.Find(marker) < 0) return FALSE;
  int source = SourceIdOf(strDragText, 245);
  if (source == target) return FALSE;
  return DropAllowed(source, target) ? TRUE : FALSE;
}

void CMessageTreeControl::OleDropTarget(HTREEITEM hItem, CString& strDragText) {
  int source = SourceIdOf(strDragText, 245);
  if (CWnd* parent = GetParent())
    parent->SendMessage(WM_MSG_DROPPED_ON_FOLDER, (WPARAM)(LONG_PTR)source, (LPARAM)(LONG_PTR)FolderIdOf(hItem));
}

void CMessageTreeControl::ContextMenu(HTREEITEM hItem, CPoint ptScreen) {
  int sub = -1;
  if (!hItem) {
    sub = 3;
  } else {
    int id = FolderIdOf(hItem);
    if (id == 3 || id == 4 || id == 5 || id == 6 || id == 8 || id == 9) sub = 0;
    else if (id == MSG_FOLDER_USER_ROOT) sub = 2;
    else if (id >= MSG_FOLDER_FIRST_USER) sub = 1;
  }
  TrackSubMenu(11235, sub, ptScreen);
}

void CMessageTreeControl::OnTvnEndlabeledit(NMHDR* pNMHDR, LRESULT* pResult) {
  listcraft::EndTreeLabelEdit(*this, pNMHDR, pResult);
}

namespace listcraft {

void EndTreeLabelEdit(CCustomTreeControl& tree, NMHDR* pNMHDR, LRESULT* pResult) {
  auto* info = reinterpret_cast<NMTVDISPINFOW*>(pNMHDR);
  *pResult = 0;
  tree.SetLabelEdit(FALSE);
  if (!info->item.pszText || !info->item.hItem) return;
  HTREEITEM item = info->item.hItem;
  CString text = tree.GetItemText(item);
  int open = text.ReverseFind(u'(');
  CString oldName = open > 0 ? text.Left(open - 1) : text;
  CString suffix = open > 0 ? text.Mid(open - 1) : CString();
  CString name(info->item.pszText);
  name.Trim();
  if (name.IsEmpty()) return;
  if (name.FindOneOf(u"/:*?\"<>|") >= 0) {
    CWnd* parent = tree.GetParent();
    CWnd* owner = parent ? parent->GetParent() : nullptr;
    RoutelayAdapter::MessageBoxWithTimer(owner, CGlobalFunction::GetStringFromResource(447), nullptr,
                                         MB_ICONEXCLAMATION);
    return;
  }
  if (name.CompareNoCase(oldName) == 0) return;
  CWnd* parent = tree.GetParent();
  LRESULT refused = parent ? parent->SendMessage(WM_TREE_END_LABEL_EDIT, (WPARAM)(LPCTSTR)name,
                                                 (LPARAM)(LONG_PTR)tree.FolderIdOf(item))
                           : 1;
  if (refused == 0) {
    tree.SetItemText(item, name + suffix);
    *pResult = 1;
  }
}

}  // namespace listcraft
