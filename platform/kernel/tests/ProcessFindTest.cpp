// Finding processes by the file they run, ending one, and the login
// autostart entries.
#include <gtest/gtest.h>
#include <tav/process.h>
#include <tav/roots.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace fs = std::filesystem;

namespace {

// A copy of sleep under a folder of the test root, started for 60 s.
struct Sleeper {
  fs::path exe;
  pid_t pid = -1;
  Sleeper(const fs::path& dir) {
    fs::create_directories(dir);
    exe = dir / "Plugwatch";
    fs::copy_file("/bin/sleep", exe, fs::copy_options::overwrite_existing);
    const std::string path = exe.string();
    char* argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("60"), nullptr};
    if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) pid = -1;
    // The new process runs the copy once it has executed it.
    for (int i = 0; i < 200 && pid > 0; ++i) {
      auto found = tav::ProcessesRunning(exe);
      if (std::find(found.begin(), found.end(), pid) != found.end()) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  // True when the process ended by SIGTERM.
  bool Reaped() {
    int status = 0;
    if (pid <= 0 || waitpid(pid, &status, 0) != pid) return false;
    pid = -1;
    return WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM;
  }
  ~Sleeper() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

std::string Slurp(const fs::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(ProcessFind, ByExecutablePathNotByName) {
  Sleeper mine(tav::RootDir() / "program");
  Sleeper decoy(tav::RootDir() / "elsewhere");
  ASSERT_GT(mine.pid, 0);
  ASSERT_GT(decoy.pid, 0);

  EXPECT_EQ(tav::ProcessesRunning(mine.exe), std::vector<int>{mine.pid});
  EXPECT_EQ(tav::ProcessesRunning(decoy.exe), std::vector<int>{decoy.pid});
  // A path through another spelling of the same folder finds it too.
  EXPECT_EQ(tav::ProcessesRunning(tav::RootDir() / "program" / ".." / "program" / "Plugwatch"),
            std::vector<int>{mine.pid});
  EXPECT_TRUE(tav::ProcessesRunning(tav::RootDir() / "nowhere" / "Plugwatch").empty());

  ASSERT_TRUE(tav::EndProcess(mine.pid));
  EXPECT_TRUE(mine.Reaped());
  EXPECT_TRUE(tav::ProcessesRunning(mine.exe).empty());
  // The same-named program elsewhere runs on.
  EXPECT_EQ(tav::ProcessesRunning(decoy.exe), std::vector<int>{decoy.pid});
  EXPECT_EQ(kill(decoy.pid, 0), 0);
}

TEST(ProcessFind, NeverEndsItselfOrNothing) {
  EXPECT_FALSE(tav::EndProcess(0));
  EXPECT_FALSE(tav::EndProcess(-1));
  EXPECT_FALSE(tav::EndProcess((int)getpid()));
}

TEST(Autostart, EntryWrittenQuotedAndRemoved) {
  const fs::path file = tav::AutostartDir() / "Q470PNP.desktop";
  EXPECT_EQ(tav::AutostartDir(), tav::RootDir() / "autostart");
  ASSERT_TRUE(tav::WriteAutostartEntry("Q470PNP", "Plugwatch", "/opt/a b/100%/Plug\"watch"));
  const std::string text = Slurp(file);
  EXPECT_NE(text.find("[Desktop Entry]\n"), std::string::npos);
  EXPECT_NE(text.find("Type=Application\n"), std::string::npos);
  EXPECT_NE(text.find("Name=Plugwatch\n"), std::string::npos);
  EXPECT_NE(text.find("Exec=\"/opt/a b/100%%/Plug\\\\\"watch\"\n"), std::string::npos) << text;
  // Written again, it is replaced whole; no temporary file stays behind.
  ASSERT_TRUE(tav::WriteAutostartEntry("Q470PNP", "Plugwatch", "/opt/p/Plugwatch"));
  EXPECT_NE(Slurp(file).find("Exec=\"/opt/p/Plugwatch\"\n"), std::string::npos);
  EXPECT_EQ(std::distance(fs::directory_iterator(tav::AutostartDir()), fs::directory_iterator()), 1);

  EXPECT_TRUE(tav::RemoveAutostartEntry("Q470PNP"));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(tav::RemoveAutostartEntry("Q470PNP"));  // already gone
  EXPECT_FALSE(tav::WriteAutostartEntry("../escape", "x", "/bin/true"));
  EXPECT_FALSE(tav::RemoveAutostartEntry("a/b"));
}

}  // namespace
