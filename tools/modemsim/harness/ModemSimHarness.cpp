#include "ModemSimHarness.h"

#include "AtText.h"
#include "TestRoot.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

extern char** environ;

namespace tavtest {

namespace {

long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

}  // namespace

ModemSimHarness::ModemSimHarness() : ModemSimHarness(Options()) {}

ModemSimHarness::ModemSimHarness(const Options& o) {
  static std::atomic<int> counter{0};
  std::string program = BuildOut() + "/modemsim";
  std::vector<std::string> args = {program, "--control-stdin", "--id",
                                   "h" + std::to_string(getpid()) + "-" + std::to_string(++counter)};
  if (o.sample) args.push_back("--sample");
  if (o.paceBaud > 0) args.insert(args.end(), {"--pace", std::to_string(o.paceBaud)});
  if (o.latencyMs > 0) args.insert(args.end(), {"--latency", std::to_string(o.latencyMs)});
  if (!o.scenario.empty()) args.insert(args.end(), {"--scenario", o.scenario});
  if (!o.registerDevices) args.push_back("--no-register");
  args.insert(args.end(), o.extraArgs.begin(), o.extraArgs.end());

  int in[2], out[2];
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) {
    error_ = std::string("pipe: ") + std::strerror(errno);
    return;
  }
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  int rc = posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  close(in[0]);
  close(out[1]);
  toSim_ = in[1];
  fromSim_ = out[0];
  if (rc != 0) {
    error_ = "cannot start " + program + ": " + std::strerror(rc);
    return;
  }
  pid_ = pid;
  std::string line;
  if (!ReadLine(line, 10000) || line.compare(0, 6, "READY ") != 0) {
    error_ = "the simulator did not come up" + (line.empty() ? std::string() : ": " + line);
    Stop();
    return;
  }
  path_ = line.substr(6);
}

ModemSimHarness::~ModemSimHarness() { Stop(); }

void ModemSimHarness::Stop() {
  if (toSim_ >= 0) close(toSim_);
  toSim_ = -1;
  if (pid_ > 0) {
    // End of input ends the simulator; it is stopped if it lingers.
    long long until = NowMs() + 5000;
    int status;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (NowMs() > until) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      poll(nullptr, 0, 5);
    }
    pid_ = -1;
  }
  if (fromSim_ >= 0) close(fromSim_);
  fromSim_ = -1;
}

bool ModemSimHarness::ReadLine(std::string& line, int timeoutMs) {
  long long until = NowMs() + timeoutMs;
  for (;;) {
    size_t nl = buf_.find('\n');
    if (nl != std::string::npos) {
      line = buf_.substr(0, nl);
      buf_.erase(0, nl + 1);
      return true;
    }
    long long left = until - NowMs();
    if (left <= 0 || fromSim_ < 0) return false;
    pollfd p{fromSim_, POLLIN, 0};
    int n = poll(&p, 1, static_cast<int>(left));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    char b[4096];
    ssize_t r = read(fromSim_, b, sizeof b);
    if (r <= 0) return false;
    buf_.append(b, static_cast<size_t>(r));
  }
}

std::string ModemSimHarness::Control(const std::string& command, int timeoutMs) {
  if (toSim_ < 0) return {};
  std::string l = command + "\n";
  if (write(toSim_, l.data(), l.size()) != static_cast<ssize_t>(l.size())) return {};
  std::string reply;
  if (!ReadLine(reply, timeoutMs)) return {};
  return modemsim::Unescape(reply);
}

bool ModemSimHarness::Ok(const std::string& command) { return Control(command).compare(0, 2, "OK") == 0; }

std::vector<std::string> ModemSimHarness::Lines(const std::string& command) {
  std::string r = Control(command);
  std::vector<std::string> out;
  if (r.compare(0, 3, "OK ") != 0) return out;
  std::string body = r.substr(3);
  size_t start = 0;
  for (;;) {
    size_t nl = body.find('\n', start);
    out.push_back(body.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return out;
}

bool ModemSimHarness::WaitForCommand(const std::string& prefix, int timeoutMs) {
  return Control("wait " + prefix + " " + std::to_string(timeoutMs), timeoutMs + 5000).compare(0, 2, "OK") == 0;
}

void ModemSimHarness::Unplug() { Control("unplug"); }

std::string ModemSimHarness::Replug() {
  std::string r = Control("replug");
  if (r.compare(0, 3, "OK ") != 0) return {};
  path_ = r.substr(3);
  return path_;
}

}  // namespace tavtest
