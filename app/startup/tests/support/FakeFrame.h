// A stand-in for the main frame in the start-up tests: it owns the state and
// the start-up sequence, records what they show and which timers they set,
// and runs the readers on this thread when asked to start them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ConnectionState.h"
#include "SimReaders.h"
#include "StartupSequence.h"

namespace startuptest {

// Acts as host to both objects it owns, so a call from one comes back here and may be passed to
// the other: the sequence's SetState reaches m_state, and the state's RadioCheck reaches
// m_sequence. Timers never fire by themselves; a test reads the requested period from m_timers and
// calls OnTimer on the object concerned. Other callbacks count, keep the last value or do nothing.
// Tests steer the run through m_pinOk, m_reader and m_providers, which must be set before the step
// that uses them.
class FakeFrame : public IStartupHost, public IConnectionIndications {
 public:
  // Both members receive *this while the recording fields declared after them are not built yet,
  // so their constructors must not call back into the host.
  explicit FakeFrame(RoutelayAdapter& facade) : m_state(facade, *this), m_sequence(facade, *this) {
    m_sequence.m_timing.commandPause = 1;
    m_sequence.m_timing.radioPollPeriod = 50;
  }

  // ---- IStartupHost ----
  void SetState(int nState, int bQuery) override { m_state.SetState(nState, bQuery); }
  int GetState() override { return m_state.Get(); }
  void SetStateValue(int nState) override { m_state.SetValue(nState); }
  // A restart overwrites the period in m_timers, while m_started keeps every start in order,
  // repeats included.
  void StartTimer(UINT nId, UINT nMs) override { m_timers[nId] = nMs; m_started.push_back(nId); }
  void StopTimer(UINT nId) override { m_timers.erase(nId); }
  void TrayAnimation(int bStart, int nSet) override { m_tray.push_back(bStart ? "start" : "stop"); }
  void WaitCursor(int bShow) override { m_waitCursor = bShow; }
  bool PinCheck() override { return m_pinOk; }
  // Shares m_labels with ShowStatusText, so back() is the latest text from either one.
  void ShowRadioOff(bool) override { m_labels.push_back(u"Wireless WAN Off"); }
  void StartPhoneBookReader() override {
    ++m_phoneBookReads;
    // Without a context the request is only counted, and the test reports the end of reading
    // itself. With one, the reader has finished by the time this returns.
    if (m_reader) RunSimPhoneBookReader(*m_reader);
  }
  void StartMessageReader() override {
    ++m_messageReads;
    if (m_reader) RunMessageStoreReader(*m_reader);
  }
  void RefreshPhoneBookWindow() override {}
  void RefreshSmsWindow() override {}
  void ReadCompleteToView(WPARAM wParam, LPARAM lParam) override { m_toView.push_back({wParam, lParam}); }
  void MessageIconBlink(int) override {}
  void ShowSimFullBox() override { ++m_simFullBoxes; }
  void QueryNetworkState() override { m_state.QueryNetworkState(); }
  void ApplyMbnRegisterState() override { m_state.ApplyMbnRegisterState(); }
  void ChooseProfile() override { ++m_profileChoices; }
  void RefreshInternetButton() override {}
  void TellWindowsModemChanged() override {}
  void AutoConnect() override { ++m_autoConnects; }
  // Caps each wait at 20 ms, so long pauses of the sequence keep their place but not their length.
  void Pause(DWORD dwMs) override { ::Sleep(std::min<DWORD>(dwMs, 20)); }

  // ---- IConnectionIndications ----
  void ShowStatusLabel(UINT nStringId) override { m_labelIds.push_back(nStringId); }
  void ShowStatusText(const CString& strText) override { m_labels.push_back(strText); }
  void ShowRoaming(int bOn) override { m_roaming = bOn; }
  void ShowSignal(int nLevel) override { m_signal = nLevel; }
  // Overwrites the same field as ShowSignal, so m_signal holds a level or a raw signal, whichever
  // came last.
  void SendRssi(int nSignal) override { m_signal = nSignal; }
  void ShowNetworkType(int nType) override { m_networkType = nType; }
  void ResetViewConnection() override { ++m_viewResets; }
  void TrayIcon(int nSelect) override { m_trayIcon = nSelect; }
  void InternetButton(int nPicture, UINT) override { m_button = nPicture; }
  void ViewConnectionResult(WPARAM wParam, LPARAM lParam) override { m_viewResults.push_back({wParam, lParam}); }
  void StartConnectionClock() override {}
  void PostRefreshSettings() override {}
  void ClearIndications() override { m_state.OnClearIndications(); }
  bool RadioCheck() override { return m_sequence.RadioCheck(); }
  void ChooseProfileAgain() override { ++m_profileChoices; }
  // Counted together with AutoConnect; m_autoConnects does not tell which path asked for the
  // connection.
  void MbnConnectCurrentProfile() override { ++m_autoConnects; }
  CString ProviderNameOf(const CString& strCode) override {
    m_providerLookups.push_back(strCode);
    // Looks before indexing, because operator[] on the map would add an empty name for an unknown
    // code.
    return m_providers.count(strCode) ? m_providers[strCode] : CString();
  }

  CConnectionState m_state;
  CStartupSequence m_sequence;
  SimReaderContext* m_reader = nullptr;
  bool m_pinOk = true;
  std::map<UINT, UINT> m_timers;  // running ones
  std::vector<UINT> m_started;
  std::vector<std::string> m_tray;
  std::vector<UINT> m_labelIds;
  std::vector<CString> m_labels;
  std::vector<std::pair<WPARAM, LPARAM>> m_toView, m_viewResults;
  std::map<CString, CString> m_providers;
  std::vector<CString> m_providerLookups;
  int m_waitCursor = 0, m_phoneBookReads = 0, m_messageReads = 0, m_simFullBoxes = 0, m_profileChoices = 0;
  // m_signal starts at -2 because -1 is a value the modem can report, so a test can still see that
  // nothing arrived.
  int m_autoConnects = 0, m_roaming = -1, m_signal = -2, m_networkType = -1, m_viewResets = 0, m_trayIcon = -1;
  int m_button = -1;
};

}  // namespace startuptest
