// Events of the simulated service reach the target window as notifications:
// signal, registration, ready state and the PIN requests with their
// outcomes; the dispatcher's own rules (a connection arrival only while a
// PIN check is pending, nothing while the SIM is read or the program closes).
#include <CommonFlagAdapter.h>
#include <GlobalFunction.h>

#include "support/MbnFixture.h"

using namespace mbntest;

namespace {

class MbnNotifications : public MbnFixture {
 protected:
  tavtest::ModemSimHarness* Start(const char* before = nullptr) {
    auto& sim = StartSim();
    if (!sim.Started()) return nullptr;
    OpenAtPort();
    if (before) sim.Ok(before);
    if (StartUp().IsEmpty()) return nullptr;
    WaitForCode(MBN_NOTIFY_GET_PIN_STATE_COMPLETE);
    ClearNotices();
    return &sim;
  }
  // The codes after the last 726 that came before code.
  std::vector<std::string> After(const std::vector<std::string>& codes, size_t from) {
    return std::vector<std::string>(codes.begin() + (long)std::min(from, codes.size()), codes.end());
  }
};

TEST_F(MbnNotifications, SignalChangesGiveTheBarLevelAndUnknownGivesNothing) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  ASSERT_TRUE(sim->Ok("signal 3"));  // strength 19
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_RSSI_LEVEL));
  CommonFlagAdapter flags;
  std::string want = "700:" + std::to_string(flags.ConvertSignalStrengthToRSSILevel(19));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"726:7", want}));
  EXPECT_TRUE(LogHas(_T("[MBN][STATE] OnSignalStateChange: Signal strength = 19")));
  ClearNotices();
  ASSERT_TRUE(sim->Ok("signal -1"));  // strength 99: unknown
  PumpUntil([] { return false; }, 400);
  EXPECT_TRUE(Codes().empty());
  // The direct refresh says so too.
  EXPECT_EQ(m_mbn.MB_UpdateRSSI(), 0);
  EXPECT_TRUE(LogHas(_T("[MBN][ERROR] Signal Value is MBN_RSSI_UNKNOWN")));
  ASSERT_TRUE(sim->Ok("signal 5"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_RSSI_LEVEL));
  EXPECT_EQ(m_mbn.MB_UpdateRSSI(), 1);
  EXPECT_TRUE(WaitForMessage(WM_UPDATE_RSSI, 0));
}

TEST_F(MbnNotifications, RegistrationChangesRefreshTheStateUnlessTheSimIsRead) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  ASSERT_TRUE(sim->Ok("reg 5"));  // roaming
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_REGISTER_STATE_CHANGED));
  EXPECT_EQ(Codes()[0], "726:6");
  EXPECT_EQ(m_mbn.GetCurrentMBNRegisterState(), MBN_REGISTER_STATE_ROAMING);

  // While the main window reads the SIM, registration events are dropped whole.
  SetUiState(3);
  ClearNotices();
  ASSERT_TRUE(sim->Ok("reg 1"));
  ASSERT_TRUE(PumpUntil([&] { return LogHas(_T("[MBN][WARNING] OnRegisterStateChange() arrived")); }));
  EXPECT_TRUE(Codes().empty());
  EXPECT_EQ(m_mbn.GetCurrentMBNRegisterState(), MBN_REGISTER_STATE_ROAMING);
  EXPECT_TRUE(LogHas(_T("[MBN][WARNING] OnRegisterStateChange() arrived, but current status is RadingSim")));
  SetUiState(0);

  // A provider without a name: the network name becomes its id.
  ASSERT_TRUE(sim->Ok("operator add 26209 2 \"\""));
  ASSERT_TRUE(sim->Ok("serve 26209"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_REGISTER_STATE_CHANGED));
  CommonFlagAdapter flags;
  EXPECT_EQ(CString(flags.GetCurrentNetworkName()), _T("26209"));
}

TEST_F(MbnNotifications, DataClassIconFollowsTheTechnology) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  struct Case {
    const char* tech;
    WPARAM icon;
  } cases[] = {{"tech 2G", 0}, {"tech EDGE", 1}, {"tech 3G", 2}, {"tech 3G HSDPA", 3}, {"tech 3G HSUPA", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tech);
    ASSERT_TRUE(sim->Ok(c.tech));
    ClearNotices();
    m_mbn.MB_UpdateDataClassIcon();
    bool seen = false;
    for (const Notice& n : Notices())
      if (n.message == WM_UPDATE_DATA_CLASS) {
        EXPECT_EQ(n.wParam, c.icon);
        seen = true;
      }
    EXPECT_TRUE(seen);
  }
}

TEST_F(MbnNotifications, PinEntryAtStartUpEndsWithTheConnectionArrival) {
  auto* sim = Start("sim state pin");
  ASSERT_TRUE(sim);
  EXPECT_EQ(m_mbn.IsNowCheckingPinOrNot(), 1);
  // A wrong PIN: 726 with 4, then 703 with the attempts remaining.
  m_mbn.RequestToMBN(MBN_REQUEST_ENTER_PIN, (long)_T("0000"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_ENTER_PIN_FAILED));
  EXPECT_EQ(Codes(), (std::vector<std::string>{"726:4", "703:2"}));
  ClearNotices();
  m_mbn.RequestToMBN(MBN_REQUEST_ENTER_PIN, (long)_T("1234"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_CONNECTION_ARRIVAL));
  auto codes = Codes();
  ASSERT_GE(codes.size(), 4u);
  EXPECT_EQ(codes[0], "726:4");
  EXPECT_EQ(codes[1], "702:3");
  EXPECT_TRUE(HasCode(MBN_NOTIFY_READY_STATE_CHANGED));
  EXPECT_EQ(m_mbn.GetCurrentMBNReadyState(), MBN_READY_STATE_INITIALIZED);
  EXPECT_EQ(m_mbn.IsNowCheckingPinOrNot(), 0);
  // A further arrival while no PIN check is pending passes 726 only.
  ClearNotices();
  ASSERT_TRUE(sim->Ok("sim state pin"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_CONNECTION_REMOVAL));
  ASSERT_TRUE(sim->Ok("sim state ready"));
  ASSERT_TRUE(PumpUntil([&] {
    int n = 0;
    for (auto& c : Codes()) n += c == "726:3";
    return n >= 2;
  }));
  PumpUntil([] { return false; }, 200);
  EXPECT_FALSE(HasCode(MBN_NOTIFY_CONNECTION_ARRIVAL));
  // No code reached the log.
  for (const CString& line : Log()) {
    EXPECT_EQ(line.Find(_T("1234")), -1) << CStringA(line).GetString();
    EXPECT_EQ(line.Find(_T("0000")), -1) << CStringA(line).GetString();
  }
}

TEST_F(MbnNotifications, PinRequestsChangeAndSwitchThePin) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  // The PIN object comes with the PIN state answer at start-up.
  m_mbn.RequestToMBN(MBN_REQUEST_ENABLE_PIN, (long)_T("1234"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_ENABLE_PIN_SUCCEEDED));
  EXPECT_EQ(m_mbn.IsNowCheckingPinOrNot(), 0);
  EXPECT_EQ(sim->Control("get pin-lock"), "OK 1");
  // The change splits at the first colon only.
  m_mbn.RequestToMBN(MBN_REQUEST_CHANGE_PIN, (long)_T("1234:98:76"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_CHANGE_PIN_FAILED));
  EXPECT_EQ(m_mbn.IsNowCheckingPinOrNot(), 1);
  m_mbn.RequestToMBN(MBN_REQUEST_CHANGE_PIN, (long)_T("1234:9876"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_CHANGE_PIN_SUCCEEDED));
  EXPECT_EQ(sim->Control("get pin"), "OK 9876");
  m_mbn.RequestToMBN(MBN_REQUEST_DISABLE_PIN, (long)_T("9876"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_DISABLE_PIN_SUCCEEDED));
  EXPECT_EQ(sim->Control("get pin-lock"), "OK 0");
  // 805 and 807 with 2 do nothing; 807 with 1 selects the modem's store.
  sim->Lines("history clear");
  m_mbn.RequestToMBN(805, 0);
  m_mbn.RequestToMBN(MBN_REQUEST_SET_SMS_STORAGE, 2);
  for (auto& line : sim->History()) EXPECT_TRUE(line.empty()) << line;
  m_mbn.RequestToMBN(MBN_REQUEST_SET_SMS_STORAGE, 0);
  EXPECT_EQ(sim->History(), (std::vector<std::string>{"AT+CPMS=\"SM\",\"SM\",\"ME\""}));
  for (const CString& line : Log()) {
    EXPECT_EQ(line.Find(_T("9876")), -1) << CStringA(line).GetString();
    EXPECT_EQ(line.Find(_T("1234")), -1) << CStringA(line).GetString();
  }
}

TEST_F(MbnNotifications, PukRequestGoesOverTheAtPort) {
  auto* sim = Start("sim state puk");
  ASSERT_TRUE(sim);
  EXPECT_EQ(m_mbn.GetCurrentMBNReadyState(), MBN_READY_STATE_DEVICE_BLOCKED);
  CommonFlagAdapter flags;
  flags.SetPinRetries(3);
  m_mbn.RequestToMBN(MBN_REQUEST_PUK_UNBLOCK, (long)_T("11112222:4321"));
  ASSERT_TRUE(HasCode(MBN_NOTIFY_UNBLOCK_FAILED));
  EXPECT_EQ(Codes()[0], "711:2");
  ClearNotices();
  m_mbn.RequestToMBN(MBN_REQUEST_PUK_UNBLOCK, (long)_T("12345678:4321"));
  ASSERT_TRUE(HasCode(MBN_NOTIFY_UNBLOCK_SUCCEEDED));
  EXPECT_EQ(sim->Control("get pin"), "OK 4321");
  EXPECT_TRUE(WaitForCode(MBN_NOTIFY_CONNECTION_ARRIVAL));
  for (const CString& line : Log()) {
    EXPECT_EQ(line.Find(_T("12345678")), -1) << CStringA(line).GetString();
    EXPECT_EQ(line.Find(_T("11112222")), -1) << CStringA(line).GetString();
    EXPECT_EQ(line.Find(_T("4321")), -1) << CStringA(line).GetString();
  }
}

TEST_F(MbnNotifications, PinStateAnswerKeepsABlockedPinUseStatus) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  const TCHAR* kSection = _T("EnvironmentSettings");
  const TCHAR* kEntry = _T("PinUseStatus");
  struct Case {
    int stored;
    const char* lock;
    int expected;
  } cases[] = {{0, "on", 1}, {1, "off", 0}, {2, "on", 2}, {2, "off", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " " + c.lock);
    CGlobalFunction::MyWriteProfileInt(kSection, kEntry, c.stored);
    ASSERT_TRUE(sim->Ok(std::string("sim pin 1234")));
    // The lock as the SIM has it, without asking for the PIN again.
    ASSERT_TRUE(sim->Ok(std::string("sim state ") + (std::string(c.lock) == "on" ? "pin" : "ready")));
    ASSERT_TRUE(sim->Ok("sim state ready"));
    if (std::string(c.lock) == "on") {
      m_mbn.RequestToMBN(MBN_REQUEST_ENABLE_PIN, (long)_T("1234"));
      ASSERT_TRUE(WaitForCode(MBN_NOTIFY_ENABLE_PIN_SUCCEEDED));
    } else {
      m_mbn.RequestToMBN(MBN_REQUEST_DISABLE_PIN, (long)_T("1234"));
      ASSERT_TRUE(WaitForCode(MBN_NOTIFY_DISABLE_PIN_SUCCEEDED));
    }
    CGlobalFunction::MyWriteProfileInt(kSection, kEntry, c.stored);
    ClearNotices();
    ASSERT_EQ(m_mbn.MB_GetPinTypeAndState(), 1);
    ASSERT_TRUE(WaitForCode(MBN_NOTIFY_GET_PIN_STATE_COMPLETE));
    EXPECT_EQ((int)CGlobalFunction::MyGetProfileInt(kSection, kEntry, -1), c.expected);
  }
}

TEST_F(MbnNotifications, NothingIsDispatchedWhileTheProgramCloses) {
  auto* sim = Start();
  ASSERT_TRUE(sim);
  CommonFlagAdapter flags;
  flags.SetProgramIsClosingNow(1);
  ASSERT_TRUE(sim->Ok("signal 1"));
  sim->Unplug();
  ASSERT_TRUE(PumpUntil([&] { return LogHas(_T("[MBN][STATE] OnInterfaceRemoval()")); }));
  EXPECT_TRUE(Codes().empty());
  flags.SetProgramIsClosingNow(0);
}

}  // namespace
