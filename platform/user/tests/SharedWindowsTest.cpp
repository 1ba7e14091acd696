// Windows shared with other processes: a second process finds the first's
// window by class, sends it a message and gets the answer, posts to it, and
// cannot pass a message that would carry a pointer; a process that ended
// leaves nothing to find.
#include <gtest/gtest.h>

#include "tav/user.h"
#include "win/user.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

const WCHAR kClass[] = u"Tav Shared Window Test";

// The other process: this test program again, running only the child test.
pid_t StartChild() {
  pid_t pid = fork();
  if (pid == 0) {
    // The child's own test main makes a fresh root; it takes ours instead.
    setenv("TAV_SHARED_CHILD", getenv("TAVRINO_ROOT"), 1);
    execl("/proc/self/exe", "child", "--gtest_filter=SharedWindowChild.Serve", static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

HWND WaitForWindow() {
  for (int i = 0; i < 500; ++i) {
    if (HWND h = FindWindowW(kClass, nullptr)) return h;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return nullptr;
}

int g_posted = 0;

LRESULT CALLBACK ChildProc(HWND h, UINT m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) return static_cast<LRESULT>(w + l);
  if (m == WM_USER + 2) {
    g_posted = static_cast<int>(w);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(h, m, w, l);
}

TEST(SharedWindowChild, Serve) {
  const char* root = getenv("TAV_SHARED_CHILD");
  if (!root) GTEST_SKIP() << "runs only as the other process of SharedWindows";
  setenv("TAVRINO_ROOT", root, 1);
  WNDCLASSW wc{};
  wc.lpfnWndProc = ChildProc;
  wc.lpszClassName = kClass;
  ASSERT_TRUE(RegisterClassW(&wc));
  HWND h = CreateWindowExW(0, kClass, u"first", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(h);
  ASSERT_TRUE(tav::ShareWindow(h));
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
  DestroyWindow(h);
  _exit(g_posted);
}

TEST(SharedWindows, AnotherProcessFindsSendsAndPosts) {
  EXPECT_EQ(FindWindowW(kClass, nullptr), nullptr);
  pid_t child = StartChild();
  ASSERT_GT(child, 0);
  HWND h = WaitForWindow();
  if (!h) kill(child, SIGKILL);
  ASSERT_TRUE(h) << "the other process's window was not found";
  EXPECT_FALSE(IsWindow(h)) << "not a window of this process";
  EXPECT_EQ(SendMessageW(h, WM_USER + 1, 40, 2), 42);
  // A message with pointer parameters never crosses.
  EXPECT_FALSE(PostMessageW(h, WM_SETTEXT, 0, 0));
  EXPECT_TRUE(PostMessageW(h, WM_USER + 2, 7, 0));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  // Gone with its process.
  EXPECT_EQ(FindWindowW(kClass, nullptr), nullptr);
  EXPECT_FALSE(PostMessageW(h, WM_USER + 2, 1, 0));
}

}  // namespace
