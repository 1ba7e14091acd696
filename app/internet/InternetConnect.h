// CInternetConnect: the main view's Internet connection. It decides whether
// a connect or disconnect may start, starts it with the current profile
// (one APN, or the first of "first / second" and the second once after a
// failure), follows the results, runs the connection clock and the signal
// poll, and shows the bytes sent and received: from the modem's traffic
// reports, or from the adapter's own counters with a baseline per
// connection. Everything runs on the user-interface thread; the windows,
// timers and modem calls it needs are the host's (the view, and fakes in
// the tests).
//
// The connected flag is set by the result only (the frame's state 7 and the
// connection notice); a connect that is still waiting has only the
// connecting flags, so the frame's watchdog can end it.
#pragma once

#include <CommonFlagAdapter.h>
#include <afxwin.h>

#include <cstdint>

// Timers of the view.
enum InternetTimers : UINT {
  TIMER_CONNECTION_CLOCK = 1,
  TIMER_AFTER_DISCONNECT = 18,
  TIMER_SIGNAL_POLL = 36,
  TIMER_VIEW_38 = 38,
};

// Wave resources of the bells.
enum : UINT { IDW_BELL_CONNECTED = 0x2BEC, IDW_BELL_DISCONNECTED = 0x2BED };

struct InternetProfile {
  CString apn;
  CString user;
  CString password;
};

class IInternetHost {
 public:
  virtual ~IInternetHost() = default;
  // The frame's connection-UI state (WM_GET_UI_STATE).
  virtual int UIState() = 0;
  // WM_USER+278 to the frame: the state setter.
  virtual void SetFrameState(int nState) = 0;
  // WM_USER+278 with 2, posted.
  virtual void PostFrameState(int nState) = 0;
  // WM_USER+137 posted to the view: a reconnect.
  virtual void PostReconnect() = 0;
  // The picture the Internet button shows (0 idle ... 4 unavailable).
  virtual UINT ButtonPicture() = 0;
  // The program's box with the exclamation icon, text by string id.
  virtual void Box(UINT nTextId) = 0;
  // The roaming question; true for OK.
  virtual bool AskRoaming() = 0;
  // The four-second "device not found" box.
  virtual void DeviceNotFoundBox() = 0;
  virtual InternetProfile CurrentProfile() = 0;
  // AT mode: whether a data context is already active.
  virtual int ContextActive() = 0;
  virtual void SetContext(const CString& strApn, const CString& strUser, const CString& strPassword) = 0;
  virtual void ConnectAt() = 0;
  // MBN mode: connect with the profile; 0 when the request failed.
  virtual int ConnectMbn(const InternetProfile& profile) = 0;
  // WM_USER+72 to the main window: the tray animation.
  virtual void TrayAnimation(int bStart, int nSet) = 0;
  // WM_ENABLE_NETWORK_SEARCHING to an open settings window.
  virtual void SettingsNetworkSearching(int bEnable) = 0;
  // WM_UPDATE_DATA_CLASS (5, connected) to the main window.
  virtual void DataClassConnected(int bConnected) = 0;
  // An AT command (body, prefix type), mandatory: its answer is not used.
  virtual void SendAt(LPCTSTR lpszBody, int nPrefix) = 0;
  virtual void StartTimer(UINT nId, UINT nMs) = 0;
  virtual void StopTimer(UINT nId) = 0;
  virtual void ShowTime(int nHours, int nMinutes, int nSeconds) = 0;
  virtual void ShowReceived(int nKiloBytes) = 0;
  virtual void ShowSent(int nKiloBytes) = 0;
  virtual void PlayBell(UINT nWaveId) = 0;
  virtual int OSVersion() = 0;
  // The modem adapter's byte counters; false when it or they are not found.
  virtual bool ReadAdapterCounters(uint64_t& nReceived, uint64_t& nSent) = 0;
  // The adapter's address once the packet-data session is up, and its
  // release when the session has ended.
  virtual void AcquireAddress() = 0;
  virtual void ReleaseAddress() = 0;
};

class CInternetConnect {
 public:
  explicit CInternetConnect(IInternetHost& host) : m_host(host) {}

  // Button 5000, tray command 32821, WM_USER+137.
  void OnButtonInternetClicked();
  // WM_USER+73 from the frame.
  LRESULT OnConnectionResult(WPARAM wParam, LPARAM lParam);
  // WM_USER+12: 1 connected, 0 ended.
  LRESULT OnInternetConnectionNotification(WPARAM wParam);
  // WM_AT_TGCOUNT_NOTIFICATION: bytes sent, bytes received.
  LRESULT OnTrafficReport(WPARAM wParam, LPARAM lParam);
  // WM_SMS_SENDING_STATE: 0 sending starts, 1 it has ended.
  LRESULT OnSmsSendingState(WPARAM wParam);
  // WM_AT_READING_SMS: 1 while the AT layer reads a message.
  LRESULT OnReadingSms(WPARAM wParam);
  // The view's timers; false for another one.
  bool OnTimer(UINT_PTR nId);

  void StartConnectionClock();
  void ResetConnectionClock();

  int GetClockSeconds() const { return m_nSeconds; }
  int IsConnectPending() const { return m_bPendingConnect; }
  int IsDisplayFrozen() const { return m_bFrozen; }

  // The APN a connect uses: the profile's, or one of "first / second" by
  // the second-APN flag, which it sets for the next try (the flag is 0
  // again after the second and for a single APN).
  static CString ChooseApn(const CString& strProfileApn, CommonFlagAdapter& flags);
  // A new process: the next request is the first again (tests).
  static void ResetFirstRequest();

 private:
  void Connect();
  void Disconnect();
  void ClockTick();
  void ShowCounter(uint64_t nValue, uint64_t& nBaseline, bool& bTaken, bool bReceived);
  void RunPendingConnect();

  IInternetHost& m_host;
  CommonFlagAdapter m_flags;
  int m_bPendingConnect = 0;
  int m_nSeconds = 0;
  uint64_t m_nReceived = 0;
  uint64_t m_nSent = 0;
  uint64_t m_nReceivedBase = 0;
  uint64_t m_nSentBase = 0;
  // Whether the baseline holds a value read: after a wrap it is 0 and stays.
  bool m_bReceivedBaseTaken = false;
  bool m_bSentBaseTaken = false;
  int m_bFrozen = 0;
};
