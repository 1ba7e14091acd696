// CPhoneBookTreeContainer: the left pane of the phone-book window: a header
// band, the group tree (all contacts, the SIM and PC with their groups and
// no-group folders, the search result) and the add-group and delete-group
// buttons. It keeps the tree in step with the shared group and contact
// lists, reports the selected folder, checks group names and turns the
// tree's commands, renames and drops into messages to the frame.
#pragma once

#include <afxwin.h>

#include "PhoneBookRules.h"
#include "PhoneBookTreeControl.h"
#include "controls/Header.h"
#include "controls/HoverButton.h"

class AFX_EXT_CLASS CPhoneBookTreeContainer : public CWnd {
  DECLARE_DYNAMIC(CPhoneBookTreeContainer)
 public:
  enum { IDC_HEADER = 5031, IDC_TREE = 5032, IDC_ADD_GROUP = 5119, IDC_DELETE_GROUP = 5120 };

  CPhoneBookTreeContainer();
  ~CPhoneBookTreeContainer() override;

  void SetAllXMLPBGroupListPointer(contactrix::GroupList* pList);
  void SetAllXMLPhoneBookListPointer(contactrix::ContactList* pList) { m_pContacts = pList; }
  void UpdateFolderCount();
  void ReloadPBGroupTree();
  // Selects a folder in the tree and handles its selection report now,
  // instead of the report the tree posts, which would come after the
  // caller has filled and selected the list.
  void SelectFolderNow(int nFolderId);

  CPhoneBookTreeControl& Tree() { return m_tree; }
  int GetCurrentFolderId() const { return m_nFolderId; }
  // The name last reported with the selected folder.
  const CString& GetCurrentFolderName() const { return m_strFolderName; }
  CHoverButtonString& AddButton() { return m_btnAdd; }
  CHoverButtonString& DeleteButton() { return m_btnDelete; }
  CHeader& Header() { return m_header; }

  afx_msg void OnAddGroup();

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnTreeSelectionChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnTreeSetFocus(WPARAM, LPARAM) { return 0; }
  afx_msg LRESULT OnDropped(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnEndLabelEdit(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDeleteGroup();
  afx_msg void OnRename();
  afx_msg void OnDeleteAllPc();
  afx_msg void OnDeleteAllSim();
  afx_msg void OnDeleteAll();
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT ToFrame(UINT msg, WPARAM w = 0, LPARAM l = 0);
  void SetTitleFor(int id, const CString& name);
  void DeleteAllOfKind(int kind, UINT question);
  void PutSearchFolderBack();

  CHeader m_header;
  CPhoneBookTreeControl m_tree;
  contactrix::GroupList* m_pGroups = nullptr;
  contactrix::ContactList* m_pContacts = nullptr;
  CHoverButtonString m_btnAdd, m_btnDelete;
  int m_nFolderId = -1;
  CString m_strFolderName;
};
