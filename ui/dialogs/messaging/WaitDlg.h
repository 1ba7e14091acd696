// CWaitDlg: a box with a still picture and a message for a wait the user
// cannot cut short.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/StaticEx.h"
#include "drawing/ContourBitmap.h"

class AFX_EXT_CLASS CWaitDlg : public CBaseDialog {
  DECLARE_DYNAMIC(CWaitDlg)
 public:
  enum { IDD = 11264, kMessageLabel = 20119, kPicture = 11052 };

  explicit CWaitDlg(CWnd* pParent = nullptr);
  ~CWaitDlg() override;

  // A null text keeps the one set before.
  void SetMainMessage(const WCHAR* lpszMessage);
  void SetDialogTitle(const WCHAR* lpszTitle);
  const CString& GetMainMessage() const { return m_strMessage; }

 protected:
  BOOL OnInitDialog() override;
  void OnCancel() override {}
  afx_msg void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strMessage, m_strTitle;
  CWnd* m_pOwnerWnd = nullptr;
  CStaticEx m_label;
  CContourBitmap m_bmpPicture;
};
