// Closing the program while its Internet connection is being set up, against
// the modem simulator holding the activation and a stand-in logind on a
// private bus: the suspend's close cannot wait, so it takes the attempt back
// at the modem first and then ends the program, with nothing left behind;
// the user's own close waits for the attempt's end.
#include <signal.h>

#include <algorithm>

#include "FakeLogind.h"
#include "ModemSimHarness.h"
#include "ProgramSupport.h"
#include "ScreenshotSupport.h"
#include "TrayHost.h"

using namespace apptest;

namespace {

class ConnectingClose : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallProgram();
    std::error_code ec;
    std::filesystem::remove(LogPath(), ec);
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoInternet"), 1);
    std::string why;
    if (!m_logind.Start(&why)) GTEST_SKIP() << why;
    // The program inherits it: its logind is the stand-in.
    setenv("TAV_LOGIND_BUS_ADDRESS", m_logind.Address().c_str(), 1);
    tavtest::ModemSimHarness::Options o;
    m_sim = std::make_unique<tavtest::ModemSimHarness>(o);
    ASSERT_TRUE(m_sim->Started()) << m_sim->error();
  }
  void TearDown() override {
    Stop(m_program);
    StopAllPrograms();
    m_sim.reset();
    unsetenv("TAV_LOGIND_BUS_ADDRESS");
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoInternet"), 0);
  }
  void Ctl(const std::string& command) {
    std::string reply = m_sim->Control(command);
    ASSERT_EQ(reply.compare(0, 2, "OK"), 0) << command << " -> " << reply;
  }
  static int Count(const std::string& log, const std::string& text) {
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int i = 0; i < ms / 20; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
  }

  tavtest::FakeLogind m_logind;
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
  pid_t m_program = 0;
};

TEST_F(ConnectingClose, ASuspendWhileConnectingDisconnectsFirstThenEndsTheProgram) {
  // The modem never answers the activation in the test's time: the program
  // stays connecting until its watchdog would give up, 6 s on.
  Ctl("activation 600000");
  m_program = Start({ProgramPath()}, {"TAV_WINDOWS_VERSION=6.0"});
  ASSERT_GT(m_program, 0);
  ASSERT_TRUE(WaitForLog("[INTERNET][STATE] Connect Internet", 90000)) << ReadLog().substr(0, 8000);
  ASSERT_TRUE(m_sim->WaitForCommand("AT%IPDPACT=1,1", 5000)) << "the activation was never asked for";
  ASSERT_TRUE(WaitFor([&] { return m_logind.CountLocks("sleep", true) == 1; }, 3000)) << "no delay lock";
  ASSERT_EQ(Count(ReadLog(), "[CM][TIMER] Timeout Count : 6"), 0) << "the attempt ended too early for the test";

  // The system goes to sleep: the close cannot wait for the attempt's end.
  m_logind.PrepareForSleep(true);
  EXPECT_EQ(WaitExit(m_program, 30000), 0) << "the program hangs or fails: " << ReadLog().substr(0, 12000);
  m_program = 0;
  std::string log = ReadLog();
  size_t cancel = log.find("[CM][STATE] CM OnClose() while connecting: disconnecting first.");
  ASSERT_NE(cancel, std::string::npos) << log.substr(0, 12000);
  size_t disconnecting = log.find("[CM][STATE] SetState : Internet Disconnecting", cancel);
  size_t closed = log.find("[CM][STATE] Closed the program.", cancel);
  ASSERT_NE(disconnecting, std::string::npos) << log.substr(cancel);
  ASSERT_NE(closed, std::string::npos) << log.substr(cancel);
  EXPECT_LT(disconnecting, closed);
  EXPECT_EQ(Count(log, "[CM][STATE] CM OnClose() refused while connecting."), 0);
  EXPECT_EQ(log.find("[CM][ERROR] The close met an error"), std::string::npos) << log.substr(cancel);
  EXPECT_EQ(log.find("OnInternetConnectionNotification : Connection"), std::string::npos);
  EXPECT_EQ(m_logind.CountLocks("sleep", true), 0) << "the sleep still waits";
  EXPECT_TRUE(ProgramsOfThisRoot().empty());

  // The attempt was taken back at the modem: no context comes up after the
  // program has gone. The simulator still answers; it ends with the harness.
  EXPECT_EQ(m_sim->Control("get pdp-pending", 5000), "OK 0") << "the modem still activates the context";
  EXPECT_EQ(m_sim->Control("get pdp", 5000), "OK 0");
  std::vector<std::string> history = m_sim->History();
  auto asked = std::find(history.begin(), history.end(), "AT%IPDPACT=1,1");
  ASSERT_NE(asked, history.end());
  EXPECT_NE(std::find(asked, history.end(), "AT%IPDPACT=1,0"), history.end()) << "the attempt was never taken back";
  const int sim = m_sim->pid();
  m_sim.reset();
  EXPECT_NE(kill(sim, 0), 0) << "the simulator still runs";
}

}  // namespace

namespace {

using namespace shots;

// The user's own close, with the main window's close button on a private X
// server: while connecting it is refused without a question; once the
// attempt has ended the same button asks and closes.
class ConnectingCloseOnScreen : public SkinnedXvfbTest {
 protected:
  void SetUp() override {
    SkinnedXvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallProgram();
    std::error_code ec;
    std::filesystem::remove(LogPath(), ec);
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoInternet"), 1);
    // No place kept from an earlier close: the window opens centred.
    CGlobalFunction::MyWriteProfileInt(_T("Perch_Settings"), _T("x"), -1);
    CGlobalFunction::MyWriteProfileInt(_T("Perch_Settings"), _T("y"), -1);
    setenv("DISPLAY", Name().c_str(), 1);
    m_sim = std::make_unique<tavtest::ModemSimHarness>(tavtest::ModemSimHarness::Options{});
    if (!m_sim->Started()) GTEST_SKIP() << "the modem simulator did not start: " << m_sim->error();
  }
  void TearDown() override {
    Stop(m_program);
    StopAllPrograms();
    m_sim.reset();
    unsetenv("DISPLAY");
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoInternet"), 0);
    SkinnedXvfbTest::TearDown();
  }
  static bool Xdo(const std::vector<std::string>& args) {
    std::vector<std::string> cmd = {"xdotool"};
    cmd.insert(cmd.end(), args.begin(), args.end());
    return tavtest::RunProgram(cmd) == 0;
  }
  static int Count(const std::string& text) {
    std::string log = ReadLog();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  // The close button of the main window, centred on the screen at its first
  // start: pressed and released like a user's click.
  static bool ClickClose() {
    const int left = (1280 - 257) / 2, top = (1024 - 327) / 2;
    if (!Xdo({"mousemove", std::to_string(left + 230), std::to_string(top + 16)})) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!Xdo({"mousedown", "1"})) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return Xdo({"mouseup", "1"});
  }
  // Clicks until the program logs that many closes (a busy program may miss
  // a click); false when it never does.
  static bool CloseClicked(int closes) {
    for (int tries = 0; tries < 3; ++tries) {
      if (!ClickClose()) return false;
      for (int i = 0; i < 75; ++i) {
        if (Count("[CM][STATE] CM OnClose()") >= closes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
    }
    return false;
  }

  TrayHost m_tray{Name()};
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
  pid_t m_program = 0;
};

TEST_F(ConnectingCloseOnScreen, TheCloseButtonIsRefusedWhileConnectingAndAsksOnceTheAttemptEnded) {
  ASSERT_TRUE(m_tray.ok());
  ASSERT_TRUE(m_sim->Ok("activation 600000"));
  m_program = Start({ProgramPath()}, {"TAV_WINDOWS_VERSION=6.0"});
  ASSERT_GT(m_program, 0);
  ASSERT_TRUE(WaitForLog("[INTERNET][STATE] Connect Internet", 90000)) << ReadLog().substr(0, 8000);
  ASSERT_TRUE(CloseClicked(1)) << ReadLog().substr(0, 12000);
  const int refused = Count("[CM][STATE] CM OnClose() refused while connecting.");
  EXPECT_GE(refused, 1);
  EXPECT_EQ(Count("[CM][STATE] CM OnClose()"), refused) << "a close went on while connecting";
  ASSERT_EQ(Count("[CM][TIMER] Timeout Count : 6"), 0) << "the attempt ended before the click";
  EXPECT_TRUE(Running(m_program));

  // The watchdog ends the attempt; then the button asks, and Yes closes.
  ASSERT_TRUE(WaitForLog("OnInternetConnectionNotification : Disconnection", 20000)) << ReadLog().substr(0, 12000);
  ASSERT_TRUE(CloseClicked(refused + 1)) << ReadLog().substr(0, 12000);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(Running(m_program)) << "closed without the question";
  { Shot shot(Server(), "connecting_close_question"); }
  ASSERT_TRUE(Xdo({"key", "Return"}));
  EXPECT_EQ(WaitExit(m_program, 30000), 0) << ReadLog().substr(0, 12000);
  m_program = 0;
  EXPECT_EQ(Count("[CM][STATE] CM OnClose() refused while connecting."), refused);
  EXPECT_EQ(Count("[CM][STATE] Closed the program."), 1);
}

}  // namespace
