// Power and session notices from logind, against a private bus started by
// the test with a stand-in logind on it: the sleep signal as
// WM_POWERBROADCAST with the delay lock held until the window's suspend work
// ran, the session's signals as WM_WTSSESSION_CHANGE, and
// SetThreadExecutionState as an idle inhibitor.
#include <gtest/gtest.h>

#include <dbus/dbus.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <tav/power.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "TestRoot.h"

extern char** environ;

namespace {

constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_7";

// A private session bus and an object that answers as logind does.
class FakeLogind {
 public:
  struct Lock {
    std::string what, mode;
    int fd;  // our end of the pipe whose other end went to the caller
    bool Held() const {
      pollfd p{fd, POLLIN, 0};
      return poll(&p, 1, 0) == 0;  // the caller's end is still open
    }
  };

  bool Start(std::string* why) {
    int out[2];
    if (pipe(out) != 0) return *why = "no pipe", false;
    std::string address = "--address=unix:path=" + tavtest::Root() + "/logind-bus";
    std::vector<std::string> args = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address", address};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    int rc = posix_spawnp(&daemon_, "dbus-daemon", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      daemon_ = 0;
      return *why = "dbus-daemon cannot be started", false;
    }
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (line.empty()) return *why = "dbus-daemon gave no address", false;
    address_ = line;
    DBusError err;
    dbus_error_init(&err);
    conn_ = dbus_connection_open_private(address_.c_str(), &err);
    if (!conn_ || !dbus_bus_register(conn_, &err) ||
        dbus_bus_request_name(conn_, "org.freedesktop.login1", DBUS_NAME_FLAG_DO_NOT_QUEUE, &err) !=
            DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
      *why = std::string("the stand-in cannot own its name: ") + (err.message ? err.message : "");
      dbus_error_free(&err);
      return false;
    }
    thread_ = std::thread([this] { Serve(); });
    return true;
  }

  ~FakeLogind() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
    for (auto& l : locks_) close(l.fd);
    if (daemon_ > 0) {
      kill(daemon_, SIGKILL);
      waitpid(daemon_, nullptr, 0);
    }
  }

  const std::string& Address() const { return address_; }

  std::vector<Lock> Locks() {
    std::lock_guard lk(mu_);
    return locks_;
  }

  void Signal(const char* path, const char* iface, const char* member, const std::function<void(DBusMessage*)>& args) {
    DBusMessage* m = dbus_message_new_signal(path, iface, member);
    args(m);
    // Sent by the serving thread: a second thread on the connection would
    // wait for it to let go of the socket.
    std::lock_guard lk(mu_);
    outgoing_.push_back(m);
  }
  void PrepareForSleep(bool start) {
    dbus_bool_t b = start;
    Signal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
           [&](DBusMessage* m) { dbus_message_append_args(m, DBUS_TYPE_BOOLEAN, &b, DBUS_TYPE_INVALID); });
  }
  void SessionSignal(const char* member) {
    Signal(kSessionPath, "org.freedesktop.login1.Session", member, [](DBusMessage*) {});
  }
  void Active(bool active, const char* path = kSessionPath) {
    Signal(path, "org.freedesktop.DBus.Properties", "PropertiesChanged", [&](DBusMessage* m) {
      DBusMessageIter it, dict, entry, value;
      const char* iface = "org.freedesktop.login1.Session";
      const char* key = "Active";
      dbus_bool_t b = active;
      dbus_message_iter_init_append(m, &it);
      dbus_message_iter_append_basic(&it, DBUS_TYPE_STRING, &iface);
      dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "{sv}", &dict);
      dbus_message_iter_open_container(&dict, DBUS_TYPE_DICT_ENTRY, nullptr, &entry);
      dbus_message_iter_append_basic(&entry, DBUS_TYPE_STRING, &key);
      dbus_message_iter_open_container(&entry, DBUS_TYPE_VARIANT, "b", &value);
      dbus_message_iter_append_basic(&value, DBUS_TYPE_BOOLEAN, &b);
      dbus_message_iter_close_container(&entry, &value);
      dbus_message_iter_close_container(&dict, &entry);
      dbus_message_iter_close_container(&it, &dict);
      DBusMessageIter none;
      dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &none);
      dbus_message_iter_close_container(&it, &none);
    });
  }

 private:
  void Serve() {
    while (!stop_ && dbus_connection_read_write(conn_, 20)) {
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        Answer(m);
        dbus_message_unref(m);
      }
      std::vector<DBusMessage*> out;
      {
        std::lock_guard lk(mu_);
        out.swap(outgoing_);
      }
      for (DBusMessage* m : out) {
        dbus_connection_send(conn_, m, nullptr);
        dbus_message_unref(m);
      }
    }
  }
  void Answer(DBusMessage* m) {
    if (dbus_message_get_type(m) != DBUS_MESSAGE_TYPE_METHOD_CALL) return;
    DBusMessage* reply = nullptr;
    if (dbus_message_is_method_call(m, "org.freedesktop.login1.Manager", "Inhibit")) {
      const char *what, *who, *why, *mode;
      if (dbus_message_get_args(m, nullptr, DBUS_TYPE_STRING, &what, DBUS_TYPE_STRING, &who, DBUS_TYPE_STRING, &why,
                                DBUS_TYPE_STRING, &mode, DBUS_TYPE_INVALID)) {
        int p[2];
        if (pipe(p) == 0) {
          reply = dbus_message_new_method_return(m);
          dbus_message_append_args(reply, DBUS_TYPE_UNIX_FD, &p[1], DBUS_TYPE_INVALID);
          close(p[1]);  // the message holds its own copy
          std::lock_guard lk(mu_);
          locks_.push_back({what, mode, p[0]});
        }
      }
    } else if (dbus_message_is_method_call(m, "org.freedesktop.login1.Manager", "GetSessionByPID")) {
      reply = dbus_message_new_method_return(m);
      const char* path = kSessionPath;
      dbus_message_append_args(reply, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID);
    }
    if (!reply) reply = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "not here");
    dbus_connection_send(conn_, reply, nullptr);
    dbus_message_unref(reply);
  }

  pid_t daemon_ = 0;
  std::string address_;
  DBusConnection* conn_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::vector<Lock> locks_;
  std::vector<DBusMessage*> outgoing_;
};

constexpr UINT kSuspendWork = WM_USER + 50;

// A window that records its notices; on a suspend it posts itself its
// suspend work, as the program posts itself its close.
struct Recorder {
  HWND hwnd = nullptr;
  std::vector<std::pair<UINT, WPARAM>> got;
  std::vector<bool> delayHeldDuringWork;

  static LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    auto* self = reinterpret_cast<Recorder*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    if (self && (m == WM_POWERBROADCAST || m == WM_WTSSESSION_CHANGE)) {
      self->got.push_back({m, w});
      if (m == WM_POWERBROADCAST && w == PBT_APMSUSPEND) PostMessageW(h, kSuspendWork, 0, 0);
      return 0;
    }
    if (self && m == kSuspendWork) {
      self->delayHeldDuringWork.push_back(tav::power::HoldsSleepDelay());
      return 0;
    }
    return DefWindowProcW(h, m, w, l);
  }
  Recorder() {
    static bool registered = [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = Proc;
      wc.lpszClassName = u"PowerRecorder";
      return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
    hwnd = CreateWindowExW(0, u"PowerRecorder", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  }
  ~Recorder() { DestroyWindow(hwnd); }
};

bool PumpUntil(const std::function<bool()>& done, int ms = 5000) {
  auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

int CountLocks(FakeLogind& logind, const std::string& what, bool held) {
  int n = 0;
  for (auto& l : logind.Locks()) n += l.what == what && l.Held() == held;
  return n;
}

class LogindNotices : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string why;
    if (!logind_.Start(&why)) GTEST_SKIP() << why;
    setenv("TAV_LOGIND_BUS_ADDRESS", logind_.Address().c_str(), 1);
  }
  void TearDown() override { setenv("TAV_LOGIND_BUS_ADDRESS", ("unix:path=" + tavtest::Root() + "/no-bus").c_str(), 1); }
  FakeLogind logind_;
};

TEST_F(LogindNotices, SleepAndSessionSignalsReachTheRegisteredWindow) {
  Recorder win;
  ASSERT_TRUE(WTSRegisterSessionNotification(win.hwnd, NOTIFY_FOR_THIS_SESSION));
  ASSERT_TRUE(PumpUntil([&] { return tav::power::IsWatchingLogind() && CountLocks(logind_, "sleep", true) == 1; }))
      << "no delay lock was taken";
  for (auto& l : logind_.Locks()) EXPECT_EQ(l.mode, "delay");

  // The sleep: the window's suspend work runs with the lock still held,
  // then the lock goes back and the sleep may go on.
  logind_.PrepareForSleep(true);
  ASSERT_TRUE(PumpUntil([&] { return CountLocks(logind_, "sleep", true) == 0; })) << "the lock was never given back";
  ASSERT_EQ(win.got.size(), 1u);
  EXPECT_EQ(win.got[0], std::make_pair(UINT(WM_POWERBROADCAST), WPARAM(PBT_APMSUSPEND)));
  EXPECT_EQ(win.delayHeldDuringWork, std::vector<bool>{true});

  // Awake again: resumed, and a new lock for the next sleep.
  logind_.PrepareForSleep(false);
  ASSERT_TRUE(PumpUntil([&] { return win.got.size() == 2 && CountLocks(logind_, "sleep", true) == 1; }));
  EXPECT_EQ(win.got[1], std::make_pair(UINT(WM_POWERBROADCAST), WPARAM(PBT_APMRESUMESUSPEND)));

  // The session: the first Active report only tells the state; a change
  // of another session is not ours.
  win.got.clear();
  logind_.Active(true);
  logind_.SessionSignal("Lock");
  logind_.SessionSignal("Unlock");
  logind_.Active(false, "/org/freedesktop/login1/session/_9");
  logind_.Active(false);
  logind_.Active(true);
  ASSERT_TRUE(PumpUntil([&] { return win.got.size() >= 4; }));
  PumpUntil([] { return false; }, 100);
  std::vector<std::pair<UINT, WPARAM>> want = {{WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK},
                                               {WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK},
                                               {WM_WTSSESSION_CHANGE, WTS_CONSOLE_DISCONNECT},
                                               {WM_WTSSESSION_CHANGE, WTS_CONSOLE_CONNECT}};
  EXPECT_EQ(win.got, want);

  // Unregistered: nothing more, and the watcher gives its lock back.
  ASSERT_TRUE(WTSUnRegisterSessionNotification(win.hwnd));
  EXPECT_FALSE(WTSUnRegisterSessionNotification(win.hwnd));
  win.got.clear();
  logind_.SessionSignal("Lock");
  PumpUntil([] { return false; }, 200);
  EXPECT_TRUE(win.got.empty());
  EXPECT_FALSE(tav::power::IsWatchingLogind());
  EXPECT_EQ(CountLocks(logind_, "sleep", true), 0);
}

// A window whose thread does not answer holds the sleep up only so long.
TEST_F(LogindNotices, ASleepWaitsForAStuckWindowOnlyUpToTheCap) {
  std::atomic<bool> release{false};
  std::atomic<HWND> stuck{nullptr};
  std::thread t([&] {
    Recorder win;
    WTSRegisterSessionNotification(win.hwnd, 0);
    stuck = win.hwnd;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));  // never pumps
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    WTSUnRegisterSessionNotification(win.hwnd);
  });
  bool locked = PumpUntil([&] { return stuck && CountLocks(logind_, "sleep", true) == 1; });
  auto start = std::chrono::steady_clock::now();
  if (locked) logind_.PrepareForSleep(true);
  bool released = locked && PumpUntil([&] { return CountLocks(logind_, "sleep", true) == 0; }, 8000);
  auto waited = std::chrono::steady_clock::now() - start;
  release = true;
  t.join();
  ASSERT_TRUE(locked) << "no delay lock was taken";
  ASSERT_TRUE(released);
  EXPECT_GE(waited, std::chrono::milliseconds(tav::power::kSleepDelayCapMs - 200));
}

TEST_F(LogindNotices, ContinuousExecutionStateHoldsAnIdleInhibitor) {
  EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED), ES_CONTINUOUS);
  EXPECT_TRUE(tav::power::HoldsIdleInhibitor());
  ASSERT_TRUE(PumpUntil([&] { return CountLocks(logind_, "idle", true) == 1; }));
  for (auto& l : logind_.Locks()) {
    if (l.what == "idle") {
      EXPECT_EQ(l.mode, "block");
    }
  }
  // A one-off request and a second continuous one take no second lock.
  EXPECT_EQ(SetThreadExecutionState(ES_SYSTEM_REQUIRED), ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
  EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS | ES_DISPLAY_REQUIRED), ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
  EXPECT_EQ(logind_.Locks().size(), 1u);
  // Continuous alone gives it back.
  EXPECT_EQ(SetThreadExecutionState(ES_CONTINUOUS), ES_CONTINUOUS | ES_DISPLAY_REQUIRED);
  EXPECT_FALSE(tav::power::HoldsIdleInhibitor());
  EXPECT_TRUE(PumpUntil([&] { return CountLocks(logind_, "idle", true) == 0; }));
  EXPECT_EQ(SetThreadExecutionState(0x100), 0u) << "an unknown flag is refused";
}

// Without logind the notices can still be injected, on the window's thread.
TEST(PowerInjection, InjectedNoticesArriveWithoutLogind) {
  setenv("TAV_LOGIND_BUS_ADDRESS", ("unix:path=" + tavtest::Root() + "/no-bus").c_str(), 1);
  Recorder win;
  ASSERT_TRUE(WTSRegisterSessionNotification(win.hwnd, 0));
  tav::power::InjectPowerEvent(PBT_APMSUSPEND);
  tav::power::InjectSessionEvent(WTS_CONSOLE_DISCONNECT);
  ASSERT_TRUE(PumpUntil([&] { return win.got.size() == 2; }));
  EXPECT_EQ(win.got[0], std::make_pair(UINT(WM_POWERBROADCAST), WPARAM(PBT_APMSUSPEND)));
  EXPECT_EQ(win.got[1], std::make_pair(UINT(WM_WTSSESSION_CHANGE), WPARAM(WTS_CONSOLE_DISCONNECT)));
  EXPECT_EQ(win.delayHeldDuringWork, std::vector<bool>{false});
  EXPECT_FALSE(tav::power::IsWatchingLogind());
  EXPECT_TRUE(WTSUnRegisterSessionNotification(win.hwnd));
  EXPECT_FALSE(WTSRegisterSessionNotification(nullptr, 0));
}

}  // namespace
