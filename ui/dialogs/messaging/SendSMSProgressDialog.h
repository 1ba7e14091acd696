// CSendSMSProgressDialog: the modeless box shown while the send worker runs:
// an animated picture, a line of text that follows the parts and receivers,
// and Cancel, which asks the owner to cancel. It is ended by its owner
// (OnEnd, then the owner deletes it) or ends itself (accepted cancel,
// forced close), then tells the owner and deletes its own object.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/GdiAniWnd.h"
#include "controls/HoverButton.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CSendSMSProgressDialog : public CBaseDialog {
  DECLARE_DYNAMIC(CSendSMSProgressDialog)
 public:
  enum { IDD = 11174, IDC_TEXT = 20024, IDR_PICTURE = 11176, kCancelWaitMs = 1000 };

  explicit CSendSMSProgressDialog(CWnd* pOwner);
  ~CSendSMSProgressDialog() override;

  void SetDialogTitle(const WCHAR* lpszTitle);
  void SetMainMessage(const WCHAR* lpszMessage);
  void UpdateMainMessage(const WCHAR* lpszMessage);
  void OnEnd();

  // The picture keeps its size: a rectangle of its own size at (0, 0).
  static CRect CalcPictureRect(int nWidth, int nHeight) { return CRect(0, 0, nWidth, nHeight); }
  // The pause of a cancel before the box goes; tests shorten it.
  static void SetCancelSleep(void (*sleep)(DWORD));

  const CString& GetMainMessage() const { return m_strMessage; }
  CStaticEx& GetTextLine() { return m_text; }
  CHoverButtonString& GetCancelButton() { return m_btnCancel; }
  const CRect& GetPictureRect() const { return m_rcPicture; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* pDX) override;
  void OnCancel() override;
  void OnOK() override {}
  void PostNcDestroy() override;
  afx_msg void OnPaint();
  afx_msg LRESULT OnEnforceToClose(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNoSimEnforcedClose(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  CStaticEx m_text;
  CHoverButtonString m_btnCancel;
  CString m_strMessage, m_strTitle;
  CGdiAniWnd* m_pPicture = nullptr;
  CRect m_rcPicture;
  CWnd* m_pOwner;
  bool m_bEnded = false;  // OnEnd: the owner deletes the object
};
