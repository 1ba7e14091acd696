// The frame's Mobile Broadband events, connection results and watchdog
// against a recording host: each notification code with its action, the
// register mapping, the 50-event fall-back of the SIM read, and the
// watchdog of a connect or disconnect that got no result.
#include "MbnEvents.h"

#include <MessageTable.h>
#include <mbnapi.h>

#include <string>
#include <tuple>

#include "InternetFakes.h"

using namespace internettest;

namespace {

using Msg = std::tuple<UINT, WPARAM, LPARAM>;

// The default answers describe a ready SIM in its home network with an active context and a PIN
// dialog open. What the events ask for goes into the vectors and counters, messages as whole
// tuples so that code, WPARAM and LPARAM are compared together.
class FakeMbnHost : public IMbnEventHost {
 public:
  TestClock clock;
  int ready = MBN_READY_STATE_INITIALIZED, reg = MBN_REGISTER_STATE_HOME, activation = 0;
  bool pinDialog = true;
  int contextActive = 1;
  bool answered = true;
  CString answer;

  std::vector<Msg> pin, engineering, results;
  std::vector<std::pair<int, int>> states;
  std::vector<std::pair<int, long>> requests;
  std::vector<int> rssi;
  int removed = 0, directReads = 0, queries = 0;

  int ReadyState() override { return ready; }
  int RegisterState() override { return reg; }
  int ActivationState() override { return activation; }
  void RequestToMbn(int code, long arg) override { requests.push_back({code, arg}); }
  bool PostToPinDialog(UINT m, WPARAM w, LPARAM l) override {
    if (pinDialog) pin.push_back({m, w, l});
    return pinDialog;
  }
  void UpdateRssi(int s) override { rssi.push_back(s); }
  void PostDeviceRemoved() override { ++removed; }
  void SetState(int s, int q) override { states.push_back({s, q}); }
  void StartTimer(UINT id, UINT ms) override { clock.Start(id, ms); }
  void StopTimer(UINT id) override { clock.Stop(id); }
  void ToEngineeringDialog(UINT m, LPARAM l) override { engineering.push_back({m, 0, l}); }
  void ReadSimMessagesDirectly() override { ++directReads; }
  void ViewConnectionResult(WPARAM w, LPARAM l) override { results.push_back({WM_VIEW_CONNECTION_RESULT, w, l}); }
  int ContextActive() override { return contextActive; }
  // The answer is handed out even when the query fails, so a test can set up a failed query or a
  // successful one with unusable text.
  bool QueryContext(CString& out) override {
    ++queries;
    out = answer;
    return answered;
  }
};

// -1 is widened to pointer size before the cast, so it equals the WPARAM of a failed result in
// 32-bit and 64-bit builds.
const WPARAM kFailed = (WPARAM)(INT_PTR)-1;

class MbnEventsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_flags.SetWirelessInternetConnectedOrNot(0);
    m_flags.SetUsimReadingHasBeenCompleted(0);
    m_flags.SetCurrentRoamingStatus(0);
    m_flags.SetPinStatus(0);
    m_flags.SetPinRetries(3);
    m_flags.SetEnRequest(EN_REQUEST_NONE);
    // The PIN events tested here write 0 or 1 to this setting, so an expected 5 means that it was
    // left alone.
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), 5);
    // The watchdog is the one timer with a handler here. The others are just kept by the clock so
    // that a test can read their period.
    m_host.clock.fire = [this](UINT id) {
      if (id == TIMER_INTERNET_WATCHDOG) m_events.OnWatchdogTick();
    };
  }
  int PinUseStatus() { return (int)CGlobalFunction::MyGetProfileInt(_T("EnvironmentSettings"), _T("PinUseStatus"), -1); }
  // A request as the AT layer makes it: the kind, the sent notice, timer 37.
  void Request(enRequest kind) {
    // The kind comes first, because the result's log line and the watchdog's decision depend on
    // it. Then the request is announced and the one-second timer starts, so the sixth tick falls
    // at 6000 ms.
    m_flags.SetEnRequest(kind);
    m_events.OnRequestSent();
    m_host.StartTimer(TIMER_INTERNET_WATCHDOG, 1000);
  }

  TestApp m_app;
  LogCapture m_log;
  CommonFlagAdapter m_flags;
  FakeMbnHost m_host;
  CMbnEvents m_events{m_host};
};

TEST_F(MbnEventsTest, PinResultsGoToThePinDialogWithTheStoredState) {
  struct Case {
    UINT code;
    int param, ready;
    // For 703 the posted message carries the retries and the stored PIN status: (2, 1), or (0, 2)
    // once the ready state is blocked. The other codes in the table post 0 as LPARAM.
    Msg posted;
    // These columns are the state after the event. Status and retries both start at 1, so 702
    // shows the status cleared and the retries put to 3. For 710 the retries come out as 3
    // although the parameter is 9, and for 712 they stay at 1 although it is 0, so these two do
    // not take the number from the parameter.
    int pinStatus, retries, pinUse;
  } cases[] = {
      {702, 3, 1, {702, 0, 0}, 0, 3, 5},
      {703, 2, 1, {703, 2, 1}, 1, 2, 5},
      {703, 0, MBN_READY_STATE_DEVICE_BLOCKED, {703, 0, 2}, 2, 0, 5},
      {704, 3, 1, {704, 0, 0}, 1, 3, 1},
      {705, 2, 1, {705, 2, 0}, 1, 2, 5},
      {706, 3, 1, {706, 0, 0}, 1, 3, 0},
      {707, 1, 1, {707, 1, 0}, 1, 1, 5},
      {708, 3, 1, {708, 0, 0}, 1, 3, 5},
      {709, 2, 1, {709, 2, 0}, 1, 2, 5},
      {710, 9, 1, {710, 0, 0}, 0, 3, 1},
      {711, 4, 1, {711, 4, 0}, 1, 4, 5},
      {712, 0, 1, {712, 0, 0}, 1, 1, 5},
  };
  for (const Case& c : cases) {
    // SetUp leaves the host's records as they are, so the PIN messages are cleared separately.
    SetUp();
    m_flags.SetPinStatus(1);
    m_flags.SetPinRetries(1);
    m_host.pin.clear();
    m_host.ready = c.ready;
    m_events.OnNotification(c.code, c.param);
    ASSERT_EQ(m_host.pin.size(), 1u) << c.code;
    EXPECT_EQ(m_host.pin[0], c.posted) << c.code;
    EXPECT_EQ(m_flags.GetPinStatus(), c.pinStatus) << c.code;
    EXPECT_EQ(m_flags.GetPinRetries(), c.retries) << c.code;
    EXPECT_EQ(PinUseStatus(), c.pinUse) << c.code;
  }
  // Without a dialog window nothing is posted, and the state is still kept.
  m_host.pinDialog = false;
  m_host.pin.clear();
  // The last case left the PIN status at 1, so the 0 below shows that 702 was handled without a
  // window.
  m_events.OnNotification(702, 3);
  EXPECT_TRUE(m_host.pin.empty());
  EXPECT_EQ(m_flags.GetPinStatus(), 0);
}

TEST_F(MbnEventsTest, ThePinStateStartsThePreStartAndLogsTheReadyState) {
  MBN_PIN_INFO info{};
  info.pinState = MBN_PIN_STATE_ENTER;
  info.attemptsRemaining = 2;
  m_host.ready = MBN_READY_STATE_SIM_NOT_INSERTED;
  m_flags.SetUSIMIsInsertedOrNot(1);
  // LPARAM carries a pointer to a local structure, so the handler has to read it before this test
  // ends.
  m_events.OnNotification(MBN_NOTIFY_GET_PIN_STATE_COMPLETE, (LPARAM)&info);
  EXPECT_EQ(m_flags.GetPinRetries(), 2);
  EXPECT_EQ(m_flags.GetPinStatus(), MBN_PIN_STATE_ENTER);
  EXPECT_EQ(m_flags.IsTheUSIMInserted(), 0);
  EXPECT_EQ(m_host.clock.Period(TIMER_MBN_PIN_PRESTART), 1000u);
  EXPECT_TRUE(m_log.Has(_T("[MBN][STATE] Ready State : MBN_READY_STATE_SIM_NOT_INSERTED Retry count = 2 , ")
                        _T("PinStatus = MBN_PIN_STATE_ENTER, Notify : MBN_NOTIFY_GET_PIN_STATE_COMPLETE")));
}

TEST_F(MbnEventsTest, DeviceAndPacketEventsStartTheirSteps) {
  m_events.OnNotification(MBN_NOTIFY_RSSI_LEVEL, 4);
  EXPECT_EQ(m_host.rssi, std::vector<int>{4});
  m_events.OnNotification(MBN_NOTIFY_CONNECTION_ARRIVAL, 0);
  EXPECT_EQ(m_host.clock.Period(TIMER_MBN_PIN_PRESTART), 2000u);
  m_events.OnNotification(MBN_NOTIFY_DEVICE_ARRIVAL, 0);
  EXPECT_EQ(m_host.clock.Period(TIMER_MBN_DETECTION), 2000u);
  m_events.OnNotification(MBN_NOTIFY_DEVICE_REMOVAL, 0);
  EXPECT_EQ(m_host.removed, 1);
  m_events.OnNotification(MBN_NOTIFY_PACKET_SERVICE_STATE_CHANGED, 0);
  EXPECT_EQ(m_host.clock.Period(TIMER_MBN_NETWORK_STATE), 100u);
  m_events.OnNotification(MBN_NOTIFY_SMS_SEND_COMPLETE, 1);
  EXPECT_TRUE(m_log.Has(_T("[MBN][EVENT] MBN_NOTIFY_SMS_SEND_COMPLETE Succeeded")));
  EXPECT_EQ(m_host.engineering, std::vector<Msg>{Msg(WM_DEBUG_SMS_SEND_COMPLETE, 0, 1)});
  // Codes without an action change nothing.
  for (UINT code : {721u, 722u, 726u, 999u}) m_events.OnNotification(code, 1);
  EXPECT_TRUE(m_host.states.empty());
  EXPECT_EQ(m_host.removed, 1);
}

TEST_F(MbnEventsTest, RegisterStatesMapToUiStates) {
  struct {
    int reg;
    int state;  // -1: none, the registration is asked again
    int roaming;
  } cases[] = {{MBN_REGISTER_STATE_DEREGISTERED, 10, 0}, {MBN_REGISTER_STATE_SEARCHING, -1, 0},
               {MBN_REGISTER_STATE_HOME, 2, 0},          {MBN_REGISTER_STATE_ROAMING, 2, 1},
               {MBN_REGISTER_STATE_PARTNER, 2, 1},       {MBN_REGISTER_STATE_NONE, 11, 0},
               {MBN_REGISTER_STATE_DENIED, 11, 0}};
  for (UINT code : {(UINT)MBN_NOTIFY_REGISTER_STATE_CHANGED, (UINT)MBN_NOTIFY_SET_REGISTER_MODE_COMPLETE}) {
    for (const auto& c : cases) {
      m_host.states.clear();
      m_host.clock.Stop(TIMER_MBN_REGISTRATION);
      // Roaming is set before each case, so an expected 0 shows that the event cleared it, even
      // while searching.
      m_flags.SetCurrentRoamingStatus(1);
      m_host.reg = c.reg;
      m_events.OnNotification(code, 0);
      if (c.state < 0) {
        EXPECT_TRUE(m_host.states.empty()) << code << " " << c.reg;
        EXPECT_EQ(m_host.clock.Period(TIMER_MBN_REGISTRATION), 100u);
      } else {
        // The second argument is 1 here and 0 for the activation states below.
        EXPECT_EQ(m_host.states, (std::vector<std::pair<int, int>>{{c.state, 1}})) << code << " " << c.reg;
      }
      EXPECT_EQ(m_flags.GetCurrentRoamingStatus(), c.roaming) << code << " " << c.reg;
    }
  }
}

TEST_F(MbnEventsTest, ActivationStatesConnectAndDisconnect) {
  struct {
    int activation;
    int state;
    const char16_t* name;
  } cases[] = {{1, 7, u"MBN_ACTIVATION_STATE_ACTIVATED"},   {2, -1, u"MBN_ACTIVATION_STATE_ACTIVATING"},
               {3, 9, u"MBN_ACTIVATION_STATE_DEACTIVATED"}, {4, -1, u"MBN_ACTIVATION_STATE_DEACTIVATING"},
               {0, -1, u"MBN_ACTIVATION_STATE_NONE"}};
  // The two finished states move the frame: 1 to state 7 and 3 to state 9. The other three are
  // logged and leave it as it is.
  for (const auto& c : cases) {
    m_host.states.clear();
    m_host.activation = c.activation;
    m_events.OnNotification(MBN_NOTIFY_CONNECTION_STATE_CHANGED, 0);
    if (c.state < 0) EXPECT_TRUE(m_host.states.empty());
    else EXPECT_EQ(m_host.states, (std::vector<std::pair<int, int>>{{c.state, 0}}));
    EXPECT_TRUE(m_log.Has(CString(u"[MBN][STATE] Activation State : ") + c.name));
  }
}

TEST_F(MbnEventsTest, OnlyTheFiftiethReadCompleteBeforeTheSimWasReadReadsItDirectly) {
  // 49 events bring the count to 49 with no direct read; the fiftieth reads and sets the count
  // back to 0.
  for (int i = 1; i < 50; ++i) m_events.OnNotification(MBN_NOTIFY_SMS_READ_COMPLETE, 1);
  EXPECT_EQ(m_host.directReads, 0);
  EXPECT_EQ(m_events.GetReadCompleteCount(), 49);
  m_events.OnNotification(MBN_NOTIFY_SMS_READ_COMPLETE, 1);
  EXPECT_EQ(m_host.directReads, 1);
  EXPECT_EQ(m_events.GetReadCompleteCount(), 0);
  EXPECT_EQ(m_host.engineering.size(), 50u);
  // Once the SIM is read the storage is set back to the SIM instead.
  m_flags.SetUsimReadingHasBeenCompleted(1);
  // With the reading flag at 1 the event is not counted: the number stays 0.
  m_events.OnNotification(MBN_NOTIFY_SMS_READ_COMPLETE, 1);
  EXPECT_EQ(m_host.requests, (std::vector<std::pair<int, long>>{{MBN_REQUEST_SET_SMS_STORAGE, 0}}));
  EXPECT_EQ(m_events.GetReadCompleteCount(), 0);
}

TEST_F(MbnEventsTest, AResultStopsTheWatchdogAndGoesToTheView) {
  Request(EN_REQUEST_CONNECT);
  m_events.OnConnectionResult(1, 0);
  // The timer has to stop with the result; left running, it could reach its sixth tick and report
  // a second one.
  EXPECT_FALSE(m_host.clock.Running(TIMER_INTERNET_WATCHDOG));
  EXPECT_EQ(m_host.results, std::vector<Msg>{Msg(WM_VIEW_CONNECTION_RESULT, 1, 0)});
  EXPECT_TRUE(m_log.Has(_T("[INTERNET][STATE] Connection request arrived.")));
  Request(EN_REQUEST_DISCONNECT);
  m_events.OnConnectionResult(kFailed, 1);
  EXPECT_TRUE(m_log.Has(_T("[INTERNET][STATE] Disconnection request arrived.")));
}

TEST_F(MbnEventsTest, AConnectWithoutAnswerIsDecidedByTheModemAfterSixTicks) {
  // The middle number of the reply decides: 1,0,0 gives a failure and 1,1,0 a connection. A reply
  // that cannot be read and a failed query both count as a failure.
  struct {
    bool answered;
    const char16_t* answer;
    Msg result;
  } cases[] = {{true, u"%IPDPACT: 1,0,0", {WM_VIEW_CONNECTION_RESULT, kFailed, 0}},
               {true, u"%IPDPACT: 1,1,0", {WM_VIEW_CONNECTION_RESULT, 1, 0}},
               // Nothing usable: the connect ends instead of staying "Connecting".
               {true, u"ERROR", {WM_VIEW_CONNECTION_RESULT, kFailed, 0}},
               {false, u"", {WM_VIEW_CONNECTION_RESULT, kFailed, 0}}};
  for (const auto& c : cases) {
    m_host.results.clear();
    m_host.queries = 0;
    m_host.answered = c.answered;
    m_host.answer = c.answer;
    Request(EN_REQUEST_CONNECT);
    m_host.clock.Advance(5000);
    // Five in each round shows that the tick count starts over with a new request. The modem is
    // left alone until the sixth tick, when one query settles the result.
    EXPECT_EQ(m_events.GetTickCount(), 5);
    EXPECT_EQ(m_host.queries, 0);
    m_host.clock.Advance(1000);
    EXPECT_EQ(m_host.queries, 1);
    EXPECT_EQ(m_host.results, std::vector<Msg>{c.result}) << CStringA(CString(c.answer)).GetString();
    EXPECT_FALSE(m_host.clock.Running(TIMER_INTERNET_WATCHDOG));
  }
}

TEST_F(MbnEventsTest, AConnectionUpStopsTheWatchdogAtItsFirstTick) {
  Request(EN_REQUEST_CONNECT);
  // The connected flag is already up, so the tick stops the timer and sends the view no result.
  m_flags.SetWirelessInternetConnectedOrNot(1);
  m_host.clock.Advance(1000);
  EXPECT_FALSE(m_host.clock.Running(TIMER_INTERNET_WATCHDOG));
  EXPECT_TRUE(m_host.results.empty());
}

TEST_F(MbnEventsTest, ADisconnectIsReportedAsTheModemSaysIt) {
  // Already carried out: confirmed at the first tick.
  m_host.contextActive = 0;
  m_host.answer = _T("%IPDPACT: 1,0,0");
  Request(EN_REQUEST_DISCONNECT);
  m_host.clock.Advance(1000);
  EXPECT_EQ(m_host.results, std::vector<Msg>{Msg(WM_VIEW_CONNECTION_RESULT, kFailed, 1)});

  // Still up after six ticks: the connection stays, not "disconnected".
  m_host.results.clear();
  // The context is still active, so the first five ticks report nothing. At the sixth the modem's
  // 1,1,0 is passed on as result (1, 0), the same one a successful connect gives.
  m_host.contextActive = 1;
  m_host.answer = _T("%IPDPACT: 1,1,0");
  Request(EN_REQUEST_DISCONNECT);
  m_host.clock.Advance(5000);
  EXPECT_TRUE(m_host.results.empty());
  m_host.clock.Advance(1000);
  EXPECT_EQ(m_host.results, std::vector<Msg>{Msg(WM_VIEW_CONNECTION_RESULT, 1, 0)});
  EXPECT_TRUE(m_log.Has(_T("[CM][TIMER] Timeout Count : 6")));
}

}  // namespace
