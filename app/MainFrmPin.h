// CFramePin: the main frame's part of the SIM codes. It owns the one PIN
// dialog and the network-lock dialog, asks the SIM's lock state in the
// pre-start and shows the dialog the answer needs, opens the PIN dialog for
// the settings window (PIN use on or off, PIN change, PUK) and runs the
// release of a frozen network lock with the master key. The Mobile Broadband
// PIN results reach the PIN dialog through PostToPinDialog.
//
// It runs on the window thread; what belongs to the frame is reached through
// IPinFrameHost, so the flows can be driven without a whole frame.
#pragma once

#include <afxwin.h>

#include <RoutelayAdapter.h>

#include <memory>

class CUsimPinUseSettingDlg;
class CNetworkLockDlg;

// The SIM's lock state as the pre-start reads it from "+CPIN?". The network
// and operator locks are also the lock kinds of the network-lock dialog.
enum PinLockCode {
  PIN_LOCK_READY = 1,
  PIN_LOCK_SIM_PIN = 2,
  PIN_LOCK_SIM_PUK = 4,
  PIN_LOCK_FAILED = 6,
  PIN_LOCK_PH_SIM = 8,
  PIN_LOCK_PH_NET = 9,
  PIN_LOCK_PH_NETSUB = 10,
  PIN_LOCK_PH_SP = 11,
  PIN_LOCK_PH_CORP = 12,
};

// The lock state of an answer; PIN_LOCK_FAILED when the command failed.
int PinLockCodeOf(bool bAnswered, const CString& strAnswer);
// A master key goes between the quotes of an AT command: only digits.
bool IsMasterKeyAcceptable(const CString& strKey);

class IPinFrameHost {
 public:
  virtual ~IPinFrameHost() = default;
  // The main frame: the dialogs' parent outside the settings window.
  virtual CWnd* FrameWnd() = 0;
  // The settings window while it exists and is visible, else null.
  virtual CWnd* VisibleSettingsWindow() = 0;
  virtual void SetForcedClose() = 0;
  virtual void StopTimer(UINT nId) = 0;
  // WM_CLOSE posted to the frame.
  virtual void PostClose() = 0;
  // The SIM is missing: state NoSim.
  virtual void ShowNoSim() = 0;
  // A pause that keeps the window's messages flowing.
  virtual void Pause(DWORD dwMs) = 0;
  // The modem's AT port is among the present devices.
  virtual bool AtPortPresent() = 0;
};

class CFramePin {
 public:
  // The waits of the flows; tests shorten them.
  struct Timing {
    DWORD afterPinDialog = 500;
    DWORD afterModeSwitch = 10000;
    DWORD afterRelease = 20000;
  };

  CFramePin(RoutelayAdapter& facade, IPinFrameHost& host);
  ~CFramePin();
  Timing m_timing;

  // The pre-start's check: true to go on, false to stop and retry later.
  // The flag is the PIN-asked-at-start flag of the start-up.
  bool PinCheck(int& rbPinAskedAtStart);

  // The frame's messages of this part; true when handled.
  bool Handle(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
  LRESULT OnShowPinUseDialog();     // WM_SHOW_PIN_USE_DIALOG: returns 1
  LRESULT OnShowPinChangeDialog();  // WM_SHOW_PIN_CHANGE_DIALOG: returns 0
  // WM_NETWORK_LOCK_RELEASE: 1 when done, 0 when the port did not open again.
  LRESULT OnNetworkLockRelease(const CString* pKey);
  LRESULT OnFrozenNetworkLock();         // returns 0
  LRESULT OnHiddenVersion(int nMode);    // returns 0
  // A Mobile Broadband PIN result (its code as the message number) to the
  // PIN dialog; false when the dialog has no window.
  bool PostToPinDialog(UINT nMessage, WPARAM wParam, LPARAM lParam);

  // ---- for device removal, power and session handling ----
  // A network-lock release is going on: a COM-port removal is the modem's.
  int IsLockReleaseActive() const { return m_bLockRelease; }
  // The network-lock dialog, when it shows, ends as Cancel does.
  void CloseNetworkLockDialog();
  CUsimPinUseSettingDlg* PinDialog() { return m_pPinDlg.get(); }
  CNetworkLockDlg* NetworkLockDialog() { return m_pLockDlg.get(); }
  bool IsPinDialogOpen() const;
  // An open PIN dialog ends with Cancel.
  void CancelPinDialog();

 private:
  void EnsurePinDialogParent();
  CWnd* DialogParent();
  int RunPinDialog(int nMode, int nPinLock, const CString& strText);
  void StopStartTimers();
  int PinAttempts();

  RoutelayAdapter& m_facade;
  IPinFrameHost& m_host;
  std::unique_ptr<CUsimPinUseSettingDlg> m_pPinDlg;
  std::unique_ptr<CNetworkLockDlg> m_pLockDlg;
  CWnd* m_pPinParent = nullptr;
  // Set while a network-lock release runs (the modem leaves and comes back).
  int m_bLockRelease = 0;
  // The modem went to its release mode once in this run.
  int m_bReleaseModeEntered = 0;
};

// The frame's side: CFramePin over the main frame, its view and timers.
class CMainFrame;
class CFramePinHost : public IPinFrameHost {
 public:
  explicit CFramePinHost(CMainFrame& frame) : m_frame(frame) {}
  CWnd* FrameWnd() override;
  CWnd* VisibleSettingsWindow() override;
  void SetForcedClose() override;
  void StopTimer(UINT nId) override;
  void PostClose() override;
  void ShowNoSim() override;
  void Pause(DWORD dwMs) override;
  bool AtPortPresent() override;

 private:
  CMainFrame& m_frame;
};
