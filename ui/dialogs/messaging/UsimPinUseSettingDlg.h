// CUsimPinUseSettingDlg: the one dialog in which the user types SIM codes:
// PIN use on or off, PIN change, PUK unblock with a new PIN, and the PIN the
// SIM asks for at start. On the AT path it runs the modem's PIN commands
// itself; on the Mobile Broadband path it sends a request and waits for the
// result, which the main frame posts to it as the raw notification number
// (702 to 712) with wParam the PIN attempts left.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"

enum _PIN_PUK_MODE {
  PIN_PUK_MODE_USE_SETTING = 0,
  PIN_PUK_MODE_CHANGE_PIN = 1,
  PIN_PUK_MODE_PUK = 2,
  PIN_PUK_MODE_ENTER_PIN = 3,
};

class AFX_EXT_CLASS CUsimPinUseSettingDlg : public CBaseDialog {
 public:
  enum {
    IDD = 11265,
    kHelp = 20120,
    kText = 20121,
    kCodeLabel = 20122,
    kCode = 20123,
    kFirst = 20126,
    kNew = 20127,
    kRepeat = 20128,
    kFirstLabel = 20129,
    kNewLabel = 20130,
    kRepeatLabel = 20131,
  };

  explicit CUsimPinUseSettingDlg(CWnd* pParent = nullptr);
  ~CUsimPinUseSettingDlg() override;

  void SetPinMode(_PIN_PUK_MODE eMode) { m_eMode = eMode; }
  _PIN_PUK_MODE GetPinMode() const { return m_eMode; }
  void SetTitleText(const CString& strText) { m_strText = strText; }
  void SetPinLockState(int nState) { m_nPinLock = nState; }
  int GetPinLockState() const { return m_nPinLock; }
  int GetWrongPinFlag() const { return m_bWrongPin; }
  void SetParentWnd(CWnd* pWnd) { m_pParentWnd = pWnd ? pWnd : AfxGetMainWnd(); }
  CWnd* GetParentWnd() const { return m_pParentWnd; }
  void SetKeepMode(int nKeep) { m_nKeepMode = nKeep; }
  int GetKeepMode() const { return m_nKeepMode; }
  int IsTheDialogDoMoadlState() const { return m_bModal; }

  void UpdateControls();
  void ShowPukMode();

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  afx_msg void OnPaint();
  afx_msg void OnClickedPinPukHelp();
  afx_msg LRESULT OnNotifyEnterPinSucceeded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyUnblockSucceeded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyEnterPinFailed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyEnablePinSucceeded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyEnablePinFailed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyDisablePinSucceeded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyDisablePinFailed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyChangePinSucceeded(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyChangePinFailed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyUnblockFailed(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnNotifyPinBlocked(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void OkOnAT();
  void OkOnMBN();
  void Box(UINT nString);
  void SetText(const CString& strText);
  void ShowWrongPin(int nLeft);
  void EnterPukMode();
  void CloseWithSuccess();
  void EndOk();
  void ClearCodes();
  void ClearThree(int bFocusFirst);
  void FailedPinOnMBN(WPARAM wParam, int bThree);
  CString Code(CPBEditControl& edit);

  _PIN_PUK_MODE m_eMode = PIN_PUK_MODE_USE_SETTING;
  CString m_strText;
  int m_nPinLock = 0;
  int m_bWrongPin = 0;
  int m_nKeepMode = 1;
  int m_bModal = 0;
  CWnd* m_pParentWnd = nullptr;

  CHoverButtonString m_btnOK, m_btnCancel, m_btnHelp;
  CStaticEx m_text, m_codeLabel, m_firstLabel, m_newLabel, m_repeatLabel;
  CPBEditControl m_code, m_first, m_new, m_repeat;
};
