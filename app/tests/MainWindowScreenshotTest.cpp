// The program started the way the README says (scripts/run.sh) on a private
// X server with a system tray run by the test: its skinned main window shows
// the view's skin bitmaps, its tray icon docks, clicks on its buttons and a
// click on its tray icon reach their handlers, and Exit in the tray menu ends
// the program and the modem simulator that run.sh started with it.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "ProgramSupport.h"
#include "Resource.h"
#include "ScreenshotSupport.h"
#include "TrayHost.h"

using namespace apptest;
using namespace shots;

namespace {

// The output of a command line.
std::string Output(const std::string& cmd) {
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[512];
    while (fgets(buf, sizeof buf, p)) out += buf;
    pclose(p);
  }
  return out;
}

// The main window's top-left corner on the X screen.
bool WindowCorner(const std::string& display, POINT* pt) {
  std::string geo = Output("DISPLAY=" + display +
                           " xdotool search --name '^Tavrino Connection Manager$' getwindowgeometry --shell 2>/dev/null");
  std::smatch m;
  std::regex x("X=(-?[0-9]+)"), y("Y=(-?[0-9]+)");
  if (!std::regex_search(geo, m, x)) return false;
  pt->x = std::stoi(m[1]);
  if (!std::regex_search(geo, m, y)) return false;
  pt->y = std::stoi(m[1]);
  return true;
}

bool Key(const std::string& display, const std::string& key) {
  return tavtest::RunProgram({"xdotool", "key", key}) == 0;
}

// The program's boxes carry its name as their caption, as the main window
// and its tray icon do: a box is one window more than before it.
int ProgramWindows(const std::string& display) {
  std::string ids =
      Output("DISPLAY=" + display + " xdotool search --onlyvisible --name '^Tavrino Connection Manager$' 2>/dev/null");
  return (int)std::count(ids.begin(), ids.end(), '\n');
}

// Waits up to ms for a box beside the main window; a slow machine may show
// it long after the click was logged.
bool WaitForBox(const std::string& display, int before, int ms) {
  for (int waited = 0; waited < ms; waited += 100) {
    if (ProgramWindows(display) > before) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Answers the box with Return until it has gone (a key that comes before the
// box has the focus is lost).
bool AnswerBox(const std::string& display, int before, int ms) {
  for (int waited = 0; waited < ms; waited += 500) {
    Key(display, "Return");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    if (ProgramWindows(display) <= before) return true;
  }
  return false;
}

// Where a block of a skin image (non-magenta pixels) shows exactly on the
// screen, searched in [x0, x1) x [y0, y1); false when nowhere.
bool FindSkin(const Shot& shot, const Skin& skin, int ix, int iy, int w, int h, int x0, int y0, int x1, int y1,
              POINT* at) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      bool same = true;
      for (int j = 0; j < h && same; ++j)
        for (int i = 0; i < w && same; ++i) {
          COLORREF img = skin.At(ix + i, iy + j);
          same = img == kMagenta || shot.At(x + i, y + j) == img;
        }
      if (same) {
        *at = {x, y};
        return true;
      }
    }
  return false;
}

// The lowest row of the tray menu above the tray: the first light row
// going up from the tray in the column.
int MenuBottom(const Shot& shot, int x, int fromY) {
  for (int y = fromY; y > fromY - 400; --y)
    if (shot.Bright(x, y, x + 1, y + 1, 200)) return y;
  return -1;
}

class MainWindow : public SkinnedXvfbTest {
 protected:
  void SetUp() override {
    SkinnedXvfbTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    InstallProgram();
    setenv("DISPLAY", Name().c_str(), 1);
  }
  void TearDown() override {
    if (runner_ > 0) Stop(runner_);
    StopAllPrograms();
    unsetenv("DISPLAY");
    SkinnedXvfbTest::TearDown();
  }
  // Starts scripts/run.sh without its build step, on the build's output.
  void StartTheReadmeWay() {
    std::string script = std::string(TAV_SOURCE_DIR) + "/scripts/run.sh";
    runnerOut_ = tavtest::Root() + "/run.out";
    runner_ = Start({"bash", script}, {"TAV_RUN_NO_SETUP=1", "TAV_RUN_OUT=" + tavtest::BuildOut()}, runnerOut_);
  }
  pid_t SimulatorPid() {
    std::ifstream f(runnerOut_);
    std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    std::smatch m;
    std::regex r("modem simulator runs \\(pid ([0-9]+)\\)");
    return std::regex_search(all, m, r) ? std::stoi(m[1]) : 0;
  }
  pid_t runner_ = 0;
  std::string runnerOut_;
};

TEST_F(MainWindow, ShowsTheSkinTrayIconAndButtonsAndTrayMenuReachTheirHandlers) {
  TrayHost tray(Name());
  ASSERT_TRUE(tray.ok());
  StartTheReadmeWay();
  ASSERT_GT(runner_, 0);
  ASSERT_TRUE(WaitForWindow(30000)) << "no main window; run.sh said:\n" << Output("cat " + runnerOut_);
  EXPECT_GT(SimulatorPid(), 0) << "run.sh started no simulator without a modem";
  // Docked in the test's tray.
  for (int i = 0; i < 250 && !tray.Docked(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_NE(tray.Docked(), 0u) << "the tray icon did not dock";

  POINT corner{};
  ASSERT_TRUE(WindowCorner(Name(), &corner)) << "the window is not on the X screen";
  // The fade-in ends opaque within a second.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  POINT client{}, sms{};
  {
    Shot shot(Server(), "dashpoint_main");
    ASSERT_TRUE(shot.ok());
    // The view's top left: the clock's caption band sits there.
    Skin clock(IDB_CLOCK_CAPTION);
    ASSERT_TRUE(FindSkin(shot, clock, 0, 0, 10, clock.h, corner.x - 4, corner.y, corner.x + 16, corner.y + 50, &client))
        << "no clock caption at the view's top left in " << shot.path;
    Skin background(IDB_VIEW_BACKGROUND);
    // Background between the Internet button and the bottom buttons.
    EXPECT_EQ(CompareBlock(shot, client.x + 150, client.y + 160, background, 150, 160, 90, 60,
                           [](int, int) { return CLR_INVALID; }, "view background"),
              0);
    // The four buttons along the bottom, each its strip's normal image: SMS
    // at the left edge, phone book after it, chat, then settings.
    Skin smsSkin(IDB_BUTTON_SMS), book(IDB_BUTTON_PHONEBOOK), chat(IDB_BUTTON_CHAT), settings(IDB_BUTTON_SETTINGS);
    int w = book.w / 3, wc = chat.w / 3;
    // The frame's bottom edge covers the lowest rows of the client.
    const int shown = 28;
    ASSERT_TRUE(FindSkin(shot, smsSkin, 0, 0, smsSkin.w / 3, shown, client.x, client.y + 200, client.x + 1,
                         client.y + 320, &sms))
        << "no SMS button at the bottom left of the view at " << client.x << "," << client.y << " in " << shot.path;
    EXPECT_EQ(CompareBlock(shot, sms.x + w + 1, sms.y, book, 0, 0, w, shown, [](int, int) { return CLR_INVALID; },
                           "phone-book button"),
              0);
    EXPECT_EQ(CompareBlock(shot, sms.x + 2 * w + 1, sms.y, chat, 0, 0, wc, shown, [](int, int) { return CLR_INVALID; },
                           "chat button"),
              0);
    EXPECT_EQ(CompareBlock(shot, sms.x + 2 * w + wc + 1, sms.y, settings, 0, 0, settings.w / 3, shown,
                           [](int, int) { return CLR_INVALID; }, "settings button"),
              0);
  }

  // A click on the SMS button while the SIM is still being read: a box says so.
  const int windows = ProgramWindows(Name());
  ASSERT_TRUE(Click({sms.x + 30, sms.y + 24}));
  EXPECT_TRUE(WaitForLog("[CM][UI] Message window requested", 10000)) << ReadLog();
  EXPECT_TRUE(WaitForBox(Name(), windows, 10000)) << "no box after the SMS button";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  { Shot box(Server(), "dashpoint_message_box"); }
  ASSERT_TRUE(AnswerBox(Name(), windows, 10000)) << "the box stayed";
  // The settings button too.
  ASSERT_TRUE(Click({sms.x + 200, sms.y + 24}));
  EXPECT_TRUE(WaitForLog("[CM][UI] Settings menu requested", 10000)) << ReadLog();
  EXPECT_TRUE(WaitForBox(Name(), windows, 10000)) << "no box after the settings button";
  ASSERT_TRUE(AnswerBox(Name(), windows, 10000)) << "the box stayed";

  // A click on the tray icon brings the window forward; a right click opens
  // the tray menu, whose Exit ends the program.
  ASSERT_TRUE(Click({TrayHost::kX + 8, TrayHost::kY + 8}));
  EXPECT_TRUE(WaitForLog("[CM][UI] Tray icon clicked.", 10000)) << ReadLog();
  ASSERT_EQ(tavtest::RunProgram({"xdotool", "mousemove", std::to_string(TrayHost::kX + 8),
                                 std::to_string(TrayHost::kY + 8), "click", "3"}),
            0);
  EXPECT_TRUE(WaitForLog("[CM][UI] Tray menu opened.", 10000)) << ReadLog();
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  int exitY = -1;
  {
    Shot menu(Server(), "dashpoint_tray_menu");
    int bottom = MenuBottom(menu, TrayHost::kX - 60, TrayHost::kY + TrayHost::kSize);
    ASSERT_GT(bottom, 0) << "no tray menu above the tray in " << menu.path;
    exitY = bottom - 12;  // the last item: Exit
  }
  ASSERT_TRUE(Click({TrayHost::kX - 60, exitY}));
  EXPECT_TRUE(WaitForLog("[CM][UI] Exit chosen in the tray menu.", 10000)) << ReadLog();
  // The program asks before it quits; the default answer is Yes.
  EXPECT_TRUE(WaitForLog("[CM][STATE] CM OnClose()", 10000)) << ReadLog();
  EXPECT_TRUE(WaitForBox(Name(), windows, 10000)) << "no question before quitting";
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  { Shot question(Server(), "dashpoint_quit_question"); }
  EXPECT_TRUE(AnswerBox(Name(), windows, 10000)) << "the question stayed";
  pid_t sim = SimulatorPid();
  EXPECT_GE(WaitExit(runner_, 20000), 0) << "run.sh did not end with the program";
  runner_ = 0;
  EXPECT_TRUE(ProgramsOfThisRoot().empty());
  if (sim > 0) EXPECT_NE(kill(sim, 0), 0) << "the modem simulator outlived the program";
}

}  // namespace
