// CPBSelectDlg: the contact picker. It lists all contacts, or those on the
// PC or the SIM, narrows them by a keyword, and hands the chosen contacts
// with one number each to its target window (WM_FILL_RECEIVER_NUMBER).
#pragma once

#include <afxcmn.h>

#include "BaseDialog.h"
#include "PhoneBookListControl.h"
#include "PhoneBookItem.h"
#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"

class AFX_EXT_CLASS CPBSelectDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CPBSelectDlg)
 public:
  enum {
    IDD = 11215,
    IDC_PB_LIST = 20048,
    IDC_STORAGE_COMBO = 20049,
    IDC_SEARCH_BTN = 20051,
    IDC_KEYWORD = 5124
  };
  enum { kAll = 0, kPC = 1, kSIM = 2 };

  explicit CPBSelectDlg(CWnd* pTarget);
  ~CPBSelectDlg() override;

  void SetAllXMLPhoneBookListPointer(CList<CPhoneBookItem, CPhoneBookItem&>* pList) {
    if (pList) m_pAllContacts = pList;
  }
  void SetParentWindowPos(RECT& rc) { m_rcParent = rc; }
  void SetSingleSelectionOnly() { m_bSingleSelection = TRUE; }

  // Copies of the selected rows' contacts, top row first.
  void GetCurrentSelectedPBItem(CList<CPhoneBookItem, CPhoneBookItem&>& out);
  // The selected rows' numbers, top row first, without spaces.
  void GetCurrentSelectedNumberItem(CStringList& out);

  void RefreshCurrentList(int nKind);
  void SearchKeyword(CString strKeyword);
  void EnableControls();

  CPhoneBookListControlForPBSelectDlg& GetList() { return m_list; }
  CComboBox& GetStorageCombo() { return m_comboStorage; }
  CPBEditControl& GetKeywordEdit() { return m_editKeyword; }
  const CList<CPhoneBookItem, CPhoneBookItem&>& GetCurrentList() const { return m_current; }

 protected:
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  void OnOK() override;

  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  void Layout();
  afx_msg void OnComboGroupChanged();
  afx_msg void OnSearchBtnClicked();
  afx_msg void OnDBClickFromPBItemList(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg LRESULT OnListItemChanged(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  int StorageKindOfCombo(int nOther) const;
  void FillRows();
  LRESULT SendChoice();

  CPhoneBookListControlForPBSelectDlg m_list;
  CList<CPhoneBookItem, CPhoneBookItem&> m_current;
  CList<CPhoneBookItem*, CPhoneBookItem*> m_currentPtrs;  // the list control's view of m_current
  CHoverButtonString m_btnOK, m_btnCancel, m_btnSearch;
  CComboBox m_comboStorage;
  CPBEditControl m_editKeyword;
  CFont m_font;
  CWnd* m_pTarget = nullptr;
  CList<CPhoneBookItem, CPhoneBookItem&>* m_pAllContacts = nullptr;
  RECT m_rcParent{0, 0, 0, 0};
  int m_bSingleSelection = 0;
};
