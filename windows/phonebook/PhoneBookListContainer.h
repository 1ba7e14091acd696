// CPhoneBookListContainer: the middle pane of the phone-book window: a
// header band, the contacts of the folder chosen in the group tree (or of
// the last search) and the add and delete buttons. It keeps copies of the
// contacts it shows and turns selection, double clicks, keys, drags and
// its menu's commands into messages to its parent, the phone-book frame.
#pragma once

#include <afxwin.h>

#include "PhoneBookListControl.h"
#include "PhoneBookRules.h"
#include "controls/Header.h"
#include "controls/HoverButton.h"

class AFX_EXT_CLASS CPhoneBookListContainer : public CWnd {
  DECLARE_DYNAMIC(CPhoneBookListContainer)
 public:
  enum { IDC_LIST = 5114, IDC_HEADER = 5115, IDC_ADD = 5117, IDC_DELETE = 5118 };
  enum { kKeepFolder = -100 };

  CPhoneBookListContainer();
  ~CPhoneBookListContainer() override;

  void SetAllXMLPhoneBookListPointer(contactrix::ContactList* pList) { m_pContacts = pList; }
  void DisplayPBItemsInFolder(int nFolderId);
  void SelectPBItem(const CPhoneBookItem& item);
  void GetSelectedPBItemList(contactrix::ContactList& out);
  void SetSearchedPBItemList(contactrix::ContactList& found);
  void ReplaceSearchedPBItemList(contactrix::ContactList& found);
  void GetDraggedPBItemList(contactrix::ContactList& out);
  void ClearDraggedPBItemList() { m_dragged.RemoveAll(); }
  int IsAllPBItemsSelected();
  int GetSelectedPBItemCount();

  int GetCurrentFolderId() const { return m_nFolderId; }
  CPhoneBookListControl& List() { return m_list; }
  const contactrix::ContactList& Displayed() const { return m_displayed; }
  CHoverButtonString& DeleteButton() { return m_btnDelete; }

  // Delete and Ctrl+A, Ctrl+Shift+A of the list.
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
  afx_msg LRESULT OnListItemChanged(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnDragBegin(WPARAM wParam, LPARAM lParam);
  afx_msg void OnListDblClk(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnAdd();
  afx_msg void OnDelete();
  afx_msg void OnEdit();
  afx_msg void OnSelectAll();
  afx_msg BOOL OnMoveOrCopyEx(UINT nID);
  DECLARE_MESSAGE_MAP()

 private:
  LRESULT ToFrame(UINT msg, WPARAM w = 0, LPARAM l = 0);
  bool CopyOf(LONG_PTR position, CPhoneBookItem& out) const;
  void UpdateDeleteButton();

  CHeader m_header;
  CPhoneBookListControl m_list;
  CHoverButtonString m_btnAdd, m_btnDelete;
  int m_nFolderId = -1;
  contactrix::ContactList m_displayed;
  contactrix::ContactList m_searched;
  contactrix::ContactList m_dragged;
  contactrix::ContactList* m_pContacts = nullptr;
  // The copy handed with the last selection report and double click: the
  // frame reads it during the call.
  CPhoneBookItem m_reported;
};
