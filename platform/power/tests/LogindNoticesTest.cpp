// Power and session notices from logind, against a private bus started by
// the test with a stand-in logind on it: the sleep signal as
// WM_POWERBROADCAST with the delay lock held until the window's suspend work
// ran, the session's signals as WM_WTSSESSION_CHANGE, and
// SetThreadExecutionState as an idle inhibitor.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tav/power.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FakeLogind.h"
#include "TestRoot.h"

extern char** environ;

namespace {

using tavtest::FakeLogind;

constexpr UINT kSuspendWork = WM_USER + 50;

// A window that records its notices; on a suspend it posts itself its
// suspend work, as the program posts itself its close.
struct Recorder {
  HWND hwnd = nullptr;
  std::vector<std::pair<UINT, WPARAM>> got;
  std::vector<bool> delayHeldDuringWork;

  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Recorder*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (self && (m == WM_POWERBROADCAST || m == WM_WTSSESSION_CHANGE)) {
      self->got.push_back({m, w});
      if (m == WM_POWERBROADCAST && w == PBT_APMSUSPEND) PostMessageW(h, kSuspendWork, 0, 0);
      return 0;
    }
    if (self && m == kSuspendWork) {
      self->delayHeldDuringWork.push_back(tav::power::HoldsSleepDelay());
      return 0;
    }
    return DefWindowProcW(h, m, w, l);
  }
  Recorder() {
    static bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = u"PowerRecorder";
      return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    hwnd = CreateWindowExW(0, u"PowerRecorder", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Recorder() { DestroyWindow(hwnd); }
};

bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int CountLocks(FakeLogind& logind, const std::string& what, bool held) { return logind.CountLocks(what, held); }

class LogindNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!logind_.Start(&why)) GTEST_SKIP() << why;
    setenv("TAV_LOGIND_BUS_ADDRESS", logind_.Address().c_str(), 1);
  }
  void TearDown() override { setenv("TAV_LOGIND_BUS_ADDRESS", ("unix:path=" + tavtest::Root() + "/no-bus").c_str(), 1); }
  FakeLogind logind_;
};

TEST_F(LogindNotices, SleepAndSessionSignalsReachTheRegisteredWindow) {
  Recorder win;
  ASSERT_TRUE(WTSRegisterSessionNotification(win.hwnd, NOTIFY_FOR_THIS_SESSION));
  ASSERT_TRUE(PumpUntil([&] { return tav::power::IsWatchingLogind() && CountLocks(logind_, "sleep", true) == 1; }))
      << "no delay lock was taken";
  for (auto& l : logind_.Locks()) EXPECT_EQ(l.mode, "delay");

  // The sleep: the window's suspend work runs with the lock still held,
  // then the lock goes back and the sleep may go on.
  logind_.PrepareForSleep(true);
  ASSERT_TRUE(PumpUntil([&] { return CountLocks(logind_, "sleep", true) == 0; })) << "the lock was never given back";
  ASSERT_EQ(win.got.size(), 1u);
  EXPECT_EQ(win.got[0], std::make_pair(UINT(WM_POWERBROADCAST), WPARAM(PBT_APMSUSPEND)));
  EXPECT_EQ(win.delayHeldDuringWork, std::vector<bool>{true});

  // Awake again: resumed, and a new lock for the next sleep.
  logind_.PrepareForSleep(false);
  ASSERT_TRUE(PumpUntil([&] { return win.got.size() == 2 && CountLocks(logind_, "sleep", true) == 1; }));
  EXPECT_EQ(win.got[1], std::make_pair(UINT(WM_POWERBROADCAST), WPARAM(PBT_APMRESUMESUSPEND)));

  // The session: the first Active report only tells the state; a change
  // of another session is not ours.
  win.got.clear();
  logind_.Active(true);
  logind_.SessionSignal("Lock");
  logind_.SessionSignal("Unlock");
  logind_.Active(false, "/org/freedesktop/login1/session/_9");
  logind_.Active(false);
  logind_.Active(true);
  ASSERT_TRUE(PumpUntil([&] { return win.got.size() >= 4; }));
  PumpUntil([] { return false; }, 100);
  std::vector<std::pair<UINT, WPARAM>> want = {{WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK},
                                               {WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK},
                                               {WM_WTSSESSION_CHANGE, WTS_CONSOLE_DISCONNECT},
                                               {WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT}};
  EXPECT_EQ(win.got, want);

  // Unregistered: nothing more, and the watcher gives its lock back.
  ASSERT_TRUE(WTSUnRegisterSessionNotification(win.hwnd));
  EXPECT_FALSE(WTSUnRegisterSessionNotification(win.hwnd));
  win.got.clear();
  logind_.SessionSignal("Lock");
  PumpUntil([] { return false; }, 200);
  EXPECT_TRUE(win.got.empty());
  EXPECT_FALSE(tav::power::IsWatchingLogind());
  EXPECT_EQ(CountLocks(logind_, "sleep", true), 0);
}

// A window whose thread does not answer holds the sleep up only so long.
TEST_F(LogindNotices, ASleepWaitsForAStuckWindowOnlyUpToTheCap) {
  std::atomic<bool> release{false};
  std::atomic<HWND> stuck{nullptr};
  std::thread t([&] {
    Recorder win;
    WTSRegisterSessionNotification(win.hwnd, 0);
    stuck = win.hwnd;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // never pumps
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    WTSUnRegisterSessionNotification(win.hwnd);
  });
  bool locked = PumpUntil([&] { return stuck && CountLocks(logind_, "sleep", true) == 1; });
  auto start = std::chrono::steady_clock::now();
  if (locked) logind_.PrepareForSleep(true);
  bool released = locked && PumpUntil([&] { return CountLocks(logind_, "sleep", true) == 0; }, 8000);
  auto waited = std::chrono::steady_clock::now() - start;
  release = true;
  t.join();
  ASSERT_TRUE(locked) << "no delay lock was taken";
  ASSERT_TRUE(released);
  EXPECT_GE(waited, std::chrono::milliseconds(tav::power::kSleepDelayCapMs - 200));
}

TEST_F(LogindNotices, ContinuousExecutionStateHoldsAnIdleInhibitor) {
  EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED), ES_CONTINUOUS);
  EXPECT_TRUE(tav::power::HoldsIdleInhibitor());
  ASSERT_TRUE(PumpUntil([&] { return CountLocks(logind_, "idle", true) == 1; }));
  for (auto& l : logind_.Locks()) {
    if (l.what == "idle") {
      EXPECT_EQ(l.mode, "block");
    }
  }
  // A one-off request and a second continuous one take no second lock.
  EXPECT_EQ(SetThreadExecutionState(ES_SYSTEM_REQUIRED), ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
  EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED), ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
  EXPECT_EQ(logind_.Locks().size(), 1u);
  // Continuous alone gives it back.
  EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
  EXPECT_FALSE(tav::power::HoldsIdleInhibitor());
  EXPECT_TRUE(PumpUntil([&] { return CountLocks(logind_, "idle", true) == 0; }));
  EXPECT_EQ(SetThreadExecutionState(0x100), 0u) << "an unknown flag is refused";
}

// Without logind the notices can still be injected, on the window's thread.
TEST(PowerInjection, InjectedNoticesArriveWithoutLogind) {
  setenv("TAV_LOGIND_BUS_ADDRESS", ("unix:path=" + tavtest::Root() + "/no-bus").c_str(), 1);
  Recorder win;
  ASSERT_TRUE(WTSRegisterSessionNotification(win.hwnd, 0));
  tav::power::InjectPowerEvent(PBT_APMSUSPEND);
  tav::power::InjectSessionEvent(WTS_CONSOLE_DISCONNECT);
  ASSERT_TRUE(PumpUntil([&] { return win.got.size() == 2; }));
  EXPECT_EQ(win.got[0], std::make_pair(UINT(WM_POWERBROADCAST), WPARAM(PBT_APMSUSPEND)));
  EXPECT_EQ(win.got[1], std::make_pair(UINT(WM_WTSSESSION_CHANGE), WPARAM(WTS_CONSOLE_DISCONNECT)));
  EXPECT_EQ(win.delayHeldDuringWork, std::vector<bool>{false});
  EXPECT_FALSE(tav::power::IsWatchingLogind());
  EXPECT_TRUE(WTSUnRegisterSessionNotification(win.hwnd));
  EXPECT_FALSE(WTSRegisterSessionNotification(nullptr, 0));
}

}  // namespace
