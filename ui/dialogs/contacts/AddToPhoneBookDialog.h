// CAddToPhoneBookDialog: saves the number of a message as a new contact. It
// shows the field pane with the number filled in and hands the contact to
// its owner (WM_SAVE_ITEM), which stores it.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "MessageItem.h"
#include "PhoneBookEditContainer.h"
#include "controls/HoverButton.h"

class AFX_EXT_CLASS CAddToPhoneBookDialog : public CBaseDialog {
  DECLARE_DYNAMIC(CAddToPhoneBookDialog)
 public:
  enum { IDD = 11233, IDC_PANE = 5172 };

  explicit CAddToPhoneBookDialog(CWnd* pOwner);
  ~CAddToPhoneBookDialog() override;

  void SetAllXMLPBGroupListPointer(CList<CPBGroupItem, CPBGroupItem&>* pList) {
    if (pList) m_pGroups = pList;
  }
  void SetMessageToPhoneBookItem(CMessageItem& item) { m_message = item; }

  CPhoneBookEditContainer& GetPane() { return m_pane; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg void OnSize(UINT nType, int cx, int cy);
  void Layout();
  afx_msg LRESULT OnCheckModemStatus(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyLimitedUsimCount(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CPhoneBookEditContainer m_pane;
  CMessageItem m_message;
  CHoverButtonString m_btnOK, m_btnCancel;
  CWnd* m_pOwner = nullptr;
  CList<CPBGroupItem, CPBGroupItem&>* m_pGroups = nullptr;
};
