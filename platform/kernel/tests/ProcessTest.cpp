/*
 * Checks process creation and program launching through the Win32 calls, using real child
 * programs. The process tests that start a child pass a Started to Start, wait on the handles it
 * receives and read the exit code; Started closes both handles at scope end. CommandLineRules only
 * splits strings and starts nothing. The ShellExecute test writes small shell scripts under the
 * root folder, launches them and polls the files they write, because ShellExecute returns no
 * process handle to wait on.
 */
#include <gtest/gtest.h>
#include <shlobj.h>
#include <tav/roots.h>
#include <windows.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>

namespace {

// pi starts zeroed, so after a failed start the destructor finds null handles and closes nothing.
struct Started {
  PROCESS_INFORMATION pi{};
  ~Started() {
    if (pi.hProcess) CloseHandle(pi.hProcess);
    if (pi.hThread) CloseHandle(pi.hThread);
  }
};

// cmd is taken by value because CreateProcess wants a writable command line. With app null, the
// program is the first word of cmd.
BOOL Start(std::u16string cmd, Started& s, LPCWSTR app = nullptr) {
  STARTUPINFO si{};
  si.cb = sizeof si;
  return CreateProcess(app, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &s.pi);
}

TEST(Process, ExitCodeAndSignalledHandles) {
  Started s;
  // The quotes keep "exit 3" together as the script of -c. Without them sh would run a bare exit,
  // take 3 as its $0 and end with 0.
  ASSERT_TRUE(Start(u"\\bin\\sh -c \"exit 3\"", s));
  EXPECT_NE(s.pi.dwProcessId, 0u);
  EXPECT_EQ(WaitForSingleObject(s.pi.hProcess, 10000), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s.pi.hThread, 10000), WAIT_OBJECT_0);
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(s.pi.hProcess, &code));
  EXPECT_EQ(code, 3u);
}

TEST(Process, RunningThenTerminated) {
  Started s;
  ASSERT_TRUE(Start(u"sleep 30", s));
  DWORD code = 0;
  GetExitCodeProcess(s.pi.hProcess, &code);
  EXPECT_EQ(code, STILL_ACTIVE);
  EXPECT_EQ(WaitForSingleObject(s.pi.hProcess, 20), WAIT_TIMEOUT);
  EXPECT_TRUE(TerminateProcess(s.pi.hProcess, 1));
  EXPECT_EQ(WaitForSingleObject(s.pi.hProcess, 10000), WAIT_OBJECT_0);
}

TEST(Process, MissingProgramFails) {
  Started s;
  SetLastError(0);
  EXPECT_FALSE(Start(u"\\no\\such\\program.exe --x", s));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(s.pi.hProcess, nullptr);
}

TEST(Process, OwnModulePathStartsThisProgramAgain) {
  WCHAR self[MAX_PATH];
  GetModuleFileName(nullptr, self, MAX_PATH);
  // The filter matches no test, so the child ends with 0 instead of starting itself again without
  // end.
  std::u16string cmd = u"\"" + std::u16string(self) + u"\" --gtest_filter=None.None";
  Started s;
  ASSERT_TRUE(Start(cmd, s));
  ASSERT_EQ(WaitForSingleObject(s.pi.hProcess, 30000), WAIT_OBJECT_0);
  DWORD code = 9;
  GetExitCodeProcess(s.pi.hProcess, &code);
  EXPECT_EQ(code, 0u);
  // The command line starts with the module path, as the restart builds it.
  std::u16string line = GetCommandLine(), me(self);
  // rfind with position 0 tests for a prefix. The bare path, the path followed by a blank and the
  // quoted path are accepted.
  EXPECT_TRUE(line == me || line.rfind(me + u" ", 0) == 0 || line.rfind(u"\"" + me + u"\"", 0) == 0);
}

// Backslashes are literal unless they run up to a quote. There each pair gives one backslash, and
// an odd one left over makes the quote literal: three backslashes and a quote give one backslash
// and a quote, while two and a quote give one backslash and end the quoted part.
TEST(Process, CommandLineRules) {
  struct Case {
    const char16_t* line;
    std::vector<std::u16string> args;
  } cases[] = {
      {u"a b  c", {u"a", u"b", u"c"}},
      {u"\"C:\\Program Files\\x.exe\" --Restart", {u"C:\\Program Files\\x.exe", u"--Restart"}},
      {u"a\\\\b \"c\\\"d\" e\\\\\\\"f", {u"a\\\\b", u"c\"d", u"e\\\"f"}},
      {u"\"x\\\\\" y", {u"x\\", u"y"}},
      {u"\"\" z", {u"", u"z"}},
  };
  for (const auto& c : cases) {
    int n = 0;
    LPWSTR* argv = CommandLineToArgvW(c.line, &n);
    ASSERT_NE(argv, nullptr);
    std::vector<std::u16string> got(argv, argv + n);
    EXPECT_EQ(got, c.args);
    // got holds copies by now; the one LocalFree releases the pointer list and its texts together.
    LocalFree(argv);
  }
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Polls for about 5 seconds, 500 times 10 ms. An empty file counts as not ready, because the shell
// creates the target of ">" before echo writes to it.
bool WaitForFile(const std::filesystem::path& p) {
  for (int i = 0; i < 500; ++i) {
    if (!ReadAll(p).empty()) return true;
    Sleep(10);
  }
  return false;
}

TEST(ShellExecute, DocumentsGoToTheOpenerProgramsRunDirectly) {
  auto dir = tav::RootDir() / "shell";
  std::filesystem::create_directories(dir);
  auto log = dir / "opened.txt";
  auto opener = dir / "opener.sh";
  // The temporary stream closes at the end of the statement, so the script is complete on disk
  // before it is launched.
  std::ofstream(opener) << "#!/bin/sh\necho \"$@\" > " << log.string() << "\n";
  chmod(opener.c_str(), 0755);
  setenv("TAV_SHELL_OPEN", opener.c_str(), 1);

  auto doc = dir / "help file.chm";
  std::ofstream(doc) << "x";
  std::u16string wdoc = tav::ToWindowsPath(doc);
  // A result above 32 means success; lower values are error codes, so the returned handle is
  // compared as a number.
  EXPECT_GT(reinterpret_cast<uintptr_t>(ShellExecute(nullptr, u"open", wdoc.c_str(), nullptr, nullptr, SW_SHOW)), 32u);
  ASSERT_TRUE(WaitForFile(log));
  EXPECT_EQ(ReadAll(log), doc.string() + "\n");

  // "Portwarden.exe" in the program folder is the program "Portwarden" here.
  auto tool = dir / "Portwarden";
  auto toolLog = dir / "tool.txt";
  // The bar shows where one argument ends: -a "b c" must arrive as two, giving "-a|b c".
  std::ofstream(tool) << "#!/bin/sh\necho \"$1|$2\" > " << toolLog.string() << "\n";
  chmod(tool.c_str(), 0755);
  std::u16string wtool = tav::ToWindowsPath(dir) + u"\\Portwarden.exe";
  EXPECT_GT(reinterpret_cast<uintptr_t>(ShellExecute(nullptr, nullptr, wtool.c_str(), u"-a \"b c\"", nullptr, SW_HIDE)),
            32u);
  ASSERT_TRUE(WaitForFile(toolLog));
  EXPECT_EQ(ReadAll(toolLog), "-a|b c\n");

  EXPECT_EQ(reinterpret_cast<uintptr_t>(ShellExecute(nullptr, nullptr, u"\\no\\such.txt", nullptr, nullptr, SW_SHOW)),
            uintptr_t(SE_ERR_FNF));
  unsetenv("TAV_SHELL_OPEN");
}

}  // namespace
