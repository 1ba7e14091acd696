#include "MessageTreeContainer.h"

#include <tuple>

#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "WindowParts.h"

IMPLEMENT_DYNAMIC(CMessageTreeContainer, CWnd)

namespace {

CString Text(UINT id) { return CGlobalFunction::GetStringFromResource(id); }

int IconOf(int id) {
  switch (id) {
    case MSG_FOLDER_SIM_ROOT: return 1;
    case MSG_FOLDER_PC_ROOT: return 0;
    case MSG_FOLDER_SIM_SENT:
    case MSG_FOLDER_PC_SENT: return 2;
    case MSG_FOLDER_SIM_INBOX:
    case MSG_FOLDER_PC_INBOX: return 3;
    case MSG_FOLDER_DRAFTS: return 4;
    case MSG_FOLDER_SPAM: return 5;
    case MSG_FOLDER_SEARCH: return 8;
    default: return 6;
  }
}

}  // namespace

BEGIN_MESSAGE_MAP(CMessageTreeContainer, CWnd)
  ON_WM_CREATE()
  ON_WM_SIZE()
  ON_WM_PAINT()
  ON_WM_ERASEBKGND()
  ON_MESSAGE(WM_TREE_SELECTION_CHANGED, &CMessageTreeContainer::OnTreeSelectionChanged)
  ON_MESSAGE(WM_TREE_SET_FOCUS, &CMessageTreeContainer::OnTreeSetFocus)
  ON_MESSAGE(WM_MSG_GROUP_ADDED, &CMessageTreeContainer::OnGroupAdded)
  ON_MESSAGE(WM_MSG_DROPPED_ON_FOLDER, &CMessageTreeContainer::OnDropped)
  ON_MESSAGE(WM_TREE_END_LABEL_EDIT, &CMessageTreeContainer::OnEndLabelEdit)
  ON_BN_CLICKED(CMessageTreeContainer::IDC_ADD_FOLDER, &CMessageTreeContainer::OnAddFolder)
  ON_COMMAND(CMessageTreeContainer::ID_ADD_FOLDER, &CMessageTreeContainer::OnAddFolder)
  ON_BN_CLICKED(CMessageTreeContainer::IDC_DELETE_FOLDER, &CMessageTreeContainer::OnDeleteFolder)
  ON_COMMAND(CMessageTreeContainer::ID_DELETE_FOLDER, &CMessageTreeContainer::OnDeleteFolder)
  ON_COMMAND(CMessageTreeContainer::ID_RENAME, &CMessageTreeContainer::OnRename)
  ON_COMMAND(CMessageTreeContainer::ID_EMPTY_FOLDER, &CMessageTreeContainer::OnEmptyFolder)
  ON_COMMAND(CMessageTreeContainer::ID_EMPTY_FOLDER2, &CMessageTreeContainer::OnEmptyFolder)
  ON_COMMAND(CMessageTreeContainer::ID_EMPTY_ALL_USER, &CMessageTreeContainer::OnEmptyAllUser)
  ON_COMMAND(CMessageTreeContainer::ID_DELETE_ALL_USER, &CMessageTreeContainer::OnDeleteAllUser)
  ON_COMMAND(CMessageTreeContainer::ID_EMPTY_ALL, &CMessageTreeContainer::OnEmptyAll)
END_MESSAGE_MAP()

CMessageTreeContainer::CMessageTreeContainer() = default;
CMessageTreeContainer::~CMessageTreeContainer() = default;

LRESULT CMessageTreeContainer::ToFrame(UINT msg, WPARAM w, LPARAM l) {
  CWnd* frame = GetParent();
  return frame ? frame->SendMessage(msg, w, l) : 0;
}

int CMessageTreeContainer::OnCreate(LPCREATESTRUCT lpCreateStruct) {
  if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
  const CRect none(0, 0, 0, 0);
  if (!m_header.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, none, this, IDC_HEADER)) return -1;
  windowparts::SetUpHeader(m_header);
  m_header.SetIconResource(11092, 11093, 18, 20);
  SetTitle(Text(229), -1);
  if (!m_tree.Create(0x500110A0, none, this, IDC_TREE)) return -1;
  m_tree.Initialize(this);
  windowparts::CreateGlyphButtons(*this,
                                  {{m_btnAdd, IDC_ADD_FOLDER, 11132, 207}, {m_btnDelete, IDC_DELETE_FOLDER, 11131, 208}});
  m_btnDelete.EnableWindow(FALSE);
  if (m_pFolders) SetAllXMLUserMsgGroupListPointer(m_pFolders);
  return 0;
}

void CMessageTreeContainer::OnSize(UINT nType, int cx, int cy) {
  CWnd::OnSize(nType, cx, cy);
  if (!m_btnAdd.GetSafeHwnd()) return;
  windowparts::PlaceTreePane(cx, cy, m_header, m_tree, m_btnAdd, m_btnDelete);
}

void CMessageTreeContainer::OnPaint() {
  CPaintDC dc(this);
  CRect rc;
  GetClientRect(&rc);
  windowparts::PaintFrame(dc, rc, true);
}

void CMessageTreeContainer::SetTitle(const CString& name, int folderId) {
  m_strTitle = name;
  m_header.SetHeaderTitle(name, folderId == -1 ? -1 : IconOf(folderId));
}

void CMessageTreeContainer::SetAllXMLUserMsgGroupListPointer(smsdesk::FolderList* pList) {
  if (!pList) return;
  m_pFolders = pList;
  if (!m_tree.GetSafeHwnd()) return;
  m_tree.DeleteAllUserGroup();
  for (POSITION pos = m_pFolders->GetHeadPosition(); pos;) m_tree.AddUserGroup(m_pFolders->GetNext(pos));
  UpdateFolderCount();
}

void CMessageTreeContainer::UpdateFolderCount() {
  if (!m_pMessages || !m_tree.GetSafeHwnd()) return;
  CList<CMessageItem*, CMessageItem*> pointers;
  for (POSITION pos = m_pMessages->GetHeadPosition(); pos;) pointers.AddTail(&m_pMessages->GetNext(pos));
  m_tree.UpdateFolderCount(&pointers);
}

void CMessageTreeContainer::MakeSureUnassignedFolder() {
  if (m_pFolders)
    for (POSITION pos = m_pFolders->GetHeadPosition(); pos;)
      if (m_pFolders->GetNext(pos).GetGroupIndex() == 0) return;
  m_tree.AddUnIdentifiedUserGroupForSMS();
}

void CMessageTreeContainer::AddUserFolder() {
  CString name;
  UINT id = 0;
  m_tree.AddNewUserGroup(name, id);
  CMsgGroupItem folder;
  folder.SetGroupIndex((int)id - MSG_FOLDER_USER_BASE);
  folder.SetGroupName(name);
  ToFrame(WM_SAVE_ITEM, (WPARAM)&folder, ITEM_TYPE_MSG_GROUP);
}

LRESULT CMessageTreeContainer::OnGroupAdded(WPARAM wParam, LPARAM lParam) {
  if (auto* name = reinterpret_cast<CString*>(lParam)) *name = smsdesk::DefaultFolderName(Text(206), (int)wParam, m_pFolders);
  return 0;
}

LRESULT CMessageTreeContainer::OnTreeSelectionChanged(WPARAM wParam, LPARAM lParam) {
  const int id = (int)(LONG_PTR)wParam;
  m_nFolderId = id;
  if (id == -1) {
    SetTitle(Text(229), -1);
    m_btnDelete.EnableWindow(FALSE);
    ToFrame(WM_NOTIFY_SELECTED_MSG_FOLDER, (WPARAM)-1, (LPARAM)(LPCTSTR)u"");
    return 0;
  }
  auto item = reinterpret_cast<HTREEITEM>(lParam);
  const CString name = item ? windowparts::FolderNameOf(m_tree.GetItemText(item)) : CString();
  SetTitle(name, id);
  ToFrame(WM_NOTIFY_SELECTED_MSG_FOLDER, (WPARAM)(LONG_PTR)id, (LPARAM)(LPCTSTR)name);
  m_btnDelete.EnableWindow(id > MSG_FOLDER_USER_ROOT);
  m_btnAdd.EnableWindow(id != MSG_FOLDER_SEARCH);
  m_tree.SetFocus();
  return 0;
}

LRESULT CMessageTreeContainer::OnDropped(WPARAM wParam, LPARAM lParam) {
  const int target = (int)(LONG_PTR)lParam;
  m_btnDelete.EnableWindow(target > MSG_FOLDER_USER_ROOT);
  m_nFolderId = target;
  return ToFrame(WM_MSG_DROPPED_ON_FOLDER, wParam, lParam);
}

LRESULT CMessageTreeContainer::OnEndLabelEdit(WPARAM wParam, LPARAM lParam) {
  const int id = (int)(LONG_PTR)lParam;
  if (id != m_nFolderId) return -1;
  const CString name = reinterpret_cast<LPCTSTR>(wParam) ? reinterpret_cast<LPCTSTR>(wParam) : u"";
  if (smsdesk::FolderNameTaken(name, m_pFolders)) {
    RoutelayAdapter::MessageBoxWithTimer(this, Text(448), nullptr, 0x30);
    return -1;
  }
  ToFrame(WM_RENAME_MESSAGE_GROUP, (WPARAM)(LONG_PTR)id, (LPARAM)(LPCTSTR)name);
  SetTitle(name, id);
  return 0;
}

void CMessageTreeContainer::OnDeleteFolder() {
  if (AfxMessageBox(Text(211), MB_YESNO | MB_ICONQUESTION) != IDYES) return;
  if (!m_tree.DeleteUserGroup((UINT)m_nFolderId)) return;
  ToFrame(WM_DELETE_MSG_USER_FOLDER, (WPARAM)(LONG_PTR)m_nFolderId);
  m_nFolderId = MSG_FOLDER_USER_ROOT;
  m_btnDelete.EnableWindow(FALSE);
  m_tree.SetItemSelected(MSG_FOLDER_USER_ROOT);
  UpdateFolderCount();
}

void CMessageTreeContainer::OnEmptyFolder() { ToFrame(WM_EMPTY_SELECTED_MSG_FOLDER); }
void CMessageTreeContainer::OnEmptyAllUser() { ToFrame(WM_EMPTY_ALL_USER_MSG_FOLDERS); }
void CMessageTreeContainer::OnDeleteAllUser() { ToFrame(WM_DELETE_ALL_USER_MSG_FOLDERS, 0, 0); }
void CMessageTreeContainer::OnEmptyAll() { ToFrame(WM_EMPTY_ALL_MSG_FOLDERS); }
