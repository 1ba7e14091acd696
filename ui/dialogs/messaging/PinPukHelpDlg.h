// CPinPukHelpDlg: what PIN and PUK are, opened by the help button of the PIN
// and PUK dialogs. Every way out ends it with OK.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CPinPukHelpDlg : public CBaseDialog {
 public:
  enum { IDD = 11268, kText = 20125 };

  explicit CPinPukHelpDlg(CWnd* pParent = nullptr);
  ~CPinPukHelpDlg() override;

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override { CBaseDialog::OnOK(); }
  afx_msg void OnPaint();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  DECLARE_MESSAGE_MAP()

 private:
  CHoverButtonString m_btnOK;
  CStaticEx m_text;
  CBrush m_brush;
};
