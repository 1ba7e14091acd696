// Closing the program while its Internet connection is being set up, against
// the modem simulator holding the activation and a stand-in logind on a
// private bus: the suspend's close cannot wait, so it takes the attempt back
// at the modem first and then ends the program, with nothing left behind.
#include <signal.h>

#include <algorithm>

#include "FakeLogind.h"
#include "ModemSimHarness.h"
#include "ProgramSupport.h"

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
