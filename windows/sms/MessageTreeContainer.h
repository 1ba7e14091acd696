// CMessageTreeContainer: the left pane of the SMS window: a header band with
// the selected folder's name, the folder tree and the add and delete
// user-folder buttons. It reports the selected folder to the window, keeps
// the user folders in step with the shared folder list, names new folders,
// checks renames and passes drops and the tree menu's commands on.
#pragma once

#include <afxwin.h>

#include "MessageTreeControl.h"
#include "SmsdeskRules.h"
#include "controls/Header.h"
#include "controls/HoverButton.h"

class AFX_EXT_CLASS CMessageTreeContainer : public CWnd {
  DECLARE_DYNAMIC(CMessageTreeContainer)
 public:
  enum { IDC_HEADER = 5028, IDC_TREE = 5029, IDC_ADD_FOLDER = 5051, IDC_DELETE_FOLDER = 5052 };
  enum : UINT {
    ID_EMPTY_FOLDER = 32781,
    ID_RENAME = 32782,
    ID_EMPTY_FOLDER2 = 32783,
    ID_DELETE_FOLDER = 32784,
    ID_DELETE_ALL_USER = 32785,
    ID_EMPTY_ALL_USER = 32786,
    ID_ADD_FOLDER = 32787,
    ID_EMPTY_ALL = 32788,
  };

  CMessageTreeContainer();
  ~CMessageTreeContainer() override;

  void SetAllXMLUserMsgGroupListPointer(smsdesk::FolderList* pList);
  void SetAllXMLMessageListPointer(smsdesk::MessageList* pList) { m_pMessages = pList; }
  void UpdateFolderCount();
  void MakeSureUnassignedFolder();
  void AddUserFolder();

  CMessageTreeControl& Tree() { return m_tree; }
  CHeader& Header() { return m_header; }
  CHoverButtonString& AddButton() { return m_btnAdd; }
  CHoverButtonString& DeleteButton() { return m_btnDelete; }
  int GetCurrentFolderId() const { return m_nFolderId; }
  const CString& GetHeaderTitle() const { return m_strTitle; }

  afx_msg void OnDeleteFolder();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnTreeSelectionChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTreeSetFocus(WPARAM, LPARAM) { return 0; }
  afx_msg LRESULT OnGroupAdded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDropped(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEndLabelEdit(WPARAM wParam, LPARAM lParam);
  afx_msg void OnAddFolder() { AddUserFolder(); }
  afx_msg void OnRename() { m_tree.LabelEditing(); }
  afx_msg void OnEmptyFolder();
  afx_msg void OnEmptyAllUser();
  afx_msg void OnDeleteAllUser();
  afx_msg void OnEmptyAll();
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT ToFrame(UINT msg, WPARAM w = 0, LPARAM l = 0);
  void SetTitle(const CString& name, int folderId);

  CHeader m_header;
  CMessageTreeControl m_tree;
  CHoverButtonString m_btnAdd, m_btnDelete;
  smsdesk::FolderList* m_pFolders = nullptr;
  smsdesk::MessageList* m_pMessages = nullptr;
  int m_nFolderId = -1;
  CString m_strTitle;
};
