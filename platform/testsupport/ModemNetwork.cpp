/*
 * Builds a two-ended private network and runs a DHCP server at its far end. Start moves the
 * calling process into new namespaces, hides the machine's files there, makes a veth pair and
 * forks the far end. Two pipes order the steps: the child reports its own network namespace, the
 * parent moves one interface into it, and only then does the child configure that interface and
 * become dnsmasq. The destructor stops the DHCP clients and then the server.
 */
#include "ModemNetwork.h"

#include "TestRoot.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tavtest {

namespace {

// Looks in fixed folders rather than PATH, which may lack the sbin ones.
bool Have(const char* program) {
  for (const char* dir : {"/usr/sbin", "/sbin", "/usr/bin", "/bin"})
    if (access((std::string(dir) + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

bool Sh(const std::string& cmd, std::string* why) {
  if (std::system(cmd.c_str()) == 0) return true;
  if (why) *why = "failed: " + cmd;
  return false;
}

void KillClients() {
  std::error_code ec;
  // With the error code, a missing folder gives an empty loop instead of an exception.
  for (const auto& e : std::filesystem::directory_iterator(Root() + "/run/dhcp", ec)) {
    if (e.path().extension() != ".pid") continue;
    std::ifstream in(e.path());
    long pid = 0;
    // Zero or a negative number would make kill signal a whole process group, or more.
    if (in >> pid && pid > 0) kill(static_cast<pid_t>(pid), SIGTERM);
  }
}

}  // namespace

// Here why must not be null, though Sh accepts that. Success means the link is in place, not that
// dnsmasq already answers, so a client may have to retry.
bool ModemNetwork::Start(const std::string& ifname, std::string* why) {
  for (const char* p : {"ip", "dnsmasq", "dhclient"}) {
    if (!Have(p)) {
      *why = std::string(p) + " is not installed (scripts/packages.txt lists its package)";
      return false;
    }
  }
  if (unshare(CLONE_NEWNET | CLONE_NEWNS | CLONE_NEWUTS) != 0) {
    *why = std::string("cannot make network namespaces here: ") + strerror(errno);
    return false;
  }
  // Mounts are made private first so that nothing below spreads to the machine. A sysfs shows the
  // network namespace it was mounted from, so a fresh one is needed to list the new interfaces in
  // /sys.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount("sysfs", "/sys", "sysfs", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0) {
    *why = std::string("cannot mount a private sysfs: ") + strerror(errno);
    return false;
  }
  // No system bus: NetworkManager, where it runs, stays out of the test.
  if (access("/run/dbus", F_OK) == 0) mount("tavtest", "/run/dbus", "tmpfs", 0, "size=64k");
  std::string resolv = Root() + "/resolv.conf";
  std::ofstream(resolv) << "# private to the test\n";
  if (mount(resolv.c_str(), "/etc/resolv.conf", nullptr, MS_BIND, nullptr) != 0) {
    *why = std::string("cannot hide /etc/resolv.conf: ") + strerror(errno);
    return false;
  }
  // Both ends start out in this namespace; tavfar0 moves over once the child has one of its own.
  if (!Sh("ip link set lo up && ip link add " + ifname + " type veth peer name tavfar0", why)) return false;

  int ready[2], moved[2];
  if (pipe(ready) != 0 || pipe(moved) != 0) {
    *why = "pipe";
    return false;
  }
  std::string leases = Root() + "/dnsmasq.leases";
  fflush(nullptr);
  farEnd_ = fork();
  if (farEnd_ == 0) {
    close(ready[0]);
    close(moved[1]);
    char c = unshare(CLONE_NEWNET) == 0 ? 1 : 0;
    if (write(ready[1], &c, 1) != 1 || !c) _exit(1);
    // Waits for the parent to move tavfar0. If the parent closes the pipe without writing, the
    // read gives 0 and the child exits.
    if (read(moved[0], &c, 1) != 1) _exit(1);
    if (std::system("ip link set lo up && ip addr add 10.77.0.1/24 dev tavfar0 && ip link set tavfar0 up") != 0)
      _exit(1);
    execlp("dnsmasq", "dnsmasq", "--keep-in-foreground", "--conf-file=/dev/null", "--port=0", "--no-resolv",
           "--no-hosts", "--user=root", "--interface=tavfar0", "--bind-interfaces", "--dhcp-authoritative",
           "--dhcp-range=10.77.0.50,10.77.0.60,255.255.255.0,1h", ("--dhcp-leasefile=" + leases).c_str(),
           "--pid-file=", "--log-facility=/dev/null", (char*)nullptr);
    // Reached only if exec fails; otherwise dnsmasq keeps the child's pid, so farEnd_ stays valid
    // for the destructor.
    _exit(127);
  }
  // Without this close, a child that died before writing would leave the read below waiting
  // forever.
  close(ready[1]);
  close(moved[0]);
  char c = 0;
  bool ok = farEnd_ > 0 && read(ready[0], &c, 1) == 1 && c == 1;
  close(ready[0]);
  if (!ok) {
    close(moved[1]);
    *why = "the far end has no namespace of its own";
    return false;
  }
  ok = Sh("ip link set tavfar0 netns " + std::to_string(farEnd_) + " && ip link set " + ifname + " up", why);
  c = 1;
  // The child is released even if the move failed; its own setup of tavfar0 then fails and it
  // exits.
  if (write(moved[1], &c, 1) != 1) ok = false;
  close(moved[1]);
  return ok;
}

// InChild ends with _exit, which skips static destructors, so the object should be local to the
// function run there. Clients go first, while their server is still up.
ModemNetwork::~ModemNetwork() {
  KillClients();
  if (farEnd_ > 0) {
    kill(farEnd_, SIGTERM);
    int status;
    while (waitpid(farEnd_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

}  // namespace tavtest
