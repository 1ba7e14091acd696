// CConnectionState: the one connection-UI state of the main frame and its
// setter, which changes the shared flags that go with a state, updates every
// indication and logs the state; and the inputs that lead to a state: the
// registration and network-state reports, the Mobile Broadband register
// state, the roaming report and the network-name lookup.
//
// The indications themselves (label, icons, tray, the view's Internet
// button) belong to the frame and its view: they are reached through
// IConnectionIndications, which the frame implements.
#pragma once

#include <RoutelayAdapter.h>

#include "StatusParsers.h"

// Timers of the frame that the state drives.
enum ConnectionTimers : UINT {
  TIMER_GET_NETWORK_NAME = 22787,
  TIMER_RECONNECT = 22789,
  TIMER_NETWORK_STATE = 22791,
  TIMER_REGISTRATION = 22800,
};

class IConnectionIndications {
 public:
  virtual ~IConnectionIndications() = default;
  // The view's status label: a string id, or a text (the network name).
  virtual void ShowStatusLabel(UINT nStringId) = 0;
  virtual void ShowStatusText(const CString& strText) = 0;
  virtual void ShowRoaming(int bOn) = 0;
  // The caption's signal icon; -1 none.
  virtual void ShowSignal(int nLevel) = 0;
  // WM_UPDATE_RSSI to the frame with the signal of a network-state report.
  virtual void SendRssi(int nSignal) = 0;
  // WM_UPDATE_DATA_CLASS: the network-type icon.
  virtual void ShowNetworkType(int nType) = 0;
  // The view's connection clock, counters and button reset.
  virtual void ResetViewConnection() = 0;
  // WM_USER+72: start (with the animation set) or stop the tray animation.
  virtual void TrayAnimation(int bStart, int nSet) = 0;
  // WM_USER+126: the tray icon.
  virtual void TrayIcon(int nSelect) = 0;
  // The view's Internet button: picture 0 idle, 1 connecting, 2 connected,
  // 3 disconnecting, 4 unavailable; tip string id, 0 for none.
  virtual void InternetButton(int nPicture, UINT nTipId) = 0;
  // The button's idle or connected look as the flags say.
  virtual void RefreshInternetButton() = 0;
  // WM_USER+73 to the view: the outcome of a connection.
  virtual void ViewConnectionResult(WPARAM wParam, LPARAM lParam) = 0;
  virtual void StartConnectionClock() = 0;
  virtual void TellWindowsModemChanged() = 0;
  virtual void PostRefreshSettings() = 0;
  // WM_USER+171 to the frame.
  virtual void ClearIndications() = 0;
  virtual void StartTimer(UINT nId, UINT nMs) = 0;
  virtual void StopTimer(UINT nId) = 0;
  // The radio check of the start-up: true when the radio is on.
  virtual bool RadioCheck() = 0;
  // The profile choice again, for an MCC-MNC the SIM did not give.
  virtual void ChooseProfileAgain() = 0;
  // MBN mode: connect with a copy of the document's current profile.
  virtual void MbnConnectCurrentProfile() = 0;
  // The provider name of the profile table for MCC followed by MNC; empty
  // when no profile has it.
  virtual CString ProviderNameOf(const CString& strCode) = 0;
  // The second engineering dialog, when open, shows the report.
  virtual void ShowNetworkStateText(const CString& strText) {}
  // The pause between network-name tries (1000 ms); tests shorten it.
  virtual void Pause(DWORD dwMs) = 0;
};

class CConnectionState {
 public:
  CConnectionState(RoutelayAdapter& facade, IConnectionIndications& ui) : m_facade(facade), m_ui(ui) {}

  int Get() const { return m_nState; }
  // For the end of reading, which leaves Reading Sim without the setter.
  void SetValue(int nState) { m_nState = nState; }
  int IsRoaming() const { return m_bRoaming; }

  // The setter: state s, with the query flag the network state is asked for.
  void SetState(int nState, int bQuery);
  // WM_USER+278: 10 in place of 2 while the radio is off.
  LRESULT OnSetStateRequest(int nState);
  // WM_AT_CREG_NOTIFICATION and WM_AT_NWSTATE_NOTIFICATION; both free the text.
  LRESULT OnCregNotification(CString* pText);
  LRESULT OnNwStateNotification(CString* pText);
  // WM_USER+1512.
  LRESULT OnRoamingReport(int bRoaming);
  // WM_USER+171.
  LRESULT OnClearIndications();
  // The network-state query of the end of reading.
  void QueryNetworkState();
  // The Mobile Broadband register state as the UI state.
  void ApplyMbnRegisterState();
  // The frame's timers of the state; false for another timer.
  bool OnTimer(UINT_PTR nId);

  static LPCTSTR LogName(int nState, bool bRoaming, bool bRadioOn);

 private:
  void ResetRegistrationIndications();
  void ResetConnectionLook();
  bool SetStateForStatus(int nStatus, bool bAlways);
  void OnNetworkNameTimer();

  RoutelayAdapter& m_facade;
  IConnectionIndications& m_ui;
  int m_nState = connstate::UI_INITIAL;
  int m_bRoaming = 0;
  int m_bReconnect = 0;
};
