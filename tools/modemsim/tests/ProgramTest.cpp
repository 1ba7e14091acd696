// The program on a real pseudo-terminal, through the harness: the device
// entries, a dialogue over the terminal, control commands, unplugging,
// scenario files and the daemon with its control socket.
#include <gtest/gtest.h>

#include "ModemSimHarness.h"
#include "TestRoot.h"

#include <tav/devices.h>
#include <tav/roots.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>

extern char** environ;

namespace {

long long NowMs() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The terminal side as a serial program opens it.
class Terminal {
 public:
  explicit Terminal(const std::string& path) {
    fd_ = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd_ >= 0) {
      termios t;
      tcgetattr(fd_, &t);
      cfmakeraw(&t);
      tcsetattr(fd_, TCSANOW, &t);
    }
  }
  ~Terminal() {
    if (fd_ >= 0) close(fd_);
  }
  bool ok() const { return fd_ >= 0; }
  ssize_t Write(const std::string& s) { return write(fd_, s.data(), s.size()); }
  void Send(const std::string& s) { ASSERT_EQ(write(fd_, s.data(), s.size()), static_cast<ssize_t>(s.size())); }
  // Reads until the text holds needle; what was read (the rest stays).
  std::string ReadUntil(const std::string& needle, int timeoutMs = 5000) {
    long long until = NowMs() + timeoutMs;
    for (;;) {
      size_t at = buf_.find(needle);
      if (at != std::string::npos) {
        std::string s = buf_.substr(0, at + needle.size());
        buf_.erase(0, at + needle.size());
        return s;
      }
      long long left = until - NowMs();
      if (left <= 0) return "<time-out: " + buf_ + ">";
      pollfd p{fd_, POLLIN, 0};
      if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char b[4096];
      ssize_t n = read(fd_, b, sizeof b);
      if (n <= 0) {
        lastErrno_ = n < 0 ? errno : 0;
        std::string s = buf_ + "<gone>";
        buf_.clear();
        return s;
      }
      buf_.append(b, static_cast<size_t>(n));
    }
  }
  std::string Command(const std::string& line) {
    Send(line + "\r");
    std::string s = ReadUntil("\r\n", 5000);
    // The whole answer: up to its final result line.
    std::string all = s;
    while (all.find("OK\r\n") == std::string::npos && all.find("ERROR") == std::string::npos &&
           all.find("<") != 0) {
      std::string more = ReadUntil("\r\n", 5000);
      all += more;
      if (more[0] == '<') break;
    }
    return all;
  }
  int lastErrno() const { return lastErrno_; }

 private:
  int fd_ = -1;
  std::string buf_;
  int lastErrno_ = 0;
};

TEST(Program, RegistersDevicesAndAnswersOnTheTerminal) {
  tavtest::ModemSimHarness sim;
  ASSERT_TRUE(sim.Started()) << sim.error();
  auto modems = tav::FindVirtualDevices("Tavrino Pelta5 Wireless Modem", tav::kComPortInterfaceClass);
  ASSERT_EQ(modems.size(), 1u);
  EXPECT_EQ(modems[0].path, sim.DevicePath());
  EXPECT_EQ(modems[0].owner, sim.pid());
  EXPECT_EQ(tav::FindVirtualDevices("Tavrino Pelta5 Wireless Ethernet Adapter", tav::kNdisLanInterfaceClass).size(), 1u);

  Terminal t(sim.DevicePath());
  ASSERT_TRUE(t.ok());
  EXPECT_EQ(t.Command("AT"), "AT\r\r\nOK\r\n");
  EXPECT_EQ(t.Command("ATE0"), "ATE0\r\r\nOK\r\n");
  EXPECT_EQ(t.Command("AT+CPIN?"), "\r\n+CPIN: READY\r\n\r\nOK\r\n");
  EXPECT_TRUE(sim.WaitForCommand("AT+CPIN?"));
  auto h = sim.History();
  ASSERT_EQ(h.size(), 3u);
  EXPECT_EQ(h[2], "AT+CPIN?");

  // A message from the network, announced once indications are on.
  EXPECT_EQ(t.Command("AT+CNMI=2,1,0,1,0"), "\r\nOK\r\n");
  EXPECT_EQ(sim.Control("sms +4917012345 Hello"), "OK 1");
  EXPECT_EQ(t.ReadUntil("\r\n+CMTI: \"ME\",1\r\n"), "\r\n+CMTI: \"ME\",1\r\n");
  EXPECT_EQ(sim.Control("nonsense"), "ERROR unknown command nonsense");
}

TEST(Program, UnplugFailsTheOpenTerminalAndReplugComesBack) {
  tavtest::ModemSimHarness sim;
  ASSERT_TRUE(sim.Started()) << sim.error();
  std::string first = sim.DevicePath();
  {
    Terminal t(first);
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.Command("ATE0"), "ATE0\r\r\nOK\r\n");
    sim.Unplug();
    // Reads end (EOF or EIO, as a pulled USB device's do) and writes fail.
    EXPECT_EQ(t.ReadUntil("never"), "<gone>");
    EXPECT_TRUE(t.lastErrno() == 0 || t.lastErrno() == EIO) << t.lastErrno();
    EXPECT_LT(t.Write("AT\r"), 0);
  }
  EXPECT_TRUE(tav::FindVirtualDevices("Tavrino Pelta5 Wireless Modem").empty());
  EXPECT_EQ(sim.Control("unplug"), "ERROR not plugged");

  std::string second = sim.Replug();
  ASSERT_FALSE(second.empty());
  auto modems = tav::FindVirtualDevices("Tavrino Pelta5 Wireless Modem");
  ASSERT_EQ(modems.size(), 1u);
  EXPECT_EQ(modems[0].path, second);
  Terminal t(second);
  // A fresh power-on: echo is back on.
  EXPECT_EQ(t.Command("AT"), "AT\r\r\nOK\r\n");
}

TEST(Program, PortVanishesDuringAnAnswer) {
  tavtest::ModemSimHarness sim;
  ASSERT_TRUE(sim.Started()) << sim.error();
  Terminal t(sim.DevicePath());
  t.Command("ATE0");
  ASSERT_TRUE(sim.Ok("pb fill 30"));
  ASSERT_TRUE(sim.Ok("fault vanish gap=200 on=AT+CPBR"));
  t.Send("AT+CPBR=1,30\r");
  std::string got = t.ReadUntil("OK\r\n");
  EXPECT_EQ(got.substr(got.size() - 6), "<gone>") << got;
  EXPECT_NE(got.find("+CPBR: 1,"), std::string::npos);
}

TEST(Program, ScenarioFile) {
  std::string dir = tavtest::FreshDir("scenario");
  std::string path = dir + "/pin.scenario";
  {
    std::ofstream f(path);
    f << "# a SIM that wants its PIN, an odd IMEI answer and a message after start-up\n"
         "sim state pin\n"
         "sim pin 4711\n"
         "answer AT+CGSN => 000000000000001 | OK\n"
         "answer once AT+GMR => +CME ERROR: 100\n"
         "after AT+CNMI=2 => sms +4917012345 Welcome\n";
  }
  tavtest::ModemSimHarness::Options o;
  o.scenario = path;
  tavtest::ModemSimHarness sim(o);
  ASSERT_TRUE(sim.Started()) << sim.error();
  Terminal t(sim.DevicePath());
  t.Command("ATE0");
  EXPECT_EQ(t.Command("AT+CPIN?"), "\r\n+CPIN: SIM PIN\r\n\r\nOK\r\n");
  EXPECT_EQ(t.Command("AT+CPIN=\"4711\""), "\r\nOK\r\n");
  EXPECT_EQ(t.Command("AT+CGSN"), "\r\n000000000000001\r\n\r\nOK\r\n");
  EXPECT_EQ(t.Command("AT+GMR"), "\r\n+CME ERROR: 100\r\n");
  EXPECT_EQ(t.Command("AT+GMR"), "\r\nP5_FW_1.0.3\r\n\r\nOK\r\n");
  EXPECT_EQ(t.Command("AT+CNMI=2,1,0,1,0"), "\r\nOK\r\n");
  EXPECT_EQ(t.ReadUntil("\r\n+CMTI: \"ME\",1\r\n"), "\r\n+CMTI: \"ME\",1\r\n");

  // A scenario that does not parse stops the program with the line.
  {
    std::ofstream f(path);
    f << "signal 2\nsignal nine\n";
  }
  tavtest::ModemSimHarness bad(o);
  EXPECT_FALSE(bad.Started());
}

TEST(Program, DaemonTakesCommandsOnItsSocket) {
  std::string program = tavtest::BuildOut() + "/modemsim";
  std::string id = "d" + std::to_string(getpid());
  int out[2];
  ASSERT_EQ(pipe2(out, O_CLOEXEC), 0);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  std::vector<std::string> args = {program, "--daemon", "--id", id};
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  ASSERT_EQ(posix_spawn(&pid, program.c_str(), &fa, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&fa);
  close(out[1]);
  std::string ready;
  char c;
  pollfd p{out[0], POLLIN, 0};
  while (poll(&p, 1, 10000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') ready.push_back(c);
  close(out[0]);
  ASSERT_EQ(ready.compare(0, 6, "READY "), 0) << ready;

  auto ctl = [&](const std::string& cmd) {
    std::string line = "'" + program + "' --id " + id + " --ctl '" + cmd + "'";
    FILE* f = popen(line.c_str(), "r");
    std::string reply;
    char b[256];
    while (f && fgets(b, sizeof b, f)) reply += b;
    int rc = f ? pclose(f) : -1;
    return std::make_pair(WIFEXITED(rc) ? WEXITSTATUS(rc) : -1, reply);
  };
  EXPECT_EQ(ctl("signal 3"), std::make_pair(0, std::string("OK\n")));
  EXPECT_EQ(ctl("get signal"), std::make_pair(0, std::string("OK 3\n")));
  EXPECT_EQ(ctl("signal 9").first, 1);
  EXPECT_EQ(ctl("path"), std::make_pair(0, "OK " + ready.substr(6) + "\n"));

  kill(pid, SIGTERM);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  // It cleaned up after itself.
  EXPECT_TRUE(tav::FindVirtualDevices("Tavrino Pelta5 Wireless Modem").empty());
  EXPECT_FALSE(std::filesystem::exists(tav::RuntimeDir() / ("modemsim-" + id + ".sock")));
}

}  // namespace
