// modemsim: a scripted AT modem on a pseudo-terminal.
//
//   modemsim [options]            interactive: control commands on stdin
//   modemsim --daemon [options]   in the background; control through the socket
//   modemsim --ctl "COMMAND"      sends one control command to a running daemon
//
// Options: --control-stdin (replies on stdout, ends at end of input; the test
// harness uses it), --scenario FILE, --sample (a SIM with contacts and
// messages), --pace BAUD, --latency MS, --id NAME, --no-register, -v (the
// dialogue on stderr), --log FILE (the dialogue appended to a file).
// The first line on stdout is "READY <device path>" once the port is open.
#include "Control.h"
#include "EventLoop.h"
#include "Modem.h"
#include "VirtualPort.h"

#include <tav/roots.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>
#include <string>

using namespace modemsim;

namespace {

struct Options {
  bool daemon = false;
  bool controlStdin = false;
  bool sample = false;
  bool registerDevices = true;
  bool verbose = false;
  std::string scenario;
  std::string id;
  std::string ctl;
  std::string logFile;
  int pace = 0;
  int latency = 0;
};

void Usage() {
  std::fprintf(stderr,
               "usage: modemsim [--daemon | --control-stdin] [--scenario FILE] [--sample] [--pace BAUD]\n"
               "                [--latency MS] [--id NAME] [--no-register] [-v] [--log FILE]\n"
               "       modemsim [--id NAME] --ctl \"COMMAND\"\n");
}

bool ParseOptions(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--daemon") o.daemon = true;
    else if (a == "--control-stdin") o.controlStdin = true;
    else if (a == "--sample") o.sample = true;
    else if (a == "--no-register") o.registerDevices = false;
    else if (a == "-v" || a == "--verbose") o.verbose = true;
    else if (a == "--scenario" && value(o.scenario)) {
    } else if (a == "--id" && value(o.id)) {
    } else if (a == "--ctl" && value(o.ctl)) {
    } else if (a == "--log" && value(o.logFile)) {
    } else if (a == "--pace" && value(v) && ParseInt(v, o.pace) && o.pace >= 0) {
    } else if (a == "--latency" && value(v) && ParseInt(v, o.latency) && o.latency >= 0) {
    } else return false;
  }
  return true;
}

std::string SocketPath(const Options& o) {
  return (tav::RuntimeDir() / (o.id.empty() ? "modemsim.sock" : "modemsim-" + o.id + ".sock")).string();
}

bool FillAddress(const std::string& path, sockaddr_un& addr) {
  std::memset(&addr, 0, sizeof addr);
  addr.sun_family = AF_UNIX;
  if (path.size() >= sizeof addr.sun_path) return false;
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  return true;
}

int RunClient(const Options& o) {
  sockaddr_un addr;
  std::string path = SocketPath(o);
  if (!FillAddress(path, addr)) {
    std::fprintf(stderr, "modemsim: socket path too long: %s\n", path.c_str());
    return 2;
  }
  int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0 || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    std::fprintf(stderr, "modemsim: no simulator at %s: %s\n", path.c_str(), std::strerror(errno));
    return 2;
  }
  std::string line = o.ctl + "\n";
  if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) return 2;
  std::string reply;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') reply.push_back(c);
  close(fd);
  std::printf("%s\n", reply.c_str());
  return StartsWith(reply, "OK") ? 0 : 1;
}

// Line-based control connections: stdin/stdout or a socket client.
struct Channel {
  int in = -1, out = -1;
  std::string buf;
  unsigned generation = 0;  // tells a reused descriptor from the channel that had it
};

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!ParseOptions(argc, argv, o)) {
    Usage();
    return 2;
  }
  if (!o.ctl.empty()) return RunClient(o);
  signal(SIGPIPE, SIG_IGN);

  EventLoop loop;
  std::string id = o.id.empty() ? "modemsim-" + std::to_string(getpid()) : "modemsim-" + o.id;
  VirtualPort port(id, o.registerDevices);
  Modem* modemPtr = nullptr;
  FILE* logFile = o.logFile.empty() ? nullptr : std::fopen(o.logFile.c_str(), "a");
  if (!o.logFile.empty() && !logFile) std::fprintf(stderr, "modemsim: cannot write %s\n", o.logFile.c_str());
  auto log = [&](const char* dir, const std::string& bytes) {
    if (o.verbose) std::fprintf(stderr, "%s %s\n", dir, Escape(bytes).c_str());
    if (logFile) {
      long long ms = loop.Now().count();
      std::fprintf(logFile, "%lld.%03lld %s %s\n", ms / 1000, ms % 1000, dir, Escape(bytes).c_str());
      std::fflush(logFile);
    }
  };
  Modem modem(loop, [&](const std::string& bytes) {
    log(">>", bytes);
    port.Write(bytes);
    if (port.HasPending()) loop.SetEvents(port.fd(), POLLIN | POLLOUT);
  });
  modemPtr = &modem;
  if (o.sample) FillSample(modem);
  modem.line().SetRate(o.pace / 10);
  modem.SetLatency(Millis(o.latency));

  std::function<void()> watchPort = [&] {
    loop.Watch(port.fd(), POLLIN, [&](short ev) {
      if (ev & POLLOUT) {
        port.Flush();
        if (!port.HasPending()) loop.SetEvents(port.fd(), POLLIN);
      }
      if (ev & POLLIN) {
        char buf[4096];
        ssize_t n = read(port.fd(), buf, sizeof buf);
        if (n > 0) {
          log("<<", std::string(buf, static_cast<size_t>(n)));
          modemPtr->Receive(buf, static_cast<size_t>(n));
        }
      }
    });
  };
  PortControl pc;
  pc.plugged = [&] { return port.IsOpen(); };
  pc.path = [&] { return port.path(); };
  pc.unplug = [&] {
    if (!port.IsOpen()) return;
    loop.Unwatch(port.fd());
    port.Close();
    modem.PortLost();
  };
  pc.plug = [&](std::string* error) {
    if (!port.Open(error)) return false;
    modem.PowerCycle();
    watchPort();
    return true;
  };
  // The port vanishes from the answer's own output: leave that first.
  modem.onVanish = [&] { loop.After(Millis(0), [&] { pc.unplug(); }); };
  modem.onPortCycle = [&](Millis down) {
    pc.unplug();
    loop.After(down, [&] {
      std::string why;
      if (!port.IsOpen() && !pc.plug(&why)) std::fprintf(stderr, "modemsim: cannot plug in again: %s\n", why.c_str());
    });
  };

  Control control(modem, pc);
  control.onQuit = [&] { loop.Stop(); };

  std::string err;
  if (!pc.plug(&err)) {
    std::fprintf(stderr, "modemsim: cannot open the port: %s\n", err.c_str());
    return 1;
  }
  if (!o.scenario.empty() && !control.LoadScenario(o.scenario, &err)) {
    std::fprintf(stderr, "modemsim: scenario %s: %s\n", o.scenario.c_str(), err.c_str());
    return 1;
  }

  std::map<int, Channel> channels;
  auto send = [](int fd, const std::string& reply) {
    std::string l = reply + "\n";
    for (size_t off = 0; off < l.size();) {
      ssize_t n = write(fd, l.data() + off, l.size() - off);
      if (n <= 0) {
        if (n < 0 && errno == EINTR) continue;
        break;
      }
      off += static_cast<size_t>(n);
    }
  };
  std::function<void(int)> watchChannel = [&](int fd) {
    loop.Watch(fd, POLLIN, [&, fd](short) {
      char buf[4096];
      ssize_t n = read(fd, buf, sizeof buf);
      Channel& ch = channels[fd];
      if (n <= 0) {
        loop.Unwatch(fd);
        bool isStdin = fd == 0;
        if (!isStdin) close(fd);
        channels.erase(fd);
        // The harness (or the terminal) went away: so does the simulator.
        if (isStdin && !o.daemon) loop.Stop();
        return;
      }
      ch.buf.append(buf, static_cast<size_t>(n));
      size_t nl;
      while ((nl = ch.buf.find('\n')) != std::string::npos) {
        std::string line = ch.buf.substr(0, nl);
        ch.buf.erase(0, nl + 1);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (Trim(line).empty()) continue;
        int out = ch.out;
        unsigned generation = ch.generation;
        // A reply that comes later (wait, mbn events) goes nowhere once its
        // channel closed, even when the descriptor was given to a new one.
        control.Run(line, [&, fd, out, generation](const std::string& reply) {
          auto it = channels.find(fd);
          if (it != channels.end() && it->second.generation == generation) send(out, reply);
        });
      }
    });
  };

  unsigned nextGeneration = 0;
  if (!o.daemon) {
    channels[0] = {0, 1, {}, ++nextGeneration};
    watchChannel(0);
  }
  // The control socket, for users and scripts.
  std::string sockPath = SocketPath(o);
  int listener = -1;
  sockaddr_un addr;
  if (tav::EnsureDir(tav::RuntimeDir()) && FillAddress(sockPath, addr)) {
    unlink(sockPath.c_str());
    listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener >= 0 && (bind(listener, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(listener, 4) != 0)) {
      close(listener);
      listener = -1;
    }
  }
  if (listener >= 0) {
    loop.Watch(listener, POLLIN, [&](short) {
      int c = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (c < 0) return;
      channels[c] = {c, c, {}, ++nextGeneration};
      watchChannel(c);
    });
  } else if (o.daemon) {
    std::fprintf(stderr, "modemsim: no control socket at %s\n", sockPath.c_str());
  }

  sigset_t mask;
  sigemptyset(&mask);
  sigaddset(&mask, SIGTERM);
  sigaddset(&mask, SIGINT);
  sigprocmask(SIG_BLOCK, &mask, nullptr);
  int sfd = signalfd(-1, &mask, SFD_CLOEXEC);
  if (sfd >= 0) loop.Watch(sfd, POLLIN, [&](short) { loop.Stop(); });

  std::printf("READY %s\n", port.path().c_str());
  std::fflush(stdout);
  if (o.verbose || (!o.daemon && !o.controlStdin && isatty(0)))
    std::fprintf(stderr, "modemsim: %s on %s; control socket %s\n", VirtualPort::kModemName, port.path().c_str(),
                 listener >= 0 ? sockPath.c_str() : "(none)");

  loop.Run();
  pc.unplug();
  if (listener >= 0) {
    close(listener);
    unlink(sockPath.c_str());
  }
  for (auto& [fd, ch] : channels)
    if (fd != 0) close(fd);
  if (logFile) std::fclose(logFile);
  return 0;
}
