// Start-up and shut-down against the simulated Mobile Broadband service:
// the interface chosen by manufacturer, the state read at start-up by ready
// state, the nine sinks advised (and unadvised again on every way out), and
// a second start-up after a shut-down.
#include <CommonFlagAdapter.h>
#include <tav/mbn.h>

#include "MBNEventSinks.h"
#include "support/MbnFixture.h"

using namespace mbntest;

namespace {

class MbnStartUp : public MbnFixture {};

TEST_F(MbnStartUp, FindsTheModemReadsItsStateAndAdvisesNineSinks) {
  auto& sim = StartSim();
  ASSERT_TRUE(sim.Started()) << sim.error();
  ASSERT_NO_FATAL_FAILURE(OpenAtPort());
  CString id = StartUp();
  ASSERT_FALSE(id.IsEmpty());
  EXPECT_EQ(id.GetLength(), 38);  // a GUID text
  EXPECT_EQ(m_mbn.GetCurrentMBNInterfaceGUI(), id);
  EXPECT_EQ(MBNConnectionAdapter::IsAdviseDone(), 1);
  EXPECT_EQ(TavMbnAdvisedSinkCount(), 9);
  EXPECT_EQ(m_mbn.GetCurrentMBNReadyState(), MBN_READY_STATE_INITIALIZED);
  EXPECT_EQ(m_mbn.GetCurrentMBNRegisterState(), MBN_REGISTER_STATE_HOME);
  EXPECT_EQ(m_mbn.GetCurrentMBNActivationState(), MBN_ACTIVATION_STATE_DEACTIVATED);
  EXPECT_EQ(m_mbn.IsNowCheckingPinOrNot(), 0);
  CommonFlagAdapter flags;
  EXPECT_EQ(CString(flags.GetCurrentNetworkName()), _T("Tavrino Mobile"));
  EXPECT_EQ(CString(flags.GetMccMnc()), _T("26201"));
  EXPECT_EQ(CString(flags.GetCurrentSWVersion()), _T("P5_FW_1.0.3"));
  EXPECT_EQ(flags.IsTheUSIMInserted(), 1);
  EXPECT_TRUE(WaitForMessage(WM_MBN_HOME_PROVIDER_FOUND, 0));
  EXPECT_TRUE(LogHas(_T("[MBN][STATE] Find Manufacture succeeded! - Tavrino")));
  EXPECT_TRUE(LogHas(_T("[MBN][INFO] Model \t\t\tPelta5")));
  // The message store is the modem's, set over the AT port.
  bool cpms = false;
  for (auto& line : sim.History()) cpms |= line == "AT+CPMS=\"ME\",\"ME\",\"ME\"";
  EXPECT_TRUE(cpms);
  // The PIN state answer arrives as 701 with the PIN information.
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_GET_PIN_STATE_COMPLETE));
  for (const Notice& n : Notices())
    if (n.message == WM_MBN_NOTIFICATION && n.wParam == MBN_NOTIFY_GET_PIN_STATE_COMPLETE) {
      EXPECT_EQ(n.pin.pinType, MBN_PIN_TYPE_PIN1);
      EXPECT_EQ(n.pin.attemptsRemaining, 3u);
    }
}

struct ReadyCase {
  const char* name;
  const char* command;     // simulator control command
  MBN_READY_STATE ready;
  bool found;              // a non-empty interface id
  int checkingPin;
  int simInserted;
};

TEST_F(MbnStartUp, EachReadyStateStartsAsItMust) {
  const ReadyCase cases[] = {
      {"PIN locked", "sim state pin", MBN_READY_STATE_DEVICE_LOCKED, true, 1, 1},
      {"PUK locked", "sim state puk", MBN_READY_STATE_DEVICE_BLOCKED, true, 1, 1},
      {"SIM absent", "sim state absent", MBN_READY_STATE_SIM_NOT_INSERTED, true, 1, 0},
      {"SIM blocked", "sim state blocked", MBN_READY_STATE_BAD_SIM, true, 0, 1},
      {"device failure", "mbn ready 4", MBN_READY_STATE_FAILURE, false, 0, 1},
      {"stack off", "mbn ready 0", MBN_READY_STATE_OFF, true, 0, 1},
  };
  for (const ReadyCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto& sim = StartSim();
    ASSERT_TRUE(sim.Started()) << sim.error();
    ASSERT_NO_FATAL_FAILURE(OpenAtPort());
    ASSERT_TRUE(sim.Ok(c.command));
    sim.Lines("history clear");
    CString id = StartUp();
    EXPECT_EQ(!id.IsEmpty(), c.found);
    EXPECT_EQ(m_mbn.GetCurrentMBNReadyState(), c.ready);
    EXPECT_EQ(m_mbn.IsNowCheckingPinOrNot(), c.checkingPin);
    CommonFlagAdapter flags;
    EXPECT_EQ(flags.IsTheUSIMInserted(), c.simInserted);
    if (c.checkingPin) {
      // Locked: no storage command, registration, signal, connection or SMS set-up.
      for (auto& line : sim.History()) EXPECT_EQ(line.find("CPMS"), std::string::npos) << line;
      EXPECT_EQ(m_mbn.MB_UpdateRSSI(), 0);
      EXPECT_TRUE(LogHas(_T("[MBN][ERROR] Signal interface does not assign.")));
    }
    TearDown();
    SetUp();
  }
}

TEST_F(MbnStartUp, ChoosesTheInterfaceOfTheExpectedManufacturer) {
  auto& other = StartSim();
  ASSERT_TRUE(other.Started()) << other.error();
  ASSERT_TRUE(other.Ok("mbn device manufacturer Elsewhere"));
  auto& ours = StartSim();
  ASSERT_TRUE(ours.Started()) << ours.error();
  ASSERT_TRUE(ours.Ok("mbn device manufacturer TAVRINO"));
  ASSERT_TRUE(ours.Ok("mbn device model Chosen"));
  CString id = StartUp();
  ASSERT_FALSE(id.IsEmpty());
  EXPECT_TRUE(LogHas(_T("[MBN][INFO] Model \t\t\tChosen")));

  ASSERT_TRUE(ours.Ok("mbn device manufacturer Nobody"));
  ClearNotices();
  EXPECT_TRUE(m_mbn.MB_InitModem().IsEmpty());
  EXPECT_TRUE(LogHas(_T("[MBN][ERROR] Can't find a modem interface.")));
}

TEST_F(MbnStartUp, ClosingCancelsTheStartUp) {
  auto& sim = StartSim();
  ASSERT_TRUE(sim.Started()) << sim.error();
  MBNConnectionAdapter::SetTargetWndForMBN(Target());
  CommonFlagAdapter flags;
  flags.SetCloseMode(1);
  EXPECT_TRUE(m_mbn.MB_InitModem().IsEmpty());
  EXPECT_TRUE(LogHas(_T("[MBN][STATE] MB_InitModem Canceled because CM closing.")));
  EXPECT_EQ(TavMbnLiveObjectCount(), 0);
}

TEST_F(MbnStartUp, AFailedAdviseLeavesNoSinkAdvised) {
  auto& sim = StartSim();
  ASSERT_TRUE(sim.Started()) << sim.error();
  ASSERT_NO_FATAL_FAILURE(OpenAtPort());
  MBNConnectionAdapter::SetTargetWndForMBN(Target());
  ASSERT_FALSE(m_mbn.MB_InitModem().IsEmpty());
  TavMbnFailNextAdvise(__uuidof(IMbnSmsEvents), E_FAIL);  // sink 5 in advise order
  m_mbn.MB_RegisterForNotification();
  EXPECT_EQ(MBNConnectionAdapter::IsAdviseDone(), 0);
  EXPECT_TRUE(LogHas(_T("[MBN][ERROR] Error occurred during registering notifications: Advise(5)")));
  // Sinks 0 to 4 were advised: none stays, so the service calls none later.
  EXPECT_EQ(TavMbnAdvisedSinkCount(), 0);
  // A second try advises all nine.
  m_mbn.MB_RegisterForNotification();
  EXPECT_EQ(MBNConnectionAdapter::IsAdviseDone(), 1);
  EXPECT_EQ(TavMbnAdvisedSinkCount(), 9);
}

TEST_F(MbnStartUp, RepeatedAndSecondStartUpsLeakNoSinks) {
  auto& sim = StartSim();
  ASSERT_TRUE(sim.Started()) << sim.error();
  ASSERT_NO_FATAL_FAILURE(OpenAtPort());
  ASSERT_FALSE(StartUp().IsEmpty());
  // The main program's detection runs again: new managers, advised again.
  ASSERT_FALSE(m_mbn.MB_InitModem().IsEmpty());
  m_mbn.MB_RegisterForNotification();
  EXPECT_EQ(TavMbnAdvisedSinkCount(), 9);
  EXPECT_EQ(MBEventSinkBase::LiveSinks(), 9);

  m_mbn.ReleaseAllInterface();
  EXPECT_EQ(TavMbnAdvisedSinkCount(), 0);
  EXPECT_EQ(MBEventSinkBase::LiveSinks(), 0);
  EXPECT_EQ(TavMbnLiveObjectCount(), 0);

  // A second start-up works as the first and hears each event once.
  ASSERT_FALSE(StartUp().IsEmpty());
  EXPECT_EQ(TavMbnAdvisedSinkCount(), 9);
  ClearNotices();
  ASSERT_TRUE(sim.Ok("signal 2"));
  ASSERT_TRUE(WaitForCode(MBN_NOTIFY_RSSI_LEVEL));
  PumpUntil([] { return false; }, 300);
  int n = 0;
  for (auto& c : Codes(false)) n += c == std::to_string(MBN_NOTIFY_RSSI_LEVEL);
  EXPECT_EQ(n, 1) << ::testing::PrintToString(Codes());
  m_mbn.ReleaseAllInterface();
  EXPECT_EQ(MBEventSinkBase::LiveSinks(), 0);
  EXPECT_EQ(TavMbnLiveObjectCount(), 0);
}

}  // namespace
