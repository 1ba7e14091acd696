// The main view's Internet button against the modem simulator: the roaming
// question answered both ways, and a connect asked while an SMS is sent
// that starts when sending ends. The main frame is a stand-in that answers
// the state and records what the view asks of it.
#include <tav/user.h>

#include "DashpointView.h"
#include "GlobalFunction.h"
#include "MessageTable.h"
#include "QVStatusLog.h"
#include "RecordingParent.h"
#include "ShippedResources.h"
#include "../startup/tests/support/StartupFixture.h"

// Defined outside the unnamed namespace, so it has external linkage and code in other source files
// can refer to it by name.
CQVStatusLog g_StatusLog;

namespace {

// Puts a real view between a recorded frame and the simulated modem. Tests click or send to the
// view, then check three traces: the commands the modem got, the log, and the states asked of the
// frame.
class ViewInternet : public startuptest::StartupFixture {
 protected:
  void SetUp() override {
    StartupFixture::SetUp();
    ASSERT_TRUE(m_res.Load()) << "the build's Resource.dll is missing";
    StartModem();
    // A fatal assertion inside StartModem ends only that function, so its failure has to be
    // checked here before going on.
    if (HasFatalFailure()) return;
    // Set before the frame's window is made, so that requests arriving during the creation of the
    // view already get their answer.
    m_frame.answer = [](UINT m, WPARAM, LPARAM) -> LRESULT { return m == WM_GET_UI_STATE ? 2 : 0; };
    ASSERT_TRUE(m_frame.Make(0, 0, 257, 327, u"frame"));
    AfxGetApp()->m_pMainWnd = &m_frame;
    m_view = new CDashpointView;
    ASSERT_TRUE(m_view->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 245, 280), &m_frame,
                               AFX_IDW_PANE_FIRST, nullptr));
    m_view->ShowInternetButton(0, 0);
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoInternet"), 1);
    // A known start: signal present, SIM inserted, no roaming, and nothing connected, connecting
    // or being sent. Each test then changes only the condition it is about.
    m_facade->SetRSSIValue(3);
    m_facade->SetUSIMIsInsertedOrNot(1);
    m_facade->SetInternetConnecting(0);
    m_facade->SetInternetConnectingOrDisconnectingStatus(0);
    m_facade->SetWirelessInternetConnectedOrNot(0);
    m_facade->SetMessageIsToBeSendingNow(0);
    m_facade->SetCanWeConnectAnotherAPN(0);
    m_facade->SetCurrentRoamingStatus(0);
  }
  void TearDown() override {
    // The roaming test's hook refers to local variables of that test, which are gone by now, so no
    // later dialog may reach it.
    tav::SetModalDialogHook(nullptr);
    if (m_view) m_view->DestroyWindow();
    AfxGetApp()->m_pMainWnd = nullptr;
    if (m_frame.GetSafeHwnd()) m_frame.DestroyWindow();
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoInternet"), 0);
    StartupFixture::TearDown();
  }
  int Count(const std::string& command) {
    int n = 0;
    // Adds one for each sent line that contains the command. The counts cover everything sent so
    // far, not just the last step.
    for (const std::string& line : Sent()) n += line.find(command) != std::string::npos;
    return n;
  }
  std::vector<int> StatesAsked() {
    std::vector<int> out;
    for (const auto& m : m_frame.Of(WM_MAINFRAME_SET_UI_STATE)) out.push_back((int)m.wParam);
    return out;
  }

  tavtest::ShippedResources m_res;
  tavtest::RecordingParent m_frame;
  CDashpointView* m_view = nullptr;  // deletes itself with its window
};

TEST_F(ViewInternet, TheRoamingQuestionRefusedConnectsNothingAndAcceptedConnects) {
  m_facade->SetCurrentRoamingStatus(1);
  int asked = 0;
  // The hook holds this variable by reference, so changing it below changes the answer to the next
  // question.
  UINT answer = IDCANCEL;
  tav::SetModalDialogHook([&](HWND h) {
    ++asked;
    ::PostMessageW(h, WM_COMMAND, answer, 0);
  });
  m_view->OnButtonInternetClicked();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(LogHas(_T("[INTERNET][ROAMING] A user select do not connect to Internet.")));
  EXPECT_EQ(Count("IPDPACT=1,1"), 0);
  EXPECT_TRUE(StatesAsked().empty());

  answer = IDOK;
  m_view->OnButtonInternetClicked();
  EXPECT_EQ(asked, 2);
  // Still the total of the whole test: the refused click added none, the accepted one exactly one.
  EXPECT_EQ(Count("IPDPACT=1,1"), 1);
  EXPECT_EQ(StatesAsked(), std::vector<int>{6});
}

// State 0 announces the start of sending and 1 its end. The click in between is only remembered,
// and the connect command goes out once, from within the handling of the end.
TEST_F(ViewInternet, AConnectDuringAnSmsSendStartsWhenTheSendEnds) {
  m_view->SendMessage(WM_SMS_SENDING_STATE, 0, 0);
  EXPECT_EQ(Count("CNMI=0,0,0,1,0"), 1);
  EXPECT_EQ(Count("NWSTATE=0"), 1);
  // No dialog hook is needed here: roaming is off, so the click raises no question.
  m_view->OnButtonInternetClicked();
  EXPECT_TRUE(LogHas(_T("Because the SMS Sending now.")));
  EXPECT_EQ(Count("IPDPACT=1,1"), 0);

  m_view->SendMessage(WM_SMS_SENDING_STATE, 1, 0);
  EXPECT_EQ(Count("IPDPACT=1,1"), 1);
  EXPECT_EQ(Count("NWSTATE=1"), 1);
  EXPECT_EQ(Count("CNMI=2,1,0,1,0"), 1);
  EXPECT_EQ(m_facade->IsMessageToBeSendingNow(), 0);
}

}  // namespace
