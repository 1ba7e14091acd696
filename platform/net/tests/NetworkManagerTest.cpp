// The NetworkManager way to the adapter's address, against a stand-in for
// NetworkManager on a private message bus that the test starts and gives
// the program as its system bus: the device of the interface is activated
// and, at the release, disconnected.
#include <gtest/gtest.h>
#include <tav/net.h>

#include <dbus/dbus.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr const char* kDevice = "/org/freedesktop/NetworkManager/Devices/7";

// A private bus: dbus-daemon with the session configuration, its address
// read from its output.
class PrivateBus {
 public:
  bool Start(std::string* why) {
    if (access("/usr/bin/dbus-daemon", X_OK) != 0) {
      *why = "dbus-daemon is not installed";
      return false;
    }
    int out[2];
    if (pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(out[1], 1);
      close(out[0]);
      execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", "--print-address=1", (char*)nullptr);
      _exit(127);
    }
    close(out[1]);
    char buf[512];
    ssize_t n = read(out[0], buf, sizeof buf - 1);
    close(out[0]);
    if (n <= 0) {
      *why = "dbus-daemon gave no address";
      return false;
    }
    address_.assign(buf, n);
    while (!address_.empty() && (address_.back() == '\n' || address_.back() == '\r')) address_.pop_back();
    return true;
  }
  ~PrivateBus() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& Address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
};

// Answers the three calls the program makes, and records them.
class FakeNetworkManager {
 public:
  bool Start(const std::string& address) {
    DBusError err;
    dbus_error_init(&err);
    conn_ = dbus_connection_open_private(address.c_str(), &err);
    if (!conn_ || !dbus_bus_register(conn_, &err)) return false;
    int r = dbus_bus_request_name(conn_, "org.freedesktop.NetworkManager", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err);
    dbus_error_free(&err);
    if (r != DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) return false;
    thread_ = std::thread([this] { Serve(); });
    return true;
  }
  ~FakeNetworkManager() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
  }
  std::vector<std::string> Calls() {
    std::lock_guard<std::mutex> lock(lock_);
    return calls_;
  }

 private:
  void Serve() {
    while (!stop_) {
      dbus_connection_read_write(conn_, 50);
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        if (dbus_message_get_type(m) == DBUS_MESSAGE_TYPE_METHOD_CALL) Answer(m);
        dbus_message_unref(m);
      }
    }
  }
  void Answer(DBusMessage* m) {
    std::string member = dbus_message_get_member(m);
    std::string call = member + " " + dbus_message_get_path(m);
    DBusMessageIter it;
    if (dbus_message_iter_init(m, &it)) {
      do {
        int t = dbus_message_iter_get_arg_type(&it);
        if (t == DBUS_TYPE_STRING || t == DBUS_TYPE_OBJECT_PATH) {
          const char* v = nullptr;
          dbus_message_iter_get_basic(&it, &v);
          call += std::string(" ") + v;
        }
      } while (dbus_message_iter_next(&it));
    }
    {
      std::lock_guard<std::mutex> lock(lock_);
      calls_.push_back(call);
    }
    DBusMessage* reply = dbus_message_new_method_return(m);
    if (member == "GetDeviceByIpIface") {
      dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &kDevice, DBUS_TYPE_INVALID);
    } else if (member == "ActivateConnection") {
      const char* active = "/org/freedesktop/NetworkManager/ActiveConnection/3";
      dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &active, DBUS_TYPE_INVALID);
    }
    dbus_connection_send(conn_, reply, nullptr);
    dbus_message_unref(reply);
    dbus_connection_flush(conn_);
  }

  DBusConnection* conn_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex lock_;
  std::vector<std::string> calls_;
};

TEST(NetworkManagerWay, ActivatesTheInterfacesDeviceAndDisconnectsItAtTheRelease) {
  PrivateBus bus;
  std::string why;
  if (!bus.Start(&why)) GTEST_SKIP() << why;
  FakeNetworkManager nm;
  ASSERT_TRUE(nm.Start(bus.Address()));
  setenv("DBUS_SYSTEM_BUS_ADDRESS", bus.Address().c_str(), 1);

  // "lo" exists everywhere; the stand-in manages it.
  tav::net::AddressResult got = tav::net::AcquireAddress("lo");
  EXPECT_TRUE(got.ok) << got.message;
  EXPECT_EQ(got.way, tav::net::AddressWay::NetworkManager);
  tav::net::AddressResult gone = tav::net::ReleaseAddress("lo");
  EXPECT_TRUE(gone.ok) << gone.message;
  EXPECT_EQ(gone.way, tav::net::AddressWay::NetworkManager);
  unsetenv("DBUS_SYSTEM_BUS_ADDRESS");

  std::vector<std::string> calls = nm.Calls();
  std::vector<std::string> want = {
      "GetDeviceByIpIface /org/freedesktop/NetworkManager lo",
      std::string("ActivateConnection /org/freedesktop/NetworkManager / ") + kDevice + " /",
      "GetDeviceByIpIface /org/freedesktop/NetworkManager lo",
      std::string("Disconnect ") + kDevice,
  };
  // The bus's own calls (Hello, name queries) go to the bus, not here.
  EXPECT_EQ(calls, want);
}

}  // namespace
