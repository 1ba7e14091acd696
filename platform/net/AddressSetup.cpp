// The modem adapter's address: NetworkManager over the system D-Bus when it
// runs and manages the interface, else the system's DHCP client. What the
// acquire used is remembered per interface, so the release takes it back
// the same way.
#include <tav/net.h>
#include <tav/roots.h>

#include <dbus/dbus.h>
#include <fcntl.h>
#include <net/if.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <thread>

extern char** environ;

namespace tav::net {

namespace {

constexpr const char* kNmService = "org.freedesktop.NetworkManager";
constexpr const char* kNmPath = "/org/freedesktop/NetworkManager";
constexpr int kDbusTimeoutMs = 15000;

std::mutex g_waysLock;
std::map<std::string, AddressWay> g_ways;

// ---- NetworkManager ----

struct Bus {
  DBusConnection* conn = nullptr;
  Bus() {
    DBusError err;
    dbus_error_init(&err);
    conn = dbus_bus_get_private(DBUS_BUS_SYSTEM, &err);
    dbus_error_free(&err);
    if (conn) dbus_connection_set_exit_on_disconnect(conn, FALSE);
  }
  ~Bus() {
    if (conn) {
      dbus_connection_close(conn);
      dbus_connection_unref(conn);
    }
  }
  bool NetworkManagerRuns() {
    if (!conn) return false;
    DBusError err;
    dbus_error_init(&err);
    bool has = dbus_bus_name_has_owner(conn, kNmService, &err);
    dbus_error_free(&err);
    return has;
  }
  // Calls a method whose arguments are object paths or strings (typed by
  // the caller), giving the reply or the error's text.
  DBusMessage* Call(const char* path, const char* iface, const char* method, std::string* why,
                    const std::vector<std::pair<int, const char*>>& args = {}) {
    DBusMessage* msg = dbus_message_new_method_call(kNmService, path, iface, method);
    if (!msg) return nullptr;
    DBusMessageIter it;
    dbus_message_iter_init_append(msg, &it);
    for (const auto& [type, value] : args) dbus_message_iter_append_basic(&it, type, &value);
    DBusError err;
    dbus_error_init(&err);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(conn, msg, kDbusTimeoutMs, &err);
    dbus_message_unref(msg);
    if (!reply && why) *why = err.message ? err.message : "no answer";
    dbus_error_free(&err);
    return reply;
  }
};

std::string PathOfReply(DBusMessage* reply) {
  const char* p = nullptr;
  DBusError err;
  dbus_error_init(&err);
  std::string out;
  if (dbus_message_get_args(reply, &err, DBUS_TYPE_OBJECT_PATH, &p, DBUS_TYPE_INVALID) && p) out = p;
  dbus_error_free(&err);
  return out;
}

// Device path of a managed interface; empty with the reason otherwise.
std::string NmDevice(Bus& bus, const std::string& ifname, std::string* why) {
  DBusMessage* r = bus.Call(kNmPath, kNmService, "GetDeviceByIpIface", why, {{DBUS_TYPE_STRING, ifname.c_str()}});
  if (!r) return {};
  std::string device = PathOfReply(r);
  dbus_message_unref(r);
  if (device.empty() && why) *why = "no device path in the answer";
  return device;
}

AddressResult NmAcquire(Bus& bus, const std::string& ifname) {
  AddressResult res;
  res.way = AddressWay::NetworkManager;
  std::string why;
  std::string device = NmDevice(bus, ifname, &why);
  if (device.empty()) {
    res.message = "NetworkManager does not know " + ifname + ": " + why;
    return res;
  }
  // "/" for the connection: NetworkManager takes the best one it has for the device.
  DBusMessage* r = bus.Call(kNmPath, kNmService, "ActivateConnection", &why,
                            {{DBUS_TYPE_OBJECT_PATH, "/"}, {DBUS_TYPE_OBJECT_PATH, device.c_str()},
                             {DBUS_TYPE_OBJECT_PATH, "/"}});
  if (!r) {
    res.message = "NetworkManager did not activate " + ifname + ": " + why;
    return res;
  }
  std::string active = PathOfReply(r);
  dbus_message_unref(r);
  res.ok = true;
  res.message = "NetworkManager activates " + ifname + " (" + active + ")";
  return res;
}

AddressResult NmRelease(Bus& bus, const std::string& ifname) {
  AddressResult res;
  res.way = AddressWay::NetworkManager;
  std::string why;
  std::string device = NmDevice(bus, ifname, &why);
  if (device.empty()) {
    res.message = "NetworkManager does not know " + ifname + ": " + why;
    return res;
  }
  DBusMessage* r = bus.Call(device.c_str(), "org.freedesktop.NetworkManager.Device", "Disconnect", &why);
  if (!r) {
    res.message = "NetworkManager did not disconnect " + ifname + ": " + why;
    return res;
  }
  dbus_message_unref(r);
  res.ok = true;
  res.message = "NetworkManager disconnected " + ifname;
  return res;
}

// ---- the DHCP client ----

std::string FindDhcpClient() {
  for (const char* dir : {"/usr/sbin", "/sbin", "/usr/bin", "/bin", "/usr/local/sbin"}) {
    std::string p = std::string(dir) + "/dhclient";
    if (access(p.c_str(), X_OK) == 0) return p;
  }
  return {};
}

struct DhcpFiles {
  std::string pid, leases, conf;
};

DhcpFiles FilesFor(const std::string& ifname) {
  std::filesystem::path dir = RuntimeDir() / "dhcp";
  EnsureDir(dir);
  DhcpFiles f;
  f.pid = (dir / ("dhclient-" + ifname + ".pid")).string();
  f.leases = (dir / ("dhclient-" + ifname + ".leases")).string();
  f.conf = (dir / "dhclient.conf").string();
  // A bounded wait: the client gives up after 30 s instead of its default minute.
  std::ofstream(f.conf) << "timeout 30;\nretry 30;\n";
  return f;
}

// Runs the program without a shell, its output dropped, and gives its exit
// status; -1 when it could not start.
int Run(const std::vector<std::string>& argv, std::string* why) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&fa, 2, "/dev/null", O_WRONLY, 0);
  // The client stays as a daemon: it must hold none of the program's files.
  posix_spawn_file_actions_addclosefrom_np(&fa, 3);
  pid_t pid = 0;
  int rc = posix_spawn(&pid, args[0], &fa, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  if (rc != 0) {
    if (why) *why = std::string("cannot start ") + argv[0] + ": " + strerror(rc);
    return -1;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

// Whether the pid file names a live dhclient (not a process that took its
// number since).
bool ClientRuns(const std::string& pidFile) {
  std::ifstream in(pidFile);
  long pid = 0;
  if (!(in >> pid) || pid <= 0) return false;
  std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
  std::string name;
  return std::getline(comm, name) && name == "dhclient";
}

AddressResult DhcpAcquire(const std::string& client, const std::string& ifname) {
  AddressResult res;
  res.way = AddressWay::DhcpClient;
  DhcpFiles f = FilesFor(ifname);
  std::string why;
  // A client left from before would hold the interface.
  if (ClientRuns(f.pid)) Run({client, "-x", "-pf", f.pid, "-lf", f.leases, "-cf", f.conf, ifname}, nullptr);
  int rc = Run({client, "-1", "-4", "-pf", f.pid, "-lf", f.leases, "-cf", f.conf, ifname}, &why);
  if (rc == 0) {
    res.ok = true;
    res.message = "dhclient bound a lease on " + ifname;
  } else {
    res.message = rc < 0 ? why : "dhclient got no lease on " + ifname + " (exit " + std::to_string(rc) + ")";
  }
  return res;
}

AddressResult DhcpRelease(const std::string& client, const std::string& ifname) {
  AddressResult res;
  res.way = AddressWay::DhcpClient;
  DhcpFiles f = FilesFor(ifname);
  std::string why;
  int rc = Run({client, "-r", "-pf", f.pid, "-lf", f.leases, "-cf", f.conf, ifname}, &why);
  res.ok = rc == 0;
  res.message = rc == 0  ? "dhclient released the lease on " + ifname
                : rc < 0 ? why
                         : "dhclient could not release " + ifname + " (exit " + std::to_string(rc) + ")";
  return res;
}

}  // namespace

AddressResult AcquireAddress(const std::string& ifname) {
  AddressResult res;
  if (!ValidInterfaceName(ifname)) {
    res.message = "not an interface name: \"" + ifname + "\"";
    return res;
  }
  if (if_nametoindex(ifname.c_str()) == 0) {
    res.message = "there is no interface " + ifname + " on this system";
    return res;
  }
  std::string nmWhy;
  {
    Bus bus;
    if (bus.NetworkManagerRuns()) {
      res = NmAcquire(bus, ifname);
      if (res.ok) {
        std::lock_guard lk(g_waysLock);
        g_ways[ifname] = AddressWay::NetworkManager;
        return res;
      }
      nmWhy = res.message + "; ";  // an interface it leaves alone goes to the DHCP client
    }
  }
  std::string client = FindDhcpClient();
  if (client.empty()) {
    res = {};
    res.message = nmWhy + "neither NetworkManager nor a DHCP client (dhclient, package isc-dhcp-client) is there to give " +
                  ifname + " its address";
    return res;
  }
  res = DhcpAcquire(client, ifname);
  res.message = nmWhy + res.message;
  if (res.ok) {
    std::lock_guard lk(g_waysLock);
    g_ways[ifname] = AddressWay::DhcpClient;
  }
  return res;
}

AddressResult ReleaseAddress(const std::string& ifname) {
  AddressResult res;
  if (!ValidInterfaceName(ifname)) {
    res.message = "not an interface name: \"" + ifname + "\"";
    return res;
  }
  AddressWay way;
  {
    std::lock_guard lk(g_waysLock);
    auto it = g_ways.find(ifname);
    way = it == g_ways.end() ? AddressWay::None : it->second;
    if (it != g_ways.end()) g_ways.erase(it);
  }
  if (way == AddressWay::NetworkManager) {
    Bus bus;
    return NmRelease(bus, ifname);
  }
  std::string client = FindDhcpClient();
  if (way == AddressWay::None) {
    res.ok = true;
    res.message = "no address was acquired on " + ifname;
    return res;
  }
  if (client.empty()) {
    res.message = "the DHCP client is gone; " + ifname + " keeps its address";
    return res;
  }
  return DhcpRelease(client, ifname);
}

// ---- AddressKeeper ----

struct AddressKeeper::Impl {
  Callback callback;
  std::mutex lock;
  std::condition_variable changed;
  std::deque<std::pair<bool, std::string>> queue;
  bool busy = false;
  bool stop = false;
  std::thread worker;

  void Run() {
    std::unique_lock lk(lock);
    for (;;) {
      changed.wait(lk, [&] { return stop || !queue.empty(); });
      if (queue.empty()) return;
      auto [acquire, ifname] = queue.front();
      queue.pop_front();
      busy = true;
      lk.unlock();
      AddressResult r = acquire ? AcquireAddress(ifname) : ReleaseAddress(ifname);
      if (callback) callback(acquire, ifname, r);
      lk.lock();
      busy = false;
      changed.notify_all();
    }
  }
  void Push(bool acquire, const std::string& ifname) {
    std::lock_guard lk(lock);
    queue.emplace_back(acquire, ifname);
    changed.notify_all();
  }
};

AddressKeeper::AddressKeeper(Callback callback) : impl_(new Impl) {
  impl_->callback = std::move(callback);
  impl_->worker = std::thread([this] { impl_->Run(); });
}

AddressKeeper::~AddressKeeper() {
  {
    std::lock_guard lk(impl_->lock);
    impl_->stop = true;
    impl_->changed.notify_all();
  }
  impl_->worker.join();
}

void AddressKeeper::Acquire(const std::string& ifname) { impl_->Push(true, ifname); }
void AddressKeeper::Release(const std::string& ifname) { impl_->Push(false, ifname); }

void AddressKeeper::Drain() {
  std::unique_lock lk(impl_->lock);
  impl_->changed.wait(lk, [&] { return impl_->queue.empty() && !impl_->busy; });
}

}  // namespace tav::net
