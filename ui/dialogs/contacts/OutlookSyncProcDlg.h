// COutlookSyncProcDlg: the address-book synchronisation dialog that the
// phone-book window shows modally. The user picks the direction, the import
// type or the conflict priority and starts a run; the run goes on a worker
// thread and reports back to this dialog, which shows the progress, relays
// conflicts to the conflict dialog, shows the summary and closes with the
// run's result a second after it ended. The choices are kept in the
// registry section OutlookSync.
//
// Threads: the worker only sends messages to the dialog (log lines, the end
// of the run); every control is changed on the dialog's thread. The dialog
// never goes while its worker runs: closing asks the run to stop and waits
// for the worker, serving the messages it sends meanwhile.
#pragma once

#include <afxwin.h>

#include "BaseDialog.h"
#include "OLUtil.h"
#include "controls/GdiAniWnd.h"
#include "controls/HoverButton.h"
#include "controls/SkinProgress.h"
#include "controls/StaticEx.h"

#include <atomic>
#include <functional>
#include <thread>

class AFX_EXT_CLASS COutlookSyncProcDlg : public CBaseDialog {
  DECLARE_DYNAMIC(COutlookSyncProcDlg)
 public:
  enum {
    IDD = 11284,
    IDC_SETTINGS = 20156,
    IDC_START = 20159,
    IDC_STOP = 20160,
    IDC_HEADING = 20161,
    IDC_PROGRESS_HOST = 20162,
    IDC_STATUS = 20163,
    IDC_GROUP_BOX = 20164,
    IDC_GROUP_HEADING1 = 20165,
    IDC_RADIO_OL_PC = 20166,
    IDC_RADIO_PC_OL = 20167,
    IDC_GROUP_HEADING2 = 20168,
    IDC_RADIO_DELETE = 20169,
    IDC_RADIO_ADD = 20170,
    IDC_RADIO_TWO_WAY = 20178,
    IDC_RADIO_USER = 20182,
    IDC_RADIO_PC_WINS = 20183,
    IDC_RADIO_OL_WINS = 20184,
  };
  // The timer that brings the summary a second after a run ended.
  static const UINT_PTR kEndTimer = 0x6000;
  // The animated picture over the progress bar.
  static const UINT kAnimation = 11287;
  // The eight option radios.
  static const UINT kRadios[8];

  // What a run is: COLUtil::OutlookSync's signature.
  using SyncRun = std::function<int(int nDirection, int nType, int nPriority, LPCWSTR pszFolder,
                                    COLUtil::LogFunc pLog, COLUtil::IsStopFunc pIsStop)>;
  // Replaces the run the worker calls (tests); null: COLUtil::OutlookSync.
  static void SetSyncRun(SyncRun run);

  explicit COutlookSyncProcDlg(CWnd* pParent);
  ~COutlookSyncProcDlg() override;

  // The dialog of the run in progress: the worker and the callbacks use it.
  static COutlookSyncProcDlg* m_pDlg;
  // The worker procedure; its argument is the dialog.
  static UINT threadOutlook(LPVOID pParam);
  // The stop request of m_pDlg.
  static int IsSyncStop();
  // A log line of the run: WM_OUTLOOK_SYNC_LOG to m_pDlg.
  static void OutlookLog(LPCTSTR text, int percent);

  void VisualSyncOption(bool bEnable);
  void SetColorBarType(UINT type);
  void UpdateControls();

  int GetDirection() const { return m_nDirection; }
  int GetType() const { return m_nType; }
  int GetPriority() const { return m_nPriority; }
  int GetRunResult() const { return m_nRunResult; }
  bool IsStopRequested() const { return m_bStop.load() != 0; }
  // True while a worker exists (started and not yet joined).
  bool IsRunning() const { return m_worker.joinable(); }
  CSkinProgress* GetProgressBar() const { return m_pProgress; }
  CGdiAniWnd* GetAnimation() const { return m_pAni; }
  UINT GetBarBitmapId() const { return m_nBarBitmap; }
  CString GetStatusText() const;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override;
  afx_msg void OnOutlookSyncStart();
  afx_msg void OnOutlookSyncStop();
  afx_msg void OnOutlookSyncSetting();
  afx_msg void OnRadioOlsyncStandardOlPc();
  afx_msg void OnRadioOlsyncStandardPcOl();
  afx_msg void OnRadioTwowaySync();
  afx_msg LRESULT OnOutlookLog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOutlookSyncOK(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOutlookFolderSettingError(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnConflictPBItemDialog(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnOutlookSyncOKSend(WPARAM wParam, LPARAM lParam);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnClose();
  afx_msg HBRUSH OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor);
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnPaint();
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  void gifInit();
  // The choices as the radios show them (Start step 3).
  void ReadRadios(int& nDirection, int& nType, int& nPriority);
  void SaveSettings();
  // Asks a running worker to stop and waits for it, serving what it sends.
  void StopAndJoinWorker();
  // Waits for a worker that ends by itself (it has sent its end, or will).
  void JoinWorker();
  void ShowOptionsOf(int nDirection);
  void ShowTypeRadios(bool bShow, bool bEnable);
  void ShowPriorityRadios(bool bShow);
  void SetStatus(const CString& text);
  void Box(const CString& text);
  // Closes the dialog: worker joined, choices saved, ended with the result.
  void CloseDialog();

  int m_nDirection = 1;
  int m_nType = 1;
  int m_nPriority = 1;
  int m_nRunResult = IDCANCEL;
  std::atomic<int> m_bStop{0};
  CWnd* m_pParent = nullptr;
  CSkinProgress* m_pProgress = nullptr;
  CStatic m_progressHost;
  CButton m_radio[8];
  CStaticEx m_status;
  CStaticEx m_heading;
  CStaticEx m_groupHeading1;
  CStaticEx m_groupHeading2;
  CHoverButtonString m_btnStart, m_btnStop, m_btnSetting;
  CButton m_groupBox;
  CGdiAniWnd* m_pAni = nullptr;
  CRect m_rcAni;
  CBitmap m_barBitmap;
  UINT m_nBarBitmap = 11231;
  CBrush m_whiteBrush;
  std::thread m_worker;
  // Set by the worker when it has sent its last message.
  std::atomic<bool> m_bWorkerDone{false};
  bool m_bClosing = false;
  bool m_bHaveResult = false;
};
