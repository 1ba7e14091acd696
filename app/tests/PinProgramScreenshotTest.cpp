// The program on a private X server against a modem simulator whose SIM asks
// for its PIN: the PIN entry opens at start over the main window, a wrong
// PIN is told and a right one lets the start go on to read the SIM; Cancel
// of the entry ends the program without a question.
#include <gtest/gtest.h>

#include <regex>

#include "ModemSimHarness.h"
#include "ProgramSupport.h"
#include "ScreenshotSupport.h"
#include "TrayHost.h"

using namespace apptest;
using namespace shots;

namespace {

std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

class PinProgram : public SkinnedXvfbTest {
 protected:
  void SetUp() override {
    SkinnedXvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallProgram();
    std::error_code ec;
    std::filesystem::remove(LogPath(), ec);
    setenv("DISPLAY", Name().c_str(), 1);
    m_sim = std::make_unique<tavtest::ModemSimHarness>(tavtest::ModemSimHarness::Options{});
    if (!m_sim->Started()) GTEST_SKIP() << "the modem simulator did not start: " << m_sim->error();
    ASSERT_TRUE(m_sim->Ok("sim pin 2580"));
    ASSERT_TRUE(m_sim->Ok("sim state pin"));
  }
  void TearDown() override {
    Stop(m_program);
    StopAllPrograms();
    m_sim.reset();
    unsetenv("DISPLAY");
    SkinnedXvfbTest::TearDown();
  }
  // The top-left corner of the X window with that title, once it shows.
  bool WaitForTitle(const std::string& title, POINT* at, int ms = 30000) {
    std::regex x("X=(-?[0-9]+)"), y("Y=(-?[0-9]+)");
    for (int i = 0; i < ms / 100; ++i) {
      std::string geo = Output("xdotool search --name '^" + title + "$' getwindowgeometry --shell 2>/dev/null");
      std::smatch mx, my;
      if (std::regex_search(geo, mx, x) && std::regex_search(geo, my, y)) {
        *at = {std::stoi(mx[1]), std::stoi(my[1])};
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  // The PIN entry at start, shown and faded in.
  void OpenPinEntry(POINT* dialog) {
    ASSERT_TRUE(m_tray.ok());
    m_program = Start({ProgramPath()});
    ASSERT_GT(m_program, 0);
    ASSERT_TRUE(WaitForLog("[PIN][STATE] The SIM asks for its PIN.", 60000)) << ReadLog().substr(0, 4000);
    ASSERT_TRUE(WaitForTitle("SIM PIN settings", dialog)) << "no PIN dialog on the X screen";
    std::this_thread::sleep_for(std::chrono::milliseconds(1200));
  }
  static bool Keys(const std::vector<std::string>& args) {
    std::vector<std::string> cmd = {"xdotool"};
    cmd.insert(cmd.end(), args.begin(), args.end());
    return tavtest::RunProgram(cmd) == 0;
  }
  int Count(const std::string& text) {
    std::string log = ReadLog();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  TrayHost m_tray{Name()};
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
  pid_t m_program = 0;
};

TEST_F(PinProgram, AWrongThenTheRightPinAtStartLetsTheStartReadTheSim) {
  POINT dialog{};
  OpenPinEntry(&dialog);
  if (HasFatalFailure()) return;
  {
    Shot shot(Server(), "dashpoint_pin_at_start");
    ASSERT_TRUE(shot.ok());
    // The text and the field's label in their grey on the white panel.
    int grey = 0;
    for (int y = dialog.y + 40; y < dialog.y + 160; ++y)
      for (int x = dialog.x + 30; x < dialog.x + 330; ++x) {
        const COLORREF c = shot.At(x, y);
        grey += GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) < 160;
      }
    EXPECT_GT(grey, 100) << "no text in the PIN dialog in " << shot.path;
  }
  ASSERT_TRUE(Keys({"type", "--delay", "50", "0000"}));
  ASSERT_TRUE(Keys({"key", "Return"}));
  // The wrong PIN is told in a box; it goes with Return.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  { Shot shot(Server(), "dashpoint_pin_wrong"); }
  ASSERT_TRUE(Keys({"key", "Return"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  EXPECT_EQ(m_sim->Control("get pin-retries"), "OK 2");
  ASSERT_TRUE(Keys({"type", "--delay", "50", "2580"}));
  ASSERT_TRUE(Keys({"key", "Return"}));
  ASSERT_TRUE(WaitForLog("[CM][STATE] USIM Data reading start~!!", 60000)) << ReadLog().substr(0, 6000);
  EXPECT_EQ(m_sim->Control("get sim"), "OK READY");
  EXPECT_GE(Count("[CM][STATE] PreStartProcessing()"), 2);
  EXPECT_EQ(Count("[PIN][STATE] The SIM asks for its PIN."), 1);
  EXPECT_TRUE(Running(m_program));
  const std::string log = ReadLog();
  EXPECT_EQ(log.find("0000"), std::string::npos);
  EXPECT_EQ(log.find("2580"), std::string::npos);
}

TEST_F(PinProgram, CancelOfThePinEntryAtStartEndsTheProgram) {
  POINT dialog{};
  OpenPinEntry(&dialog);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Keys({"key", "Escape"}));
  EXPECT_TRUE(WaitForLog("[PIN][STATE] PIN entry cancelled.", 10000)) << ReadLog().substr(0, 6000);
  EXPECT_GE(WaitExit(m_program, 20000), 0) << "the program did not end";
  m_program = 0;
  EXPECT_EQ(Count("USIM Data reading start"), 0);
}

}  // namespace
