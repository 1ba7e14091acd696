// CStartupSequence: from the modem found to the SIM being read. The
// detection step and the port poll find the modem's port and adapter; the
// pre-start opens the port and checks PIN, radio and SIM; the start-up
// sequence sends the fixed commands of the AT or the Mobile Broadband mode;
// the reading start has the phone book read, whose end starts the message
// reader; the end of reading asks the network and chooses the profile.
//
// It runs on the window thread, driven by the frame's timers; the AT
// exchanges pump messages while they wait. What belongs to the frame, its
// view and document is reached through IStartupHost.
#pragma once

#include <RoutelayAdapter.h>

#include <functional>
#include <vector>

enum StartupTimers : UINT {
  TIMER_PORT_POLL = 22785,
  TIMER_DETECTION = 22786,
  TIMER_RADIO_POLL = 22790,
  TIMER_MBN_PRESTART = 22792,
  TIMER_PRESTART = 22801,
};

class IStartupHost {
 public:
  virtual ~IStartupHost() = default;
  virtual void SetState(int nState, int bQuery) = 0;  // the state setter
  virtual int GetState() = 0;
  // For the end of reading, which leaves Reading Sim without the setter.
  virtual void SetStateValue(int nState) = 0;
  virtual void StartTimer(UINT nId, UINT nMs) = 0;
  virtual void StopTimer(UINT nId) = 0;
  virtual void TrayAnimation(int bStart, int nSet) = 0;
  virtual void WaitCursor(int bShow) = 0;
  // The PIN check of the pre-start: true to go on.
  virtual bool PinCheck() = 0;
  // What the radio-off answer shows: the label "Wireless WAN Off", no
  // roaming, no signal, network type 4, the view's connection reset.
  virtual void ShowRadioOff(bool bConnectionWasActive) = 0;
  // The database is cleared of the SIM's side and the phone-book reader starts.
  virtual void StartPhoneBookReader() = 0;
  virtual void StartMessageReader() = 0;
  // The phone-book window reloads; the SMS window recounts and reloads.
  virtual void RefreshPhoneBookWindow() = 0;
  virtual void RefreshSmsWindow() = 0;
  // WM_SIM_READ_COMPLETE to the view.
  virtual void ReadCompleteToView(WPARAM wParam, LPARAM lParam) = 0;
  virtual void MessageIconBlink(int bUnread) = 0;
  virtual void ShowSimFullBox() = 0;
  virtual void QueryNetworkState() = 0;
  virtual void ApplyMbnRegisterState() = 0;
  virtual void ChooseProfile() = 0;
  virtual void RefreshInternetButton() = 0;
  virtual void TellWindowsModemChanged() = 0;
  // The automatic connect: WM_USER+137 to the view (AT), or the Mobile
  // Broadband connect with the current profile.
  virtual void AutoConnect() = 0;
  // A pause that keeps the window's messages flowing.
  virtual void Pause(DWORD dwMs) = 0;
};

class CStartupSequence {
 public:
  // The radio wait's poll period and how long a pre-start command pause
  // lasts; tests shorten them.
  struct Timing {
    DWORD commandPause = 100;
    DWORD radioPollPeriod = 5000;
  };

  CStartupSequence(RoutelayAdapter& facade, IStartupHost& host) : m_facade(facade), m_host(host) {}
  Timing m_timing;

  void DetectionStep();  // timer 22786
  void PortPoll();       // timer 22785
  void PreStart();       // timers 22801, 22792
  // True when the radio is on.
  bool RadioCheck();
  bool SimCheck();
  // The fixed command sequence; true when it went through.
  bool StartSequence();
  void ReadingStart();
  // WM_USER+114 from the phone-book reader; returns 1.
  LRESULT OnPhoneBookReadDone(WPARAM wParam, LPARAM lParam);
  // WM_SIM_READ_COMPLETE at the frame.
  LRESULT OnSimReadComplete(WPARAM wParam, LPARAM lParam);
  // The frame's timers of the start; false for another timer.
  bool OnTimer(UINT_PTR nId);

  int m_nPortPollCount = 0;
  int m_nDetectionCount = 0;
  int m_bPinAskedAtStart = 0;
  int m_bFindProfilePending = 1;

 private:
  bool AtMandatory(LPCTSTR lpszBody, int nPrefix);
  void AtIgnored(LPCTSTR lpszBody, int nPrefix);
  bool RadioWait();
  void RefreshSimInserted();

  RoutelayAdapter& m_facade;
  IStartupHost& m_host;
};

// ---- the profile choice ----

class IProfileChoiceHost {
 public:
  virtual ~IProfileChoiceHost() = default;
  // The ids of the profiles whose MCC-MNC list holds the key (in list order).
  virtual std::vector<int> FindProfiles(const CString& strKey) = 0;
  // The document makes the profile of that id current.
  virtual void MakeCurrent(int nId) = 0;
  // The picker over the profiles of those ids; the chosen profile's id, or
  // -1 when none was chosen.
  virtual int PickProfile(const std::vector<int>& ids) = 0;
};

// The profile for the SIM's MCC-MNC; returns the current profile id after it.
int ChooseInternetProfile(int nCurrentId, bool bModemConnected, const CString& strSimMccMnc,
                          IProfileChoiceHost& host);
