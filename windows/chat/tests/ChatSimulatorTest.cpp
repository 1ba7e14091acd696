// The chat window's send through the connection facade against the modem
// simulator, the worker on a thread of its own: a message the modem takes
// ends as "transfer completed" and joins the entries; one it refuses ends
// as "transfer failed" in bold, is not kept, and the boxes come back.
#include <gtest/gtest.h>

#include <CommonFlagAdapter.h>
#include <ModemSimHarness.h>

#include "ConvoviewFrame.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "RoutelayAdapter.h"
#include "support/DialogFixture.h"

#include <tav/user.h>

#include <memory>
#include <string>

namespace {

// A click on Send starts the real worker, which passes the message through the facade to the
// simulated modem and reports to the frame and to the owner. The tests therefore have to pump
// messages until the worker is done before they look at anything.
class ChatSimulatorTest : public dlgtest::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    ASSERT_TRUE(loaded);
    facade = std::make_unique<RoutelayAdapter>();
    sim = std::make_unique<tavtest::ModemSimHarness>(tavtest::ModemSimHarness::Options{});
    if (!sim->Started()) GTEST_SKIP() << "the modem simulator did not start: " << sim->error();
    ATConnectionAdapter::SetTargetWndForAT(&owner);
    std::u16string path(sim->DevicePath().begin(), sim->DevicePath().end());
    ASSERT_EQ(facade->ConnectATPort(path.c_str()), 1) << "the simulator's port did not open";
    CString response;
    facade->SendATCommand(_T("E0"), response, AT_PREFIX_AT);
    // The simulator's record is emptied after the setup command, so that PdusSent counts what the
    // test itself sends.
    sim->Ok("sent clear");
    // The window refuses to send without a connected modem or while another send is marked as
    // running, so both flags are set before the first click.
    facade->SetModemIsConnectedOrNot(1);
    facade->SetMessageIsToBeSendingNow(0);
    AnswerBoxes(IDOK);
    frame = new CConvoviewFrame(&owner);
    ASSERT_TRUE(frame->Create(CConvoviewFrame::IDD, CWnd::FromHandle(::GetDesktopWindow())));
    frame->SetReceiverNameAndNumber(u"", u"+4917012345");
    Pump();
  }
  void TearDown() override {
    // The worker uses the frame, the owner and the port, so it has to finish before these are
    // taken down. The port is then closed before the simulator behind it goes away.
    WaitForEnd();
    if (frame && frame->GetSafeHwnd()) frame->DestroyWindow();
    if (sim && facade) facade->DisconnectATPort(1);
    sim.reset();
    facade.reset();
    // The flag outlives the facade and would otherwise tell the next test that a modem is
    // connected.
    CommonFlagAdapter().SetModemIsConnectedOrNot(0);
    DialogTest::TearDown();
  }
  // A send gives the owner two state messages, one at its start and one at its end, and the flag
  // must be clear as well. The owner's record is not emptied here, so after a second send in one
  // test the first one's messages would already satisfy the count.
  bool WaitForEnd() {
    return tav::PumpMessagesUntil(
        [&] { return owner.Of(WM_SMS_SENDING_STATE).size() >= 2 && !CommonFlagAdapter().IsMessageToBeSendingNow(); },
        20000);
  }
  void SendText(LPCTSTR text) {
    SetText(*frame, CConvoviewFrame::IDC_MESSAGE, text);
    Click(*frame, CConvoviewFrame::IDC_SEND);
    ASSERT_TRUE(WaitForEnd());
    // Messages still queued when the wait ends are handled here, before the test reads the window.
    Pump();
  }
  int PdusSent() {
    int n = 0;
    for (auto& line : sim->Lines("sent"))
      if (!line.empty()) ++n;
    return n;
  }
  static CString State(UINT id) {
    CString s;
    s.Format(CGlobalFunction::GetStringFromResource(518), (LPCTSTR)CGlobalFunction::GetStringFromResource(id));
    return s;
  }

  std::unique_ptr<tavtest::ModemSimHarness> sim;
  std::unique_ptr<RoutelayAdapter> facade;
  CConvoviewFrame* frame = nullptr;
};

TEST_F(ChatSimulatorTest, ATakenMessageCompletesAndJoinsTheEntries) {
  SendText(u"Hello from the chat");
  EXPECT_EQ(PdusSent(), 1);
  CXTPTaskPanelGroup* bubble = frame->GetPanel().FindGroup(1);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->GetAt(0)->GetCaption(), State(521));
  ASSERT_EQ(frame->GetEntries().GetCount(), 1);
  EXPECT_EQ(CString(frame->GetEntries().GetHead().GetMessageW()), CString(u"Hello from the chat"));
  ASSERT_EQ(owner.Of(WM_SMS_SEND_COMPLETED).size(), 1u);
  EXPECT_EQ(owner.Of(WM_SMS_SEND_COMPLETED)[0].wParam, (WPARAM)frame);
  EXPECT_TRUE(frame->GetDlgItem(CConvoviewFrame::IDC_SEND)->IsWindowEnabled());
  EXPECT_EQ(TextOf(*frame, CConvoviewFrame::IDC_MESSAGE), CString(u""));
}

TEST_F(ChatSimulatorTest, ARefusedMessageFailsInBoldAndIsNotKept) {
  // The fault is set for one AT+CMGS command, the one that submits the message, so the refusal
  // comes from the modem and not from the window's own checks.
  ASSERT_TRUE(sim->Ok("fault error on=AT+CMGS count=1"));
  SendText(u"This one is refused");
  CXTPTaskPanelGroup* bubble = frame->GetPanel().FindGroup(1);
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->GetAt(0)->GetCaption(), State(526));
  EXPECT_TRUE(bubble->GetAt(0)->IsBold());
  EXPECT_EQ(frame->GetEntries().GetCount(), 0);
  for (int id : {CConvoviewFrame::IDC_SEND, CConvoviewFrame::IDC_MESSAGE, CConvoviewFrame::IDC_NUMBER})
    EXPECT_TRUE(frame->GetDlgItem(id)->IsWindowEnabled()) << id;
  EXPECT_EQ(frame->GetSendingId(), 0);
}

}  // namespace
