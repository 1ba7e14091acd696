// The connection-UI state and its inputs against the modem simulator: the
// setter's side effects, the registration and network-state reports, and
// the network-name lookup.
#include <AtChannel.h>
#include <GlobalFunction.h>

#include "support/FakeFrame.h"
#include "support/StartupFixture.h"

using namespace startuptest;
using namespace connstate;

namespace {

// Puts a FakeFrame on the base fixture's facade and clears the connection flags and the network
// name, so each test starts unconnected and unnamed. The frame records what the state setter does
// to it: labels, timers, button, tray icon and messages to the view.
class StateTest : public StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    m_frame = std::make_unique<FakeFrame>(*m_facade);
    m_facade->SetInternetConnecting(0);
    m_facade->SetWirelessInternetConnectedOrNot(0);
    m_facade->SetInternetConnectingOrDisconnectingStatus(0);
    m_facade->SetCurrentNetworkName(_T(""));
  }
  // The frame was built on the facade, so it goes before the base fixture takes its own parts
  // down.
  void TearDown() override {
    m_frame.reset();
    StartupFixture::TearDown();
  }
  CConnectionState& State() { return m_frame->m_state; }
  // The handler receives a heap CString by pointer, and nothing on this side deletes it.
  void Creg(const char16_t* text) { State().OnCregNotification(new CString(text)); }
  void NwState(const char16_t* text) { State().OnNwStateNotification(new CString(text)); }
  std::unique_ptr<FakeFrame> m_frame;
};

// In service, searching and connecting are all dropped while the state is Reading Sim, and the
// state is checked only after all three. Device not found is the one tried here that gets through.
TEST_F(StateTest, WhileTheSimIsReadOnlyALostDeviceChangesTheState) {
  StartModem();
  State().SetState(UI_READING_SIM, 0);
  Creg(u"\r\n+CREG: 1\r\n");
  Creg(u"\r\n+CREG: 2\r\n");
  State().SetState(UI_CONNECTING, 0);
  EXPECT_EQ(State().Get(), UI_READING_SIM);
  State().SetState(UI_DEVICE_NOT_FOUND, 0);
  EXPECT_EQ(State().Get(), UI_DEVICE_NOT_FOUND);
  EXPECT_EQ(m_frame->m_trayIcon, 1);
  EXPECT_EQ(m_frame->m_signal, -1);  // the indications were cleared
}

TEST_F(StateTest, RegistrationAnswersAndReportsSetTheirStates) {
  StartModem();
  // The name is set beforehand so that the in-service label has a text to show.
  m_facade->SetCurrentNetworkName(_T("Tavrino Mobile"));
  // This is the answer form, mode 0 and status 5. The later calls use the report form with the
  // status alone, so both paths of the parser are run.
  Creg(u"\r\n+CREG: 0,5\r\n\r\nOK\r\n");
  EXPECT_EQ(State().Get(), UI_IN_SERVICE);
  EXPECT_EQ(m_frame->m_roaming, 1);
  EXPECT_TRUE(LogHas(u"[CM][STATE] SetState : InService Roaming"));
  ASSERT_FALSE(m_frame->m_labels.empty());
  EXPECT_EQ(m_frame->m_labels.back(), CString(u"Tavrino Mobile"));
  // Status 1 must also take back the roaming mark that status 5 had set.
  Creg(u"\r\n+CREG: 1\r\n");
  EXPECT_EQ(m_frame->m_roaming, 0);
  EXPECT_TRUE(LogHas(u"[CM][STATE] SetState : InService"));
  Creg(u"\r\n+CREG: 0\r\n");
  EXPECT_EQ(State().Get(), UI_INVALID_SERVICE);
  EXPECT_EQ(m_frame->m_labelIds.back(), 278u);
  Creg(u"\r\n+CREG: 3\r\n");
  EXPECT_EQ(State().Get(), UI_LIMITED_SERVICE);
  // Unknown: unchanged, asked again in 100 ms.
  Creg(u"\r\n+CREG: 4\r\n");
  // Limited service is left over from status 3, which shows that status 4 brings no state of its
  // own.
  EXPECT_EQ(State().Get(), UI_LIMITED_SERVICE);
  EXPECT_EQ(m_frame->m_timers[TIMER_REGISTRATION], 100u);
  // A text without CREG: parses to -1, which maps to no state.
  Creg(u"\r\nOK\r\n");
  EXPECT_EQ(State().Get(), UI_LIMITED_SERVICE);
}

// The two reports are treated differently over Connecting: status 1 is held back, status 2
// replaces it.
TEST_F(StateTest, SearchingIsShownEvenWhileAConnectionIsBeingSetUp) {
  StartModem();
  State().SetState(UI_CONNECTING, 0);
  Creg(u"\r\n+CREG: 1\r\n");
  EXPECT_EQ(State().Get(), UI_CONNECTING);  // in service is not shown over connecting
  Creg(u"\r\n+CREG: 2\r\n");
  EXPECT_EQ(State().Get(), UI_SEARCHING);
  EXPECT_EQ(m_frame->m_button, 4);
  EXPECT_EQ(m_frame->m_labelIds.back(), 598u);
}

TEST_F(StateTest, ADisconnectAskedWhenNothingIsUpEndsDisconnected) {
  StartModem();
  // The modem reports no active context.
  ASSERT_TRUE(Ctl("answer AT%IPDPACT? => %IPDPACT: 1,0,0 | OK"));
  // The flag claims a connection while the modem reports none, the mismatch this test is about.
  m_facade->SetWirelessInternetConnectedOrNot(1);
  // The state is read straight after this call, so the step from disconnecting to disconnected has
  // to happen inside it.
  State().SetState(UI_DISCONNECTING, 0);
  EXPECT_EQ(State().Get(), UI_DISCONNECTED);
  EXPECT_EQ(m_facade->IsTheWirelessInternetConnectedOrNot(), 0);
  EXPECT_EQ(m_facade->IsTheInternetConnectingOrDisconnectingStatus(), 0);
  EXPECT_EQ(m_frame->m_button, 0);
  ASSERT_EQ(m_frame->m_viewResults.size(), 1u);  // the view hears the connection ended
  EXPECT_EQ(m_frame->m_viewResults[0].first, (WPARAM)-1);
  EXPECT_EQ(m_frame->m_labelIds.back(), 505u);  // a connection was up
}

// Counterpart of the test before: the connected flag is still 0 from SetUp, so the button changes
// but no label is added.
TEST_F(StateTest, DisconnectedWithoutAConnectionKeepsTheLabel) {
  StartModem();
  State().SetState(UI_SEARCHING, 0);
  size_t labels = m_frame->m_labelIds.size();
  State().SetState(UI_DISCONNECTED, 0);
  EXPECT_EQ(m_frame->m_labelIds.size(), labels);
  EXPECT_EQ(m_frame->m_button, 0);
}

TEST_F(StateTest, ASignalLostWhileConnectedReconnectsWhenItReturns) {
  StartModem();
  // The setting is written to the profile and would outlive the test, so the last line sets it
  // back to 0.
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoConnectAtUnstableSignal"), 1);
  m_facade->SetMccMnc(_T("26201"));
  m_facade->SetWirelessInternetConnectedOrNot(1);
  // A signal of -1 while connected is what arms the reconnect timer.
  NwState(u"%NWSTATE: -1,26201,NONE,NONE");
  EXPECT_EQ(m_frame->m_networkType, NET_DISCONNECTED);
  ASSERT_EQ(m_frame->m_timers.count(TIMER_RECONNECT), 1u);
  // The timer is fired by hand. The connection flag drops only afterwards, so the next report
  // finds a lost connection with a reconnect due.
  State().OnTimer(TIMER_RECONNECT);
  m_facade->SetWirelessInternetConnectedOrNot(0);
  NwState(u"%NWSTATE: 20,26201,3G,HSDPA");
  EXPECT_EQ(m_frame->m_networkType, NET_HSPA);
  EXPECT_EQ(State().Get(), UI_CONNECTING);
  EXPECT_EQ(m_facade->IsTheInternetConnecting(), 1);
  // The state alone would not prove a dial, so the simulator must also see the command within
  // three seconds.
  EXPECT_TRUE(m_sim->WaitForCommand("AT%IPDPACT=1", 3000));
  CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoConnectAtUnstableSignal"), 0);
}

TEST_F(StateTest, AReportWithAnMccMncTheSimDidNotGiveChoosesTheProfileAgain) {
  StartModem();
  m_facade->SetMccMnc(_T(""));
  m_facade->SetOldMccMnc(_T(""));
  // All eight digits are kept as the MCC-MNC; nothing is cut to the usual five or six at this
  // point.
  NwState(u"\r\n%NWSTATE: 17,50503823,3G,NONE\r\n");
  EXPECT_EQ(CString(m_facade->GetMccMnc()), CString(u"50503823"));
  EXPECT_EQ(CString(m_facade->GetOldMccMnc()), CString(u"50503823"));
  EXPECT_EQ(m_frame->m_profileChoices, 1);
  EXPECT_EQ(m_frame->m_signal, 17);
  // With a single field there is no MCC-MNC to compare, so the count of profile choices stays at
  // 1.
  NwState(u"%NWSTATE: 17");  // one field: nothing
  EXPECT_EQ(m_frame->m_profileChoices, 1);
}

TEST_F(StateTest, AnEmptyProviderNameComesFromTheProfileTableByMccMnc) {
  StartModem();
  // Both of the modem's own sources are emptied: the operator answer carries no name and the
  // provider answer only a pair of quotes. That leaves the table.
  ASSERT_TRUE(Ctl("answer AT+COPS? => +COPS: 0 | OK"));
  ASSERT_TRUE(Ctl("answer AT*TSPN? => *TSPN: \"\" | OK"));
  m_facade->SetMccMncFromAir(_T("732101"));
  m_facade->SetOldMccMnc(_T("732101"));
  m_facade->SetModemIsConnectedOrNot(1);
  m_facade->SetUsimReadingHasBeenCompleted(1);
  m_frame->m_providers[u"732101"] = u"Colombia Movil";
  State().SetState(UI_IN_SERVICE, 0);
  // Being in service without a name starts the lookup by timer rather than at once.
  ASSERT_EQ(m_frame->m_timers[TIMER_GET_NETWORK_NAME], 100u);
  State().OnTimer(TIMER_GET_NETWORK_NAME);
  ASSERT_EQ(m_frame->m_providerLookups.size(), 1u);
  EXPECT_EQ(m_frame->m_providerLookups[0], CString(u"732101"));  // three-digit MNC
  EXPECT_EQ(CString(m_facade->GetCurrentNetworkName()), CString(u"Colombia Movil"));
  EXPECT_EQ(State().Get(), UI_IN_SERVICE);
  EXPECT_EQ(m_frame->m_labels.back(), CString(u"Colombia Movil"));
}

TEST_F(StateTest, TheRequestFromOtherPartsShowsRadioOffInPlaceOfInService) {
  StartModem();
  // The radio is turned off in the simulator and in the facade's flag, so the two agree whichever
  // is asked.
  ASSERT_TRUE(Ctl("radio off"));
  m_facade->SetRFMode(0);
  // The request goes through OnSetStateRequest, not SetState, because the swap to the radio-off
  // state is checked on that route.
  State().OnSetStateRequest(UI_IN_SERVICE);
  EXPECT_EQ(State().Get(), UI_INVALID_SERVICE);
  EXPECT_TRUE(LogHas(u"[CM][STATE] SetState : Wireless WAN Off"));
}

}  // namespace
