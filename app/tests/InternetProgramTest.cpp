// The program's Internet connection against the modem simulator: the
// automatic connect after the start, the modem's traffic reports on the
// view, a disconnect; a connect the modem never answers, which the
// watchdog ends; and a two-APN profile whose first APN fails.
#include <cstring>

#include "ModemSimHarness.h"
#include "ProgramSupport.h"

using namespace apptest;

namespace {

class InternetProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallProgram();
    AddProfile("internet.test");
    std::error_code ec;
    std::filesystem::remove(LogPath(), ec);
    // The program copies its table to the data folder once: the copy goes.
    std::filesystem::remove(std::filesystem::path(LogPath()).parent_path() / "NetworkInfoTableData.xml", ec);
    CGlobalFunction::MyWriteProfileInt(_T("EnvironmentSettings"), _T("AutoInternet"), 1);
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
  // Vista: the modem reports the traffic itself; Windows 7: Mobile Broadband.
  void StartProgram(const char* version = "6.0") {
    m_program = Start({ProgramPath()}, {std::string("TAV_WINDOWS_VERSION=") + version});
    ASSERT_GT(m_program, 0);
  }
  size_t At(const std::string& text) { return ReadLog().find(text); }
  static std::string TablePath() { return tavtest::Root() + "/program/NetworkInfoTableData.xml"; }
  // A profile for the simulator's SIM (MCC-MNC 26201) in the program's table.
  static void AddProfile(const std::string& apn, const std::string& user = "") {
    std::ifstream in(TablePath());
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::string table = text.str();
    std::string entry = "<NetworkInfoTableID value=\"" + std::to_string(kTestProfile) +
                        "\" mccmnc=\"262-01\"><country>Testland</country>"
                        "<connect_name>Simulator</connect_name><provider_name>Simulator</provider_name><sp></sp><apn>" +
                        apn +
                        "</apn><user_name>" + user + "</user_name><password></password><primary_dns></primary_dns>"
                        "<second_dns></second_dns><phonenumber>*99#</phonenumber><qos_min></qos_min>"
                        "<qos_request></qos_request></NetworkInfoTableID>";
    size_t at = table.find("<Network_Info_table>");
    ASSERT_NE(at, std::string::npos);
    table.insert(at + strlen("<Network_Info_table>"), entry);
    std::ofstream(TablePath()) << table;
    // The user chose it at an earlier start with this SIM (several shipped
    // profiles fit the SIM too).
    KeepProfileChoice(kTestProfile);
  }

  static constexpr int kTestProfile = 9001;
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
  pid_t m_program = 0;
};

const char* kConnected = "OnInternetConnectionNotification : Connection";
const char* kEnded = "OnInternetConnectionNotification : Disconnection";

TEST_F(InternetProgram, ConnectsShowsTheModemsTrafficAndDisconnects) {
  InstallProgram();
  AddProfile("internet.test", "alice.tavrino");
  StartProgram();
  ASSERT_TRUE(WaitForLog(kConnected, 90000)) << ReadLog().substr(0, 6000);
  ASSERT_TRUE(WaitForLog("[CM][STATE] SetState : Internet Connected", 5000));
  // The modem's reports are switched on at the clock's first tick.
  Ctl("traffic 5000 9000");
  for (int i = 0; i < 100 && At("Uplink : 5, Downlink : 9") == std::string::npos; ++i) {
    Ctl("tgcount");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_NE(At("[INTERNET][INFO] Uplink : 5, Downlink : 9"), std::string::npos) << ReadLog().substr(0, 8000);

  HWND frame = WaitForWindow(5000);
  ASSERT_NE(frame, nullptr);
  ASSERT_TRUE(PostMessageW(frame, WM_MAINFRAME_SET_UI_STATE, 8, 0));
  ASSERT_TRUE(WaitForLog(kEnded, 20000)) << ReadLog().substr(0, 8000);
  EXPECT_TRUE(WaitForLog("[CM][STATE] SetState : Internet Disconneced", 5000));
  // The profile's user name went to the modem, never to the log.
  bool sent = false;
  for (const std::string& line : m_sim->History()) sent |= line.find("IPDPCFG=1,0,1,\"alice.tavrino\"") != std::string::npos;
  EXPECT_TRUE(sent);
  EXPECT_EQ(At("alice.tavrino"), std::string::npos);
}

TEST_F(InternetProgram, AConnectWithoutAnswerEndsDisconnectedByTheWatchdog) {
  Ctl("activation 600000");
  StartProgram();
  ASSERT_TRUE(WaitForLog("[INTERNET][STATE] Connect Internet", 90000)) << ReadLog().substr(0, 6000);
  ASSERT_TRUE(WaitForLog("[CM][TIMER] Timeout Count : 6", 15000)) << ReadLog().substr(0, 8000);
  ASSERT_TRUE(WaitForLog(kEnded, 5000));
  EXPECT_TRUE(WaitForLog("[CM][STATE] SetState : Internet Disconneced", 5000));
  EXPECT_EQ(At(kConnected), std::string::npos);
  EXPECT_EQ(At("Timeout Count : 7"), std::string::npos);
}

TEST_F(InternetProgram, ATwoApnProfileTriesItsSecondApnAfterTheFirstFails) {
  InstallProgram();
  AddProfile("first.apn / second.apn");  // in front of the first test's
  Ctl("activation 300 fail");
  StartProgram();
  ASSERT_TRUE(WaitForLog(kConnected, 90000)) << ReadLog().substr(0, 8000);
  size_t first = At("CM tries to connect to Internet with the first APN.");
  size_t second = At("CM tries to connect to Internet with the second APN.");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, At(kConnected));
}

TEST_F(InternetProgram, InMobileBroadbandModeTheServiceConnectsWithTheProfile) {
  StartProgram("6.1");
  ASSERT_TRUE(WaitForLog(kConnected, 90000)) << ReadLog().substr(0, 8000);
  EXPECT_TRUE(WaitForLog("[MBN][STATE] Activation State : MBN_ACTIVATION_STATE_ACTIVATED", 5000));
  std::string last = m_sim->Control("mbn last-connect");
  EXPECT_NE(last.find("internet.test"), std::string::npos) << last;
}

}  // namespace
