// The new-message notices of the running program on a private X server,
// against the modem simulator: a message's pop-up shows at the bottom right
// of the work area, the next one stacks above it while the first is open,
// both go after their show time; the SIM-full notice of a class-2 message
// shows once however often it is reported and stays until it is closed.
#include <gtest/gtest.h>

#include "MessageTable.h"
#include "ModemSimHarness.h"
#include "ProgramSupport.h"
#include "ScreenshotSupport.h"
#include "TrayHost.h"

using namespace apptest;
using namespace shots;

namespace {

// The notices' size and the screen the server gives (no panel: the work
// area is the whole screen).
constexpr int kW = 170, kH = 130;
constexpr int kScreenW = 1280, kScreenH = 1024;

// The place of the n-th notice of a stack (0: the lowest), screen pixels.
RECT Slot(int n) { return {kScreenW - kW, kScreenH - kH * (n + 1), kScreenW, kScreenH - kH * n}; }

class SmsPopupProgram : public SkinnedXvfbTest {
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
    ASSERT_TRUE(m_sim->Ok("store SM clear"));
    ASSERT_TRUE(m_sim->Ok("store ME clear"));
  }
  void DumpLog() {
    std::string log = ReadLog();
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
      if (line.find("SMS") != std::string::npos || line.find("CMTI") != std::string::npos) std::fprintf(stderr, "LOG %s\n", line.c_str());
  }
  void TearDown() override {
    Stop(m_program);
    StopAllPrograms();
    m_sim.reset();
    unsetenv("DISPLAY");
    SkinnedXvfbTest::TearDown();
  }
  // Started, through its reading of the SIM, with new-message reports on.
  void StartProgram() {
    ASSERT_TRUE(m_tray.ok());
    m_program = Start({ProgramPath()});
    ASSERT_GT(m_program, 0);
    ASSERT_TRUE(WaitForLog("[CM][STATE] Initialize completed.", 90000)) << ReadLog().substr(0, 4000);
    ASSERT_TRUE(m_sim->WaitForCommand("AT+CNMI=2,1,0,1,0", 30000));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Shot blank(Server(), "sms_popup_before");
    ASSERT_TRUE(blank.ok());
    for (int n = 0; n < 3; ++n) m_blank[n] = Pixels(blank, Slot(n));
  }
  static std::vector<COLORREF> Pixels(const Shot& shot, const RECT& r) {
    std::vector<COLORREF> out;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) out.push_back(shot.At(x, y));
    return out;
  }
  // How a slot looks in a shot: pixels unlike the blank screen, and pixels
  // of the notice's grey panel.
  struct Look {
    int changed = 0, panel = 0;
  };
  Look Seen(const Shot& shot, int n) {
    Look look;
    std::vector<COLORREF> now = Pixels(shot, Slot(n));
    const RECT r = Slot(n);
    for (size_t i = 0; i < now.size(); ++i) {
      const int x = r.left + int(i % kW), y = r.top + int(i / kW);
      // The tray's icon blinks for a new message: it is not the notice's.
      const bool tray = x >= TrayHost::kX && x < TrayHost::kX + TrayHost::kSize && y >= TrayHost::kY &&
                        y < TrayHost::kY + TrayHost::kSize;
      look.changed += !tray && now[i] != m_blank[n][i];
      // The panel's inside (5, 25 to 165, 125), below the texts and the icon.
      if (x >= r.left + 8 && x < r.left + 162 && y >= r.top + 28 && y < r.top + 122) {
        const COLORREF c = now[i];
        // Its shading runs from the panel's grey to its lighter border's.
        look.panel += GetRValue(c) == GetGValue(c) && GetGValue(c) == GetBValue(c) && GetRValue(c) >= 0x40 &&
                      GetRValue(c) <= 0xD0;
      }
    }
    return look;
  }
  static bool Shown(const Look& l) { return l.changed > kW * kH / 2 && l.panel > 5000; }
  static bool Blank(const Look& l) { return l.changed == 0; }
  // Screenshots until every slot looks as wanted; false on time-out.
  bool WaitForSlots(const std::vector<bool (*)(const Look&)>& want, const std::string& name, int ms,
                    std::string* why) {
    for (int waited = 0;; waited += 250) {
      Shot shot(Server(), name);
      if (!shot.ok()) {
        *why = "no screenshot";
        return false;
      }
      bool all = true;
      why->clear();
      for (size_t n = 0; n < want.size(); ++n) {
        Look l = Seen(shot, int(n));
        if (!want[n](l)) {
          all = false;
          *why += "slot " + std::to_string(n) + ": " + std::to_string(l.changed) + " changed, " +
                  std::to_string(l.panel) + " panel pixels; ";
        }
      }
      if (all) return true;
      if (waited >= ms) {
        *why += shot.path;
        return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
  }
  int Count(const std::string& text) {
    std::string log = ReadLog();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  static bool Xdo(const std::vector<std::string>& args) {
    std::vector<std::string> cmd = {"xdotool"};
    cmd.insert(cmd.end(), args.begin(), args.end());
    return tavtest::RunProgram(cmd) == 0;
  }

  TrayHost m_tray{Name()};
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
  pid_t m_program = 0;
  std::vector<COLORREF> m_blank[3];
};

TEST_F(SmsPopupProgram, TwoMessagesStackTheirNoticesUpwardAndBothGoAfterTheirShowTime) {
  StartProgram();
  if (HasFatalFailure()) return;
  std::string why;
  ASSERT_TRUE(m_sim->Ok("sms +4917012345678 Are you coming tonight?"));
  bool one = WaitForSlots({Shown, Blank, Blank}, "sms_popup_one", 10000, &why);
  if (!one) DumpLog();
  ASSERT_TRUE(one) << why;

  // The second arrives while the first is open: it goes on top of it.
  ASSERT_TRUE(m_sim->Ok("sms +4917099999999 The train is late"));
  ASSERT_TRUE(WaitForSlots({Shown, Shown, Blank}, "sms_popup_two", 5000, &why)) << why;

  // Shown for 6 s, then faded out: the screen is as it was.
  EXPECT_TRUE(WaitForSlots({Blank, Blank, Blank}, "sms_popup_gone", 15000, &why)) << why;
  EXPECT_TRUE(Running(m_program));
}

TEST_F(SmsPopupProgram, TheSimFullNoticeShowsOnceAndStaysUntilItIsClosed) {
  StartProgram();
  if (HasFatalFailure()) return;
  HWND frame = WaitForWindow(5000);
  ASSERT_NE(frame, nullptr);
  std::string why;
  // A class-2 message the full SIM could not take, reported twice.
  ASSERT_TRUE(PostMessageW(frame, WM_MAINFRAME_CLASS2_SIM_FULL, 0, 0));
  ASSERT_TRUE(WaitForSlots({Shown, Blank, Blank}, "sms_popup_sim_full", 10000, &why)) << why;
  ASSERT_TRUE(PostMessageW(frame, WM_MAINFRAME_CLASS2_SIM_FULL, 0, 0));
  ASSERT_TRUE(WaitForLog("[SIM][ERROR ] The Class2 SMS is received but SIM is full.", 5000));
  for (int i = 0; i < 100 && Count("The Class2 SMS is received but SIM is full.") < 2; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(Count("The Class2 SMS is received but SIM is full."), 2);

  // No second notice, and the first has no show time: still there well
  // after a message's notice would have gone.
  std::this_thread::sleep_for(std::chrono::milliseconds(8000));
  ASSERT_TRUE(WaitForSlots({Shown, Blank, Blank}, "sms_popup_sim_full_stays", 0, &why)) << why;

  // Its close button (151, 6 to 164, 19 in the notice) takes it away.
  const RECT r = Slot(0);
  ASSERT_TRUE(Xdo({"mousemove", std::to_string(r.left + 157), std::to_string(r.top + 12)}));
  ASSERT_TRUE(Xdo({"click", "1"}));
  EXPECT_TRUE(WaitForSlots({Blank, Blank, Blank}, "sms_popup_sim_full_closed", 5000, &why)) << why;
  EXPECT_TRUE(Running(m_program));
}

}  // namespace
