// The view's Internet connection against a recording host: the refusals in
// their order, the roaming question, the two-APN profile and its one retry,
// a connect asked while an SMS is sent, the clock and signal poll on a test
// clock, and the traffic numbers from reports and from adapter counters.
#include "InternetConnect.h"

#include <ATConnectionAdapter.h>

#include <string>

#include "InternetFakes.h"
#include "InternetHostFake.h"

using namespace internettest;

namespace {

// Each case arranges one obstacle and then presses the button. The log line is checked as well as
// the absent connect, because a different refusal would also leave the host untouched and hide
// that the arranged one did not work.
TEST_F(InternetTest, EachRefusalStopsTheConnectWithItsReason) {
  struct Case {
    const char* name;
    std::function<void(InternetTest&)> arrange;
    const char16_t* log;
  };
  const Case cases[] = {
      {"connecting", [](InternetTest& t) { t.m_flags.SetInternetConnecting(1); }, u"already internet connecting"},
      {"no signal", [](InternetTest& t) { t.m_flags.SetRSSIValue(0); }, u"Because the RSSI < 1."},
      {"device not found", [](InternetTest& t) { t.m_host.uiState = 4; }, u"CM Status is 4"},
      {"searching", [](InternetTest& t) { t.m_host.uiState = 5; }, u"CM Status is 5"},
      {"invalid service", [](InternetTest& t) { t.m_host.uiState = 10; }, u"CM Status is 10"},
      {"limited service", [](InternetTest& t) { t.m_host.uiState = 11; }, u"CM Status is 11"},
      {"first request, no auto connect",
       [](InternetTest& t) { t.m_host.button = 4; }, u"AutoInternet == 0"},
      {"later request, button unavailable",
       [](InternetTest& t) {
         // The press without a SIM stops early but still counts as the first request. The second
         // press then meets button picture 4 as a later one, and is refused even though
         // AutoInternet is 1.
         t.m_flags.SetUSIMIsInsertedOrNot(0);
         t.m_connect.OnButtonInternetClicked();  // uses up the first request
         t.m_flags.SetUSIMIsInsertedOrNot(1);
         t.m_host.button = 4;
         WriteSetting(_T("AutoInternet"), 1);
       },
       u"GetButtonStatus () == INTERNET_CONNECTION_STATUS_IDLE_IN_TAVRINO_BROWSER"},
  };
  for (const Case& c : cases) {
    // GoogleTest calls SetUp once per test, so the loop calls it again to undo the flags, settings
    // and first-request state of the case before.
    SetUp();
    // The assignment empties the records but keeps the object that m_connect was built on. It also
    // drops the clock.fire that SetUp has just set, so the next line installs it again.
    m_host = FakeHost();
    m_host.clock.fire = [this](UINT id) { m_connect.OnTimer(id); };
    m_log.Clear();
    c.arrange(*this);
    m_connect.OnButtonInternetClicked();
    EXPECT_EQ(m_host.Connects(), 0) << c.name;
    EXPECT_TRUE(m_host.contexts.empty()) << c.name;
    EXPECT_TRUE(m_log.Has(CString(c.log))) << c.name;
  }
}

TEST_F(InternetTest, TheFirstRequestWithAutoConnectOnGoesThroughTheBrowserIdleButton) {
  WriteSetting(_T("AutoInternet"), 1);
  m_host.button = 4;
  m_connect.OnButtonInternetClicked();
  EXPECT_EQ(m_host.atConnects, 1);
}

TEST_F(InternetTest, AMissingSimIsToldAndAMissingModemShowsDeviceNotFound) {
  m_flags.SetUSIMIsInsertedOrNot(0);
  m_connect.OnButtonInternetClicked();
  EXPECT_EQ(m_host.boxes, std::vector<UINT>{601});
  m_flags.SetUSIMIsInsertedOrNot(1);
  m_flags.SetModemIsConnectedOrNot(0);
  m_connect.OnButtonInternetClicked();
  EXPECT_EQ(m_host.deviceBoxes, 1);
  EXPECT_EQ(m_host.states, std::vector<int>{4});
  EXPECT_EQ(m_host.Connects(), 0);
}

TEST_F(InternetTest, AnotherProgramsContextRefusesTheConnect) {
  // The host reports an active context while the connected flag is 0, so the press counts as a
  // connect and stops at box 761 before the frame is moved to state 6.
  m_host.contextActive = 1;
  m_connect.OnButtonInternetClicked();
  EXPECT_EQ(m_host.boxes, std::vector<UINT>{761});
  EXPECT_EQ(m_host.atConnects, 0);
  EXPECT_TRUE(m_host.states.empty());
}

TEST_F(InternetTest, WhileConnectedTheButtonDisconnectsWhateverTheSignal) {
  m_flags.SetWirelessInternetConnectedOrNot(1);
  // RSSI 0 refuses a connect, so reaching state 8 shows that the connected flag is looked at
  // before the signal.
  m_flags.SetRSSIValue(0);
  m_flags.SetCanWeConnectAnotherAPN(1);
  m_connect.OnButtonInternetClicked();
  EXPECT_EQ(m_host.states, std::vector<int>{8});
  EXPECT_EQ(m_flags.IsTheInternetConnecting(), 1);
  EXPECT_EQ(m_flags.IsTheInternetConnectingOrDisconnectingStatus(), 1);
  // Left at 1, this flag could make the end of the connection look like a failed first APN and
  // start a second attempt.
  EXPECT_EQ(m_flags.CanWeConnectAnotherAPN(), 0);
  EXPECT_EQ(m_host.Connects(), 0);
}

TEST_F(InternetTest, AConnectSetsTheContextAndWaitsForItsResultBeforeCountingAsUp) {
  m_host.profile = {_T("internet.tavrino"), _T("alice"), _T("s3cret")};
  m_connect.OnButtonInternetClicked();
  ASSERT_EQ(m_host.contexts.size(), 1u);
  EXPECT_EQ(m_host.contexts[0].apn, CString(_T("internet.tavrino")));
  EXPECT_EQ(m_host.contexts[0].user, CString(_T("alice")));
  EXPECT_EQ(m_host.contexts[0].password, CString(_T("s3cret")));
  EXPECT_EQ(m_host.atConnects, 1);
  EXPECT_EQ(m_host.states, std::vector<int>{6});
  EXPECT_EQ(m_host.searching, std::vector<int>{0});
  // Not up before the modem says so: the watchdog must be able to end it.
  EXPECT_EQ(m_flags.IsTheWirelessInternetConnectedOrNot(), 0);
  EXPECT_FALSE(m_log.Has(_T("alice")));
  EXPECT_FALSE(m_log.Has(_T("s3cret")));

  m_connect.OnConnectionResult(1, 0);
  EXPECT_EQ(m_flags.IsTheWirelessInternetConnectedOrNot(), 1);
  EXPECT_EQ(m_flags.IsTheInternetConnecting(), 0);
  EXPECT_EQ(m_host.acquires, 1);
  EXPECT_EQ(m_host.states.back(), 7);
}

TEST_F(InternetTest, TheRoamingQuestionIsAskedAndItsAnswerKept) {
  m_flags.SetCurrentRoamingStatus(1);
  m_host.roamingAnswer = false;
  m_connect.OnButtonInternetClicked();
  EXPECT_EQ(m_host.roamingQuestions, 1);
  EXPECT_EQ(m_host.Connects(), 0);
  EXPECT_TRUE(m_log.Has(_T("[INTERNET][ROAMING] A user select do not connect to Internet.")));

  m_host.roamingAnswer = true;
  // The earlier no is not remembered: a new press asks again.
  m_connect.OnButtonInternetClicked();
  EXPECT_EQ(m_host.roamingQuestions, 2);
  EXPECT_EQ(m_host.atConnects, 1);
}

TEST_F(InternetTest, TwoApnsAreTriedOnceEachWithoutASecondRoamingQuestion) {
  m_flags.SetCurrentRoamingStatus(1);
  m_host.profile.apn = _T("first.apn / second.apn");
  m_connect.OnButtonInternetClicked();
  // The host just records state 6, so the connecting flags are raised by hand before the result
  // arrives. The call also empties the state list, which is why the ending below finds 9 alone.
  FrameFollowsStates();
  ASSERT_EQ(m_host.contexts.size(), 1u);
  EXPECT_EQ(m_host.contexts[0].apn, CString(_T("first.apn")));
  EXPECT_EQ(m_flags.CanWeConnectAnotherAPN(), 1);

  // With the flag at 1, a failure (-1) starts the second APN instead of ending the connection, and
  // the yes given to the roaming question still holds. With the flag at 0, the same failure ends
  // it.
  m_connect.OnConnectionResult((WPARAM)-1, 0);
  FrameFollowsStates();
  ASSERT_EQ(m_host.contexts.size(), 2u);
  EXPECT_EQ(m_host.contexts[1].apn, CString(_T("second.apn")));
  EXPECT_EQ(m_host.atConnects, 2);
  EXPECT_EQ(m_host.roamingQuestions, 1);
  EXPECT_EQ(m_flags.CanWeConnectAnotherAPN(), 0);

  // The second failure ends it: no third try, the connection is over.
  m_connect.OnConnectionResult((WPARAM)-1, 0);
  EXPECT_EQ(m_host.atConnects, 2);
  EXPECT_EQ(m_host.states, std::vector<int>{9});
  EXPECT_EQ(m_host.releases, 1);
  EXPECT_EQ(m_host.time, u"00:00:00");
  EXPECT_EQ(m_host.received, 0);
  EXPECT_TRUE(m_host.clock.Running(TIMER_AFTER_DISCONNECT));
}

// Neither the connected nor the connecting flag is set here, so the reported end must not bring
// state 9 or release an address.
TEST_F(InternetTest, AnEndReportedWhileNothingIsUpChangesNothing) {
  // The frame's in-service check reports an inactive context this way.
  m_connect.OnConnectionResult((WPARAM)-1, 1);
  EXPECT_TRUE(m_host.states.empty());
  EXPECT_FALSE(m_host.clock.Running(TIMER_AFTER_DISCONNECT));
  EXPECT_EQ(m_host.releases, 0);
}

TEST_F(InternetTest, TheApnSplitsWithOrWithoutSpaces) {
  struct {
    const char16_t* profile;
    const char16_t* first;
    const char16_t* second;
  } cases[] = {{u"a / b", u"a", u"b"},
               {u"web.one/web.two", u"web.one", u"web.two"},
               {u"only.one", u"only.one", u"only.one"}};
  for (const auto& c : cases) {
    // ChooseApn works from this flag. At 0 it returns the part before the slash and, for a
    // two-name profile, sets the flag to 1; the next call returns the other part and sets it back
    // to 0. So "a / b" gives a, then b, and a single name comes back twice.
    m_flags.SetCanWeConnectAnotherAPN(0);
    EXPECT_EQ(CInternetConnect::ChooseApn(c.profile, m_flags), CString(c.first)) << CStringA(CString(c.profile)).GetString();
    EXPECT_EQ(CInternetConnect::ChooseApn(c.profile, m_flags), CString(c.second));
    EXPECT_EQ(m_flags.CanWeConnectAnotherAPN(), 0);
  }
}

TEST_F(InternetTest, AConnectAskedWhileAnSmsIsSentStartsWhenSendingEnds) {
  // 0 means that sending begins, 1 that it has ended. A connect pressed in between is kept as
  // pending, not refused.
  m_connect.OnSmsSendingState(0);
  EXPECT_EQ(m_flags.IsMessageToBeSendingNow(), 1);
  EXPECT_EQ(m_host.Count(u"CNMI=0,0,0,1,0"), 1);
  EXPECT_EQ(m_host.Count(u"NWSTATE=0"), 1);
  m_connect.OnButtonInternetClicked();
  EXPECT_EQ(m_connect.IsConnectPending(), 1);
  EXPECT_EQ(m_host.atConnects, 0);

  m_connect.OnSmsSendingState(1);
  EXPECT_EQ(m_connect.IsConnectPending(), 0);
  EXPECT_EQ(m_host.atConnects, 1);
  EXPECT_EQ(m_host.Count(u"NWSTATE=1"), 1);
  EXPECT_EQ(m_host.Count(u"CNMI=2,1,0,1,0"), 1);

  // The same for a message the AT layer reads.
  m_flags.SetInternetConnecting(0);
  m_flags.SetInternetConnectingOrDisconnectingStatus(0);
  // The argument runs opposite to OnSmsSendingState: 1 begins the reading and 0 ends it.
  m_connect.OnReadingSms(1);
  m_connect.OnButtonInternetClicked();
  EXPECT_EQ(m_host.atConnects, 1);
  m_connect.OnReadingSms(0);
  EXPECT_EQ(m_host.atConnects, 2);
}

TEST_F(InternetTest, TheClockTicksFirstAfterFiveSecondsThenEverySecondWithTheSignalPoll) {
  m_connect.OnConnectionResult(1, 0);
  EXPECT_EQ(m_host.clock.Period(TIMER_CONNECTION_CLOCK), 5000u);
  EXPECT_EQ(m_host.Count(u"CSQ"), 1);
  m_host.clock.Advance(4999);
  EXPECT_EQ(m_connect.GetClockSeconds(), 0);
  m_host.clock.Advance(1);
  EXPECT_EQ(m_connect.GetClockSeconds(), 1);
  EXPECT_EQ(m_host.time, u"00:00:01");
  EXPECT_EQ(m_host.clock.Period(TIMER_CONNECTION_CLOCK), 1000u);
  m_host.clock.Advance(999);
  EXPECT_EQ(m_connect.GetClockSeconds(), 1);
  m_host.clock.Advance(1);
  EXPECT_EQ(m_host.time, u"00:00:02");
  // 1 h 1 min 1 s of connection; the signal asked every 20 s meanwhile.
  m_host.clock.Advance(3659 * 1000);
  EXPECT_EQ(m_host.time, u"01:01:01");
  // 3665000 ms have passed since the connect: 183 whole polls of 20000 ms, plus the one sent at
  // once, make 184.
  EXPECT_EQ(m_host.Count(u"CSQ"), 1 + (int)((5000 + 3660 * 1000) / 20000));

  m_connect.ResetConnectionClock();
  EXPECT_FALSE(m_host.clock.Running(TIMER_CONNECTION_CLOCK));
  EXPECT_FALSE(m_host.clock.Running(TIMER_SIGNAL_POLL));
  EXPECT_EQ(m_host.time, u"00:00:00");
  EXPECT_EQ(m_connect.GetClockSeconds(), 0);
}

TEST_F(InternetTest, AdapterCountersCountFromTheirBaselineAndRestartAfterAWrap) {
  // The counters already hold traffic from before the connection. The first reading becomes the
  // baseline, so the first tick shows 0 and not 7000.
  m_host.rx = 7000000;
  m_host.tx = 2000000;
  m_connect.OnConnectionResult(1, 0);
  m_host.clock.Advance(5000);
  EXPECT_EQ(m_host.received, 0);
  EXPECT_EQ(m_host.sent, 0);
  // 150000 / 1000 gives 150; 42999 / 1000 is cut to 42.
  m_host.rx += 150000;
  m_host.tx += 42999;
  m_host.clock.Advance(1000);
  EXPECT_EQ(m_host.received, 150);
  EXPECT_EQ(m_host.sent, 42);
  // The received counter wraps (or its adapter came back): it counts from 0.
  m_host.rx = 3000;
  m_host.clock.Advance(1000);
  EXPECT_EQ(m_host.received, 3);
  EXPECT_EQ(m_host.sent, 42);
  m_host.rx = 9000;
  m_host.clock.Advance(1000);
  EXPECT_EQ(m_host.received, 9);
  // The next connection starts from the last value read.
  m_connect.OnConnectionResult((WPARAM)-1, 1);
  m_host.rx = 10000;
  m_connect.OnConnectionResult(1, 0);
  m_host.clock.Advance(5000);
  EXPECT_EQ(m_host.received, 1);

  m_host.countersFound = false;
  m_host.clock.Advance(1000);
  EXPECT_TRUE(m_log.Has(_T("[INTERNET][ERROR] Can't find counter.")));
}

TEST_F(InternetTest, TheNextConnectionCountsFromWhereTheLastOneEnded) {
  m_host.rx = 1000000;
  m_connect.OnConnectionResult(1, 0);
  m_host.clock.Advance(5000);
  m_host.rx = 1500000;
  m_host.clock.Advance(1000);
  EXPECT_EQ(m_host.received, 500);
  m_connect.OnConnectionResult((WPARAM)-1, 1);
  // The 100000 bytes that arrived while the connection was down count for the next one, because
  // its baseline is the last tick's 1500000 and not the value found at the connect.
  m_host.rx = 1600000;
  m_connect.OnConnectionResult(1, 0);
  m_host.clock.Advance(5000);
  EXPECT_EQ(m_host.received, 100);
}

TEST_F(InternetTest, ModemTrafficReportsShowWhileConnectedAndFreezeDuringAnSms) {
  // With os at 6 the numbers come from reports of uplink and downlink bytes, in that order, shown
  // in thousands: 5000 becomes 5.
  m_host.os = 6;
  m_connect.OnTrafficReport(5000, 9000);
  EXPECT_EQ(m_host.sent, -1) << "not connected: nothing shown";
  m_connect.OnConnectionResult(1, 0);
  m_host.clock.Advance(5000);
  EXPECT_EQ(m_host.Count(u"TGCOUNT=4,1,5,1"), 1);
  m_connect.OnTrafficReport(5000, 9000);
  EXPECT_EQ(m_host.sent, 5);
  EXPECT_EQ(m_host.received, 9);
  EXPECT_TRUE(m_log.Has(_T("[INTERNET][INFO] Uplink : 5, Downlink : 9")));

  // From here until the end of sending a report changes nothing, so sent stays at 5 although 8000
  // came in. The end sends the first TGCOUNT form a second time, and the same report then shows 8.
  m_connect.OnSmsSendingState(0);
  EXPECT_EQ(m_host.Count(u"TGCOUNT=6,1,5,1"), 1);
  m_connect.OnTrafficReport(8000, 12000);
  EXPECT_EQ(m_host.sent, 5);
  m_connect.OnSmsSendingState(1);
  EXPECT_EQ(m_host.Count(u"TGCOUNT=4,1,5,1"), 2);
  m_connect.OnTrafficReport(8000, 12000);
  EXPECT_EQ(m_host.sent, 8);
}

TEST_F(InternetTest, TheEndOfAConnectionRingsItsBellAndMayReconnect) {
  WriteSetting(_T("BellAtConnected"), 1);
  WriteSetting(_T("BellAtDisConnected"), 1);
  WriteSetting(_T("AutoConnectAtUnstableSignal"), 1);
  // 1 is up and 0 is down here, unlike OnConnectionResult, which gets -1 for a failure or an end.
  m_connect.OnInternetConnectionNotification(1);
  EXPECT_EQ(m_host.bells, std::vector<UINT>{IDW_BELL_CONNECTED});
  EXPECT_EQ(m_host.dataClass, std::vector<int>{1});
  m_connect.OnInternetConnectionNotification(0);
  EXPECT_EQ(m_host.bells, (std::vector<UINT>{IDW_BELL_CONNECTED, IDW_BELL_DISCONNECTED}));
  EXPECT_EQ(m_host.states.back(), 9);
  EXPECT_EQ(m_host.releases, 1);
  // One second after the end the timer posts state 2 and the reconnect, then stops itself; still
  // running, it would post them again a second later.
  m_host.clock.Advance(1000);
  EXPECT_EQ(m_host.postedStates, std::vector<int>{2});
  EXPECT_EQ(m_host.reconnects, 1);
  EXPECT_FALSE(m_host.clock.Running(TIMER_AFTER_DISCONNECT));

  // Without the setting the state returns but nothing reconnects.
  WriteSetting(_T("AutoConnectAtUnstableSignal"), 0);
  m_connect.OnInternetConnectionNotification(0);
  m_host.clock.Advance(1000);
  EXPECT_EQ(m_host.reconnects, 1);
}

}  // namespace
