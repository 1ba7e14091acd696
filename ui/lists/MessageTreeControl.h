// CMessageTreeControl: the folder tree of the SMS window (SIM folders, PC
// folders with drafts, spam and the user folders, and a search-results
// folder), each with its message count. It decides which message drags may
// be dropped where, creates and renames user folders and shows the folder
// menu. Its end-of-rename handler serves the contact group tree too.
#pragma once

#include "CustomTreeControl.h"
#include "FolderIds.h"
#include "MessageItem.h"
#include "MsgGroupItem.h"

class AFX_EXT_CLASS CMessageTreeControl : public CCustomTreeControl {
  DECLARE_DYNAMIC(CMessageTreeControl)
 public:
  CMessageTreeControl();
  ~CMessageTreeControl() override;

  void Initialize(CWnd* pTarget);
  void AddNewUserGroup(CString& strName, UINT& nFolderId);
  void AddUserGroup(CMsgGroupItem& group);
  void AddUnIdentifiedUserGroupForSMS();
  void AddSearchedMSGItemFolder(UINT nCount);
  BOOL DeleteUserGroup(UINT nFolderId);
  void DeleteAllUserGroup();
  void UpdateFolderCount(CList<CMessageItem*, CMessageItem*>* pMessages);
  void SetItemSelected(DWORD nFolderId);

  HTREEITEM UserRoot() const { return m_hUserRoot; }
  HTREEITEM SearchItem() const { return m_hSearch; }
  // The source folder id of a message drag text; 0 when unreadable.
  static int SourceIdOf(const CString& dragText, UINT nMarkerId);

  afx_msg void OnTvnEndlabeledit(NMHDR* pNMHDR, LRESULT* pResult);

 protected:
  void OleDropTarget(HTREEITEM hItem, CString& strDragText) override;
  BOOL OleDropEnterAndOver(HTREEITEM hItem, CString& strDragText) override;
  void ContextMenu(HTREEITEM hItem, CPoint ptScreen) override;
  DECLARE_MESSAGE_MAP()

 protected:
  HTREEITEM m_hPcRoot = nullptr, m_hSimRoot = nullptr, m_hSimSent = nullptr, m_hSimInbox = nullptr;
  HTREEITEM m_hPcSent = nullptr, m_hPcInbox = nullptr, m_hDrafts = nullptr, m_hSpam = nullptr;
  HTREEITEM m_hUserRoot = nullptr, m_hSearch = nullptr;
};

// The end of an in-place rename, shared by the folder and group trees:
// checks the name and asks the tree's parent to take it (WM_TREE_END_LABEL_EDIT).
namespace listcraft {
void EndTreeLabelEdit(CCustomTreeControl& tree, NMHDR* pNMHDR, LRESULT* pResult);
}
