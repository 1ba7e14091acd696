// CSendMessageListControlContainer: the receiver panel of the SMS compose
// dialog: a label, 20 numbered receiver rows, a phone-book button and a
// symbol button. It owns the rules by which numbers come into the list: at
// most 20, handed over as one ";"-separated text, hyphens removed, numbers
// already listed skipped.
#pragma once

#include <afxwin.h>

#include "ReceiverListControl.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

class CSelectSymbolDialog;

class AFX_EXT_CLASS CSendMessageListControlContainer : public CWnd {
  DECLARE_DYNAMIC(CSendMessageListControlContainer)
 public:
  enum {
    IDC_RECEIVER_LIST = 5045,
    IDC_PHONEBOOK_BUTTON = 5043,
    IDC_SYMBOL_BUTTON = 5047,
    IDC_RECEIVER_LABEL = 5048,
    kRows = 20
  };

  CSendMessageListControlContainer();
  ~CSendMessageListControlContainer() override;

  // 1 when every number was placed or skipped, 0 when the rows ran out (the
  // numbers not yet placed are dropped).
  BOOL AddReceiverNumbers(const WCHAR* lpszNumbers);
  void FillEmptyRows();

  CReceiverListControl& GetReceiverList() { return m_list; }
  CHoverButtonString& GetPhoneBookButton() { return m_btnPhoneBook; }
  CHoverButtonString& GetSymbolButton() { return m_btnSymbol; }
  CSelectSymbolDialog* GetSymbolDialog() const { return m_pSymbolDlg; }
  UINT GetRowCount() const { return m_nRows; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnDestroy();
  afx_msg void OnPhoneBookClicked();
  afx_msg void OnSymbolClicked();
  afx_msg LRESULT OnAddSymbol(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnSymbolDialogDestroyed(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CReceiverListControl m_list;
  CHoverButtonString m_btnPhoneBook;
  CHoverButtonString m_btnSymbol;
  CStaticEx m_label;
  UINT m_nRows = 0;
  CSelectSymbolDialog* m_pSymbolDlg = nullptr;
};
