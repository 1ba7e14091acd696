// Named mutexes between processes: a forked child stands for the second
// program instance.
#include <gtest/gtest.h>
#include <windows.h>

#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

// Runs body in a child process; its result is the child's exit code.
int InChild(const std::function<int()>& body) {
  pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(NamedMutex, SecondProcessSeesItExistingAndOwned) {
  const char16_t* name = u"Global\\{AF2A8C20-0EE4-4e0a-B6EF-C034B7C66DA2}";
  HANDLE m = CreateMutex(nullptr, TRUE, name);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  int rc = InChild([&] {
    HANDLE c = CreateMutex(nullptr, FALSE, name);
    if (!c) return 1;
    if (GetLastError() != ERROR_ALREADY_EXISTS) return 2;
    if (WaitForSingleObject(c, 50) != WAIT_TIMEOUT) return 3;
    if (!OpenMutex(SYNCHRONIZE, FALSE, name)) return 4;
    return 0;
  });
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(ReleaseMutex(m));
  rc = InChild([&] {
    HANDLE c = CreateMutex(nullptr, FALSE, name);
    if (WaitForSingleObject(c, 2000) != WAIT_OBJECT_0) return 3;
    ReleaseMutex(c);
    return 0;
  });
  EXPECT_EQ(rc, 0);
  CloseHandle(m);
}

TEST(NamedMutex, NameIsFreeAgainWhenEveryHandleIsClosed) {
  const char16_t* name = u"restart-free";
  int rc = InChild([&] {
    HANDLE c = CreateMutex(nullptr, FALSE, name);
    return c && GetLastError() == ERROR_SUCCESS ? 0 : 1;
  });
  EXPECT_EQ(rc, 0);
  // The child ended, so the mutex no longer exists.
  HANDLE m = CreateMutex(nullptr, FALSE, name);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  SetLastError(0);
  EXPECT_EQ(OpenMutex(SYNCHRONIZE, FALSE, u"never-created"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  CloseHandle(m);
}

TEST(NamedMutex, CrashedOwnerReleasesItAsAbandoned) {
  const char16_t* name = u"YOUR_RESTART-MUTEX_NAME";
  HANDLE m = CreateMutex(nullptr, FALSE, name);
  int rc = InChild([&] {
    HANDLE c = CreateMutex(nullptr, TRUE, name);  // existed: not owned by creating
    if (GetLastError() != ERROR_ALREADY_EXISTS) return 1;
    if (WaitForSingleObject(c, 0) != WAIT_OBJECT_0) return 2;
    return 0;  // ends without releasing
  });
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(WaitForSingleObject(m, 2000), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
  ReleaseMutex(m);
  CloseHandle(m);
}

TEST(NamedMutex, WaiterWakesWhenOtherProcessReleases) {
  const char16_t* name = u"handover";
  HANDLE m = CreateMutex(nullptr, TRUE, name);
  int pipefd[2];
  ASSERT_EQ(pipe(pipefd), 0);
  pid_t pid = fork();
  if (pid == 0) {
    HANDLE c = CreateMutex(nullptr, FALSE, name);
    char x = 1;
    (void)!write(pipefd[1], &x, 1);
    _exit(WaitForSingleObject(c, 5000) == WAIT_OBJECT_0 ? 0 : 1);
  }
  char x;
  ASSERT_EQ(read(pipefd[0], &x, 1), 1);
  Sleep(50);
  ReleaseMutex(m);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(pipefd[0]);
  close(pipefd[1]);
  CloseHandle(m);
}

TEST(NamedMutex, SameProcessSharesTheObject) {
  HANDLE a = CreateMutex(nullptr, TRUE, u"inproc");
  HANDLE b = CreateMutex(nullptr, TRUE, u"inproc");
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_TRUE(ReleaseMutex(b));  // a owns it; b names the same object
  EXPECT_FALSE(ReleaseMutex(b));
  CloseHandle(a);
  CloseHandle(b);
}

}  // namespace
