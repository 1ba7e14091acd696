// The one test on a real X server: Xvfb on a free display, a shaped window
// with a child control, clicked and typed into through X (xdotool, over
// XTest), and the server's screenshot compared with the headless rendering.
#include "TestRoot.h"
#include "tav/display.h"
#include "tav/surface.h"
#include "tav/user.h"
#include "windows.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool OnPath(const std::string& prog) {
  const char* path = getenv("PATH");
  std::string p = path ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= p.size()) {
    size_t end = p.find(':', start);
    if (end == std::string::npos) end = p.size();
    std::string dir = p.substr(start, end - start);
    if (!dir.empty() && access((dir + "/" + prog).c_str(), X_OK) == 0) return true;
    start = end + 1;
  }
  return false;
}

// Runs a program to its end; its exit status (-1 when it could not run).
int RunProgram(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid;
  if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int st = 0;
  if (waitpid(pid, &st, 0) != pid) return -1;
  return WIFEXITED(st) ? WEXITSTATUS(st) : -1;
}

// Xvfb on a display number it picks itself (-displayfd), gone with the object.
class Xvfb {
 public:
  bool Start() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::string fd = std::to_string(fds[1]);
    std::vector<std::string> args = {"Xvfb", "-displayfd", fd,        "-screen", "0",     "1280x1024x24",
                                     "-br",  "-nolisten",  "tcp",     "-noreset"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addclose(&fa, fds[0]);
    posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawnp(&pid_, "Xvfb", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(fds[1]);
    if (rc != 0) {
      close(fds[0]);
      pid_ = 0;
      return false;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos && poll(&p, 1, 10000) > 0) {
      char buf[16];
      ssize_t n = read(fds[0], buf, sizeof buf);
      if (n <= 0) break;
      number.append(buf, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.empty() || number.find('\n') == std::string::npos) return false;
    name_ = ":" + number.substr(0, number.find('\n'));
    return true;
  }
  ~Xvfb() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Name() const { return name_; }

 private:
  pid_t pid_ = 0;
  std::string name_;
};

constexpr COLORREF kBody = RGB(40, 120, 200);
constexpr COLORREF kControl = RGB(230, 180, 30);
constexpr COLORREF kClicked = RGB(30, 200, 90);

struct ControlState {
  int clicks = 0;
  std::u16string typed;
};
ControlState g_control;

LRESULT CALLBACK BodyProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(kBody);
    FillRect(dc, &r, b);
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  if (m == WM_ERASEBKGND) return 1;
  return DefWindowProcW(h, m, w, l);
}

LRESULT CALLBACK ControlProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  switch (m) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT r;
      GetClientRect(h, &r);
      HBRUSH b = CreateSolidBrush(g_control.clicks ? kClicked : kControl);
      FillRect(dc, &r, b);
      DeleteObject(b);
      EndPaint(h, &ps);
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;
    case WM_LBUTTONDOWN:
      SetFocus(h);
      return 0;
    case WM_LBUTTONUP:
      ++g_control.clicks;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    case WM_CHAR:
      g_control.typed += static_cast<char16_t>(w);
      return 0;
    default:
      return DefWindowProcW(h, m, w, l);
  }
}

TEST(X11Smoke, ShapedWindowShowsTakesAClickAndTextAndMatchesTheHeadlessPicture) {
  for (const char* prog : {"Xvfb", "xdotool", "import"})
    if (!OnPath(prog)) GTEST_SKIP() << prog << " is not installed";
  Xvfb server;
  ASSERT_TRUE(server.Start()) << "Xvfb did not start";
  setenv("DISPLAY", server.Name().c_str(), 1);
  ASSERT_TRUE(tav::StartX11Display(server.Name().c_str()));
  EXPECT_EQ(tav::Display().ScreenSize().cx, 1280);

  HINSTANCE inst = GetModuleHandleW(nullptr);
  WNDCLASSW body{};
  body.lpfnWndProc = BodyProc;
  body.hInstance = inst;
  body.lpszClassName = u"TavSmokeBody";
  ASSERT_TRUE(RegisterClassW(&body));
  WNDCLASSW ctl{};
  ctl.lpfnWndProc = ControlProc;
  ctl.hInstance = inst;
  ctl.lpszClassName = u"TavSmokeControl";
  ASSERT_TRUE(RegisterClassW(&ctl));

  const RECT place{100, 80, 400, 280};
  HWND top = CreateWindowExW(0, u"TavSmokeBody", u"Smoke", WS_POPUP | WS_CLIPCHILDREN, place.left, place.top,
                             place.right - place.left, place.bottom - place.top, nullptr, nullptr, inst, nullptr);
  ASSERT_TRUE(top);
  HWND child = CreateWindowExW(0, u"TavSmokeControl", u"", WS_CHILD | WS_VISIBLE, 60, 60, 120, 60, top,
                               reinterpret_cast<HMENU>(100), inst, nullptr);
  ASSERT_TRUE(child);
  // A rounded window: the corners are cut from both drawing and input.
  SetWindowRgn(top, CreateRoundRectRgn(0, 0, 301, 201, 80, 80), FALSE);
  ShowWindow(top, SW_SHOW);
  UpdateWindow(top);
  tav::PumpPendingMessages();
  ASSERT_TRUE(tav::X11DisplaySync());

  // A click through X on the control, then text through the input method.
  std::string x = std::to_string(place.left + 60 + 30), y = std::to_string(place.top + 60 + 30);
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", x, y, "click", "1"}), 0);
  EXPECT_TRUE(tav::PumpMessagesUntil([] { return g_control.clicks == 1; }, 5000));
  EXPECT_EQ(GetFocus(), child);
  ASSERT_TRUE(tav::X11DisplaySync());
  ASSERT_EQ(RunProgram({"xdotool", "type", "--delay", "20", "aZ1 é"}), 0);
  EXPECT_TRUE(tav::PumpMessagesUntil([] { return g_control.typed.size() >= 5; }, 5000));
  EXPECT_EQ(g_control.typed, u"aZ1 é");

  // A click on a cut-off corner reaches no window of ours.
  ASSERT_EQ(RunProgram({"xdotool", "mousemove", std::to_string(place.left + 2), std::to_string(place.top + 2), "click",
                 "1"}),
            0);
  tav::PumpMessagesUntil(nullptr, 200);
  EXPECT_EQ(g_control.clicks, 1);

  tav::PumpPendingMessages();
  ASSERT_TRUE(tav::X11DisplaySync());
  std::string shot = tavtest::Root() + "/x11.png";
  ASSERT_EQ(RunProgram({"import", "-display", server.Name(), "-window", "root", "png:" + shot}), 0);
  tav::Surface* real = tav::LoadSurfacePng(shot);
  ASSERT_TRUE(real);
  tav::Surface* headless = tav::ComposeScreen();
  ASSERT_TRUE(headless);
  tav::SaveSurfacePng(headless, tavtest::Root() + "/headless.png");

  // Inside the region the X server shows the window's pixels; outside it the
  // black root of Xvfb shows through.
  HRGN rgn = CreateRectRgn(0, 0, 0, 0);
  ASSERT_NE(GetWindowRgn(top, rgn), 0);
  int wrong = 0, inside = 0;
  for (int py = place.top; py < place.bottom; ++py)
    for (int px = place.left; px < place.right; ++px) {
      uint32_t got = real->At(px, py) & 0xFFFFFF;
      bool in = PtInRegion(rgn, px - place.left, py - place.top);
      uint32_t want = in ? headless->At(px, py) & 0xFFFFFF : 0;
      inside += in;
      if (got != want && ++wrong <= 5)
        ADD_FAILURE() << "pixel " << px << "," << py << ": X shows " << std::hex << got << ", expected " << want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_GT(inside, 50000);
  // The control shows its clicked colour on the X server.
  uint32_t clicked = (GetRValue(kClicked) << 16) | (GetGValue(kClicked) << 8) | GetBValue(kClicked);
  EXPECT_EQ(real->At(place.left + 90, place.top + 90) & 0xFFFFFF, clicked);
  DeleteObject(rgn);
  tav::DestroySurface(real);
  tav::DestroySurface(headless);

  DestroyWindow(top);
  tav::StopX11Display();
  EXPECT_FALSE(tav::X11DisplayActive());
}

}  // namespace
