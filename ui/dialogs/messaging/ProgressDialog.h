// CProgressDialog: the modeless box with an animated picture and a message
// shown while a long modem operation runs. It disables the window behind it
// from OnBegin to OnEnd and cannot be closed by the user.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/GdiAniWnd.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CProgressDialog : public CBaseDialog {
  DECLARE_DYNAMIC(CProgressDialog)
 public:
  enum { IDD = 11266, kMessageLabel = 20124, kAnimation = 11176, kAnimationWnd = 20125 };

  explicit CProgressDialog(CWnd* pParent = nullptr);
  ~CProgressDialog() override;

  // A null text keeps the one set before.
  void SetMainMessage(const WCHAR* lpszMessage);
  void SetDialogTitle(const WCHAR* lpszTitle);
  const CString& GetMainMessage() const { return m_strMessage; }

  void OnBegin(CWnd* pDisableWnd);
  void OnEnd();

  // The picture fitted into a box, relative to the box's corner: shrunk to
  // the box keeping its proportions when it is larger, centred.
  static CRect CalcPictureRect(int boxWidth, int boxHeight, int pictureWidth, int pictureHeight);

  CGdiAniWnd* GetAnimationWnd() const { return m_pAni; }
  const CRect& GetPictureRect() const { return m_rcPicture; }

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  afx_msg void OnPaint();
  afx_msg void OnClose() {}
  afx_msg void OnSysCommand(UINT nID, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CString m_strMessage, m_strTitle;
  CWnd* m_pDisabled = nullptr;
  CStaticEx m_label;
  CGdiAniWnd* m_pAni = nullptr;
  CRect m_rcPicture;
};
