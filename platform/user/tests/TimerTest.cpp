// Window timers and multimedia timers.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>

#include "support/TestWindows.h"

using namespace wintest;

namespace {

TEST(Timer, TimerMessagesComeAfterPostedMessagesAndCoalesce) {
  HWND w = Make(WS_OVERLAPPED, 0, 0, 10, 10);
  SetLogging(w, true);
  ClearLog();
  SetTimer(w, 1, 10, nullptr);
  Sleep(60);  // several periods: still one WM_TIMER
  PostMessageW(w, WM_USER, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  ASSERT_TRUE(PeekMessageW(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_FALSE(PeekMessageW(&m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
  KillTimer(w, 1);
  DestroyWindow(w);
}

TEST(Timer, IdsArePointerWideAndKillStopsThem) {
  int fired = 0;
  UINT_PTR seen = 0;
  HWND w = Make(WS_OVERLAPPED, 0, 0, 10, 10, nullptr, [&](HWND, UINT msg, WPARAM wp, LPARAM, bool& h) -> LRESULT {
    if (msg == WM_TIMER) {
      ++fired;
      seen = wp;
      h = true;
    }
    return 0;
  });
  const UINT_PTR id = 0x20000001;
  EXPECT_EQ(SetTimer(w, id, 10, nullptr), id);
  PumpUntil([&] { return fired >= 2; });
  EXPECT_EQ(seen, id);
  EXPECT_TRUE(KillTimer(w, id));
  EXPECT_FALSE(KillTimer(w, id));
  int before = fired;
  PumpUntil([] { return false; }, 60);
  EXPECT_EQ(fired, before);
  DestroyWindow(w);
}

std::atomic<int> g_callbacks{0};
void CALLBACK TimerCallback(HWND, UINT, UINT_PTR, DWORD) { ++g_callbacks; }

TEST(Timer, CallbackTimersWithoutWindowRunThroughDispatch) {
  g_callbacks = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 10, TimerCallback);
  ASSERT_NE(id, 0u);
  PumpUntil([] { return g_callbacks >= 3; });
  EXPECT_GE(g_callbacks.load(), 3);
  KillTimer(nullptr, id);
}

TEST(Timer, TimersKeepFiringInsideAModalDialog) {
  auto bytes = DialogTemplateBytes(WS_POPUP | WS_CAPTION, 100, 60, u"modal", {});
  int ticks = 0;
  HWND owner = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                    [&](HWND h, UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
                      if (msg == WM_TIMER) {
                        handled = true;
                        ++ticks;
                      }
                      return 0;
                    });
  SetTimer(owner, 5, 10, nullptr);
  struct Ctx {
    int* ticks;
  } ctx{&ticks};
  INT_PTR r = DialogBoxIndirectParamW(
      nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), owner,
      [](HWND d, UINT m, WPARAM wp, LPARAM lp) -> INT_PTR {
        if (m == WM_INITDIALOG) {
          SetWindowLongPtrW(d, DWLP_USER, lp);
          SetTimer(d, 9, 10, nullptr);
          return TRUE;
        }
        if (m == WM_TIMER && wp == 9) {
          auto* c = reinterpret_cast<Ctx*>(GetWindowLongPtrW(d, DWLP_USER));
          if (*c->ticks >= 3) EndDialog(d, 77);
          return TRUE;
        }
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&ctx));
  EXPECT_EQ(r, 77);
  EXPECT_GE(ticks, 3);
  DestroyWindow(owner);
}

TEST(MultimediaTimer, OneShotAndPeriodicCallbacksRunOnOneSharedThread) {
  static std::mutex m;
  static std::set<std::thread::id> threads;
  static std::atomic<int> periodic{0}, oneShot{0};
  threads.clear();
  auto cb = [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    {
      std::lock_guard<std::mutex> l(m);
      threads.insert(std::this_thread::get_id());
    }
    if (user == 1) ++periodic;
    else ++oneShot;
  };
  UINT p = timeSetEvent(5, 1, cb, 1, TIME_PERIODIC);
  UINT o = timeSetEvent(5, 1, cb, 2, TIME_ONESHOT);
  ASSERT_NE(p, 0u);
  ASSERT_NE(o, 0u);
  for (int i = 0; i < 400 && periodic < 5; ++i) Sleep(5);
  EXPECT_EQ(timeKillEvent(p), static_cast<MMRESULT>(TIMERR_NOERROR));
  int after = periodic;
  Sleep(30);
  EXPECT_EQ(periodic.load(), after);  // nothing runs after the kill returned
  EXPECT_EQ(oneShot.load(), 1);
  EXPECT_GE(after, 5);
  std::lock_guard<std::mutex> l(m);
  EXPECT_EQ(threads.size(), 1u);
  EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
}

TEST(MultimediaTimer, CallbacksThatPostWmTimerKeepDrawingOnTheWindowThread) {
  std::atomic<DWORD> handledOn{0};
  HWND w = Make(WS_OVERLAPPED, 0, 0, 10, 10, nullptr, [&](HWND, UINT msg, WPARAM wp, LPARAM, bool& h) -> LRESULT {
    if (msg == WM_TIMER && wp == 42) {
      handledOn = GetCurrentThreadId();
      h = true;
    }
    return 0;
  });
  UINT id = timeSetEvent(5, 1, [](UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    PostMessageW(reinterpret_cast<HWND>(user), WM_TIMER, 42, 0);
  }, reinterpret_cast<DWORD_PTR>(w), TIME_ONESHOT);
  PumpUntil([&] { return handledOn != 0; });
  EXPECT_EQ(handledOn.load(), GetCurrentThreadId());
  timeKillEvent(id);
  DestroyWindow(w);
}

TEST(MultimediaTimer, KillOfAnUnknownTimerFails) { EXPECT_NE(timeKillEvent(0xFFFFFF), static_cast<MMRESULT>(TIMERR_NOERROR)); }

}  // namespace
