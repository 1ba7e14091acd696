/*
 * Runs small worker functions through CreateThread and checks what the thread handles, exit codes,
 * priorities and thread-local slots then show. A worker reports through its exit code, read after
 * a wait on its handle, or through g_ran, which the suspended-thread test resets first. Small
 * numbers travel to a worker inside the pointer argument itself, so no shared storage has to
 * outlive the call.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>

namespace {

DWORD ReturnParam(LPVOID p) { return static_cast<DWORD>(reinterpret_cast<uintptr_t>(p)); }

TEST(Thread, HandleSignalsAtEndWithExitCode) {
  DWORD tid = 0;
  HANDLE t = CreateThread(nullptr, 0, ReturnParam, reinterpret_cast<LPVOID>(77), 0, &tid);
  ASSERT_NE(t, nullptr);
  EXPECT_NE(tid, 0u);
  EXPECT_NE(tid, GetCurrentThreadId());
  EXPECT_EQ(GetThreadId(t), tid);
  EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(t, &code));
  EXPECT_EQ(code, 77u);
  EXPECT_EQ(WaitForSingleObject(t, 0), WAIT_OBJECT_0);  // stays signalled
  CloseHandle(t);
}

std::atomic<int> g_ran{0};
DWORD MarkRan(LPVOID) {
  ++g_ran;
  return 0;
}

TEST(Thread, SuspendedThreadRunsOnlyAfterResume) {
  g_ran = 0;
  HANDLE t = CreateThread(nullptr, 0, MarkRan, nullptr, CREATE_SUSPENDED, nullptr);
  ASSERT_NE(t, nullptr);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, STILL_ACTIVE);
  // The 50 ms give a thread that was wrongly started the time to run and show up in g_ran.
  EXPECT_EQ(WaitForSingleObject(t, 50), WAIT_TIMEOUT);
  EXPECT_EQ(g_ran.load(), 0);
  // Returns the suspend count from before the call: 1 here, and 0 below once the thread has ended.
  EXPECT_EQ(ResumeThread(t), 1u);
  EXPECT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  EXPECT_EQ(g_ran.load(), 1);
  EXPECT_EQ(ResumeThread(t), 0u);
  CloseHandle(t);
}

// ExitThread does not come back, so no return is needed.
DWORD ExitEarly(LPVOID) {
  ExitThread(5);
}

TEST(Thread, ExitThreadSetsTheCode) {
  HANDLE t = CreateThread(nullptr, 0, ExitEarly, nullptr, 0, nullptr);
  ASSERT_EQ(WaitForSingleObject(t, 5000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 5u);
  CloseHandle(t);
}

DWORD CloseOwnHandleLater(LPVOID p) {
  Sleep(20);
  return 3;
}

TEST(Thread, ClosingTheHandleEarlyIsSafe) {
  HANDLE t = CreateThread(nullptr, 0, CloseOwnHandleLater, nullptr, 0, nullptr);
  HANDLE dup = nullptr;
  // Made before t is closed, so a handle remains to wait on; closing t does not stop the thread.
  DuplicateHandle(GetCurrentProcess(), t, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS);
  CloseHandle(t);
  EXPECT_EQ(WaitForSingleObject(dup, 5000), WAIT_OBJECT_0);
  CloseHandle(dup);
}

TEST(Thread, PriorityIsRecordedAndTerminateRefused) {
  // Created suspended so that it cannot end during the priority calls. It must be resumed
  // afterwards, or the wait would run out and the thread would stay.
  HANDLE t = CreateThread(nullptr, 0, CloseOwnHandleLater, nullptr, CREATE_SUSPENDED, nullptr);
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_NORMAL);
  EXPECT_TRUE(SetThreadPriority(t, THREAD_PRIORITY_IDLE));
  EXPECT_EQ(GetThreadPriority(t), THREAD_PRIORITY_IDLE);
  EXPECT_FALSE(SetThreadPriority(t, 7));
  EXPECT_FALSE(TerminateThread(t, 1));
  ResumeThread(t);
  WaitForSingleObject(t, 5000);
  CloseHandle(t);
  EXPECT_TRUE(SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_ABOVE_NORMAL));
  EXPECT_EQ(GetThreadPriority(GetCurrentThread()), THREAD_PRIORITY_ABOVE_NORMAL);
  // Puts the test thread back to normal, since the tests after this one run on it too.
  SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_NORMAL);
}

DWORD TlsWorker(LPVOID p) {
  DWORD index = static_cast<DWORD>(reinterpret_cast<uintptr_t>(p));
  // The exit code tells which check failed: 1 if a new thread does not see an empty slot, 2 if it
  // cannot read back its own value.
  if (TlsGetValue(index) != nullptr) return 1;
  int local = 0;
  TlsSetValue(index, &local);
  return TlsGetValue(index) == &local ? 0 : 2;
}

TEST(Thread, TlsValuesArePerThread) {
  DWORD index = TlsAlloc();
  ASSERT_NE(index, TLS_OUT_OF_INDEXES);
  int mine = 0;
  TlsSetValue(index, &mine);
  HANDLE t = CreateThread(nullptr, 0, TlsWorker, reinterpret_cast<LPVOID>(uintptr_t(index)), 0, nullptr);
  WaitForSingleObject(t, 5000);
  // TlsWorker never returns 9, so a failed read of the code cannot pass for success.
  DWORD code = 9;
  GetExitCodeThread(t, &code);
  EXPECT_EQ(code, 0u);
  EXPECT_EQ(TlsGetValue(index), &mine);
  CloseHandle(t);
  EXPECT_TRUE(TlsFree(index));
}

TEST(Thread, IdsAndPseudoHandles) {
  EXPECT_EQ(GetCurrentProcessId(), static_cast<DWORD>(getpid()));
  EXPECT_EQ(GetThreadId(GetCurrentThread()), GetCurrentThreadId());
  // The pseudo handle stands for the calling thread, which is still running and so not signalled.
  EXPECT_EQ(WaitForSingleObject(GetCurrentThread(), 0), WAIT_TIMEOUT);
  EXPECT_TRUE(CloseHandle(GetCurrentThread()));
}

}  // namespace
