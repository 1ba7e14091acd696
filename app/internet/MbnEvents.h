// CMbnEvents: the main frame's side of the Mobile Broadband events and of
// every Internet connect and disconnect request. It turns the layer's
// notifications into start-up steps, PIN results for the PIN dialog, state
// changes and engineering-dialog results; it hands connection results on to
// the view; and it runs the watchdog (timer 37, which the AT layer starts
// with each request) that asks the modem itself when no result comes.
//
// The watchdog ends every request: a connect that got no answer is failed
// unless the modem says its context is active, and a disconnect is reported
// as the modem's answer says (still active: connected again).
#pragma once

#include <CommonFlagAdapter.h>
#include <afxwin.h>

enum MbnTimers : UINT {
  TIMER_INTERNET_WATCHDOG = 37,
  TIMER_MBN_DETECTION = 22786,
  TIMER_MBN_NETWORK_STATE = 22791,
  TIMER_MBN_PIN_PRESTART = 22792,
  TIMER_MBN_REGISTRATION = 22800,
};

class IMbnEventHost {
 public:
  virtual ~IMbnEventHost() = default;
  // The layer's cached states (MBN_READY_STATE, MBN_REGISTER_STATE,
  // MBN_ACTIVATION_STATE as numbers).
  virtual int ReadyState() = 0;
  virtual int RegisterState() = 0;
  virtual int ActivationState() = 0;
  virtual void RequestToMbn(int nCode, long lArgument) = 0;
  // A message to the PIN dialog; false when it has no window.
  virtual bool PostToPinDialog(UINT nMessage, WPARAM wParam, LPARAM lParam) = 0;
  // WM_UPDATE_RSSI to the frame.
  virtual void UpdateRssi(int nSignal) = 0;
  // WM_USER+270 posted to the frame: the device was removed.
  virtual void PostDeviceRemoved() = 0;
  // The frame's state setter.
  virtual void SetState(int nState, int bQuery) = 0;
  virtual void StartTimer(UINT nId, UINT nMs) = 0;
  virtual void StopTimer(UINT nId) = 0;
  // The first engineering dialog, when open: WM_DEBUG_SMS_SEND_COMPLETE or
  // WM_DEBUG_SMS_READ_COMPLETE (0, parameter).
  virtual void ToEngineeringDialog(UINT nMessage, LPARAM lParam) = 0;
  // The document reads the SIM's messages itself, then WM_SIM_READ_COMPLETE
  // (0, 0) goes to the frame.
  virtual void ReadSimMessagesDirectly() = 0;
  // WM_USER+73 to the view.
  virtual void ViewConnectionResult(WPARAM wParam, LPARAM lParam) = 0;
  // AT mode: whether a data context is active ("IPDPACT?").
  virtual int ContextActive() = 0;
  // "IPDPACT?" (prefix type 1, mandatory); false when it got no answer.
  virtual bool QueryContext(CString& strAnswer) = 0;
};

class CMbnEvents {
 public:
  explicit CMbnEvents(IMbnEventHost& host) : m_host(host) {}

  // WM_MBN_NOTIFICATION.
  LRESULT OnNotification(WPARAM nCode, LPARAM lParam);
  // WM_INTERNET_CONNECTION_RESULT.
  LRESULT OnConnectionResult(WPARAM wParam, LPARAM lParam);
  // WM_INTERNET_REQUEST_SENT.
  LRESULT OnRequestSent();
  // Timer 37.
  void OnWatchdogTick();

  int GetTickCount() const { return m_nTicks; }
  int GetReadCompleteCount() const { return m_nReadComplete; }

  static LPCTSTR ReadyStateName(int nState);
  static LPCTSTR PinStateName(int nState);

 private:
  void ReadyStateLog(int nAttempts, LPCTSTR lpszNotify);
  // The PIN-result codes 702 to 712.
  void PinResult(UINT nCode, int nParam);
  void RegisterMapping(int nRegister);
  void ConnectionCheck();
  void PostPin(UINT nCode, WPARAM wParam, LPARAM lParam);

  IMbnEventHost& m_host;
  CommonFlagAdapter m_flags;
  int m_nTicks = 0;
  int m_nReadComplete = 0;
};
