// CNetworkLockDlg: the unlock code of a modem personalised to one SIM,
// network, subset, service provider or corporate customer. A wrong code shows
// the attempts left; with none left (or a frozen lock) input stays blocked
// until the release key sequence is typed, and the text typed then is the
// master key, which the main window checks (WM_NETWORK_LOCK_RELEASE) and
// answers with WM_NETWORK_LOCK_RESULT.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "QVStatusLog.h"
#include "controls/HoverButton.h"
#include "controls/PBEditControl.h"
#include "controls/StaticEx.h"

class AFX_EXT_CLASS CNetworkLockDlg : public CBaseDialog {
 public:
  enum { IDD = 11297, kMessage = 20179, kLockLabel = 20180, kAttempts = 20188, kCode = 20181 };
  enum { kLockFreeze = 13 };
  // The longest run of typed characters kept while looking for the sequence.
  static constexpr int kTypedMax = 1024;

  explicit CNetworkLockDlg(CWnd* pParent = nullptr);
  ~CNetworkLockDlg() override;

  void SetLockMode(int nLockType);
  void SetFreeze(int bFreeze);
  void SetHidden(int bHidden) { m_bHidden = bHidden; }
  int GetRetryCount() const { return m_nRetry; }
  int GetLockMode() const { return m_nLockType; }
  int IsInputBlocked() const { return m_bBlocked; }
  CString GetLockLabel() const { return m_strLockLabel; }
  // The key sequence that enables master-key entry: the setting
  // NetworkLock\ReleaseSequence, by default "*357*#".
  static CString ReleaseSequence();
  static CString LogPath();

  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  afx_msg void OnPaint();
  afx_msg LRESULT OnEnforceToClose(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnReturnReleaseFreezingResult(WPARAM wParam, LPARAM lParam);
  DECLARE_MESSAGE_MAP()

 private:
  void BlockInput();
  void ShowAttempts();

  int m_nLockType = 8;
  CString m_strLockLabel;
  int m_nRetry = -1;
  int m_bBlocked = 0;
  int m_bHidden = 0;
  CString m_strTyped;
  CQVStatusLog m_log;

  CHoverButtonString m_btnOK, m_btnCancel;
  CStaticEx m_message, m_lockLabel, m_attempts;
  CPBEditControl m_code;
};
