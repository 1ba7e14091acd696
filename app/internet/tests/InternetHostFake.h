// A recording host for CInternetConnect and the fixture of its tests.
#pragma once

#include "InternetConnect.h"

#include <ATConnectionAdapter.h>

#include <string>

#include "InternetFakes.h"

namespace internettest {

struct Command {
  std::u16string body;
  int prefix;
};

// The answers start at values that let a connect through, and a test changes the one it is about;
// the vectors and counters record what the connection asks for. Nothing here acts on the
// connection by itself: timers fire when a test advances the clock.
class FakeHost : public IInternetHost {
 public:
  TestClock clock;
  int uiState = 2;
  UINT button = 0;
  bool roamingAnswer = true;
  int contextActive = 0;
  int mbnResult = 1;
  InternetProfile profile{_T("internet.tavrino"), _T(""), _T("")};
  // 3 takes the traffic numbers from the adapter counters, 6 from the modem's reports.
  int os = 3;
  bool countersFound = true;
  uint64_t rx = 0, tx = 0;

  std::vector<int> states, postedStates;
  std::vector<UINT> boxes;
  int roamingQuestions = 0, deviceBoxes = 0, reconnects = 0, atConnects = 0, acquires = 0, releases = 0;
  std::vector<InternetProfile> contexts, mbnConnects;
  std::vector<Command> commands;
  std::vector<int> searching, dataClass;
  std::vector<UINT> bells;
  std::u16string time = u"00:00:00";
  // -1 means that no number has been shown yet, which keeps it apart from a shown 0.
  int received = -1, sent = -1;

  int UIState() override { return uiState; }
  void SetFrameState(int n) override { states.push_back(n); }
  void PostFrameState(int n) override { postedStates.push_back(n); }
  void PostReconnect() override { ++reconnects; }
  UINT ButtonPicture() override { return button; }
  void Box(UINT id) override { boxes.push_back(id); }
  bool AskRoaming() override {
    ++roamingQuestions;
    return roamingAnswer;
  }
  void DeviceNotFoundBox() override { ++deviceBoxes; }
  InternetProfile CurrentProfile() override { return profile; }
  int ContextActive() override { return contextActive; }
  void SetContext(const CString& a, const CString& u, const CString& p) override { contexts.push_back({a, u, p}); }
  void ConnectAt() override { ++atConnects; }
  int ConnectMbn(const InternetProfile& p) override {
    mbnConnects.push_back(p);
    return mbnResult;
  }
  void TrayAnimation(int, int) override {}
  void SettingsNetworkSearching(int b) override { searching.push_back(b); }
  void DataClassConnected(int b) override { dataClass.push_back(b); }
  void SendAt(LPCTSTR body, int prefix) override { commands.push_back({std::u16string(body), prefix}); }
  void StartTimer(UINT id, UINT ms) override { clock.Start(id, ms); }
  void StopTimer(UINT id) override { clock.Stop(id); }
  void ShowTime(int h, int m, int s) override {
    CString t;
    t.Format(_T("%02d:%02d:%02d"), h, m, s);
    time = t.GetString();
  }
  void ShowReceived(int kb) override { received = kb; }
  void ShowSent(int kb) override { sent = kb; }
  void PlayBell(UINT id) override { bells.push_back(id); }
  int OSVersion() override { return os; }
  // The values are filled in even when the result is false, so the caller has to go by the result.
  bool ReadAdapterCounters(uint64_t& r, uint64_t& t) override {
    r = rx;
    t = tx;
    return countersFound;
  }
  void AcquireAddress() override { ++acquires; }
  void ReleaseAddress() override { ++releases; }

  // The whole body must match, and the prefix is not compared.
  int Count(const char16_t* body) const {
    int n = 0;
    for (const Command& c : commands) n += c.body == body;
    return n;
  }
  // Adds both routes, so a test for a refusal notices a connect by AT as well as by Mobile
  // Broadband.
  int Connects() const { return atConnects + (int)mbnConnects.size(); }
};

class InternetTest : public ::testing::Test {
 public:  // the case tables arrange the fixture through it
  void SetUp() override {
    // The first-request state is kept outside the CInternetConnect object, so a new fixture alone
    // would not bring it back to the start.
    CInternetConnect::ResetFirstRequest();
    for (LPCTSTR s : {_T("AutoInternet"), _T("BellAtConnected"), _T("BellAtDisConnected"),
                      _T("AutoConnectAtUnstableSignal")})
      WriteSetting(s, 0);
    m_flags.SetInternetConnecting(0);
    m_flags.SetInternetConnectingOrDisconnectingStatus(0);
    m_flags.SetWirelessInternetConnectedOrNot(0);
    m_flags.SetInternetHasAlreadyBeenConnectedOrDisconnected(0);
    m_flags.SetMessageIsToBeSendingNow(0);
    m_flags.SetCanWeConnectAnotherAPN(0);
    m_flags.SetCurrentRoamingStatus(0);
    m_flags.SetModemIsConnectedOrNot(1);
    m_flags.SetUSIMIsInsertedOrNot(1);
    // 3 clears the refusal for an RSSI below 1.
    m_flags.SetRSSIValue(3);
    m_host.clock.fire = [this](UINT id) { m_connect.OnTimer(id); };
  }
  // What the frame's state setter does with the flags for the states the
  // connection asks for.
  void FrameFollowsStates() {
    // State 6 alone touches the flags; other states are dropped with the list.
    for (int s : m_host.states) {
      if (s == 6) {
        m_flags.SetInternetConnecting(1);
        m_flags.SetInternetConnectingOrDisconnectingStatus(1);
      }
    }
    m_host.states.clear();
  }

  // Members are built in this order and destroyed in reverse: the application sets its registry
  // key before a setting is written, and the host is there before m_connect takes it and outlives
  // it.
  TestApp m_app;
  LogCapture m_log;
  CommonFlagAdapter m_flags;
  FakeHost m_host;
  CInternetConnect m_connect{m_host};
};

}  // namespace internettest
