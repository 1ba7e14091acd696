// The contact tables: CPhoneBookListControl of the phone-book window (one
// row per contact of a group, the drag source onto the group tree, the
// contact menu) and CPhoneBookListControlForPBSelectDlg of the contact
// picker, whose menu opens the chooser of the contact's other numbers.
#pragma once

#include "CustomListCtrl.h"
#include "PhoneBookItem.h"

class CSelectOtherPhoneNumberrDlg;

class AFX_EXT_CLASS CPhoneBookListControl : public CCustomListCtrl {
  DECLARE_DYNAMIC(CPhoneBookListControl)
 public:
  CPhoneBookListControl();
  ~CPhoneBookListControl() override;

  // Refills the list for a group, in list order, without sorting.
  void SetDisplayCurrentItemList(int nGroupId, CList<CPhoneBookItem, CPhoneBookItem&>& contacts);
  void SetMoving(int moving) { m_bMoving = moving; }
  int IsMoving() const { return m_bMoving; }
  int GetGroupId() const { return m_nGroupId; }

 protected:
  void ContextMenu(int nItem, CPoint ptScreen) override;
  afx_msg void OnItemChanged(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnBeginDrag(NMHDR* pNMHDR, LRESULT* pResult);
  DECLARE_MESSAGE_MAP()

  int m_nGroupId = -1;
  BOOL m_bMoving = FALSE;
};

class AFX_EXT_CLASS CPhoneBookListControlForPBSelectDlg : public CPhoneBookListControl {
  DECLARE_DYNAMIC(CPhoneBookListControlForPBSelectDlg)
 public:
  CPhoneBookListControlForPBSelectDlg();
  ~CPhoneBookListControlForPBSelectDlg() override;

  // Keeps the picker's contact list (not owned); null leaves the previous one.
  void SetCurrentPBItemList(CList<CPhoneBookItem*, CPhoneBookItem*>* pList) {
    if (pList) m_pContacts = pList;
  }
  CSelectOtherPhoneNumberrDlg* GetChooser() const { return m_pChooser; }

 protected:
  void ContextMenu(int nItem, CPoint ptScreen) override;
  afx_msg void OnItemChangedForPicker(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnSelectOtherPhoneNumberDlgDestroyed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnExchangeTheNumberToTheSelectNumber(WPARAM wParam, LPARAM lParam);
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CSelectOtherPhoneNumberrDlg* m_pChooser = nullptr;
  CList<CPhoneBookItem*, CPhoneBookItem*>* m_pContacts = nullptr;
  int m_nMenuRow = -1;
};
