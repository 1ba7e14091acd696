// Message queues: retrieval order, posting and sending within and across
// threads, and waits that wake for messages.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/TestWindows.h"
#include "tav/dialog.h"
#include "win/sync.h"

using namespace wintest;

namespace {

constexpr UINT kPing = WM_USER + 1;

TEST(MessageQueue, PostedMessagesComeInOrderAndPeekCanLeaveThem) {
  HWND w = Make(WS_OVERLAPPED, 0, 0, 100, 100);
  ASSERT_TRUE(w);
  PostMessageW(w, kPing, 1, 0);
  PostMessageW(w, kPing, 2, 0);
  PostThreadMessageW(GetCurrentThreadId(), kPing, 3, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, kPing, kPing, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 1u);
  ASSERT_TRUE(PeekMessageW(&m, nullptr, kPing, kPing, PM_REMOVE));
  EXPECT_EQ(m.wParam, 1u);
  // A filter on thread messages only.
  ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 3u);
  EXPECT_EQ(m.hwnd, nullptr);
  ASSERT_TRUE(PeekMessageW(&m, w, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2u);
  DestroyWindow(w);
}

TEST(MessageQueue, QuitComesAfterPostedMessagesAndBeforeTimers) {
  HWND w = Make(WS_OVERLAPPED, 0, 0, 100, 100);
  SetTimer(w, 7, 10, nullptr);
  Sleep(30);
  PostMessageW(w, kPing, 0, 0);
  PostQuitMessage(5);
  MSG m;
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, kPing);
  EXPECT_FALSE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 5u);
  ASSERT_TRUE(GetMessageW(&m, nullptr, 0, 0));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_TIMER));
  DestroyWindow(w);
}

TEST(MessageQueue, SendOnTheSameThreadIsADirectCall) {
  int depth = 0;
  HWND w = Make(WS_OVERLAPPED, 0, 0, 10, 10, nullptr, [&](HWND, UINT msg, WPARAM wp, LPARAM, bool& h) -> LRESULT {
    if (msg != kPing) return 0;
    h = true;
    ++depth;
    return static_cast<LRESULT>(wp * 2);
  });
  EXPECT_EQ(SendMessageW(w, kPing, 21, 0), 42);
  EXPECT_EQ(depth, 1);
  EXPECT_FALSE(InSendMessage());
  DestroyWindow(w);
}

TEST(MessageQueue, SendAcrossThreadsBlocksAndServesMessagesSentBack) {
  // The UI thread owns window a; the worker owns window b. A worker's send to
  // a is handled by a, which sends back to b while the worker waits.
  std::atomic<HWND> b{nullptr};
  std::atomic<bool> stop{false};
  std::atomic<DWORD> handledOn{0};
  HWND a = Make(WS_OVERLAPPED, 0, 0, 10, 10, nullptr, [&](HWND, UINT msg, WPARAM wp, LPARAM, bool& h) -> LRESULT {
    if (msg != kPing) return 0;
    h = true;
    handledOn = GetCurrentThreadId();
    EXPECT_TRUE(InSendMessage());
    return SendMessageW(b.load(), kPing + 1, wp, 0) + 1;
  });
  LRESULT result = 0;
  std::thread worker([&] {
    b = Make(WS_OVERLAPPED, 0, 0, 10, 10, nullptr, [&](HWND, UINT msg, WPARAM wp, LPARAM, bool& h) -> LRESULT {
      if (msg != kPing + 1) return 0;
      h = true;
      return static_cast<LRESULT>(wp * 10);
    });
    result = SendMessageW(a, kPing, 4, 0);
    stop = true;
    DestroyWindow(b.load());
  });
  PumpUntil([&] { return stop.load(); }, 5000);
  worker.join();
  EXPECT_EQ(result, 41);
  EXPECT_EQ(handledOn.load(), GetCurrentThreadId());
  DestroyWindow(a);
}

TEST(MessageQueue, WorkerSendRunsAModalDialogOnTheUiThreadWithoutDeadlock) {
  auto bytes = DialogTemplateBytes(WS_POPUP | WS_CAPTION, 100, 60, u"modal",
                                   {{u"Button", IDOK, u"OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 5, 5, 40, 14}});
  HWND frame = Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                    [&](HWND h, UINT msg, WPARAM, LPARAM, bool& handled) -> LRESULT {
                      if (msg != kPing) return 0;
                      handled = true;
                      return DialogBoxIndirectParamW(
                          nullptr, reinterpret_cast<LPCDLGTEMPLATE>(bytes.data()), h,
                          [](HWND d, UINT m, WPARAM wp, LPARAM) -> INT_PTR {
                            if (m == WM_COMMAND) return EndDialog(d, LOWORD(wp) + 100), TRUE;
                            return m == WM_INITDIALOG;
                          },
                          0);
                    });
  // While the dialog runs, a second worker send is served by the modal loop.
  std::atomic<int> secondAnswered{0};
  tav::SetModalDialogHook([&](HWND dlg) {
    std::thread([dlg, &secondAnswered] {
      secondAnswered = static_cast<int>(SendMessageW(dlg, WM_GETTEXTLENGTH, 0, 0));
      PostMessageW(dlg, WM_KEYDOWN, VK_RETURN, 0);
    }).detach();
  });
  std::atomic<LRESULT> r{0};
  std::atomic<bool> done{false};
  std::thread worker([&] {
    r = SendMessageW(frame, kPing, 0, 0);
    done = true;
  });
  PumpUntil([&] { return done.load(); }, 5000);
  worker.join();
  tav::SetModalDialogHook(nullptr);
  EXPECT_EQ(r.load(), IDOK + 100);
  EXPECT_EQ(secondAnswered.load(), 5);
  EXPECT_TRUE(IsWindowEnabled(frame));
  DestroyWindow(frame);
}

TEST(MessageQueue, SendToAWindowWhoseThreadEndedReturnsZero) {
  HWND w = nullptr;
  std::thread t([&] { w = Make(WS_OVERLAPPED, 0, 0, 10, 10); });
  t.join();
  EXPECT_FALSE(IsWindow(w));  // a thread's windows go with it
  EXPECT_EQ(SendMessageW(w, kPing, 0, 0), 0);
}

TEST(MessageQueue, SendMessageTimeoutGivesUpOnABusyReceiver) {
  std::atomic<HWND> w{nullptr};
  std::atomic<bool> release{false};
  std::thread t([&] {
    w = Make(WS_OVERLAPPED, 0, 0, 10, 10);
    while (!release) Sleep(5);  // not pumping
    tav::PumpPendingMessages();
    DestroyWindow(w.load());
  });
  while (!w) Sleep(1);
  DWORD_PTR result = 99;
  EXPECT_EQ(SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_NORMAL, 50, &result), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TIMEOUT));
  release = true;
  t.join();
}

TEST(MessageQueue, MsgWaitWakesForPostedMessagesAndForObjects) {
  HANDLE ev = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  DWORD tid = GetCurrentThreadId();
  std::thread t([tid] {
    Sleep(20);
    PostThreadMessageW(tid, kPing, 0, 0);
  });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 2000, QS_ALLINPUT), WAIT_OBJECT_0 + 1);
  t.join();
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, kPing);
  std::thread s([ev] {
    Sleep(20);
    SetEvent(ev);
  });
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 2000, QS_ALLINPUT), WAIT_OBJECT_0);
  s.join();
  EXPECT_EQ(MsgWaitForMultipleObjects(1, &ev, FALSE, 20, QS_ALLINPUT), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(ev);
}

TEST(MessageQueue, MsgWaitWakesForMessagesSentFromAnotherThread) {
  HWND w = Make(WS_OVERLAPPED, 0, 0, 10, 10);
  std::atomic<LRESULT> r{0};
  std::thread t([&] { r = SendMessageW(w, WM_GETTEXTLENGTH, 0, 0); });
  // The sender is served as soon as this thread looks at its queue.
  DWORD got = MsgWaitForMultipleObjects(0, nullptr, FALSE, 2000, QS_SENDMESSAGE);
  EXPECT_EQ(got, WAIT_OBJECT_0);
  MSG m;
  PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
  t.join();
  EXPECT_EQ(r.load(), 4);  // "test"
  DestroyWindow(w);
}

TEST(MessageQueue, PostToADestroyedWindowFails) {
  HWND w = Make(WS_OVERLAPPED, 0, 0, 10, 10);
  DestroyWindow(w);
  EXPECT_FALSE(PostMessageW(w, kPing, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, kPing, 0, 0));
}

}  // namespace
