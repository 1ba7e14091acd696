#include "XvfbServer.h"

#include "tav/display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

extern char** environ;

namespace tavtest {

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

bool XvfbServer::Start(const std::vector<std::string>& tools, const std::string& screen) {
  if (pid_ > 0) return true;
  std::vector<std::string> needed = {"Xvfb"};
  needed.insert(needed.end(), tools.begin(), tools.end());
  for (const auto& prog : needed)
    if (!OnPath(prog)) {
      missing_ = prog + " is not installed";
      return false;
    }
  missing_ = "Xvfb did not start";
  int fds[2];
  if (pipe(fds) != 0) return false;
  // The server writes the display number it chose to the pipe once it listens.
  std::string fd = std::to_string(fds[1]);
  std::vector<std::string> args = {"Xvfb", "-displayfd", fd, "-screen", "0", screen, "-br", "-nolisten", "tcp",
                                   "-noreset"};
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
  if (number.find('\n') == std::string::npos) return false;
  name_ = ":" + number.substr(0, number.find('\n'));
  missing_.clear();
  return true;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

bool XvfbServer::Screenshot(const std::string& path) const {
  if (name_.empty()) return false;
  return RunProgram({"import", "-display", name_, "-window", "root", "png:" + path}) == 0;
}

XvfbServer* XvfbTest::server_ = nullptr;

void XvfbTest::SetUpTestSuite() {
  server_ = new XvfbServer;
  server_->Start();
}

void XvfbTest::TearDownTestSuite() {
  delete server_;
  server_ = nullptr;
}

void XvfbTest::SetUp() {
  if (!server_->Missing().empty()) GTEST_SKIP() << server_->Missing();
  setenv("DISPLAY", server_->Name().c_str(), 1);
  ASSERT_TRUE(tav::StartX11Display(server_->Name().c_str()));
}

void XvfbTest::TearDown() {
  if (tav::X11DisplayActive()) tav::StopX11Display();
}

}  // namespace tavtest
