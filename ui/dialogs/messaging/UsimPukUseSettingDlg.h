// CUsimPukUseSettingDlg: a stand-alone PUK dialog (PUK, new PIN and its
// repetition) on the AT path.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CUsimPukUseSettingDlg : public CBaseDialog {
 public:
  enum {
    IDD = 11269,
    kText = 20132,
    kPuk = 20133,
    kNew = 20134,
    kRepeat = 20135,
    kPukLabel = 20136,
    kNewLabel = 20137,
    kRepeatLabel = 20138,
    kHelp = 20139,
  };

  explicit CUsimPukUseSettingDlg(CWnd* pParent = nullptr);
  ~CUsimPukUseSettingDlg() override;

  void SetTitle(const CString& strText) { m_strText = strText; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg void OnClickedHelp();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strText;
  CHoverButtonString m_btnOK, m_btnCancel, m_btnHelp;
  CStaticEx m_text, m_pukLabel, m_newLabel, m_repeatLabel;
  CPBEditControl m_puk, m_new, m_repeat;
};
