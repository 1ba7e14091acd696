// CSelectOtherPhoneNumberrDlg: the borderless pop-up of the contact picker
// with one button per number of a contact (cell, office, home, other, fax);
// a click puts that number into the picker's row. It fades in, casts a
// shadow, closes when the focus leaves its buttons and deletes itself.
#pragma once

#include <afxwin.h>

#include "controls/HoverButton.h"
#include "PhoneBookItem.h"
#include "controls/WndShadow.h"

class AFX_EXT_CLASS CSelectOtherPhoneNumberrDlg : public CDialog {
  DECLARE_DYNAMIC(CSelectOtherPhoneNumberrDlg)
 public:
  enum { IDD = 11281, kTemplate = 11065, kFirstButton = 5219, kButtons = 5, kFadeTimer = 2 };

  explicit CSelectOtherPhoneNumberrDlg(CWnd* pOwnerList);
  ~CSelectOtherPhoneNumberrDlg() override;

  void SetPosition(int x, int y) {
    m_nX = x;
    m_nY = y;
  }
  void SetPhoneBookItem(const CPhoneBookItem& item) { m_item = item; }

  BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr) override;
  CHoverButtonString& Button(int i) { return m_buttons[i]; }

 protected:
  BOOL OnInitDialog() override;
  void PostNcDestroy() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg LRESULT OnButtonKillFocus(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString NumberOf(int i) const;
  bool IsOneOfTheButtons(HWND hwnd) const;

  CWnd* m_pOwner = nullptr;
  CHoverButtonString m_buttons[kButtons];
  int m_nX = 0, m_nY = 0;
  CPhoneBookItem m_item;
  CWndShadow m_shadow;
};
