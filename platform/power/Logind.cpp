// Power and session notices from systemd-logind over D-Bus.
//
// One watcher thread per process, running while a window is registered. It
// holds a "sleep" delay inhibitor while the machine is awake, so that on
// PrepareForSleep(true) the windows can do their suspend work first: each
// registration has a relay window on the registering thread, which sends
// the notice to its window there and then posts itself a follow-up; the
// follow-up comes after whatever the window posted to itself meanwhile (a
// close), and the lock goes back once every relay's follow-up ran, its
// window unregistered, or the cap passed.
#include <dbus/dbus.h>
#include <poll.h>
#include <unistd.h>
#include <tav/power.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "PowerInternal.h"

namespace tav::power {
namespace {

// Turns logind's sleep, lock and session-activity signals into window messages. The exported
// register calls add windows to a single Watcher, whose thread runs Run, sorts the signals in
// Handle and passes them to Deliver, which posts to the relay windows. The relays answer through
// FollowUp, and the last answer closes the sleep lock. The registrations, the count of awaited
// answers and the lock's descriptor are shared between the threads under mu_; threadMu_ covers
// starting and ending the thread. Where both are held, threadMu_ is taken first.
constexpr UINT kRelayNotice = WM_USER + 1;  // wParam message, lParam event; sent on
constexpr UINT kRelayFollowUp = WM_USER + 2;
constexpr const char16_t* kRelayClass = u"TavPowerNoticeRelay";
constexpr const char* kLogind = "org.freedesktop.login1";
constexpr const char* kManagerPath = "/org/freedesktop/login1";
constexpr const char* kManager = "org.freedesktop.login1.Manager";
constexpr const char* kSession = "org.freedesktop.login1.Session";

// One entry per Register call: a window registered twice has two relays and gets its notices
// twice, and one Unregister removes both.
struct Registration {
  HWND target;
  HWND relay;
  bool pending;  // got the suspend notice, its follow-up has not run yet
};

void Note(const char* text) { OutputDebugStringA(text); }

class Watcher {
 public:
  static Watcher& Get() {
    static Watcher* w = new Watcher;  // lives to the end: relays may still post to it
    return *w;
  }

  // Must run on the thread that is to receive the notices, because the relay window belongs to the
  // thread that creates it.
  bool Register(HWND target) {
    HWND relay = CreateRelay(target);
    if (!relay) return false;
    bool first;
    {
      std::lock_guard lk(mu_);
      regs_.push_back({target, relay, false});
      first = regs_.size() == 1;
    }
    // mu_ is already released here. Unregister takes threadMu_ and then mu_, so nesting them the
    // other way round could deadlock.
    if (first) {
      std::lock_guard lk(threadMu_);
      // The old thread may still be running if a last Unregister found this new registration in
      // time and left it alone; then it is simply kept.
      if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    }
    return true;
  }

  // Removes every registration of the window and returns false if there was none.
  bool Unregister(HWND target) {
    std::vector<HWND> relays;
    bool last;
    {
      std::lock_guard lk(mu_);
      for (auto it = regs_.begin(); it != regs_.end();) {
        if (it->target != target) {
          ++it;
          continue;
        }
        // A window that leaves in the middle of a suspend will not run its follow-up, so its share
        // of the count is given back now rather than at the deadline.
        if (it->pending) ReleaseOneLocked(*it);
        relays.push_back(it->relay);
        it = regs_.erase(it);
      }
      last = regs_.empty();
    }
    if (relays.empty()) return false;
    // Destroying a window calls into RelayProc, so it is done after mu_ is released.
    for (HWND r : relays) DestroyWindow(r);
    if (last) {
      // The watcher ends with the last registration, unless one came meanwhile.
      std::lock_guard lk(threadMu_);
      {
        std::lock_guard lk2(mu_);
        if (!regs_.empty()) return true;
      }
      if (thread_.joinable()) {
        // Joining under threadMu_ cannot deadlock, since the watcher thread takes only mu_, which
        // is free here. The loop sees the flag after its current wait of at most 100 ms and any
        // bus call in progress. It is reset afterwards so that a later thread can run.
        stop_ = true;
        thread_.join();
        stop_ = false;
      }
    }
    return true;
  }

  // Posts the notice to every relay; a suspend counts them for the lock.
  void Deliver(UINT message, UINT event) {
    std::lock_guard lk(mu_);
    bool suspend = message == WM_POWERBROADCAST && (event == PBT_APMSUSPEND || event == PBT_APMQUERYSUSPEND);
    for (auto& r : regs_) {
      // A relay counts once however many suspend notices arrive before its follow-up. With two
      // relays pending_ goes from 0 to 2, and the follow-ups take it to 1 and then 0, which closes
      // the lock.
      if (suspend && !r.pending) {
        r.pending = true;
        ++pending_;
      }
      // Posted, not sent: a send would wait for the relay's thread with mu_ held, while that
      // thread may itself be waiting for mu_ in FollowUp.
      PostMessageW(r.relay, kRelayNotice, message, event);
    }
    if (suspend) {
      deadline_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kSleepDelayCapMs);
      // With no window registered there is nobody to wait for, so the sleep may go on at once.
      if (pending_ == 0) CloseDelayLocked();
    }
  }

  // Follow-ups of resume notices arrive here too; their registration is not pending, so they
  // change nothing.
  void FollowUp(HWND relay) {
    std::lock_guard lk(mu_);
    for (auto& r : regs_)
      if (r.relay == relay && r.pending) ReleaseOneLocked(r);
  }

  bool Watching() const { return watching_; }
  bool HoldsDelay() {
    std::lock_guard lk(mu_);
    return delayFd_ >= 0;
  }

 private:
  static LRESULT CALLBACK RelayProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kRelayNotice) {
      HWND target = reinterpret_cast<HWND>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
      // The send returns only when the window has handled the notice, so messages it posted to
      // itself on this thread are queued ahead of the follow-up posted next.
      if (target && IsWindow(target)) SendMessageW(target, UINT(wParam), WPARAM(lParam), 0);
      if (wParam == WM_POWERBROADCAST) PostMessageW(hwnd, kRelayFollowUp, 0, 0);
      return 0;
    }
    if (message == kRelayFollowUp) {
      Get().FollowUp(hwnd);
      return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  static HWND CreateRelay(HWND target) {
    static std::once_flag once;
    std::call_once(once, [] {
      WNDCLASSW wc{};
      wc.lpfnWndProc = RelayProc;
      wc.lpszClassName = kRelayClass;
      RegisterClassW(&wc);
    });
    // A message-only window: it is never shown and exists just to have a queue on this thread.
    HWND relay = CreateWindowExW(0, kRelayClass, u"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    if (relay) SetWindowLongPtrW(relay, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(target));
    return relay;
  }

  // The caller holds mu_. The test for a positive count matters because the end of Run zeroes
  // pending_ but leaves the flags, so a late follow-up must not take it below zero.
  void ReleaseOneLocked(Registration& r) {
    r.pending = false;
    if (pending_ > 0 && --pending_ == 0) CloseDelayLocked();
  }

  // Closing the descriptor is what gives the lock back to logind. The caller holds mu_; a second
  // call does nothing.
  void CloseDelayLocked() {
    if (delayFd_ >= 0) close(delayFd_);
    delayFd_ = -1;
  }

  void TakeDelay(DBusConnection* conn) {
    {
      std::lock_guard lk(mu_);
      if (delayFd_ >= 0) return;
    }
    // The bus call can block for up to two seconds, so it runs without mu_ and the descriptor is
    // checked again afterwards.
    int fd = TakeInhibitor(conn, "sleep", "Finishes its work before the sleep", "delay");
    std::lock_guard lk(mu_);
    if (delayFd_ >= 0) {
      if (fd >= 0) close(fd);
      return;
    }
    delayFd_ = fd;
    // A new lock begins a new sleep cycle, so answers still owed from the previous one no longer
    // count.
    pending_ = 0;
    for (auto& r : regs_) r.pending = false;
  }

  // Asks logind by process id first, then by the session id in the environment for a process that
  // logind does not place in a session. Empty when both fail.
  std::string FindSession(DBusConnection* conn) {
    std::string path;
    DBusMessage* call = dbus_message_new_method_call(kLogind, kManagerPath, kManager, "GetSessionByPID");
    dbus_uint32_t pid = dbus_uint32_t(getpid());
    dbus_message_append_args(call, DBUS_TYPE_UINT32, &pid, DBUS_TYPE_INVALID);
    path = CallForPath(conn, call);
    if (path.empty()) {
      const char* id = std::getenv("XDG_SESSION_ID");
      if (id && *id) {
        call = dbus_message_new_method_call(kLogind, kManagerPath, kManager, "GetSession");
        dbus_message_append_args(call, DBUS_TYPE_STRING, &id, DBUS_TYPE_INVALID);
        path = CallForPath(conn, call);
      }
    }
    return path;
  }

  // Takes over the call message and releases it. The path points into the reply, so it is copied
  // before the reply is freed.
  static std::string CallForPath(DBusConnection* conn, DBusMessage* call) {
    DBusError err;
    dbus_error_init(&err);
    DBusMessage* reply = dbus_connection_send_with_reply_and_block(conn, call, 2000, &err);
    dbus_message_unref(call);
    std::string out;
    const char* path = nullptr;
    if (reply && dbus_message_get_args(reply, &err, DBUS_TYPE_OBJECT_PATH, &path, DBUS_TYPE_INVALID)) out = path;
    if (reply) dbus_message_unref(reply);
    dbus_error_free(&err);
    return out;
  }

  void AddMatch(DBusConnection* conn, const std::string& rule) {
    DBusError err;
    dbus_error_init(&err);
    dbus_bus_add_match(conn, rule.c_str(), &err);
    if (dbus_error_is_set(&err)) Note("[power] a logind signal cannot be watched\n");
    dbus_error_free(&err);
  }

  // Body of the watcher thread. It ends when stop_ is set or the bus is lost, and gives back the
  // delay lock on the way out of its loop.
  void Run() {
    DBusConnection* conn = ConnectToLogindBus();
    if (!conn) {
      Note("[power] logind cannot be reached: no power or session notices\n");
      return;
    }
    TakeDelay(conn);
    std::string session = FindSession(conn);
    AddMatch(conn, std::string("type='signal',sender='") + kLogind + "',interface='" + kManager +
                       "',member='PrepareForSleep'");
    if (!session.empty()) {
      AddMatch(conn, "type='signal',sender='" + std::string(kLogind) + "',interface='" + kSession + "',path='" +
                         session + "'");
      AddMatch(conn, "type='signal',sender='" + std::string(kLogind) +
                         "',interface='org.freedesktop.DBus.Properties',member='PropertiesChanged',path='" + session +
                         "'");
    } else {
      Note("[power] this process's logind session is unknown: no session notices\n");
    }
    watching_ = true;
    // -1 means that the session's activity is not known yet.
    int active = -1;
    while (!stop_) {
      // Waits at most 100 ms, which also bounds how late stop_ and the deadline below are noticed.
      if (!dbus_connection_read_write(conn, 100)) break;  // the bus went away
      while (DBusMessage* m = dbus_connection_pop_message(conn)) {
        Handle(conn, m, session, active);
        dbus_message_unref(m);
      }
      std::lock_guard lk(mu_);
      if (pending_ > 0 && std::chrono::steady_clock::now() >= deadline_) {
        Note("[power] the windows' suspend work took too long: the sleep goes on\n");
        // Clearing the flags along with the count makes follow-ups that arrive after the deadline
        // harmless.
        for (auto& r : regs_) r.pending = false;
        pending_ = 0;
        CloseDelayLocked();
      }
    }
    watching_ = false;
    {
      std::lock_guard lk(mu_);
      CloseDelayLocked();
      pending_ = 0;
    }
    // A private connection has to be closed before its last reference is dropped.
    dbus_connection_close(conn);
    dbus_connection_unref(conn);
  }

  void Handle(DBusConnection* conn, DBusMessage* m, const std::string& session, int& active) {
    if (dbus_message_is_signal(m, kManager, "PrepareForSleep")) {
      dbus_bool_t start = FALSE;
      if (!dbus_message_get_args(m, nullptr, DBUS_TYPE_BOOLEAN, &start, DBUS_TYPE_INVALID)) return;
      if (start) {
        Deliver(WM_POWERBROADCAST, PBT_APMSUSPEND);
      } else {
        // The lock is taken again before the windows hear of the resume, so that the next suspend
        // can be delayed as well.
        TakeDelay(conn);
        Deliver(WM_POWERBROADCAST, PBT_APMRESUMESUSPEND);
      }
      return;
    }
    const char* path = dbus_message_get_path(m);
    // Everything below concerns this process's own session. With an unknown session the string is
    // empty and matches no path.
    if (!path || session != path) return;
    if (dbus_message_is_signal(m, kSession, "Lock")) return Deliver(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK);
    if (dbus_message_is_signal(m, kSession, "Unlock")) return Deliver(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK);
    if (!dbus_message_is_signal(m, "org.freedesktop.DBus.Properties", "PropertiesChanged")) return;
    int now = ActiveFromChange(m);
    // Changes without "Active" and repeats of the known state are dropped. From -1, a first 1 is
    // only stored, while a first 0 is delivered as a disconnect; after that 0 to 1 is a connect
    // and 1 to 0 a disconnect.
    if (now < 0 || now == active) return;
    bool first = active < 0;
    active = now;
    // The first report only tells the state the session was in.
    if (first && now == 1) return;
    Deliver(WM_WTSSESSION_CHANGE, now ? WTS_CONSOLE_CONNECT : WTS_CONSOLE_DISCONNECT);
  }

  // The "Active" value of a PropertiesChanged of the session; -1 without it.
  static int ActiveFromChange(DBusMessage* m) {
    DBusMessageIter it, dict;
    if (!dbus_message_iter_init(m, &it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_STRING) return -1;
    const char* iface = nullptr;
    dbus_message_iter_get_basic(&it, &iface);
    // The same signal also reports other interfaces of the object, whose properties are not
    // wanted.
    if (!iface || std::strcmp(iface, kSession) != 0) return -1;
    if (!dbus_message_iter_next(&it) || dbus_message_iter_get_arg_type(&it) != DBUS_TYPE_ARRAY) return -1;
    dbus_message_iter_recurse(&it, &dict);
    while (dbus_message_iter_get_arg_type(&dict) == DBUS_TYPE_DICT_ENTRY) {
      DBusMessageIter entry, value;
      dbus_message_iter_recurse(&dict, &entry);
      const char* key = nullptr;
      if (dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_STRING) dbus_message_iter_get_basic(&entry, &key);
      // Stepping the entry's iterator moves it from the key to the variant that holds the value.
      if (key && std::strcmp(key, "Active") == 0 && dbus_message_iter_next(&entry) &&
          dbus_message_iter_get_arg_type(&entry) == DBUS_TYPE_VARIANT) {
        dbus_message_iter_recurse(&entry, &value);
        if (dbus_message_iter_get_arg_type(&value) != DBUS_TYPE_BOOLEAN) return -1;
        dbus_bool_t b = FALSE;
        dbus_message_iter_get_basic(&value, &b);
        return b ? 1 : 0;
      }
      dbus_message_iter_next(&dict);
    }
    return -1;
  }

  std::mutex mu_;
  std::vector<Registration> regs_;
  // Number of relays whose suspend follow-up is still awaited; deadline_ matters only while this
  // is above zero.
  int pending_ = 0;
  int delayFd_ = -1;
  std::chrono::steady_clock::time_point deadline_;
  std::mutex threadMu_;
  std::thread thread_;
  // Atomic because the watcher thread reads it without a lock.
  std::atomic<bool> stop_{false};
  std::atomic<bool> watching_{false};
};

}  // namespace

// Returns a private connection, or null. The caller owns it and must close and unref it.
DBusConnection* ConnectToLogindBus() {
  static std::once_flag once;
  std::call_once(once, [] { dbus_threads_init_default(); });
  DBusError err;
  dbus_error_init(&err);
  DBusConnection* conn = nullptr;
  const char* address = std::getenv("TAV_LOGIND_BUS_ADDRESS");
  if (address && *address) {
    conn = dbus_connection_open_private(address, &err);
    // A connection opened by address is not yet known to the bus and must register first;
    // dbus_bus_get_private below does that itself.
    if (conn && !dbus_bus_register(conn, &err)) {
      dbus_connection_close(conn);
      dbus_connection_unref(conn);
      conn = nullptr;
    }
  } else {
    conn = dbus_bus_get_private(DBUS_BUS_SYSTEM, &err);
  }
  dbus_error_free(&err);
  // Without this, libdbus would end the whole process when the system bus connection drops.
  if (conn) dbus_connection_set_exit_on_disconnect(conn, FALSE);
  return conn;
}

// Returns a descriptor that the caller owns, or -1. The lock lasts as long as the descriptor stays
// open, even after the connection that asked for it is closed.
int TakeInhibitor(DBusConnection* conn, const char* what, const char* why, const char* mode) {
  DBusMessage* call = dbus_message_new_method_call(kLogind, kManagerPath, kManager, "Inhibit");
  const char* who = "Tavrino Connection Manager";
  dbus_message_append_args(call, DBUS_TYPE_STRING, &what, DBUS_TYPE_STRING, &who, DBUS_TYPE_STRING, &why,
                           DBUS_TYPE_STRING, &mode, DBUS_TYPE_INVALID);
  DBusError err;
  dbus_error_init(&err);
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(conn, call, 2000, &err);
  dbus_message_unref(call);
  int fd = -1;
  if (!reply || !dbus_message_get_args(reply, &err, DBUS_TYPE_UNIX_FD, &fd, DBUS_TYPE_INVALID)) {
    fd = -1;
    Note("[power] logind refused an inhibitor lock\n");
  }
  if (reply) dbus_message_unref(reply);
  dbus_error_free(&err);
  return fd;
}

// Takes the same way as a signal from the bus, including the pending count and the deadline, but
// needs no bus.
void InjectPowerEvent(UINT event) { Watcher::Get().Deliver(WM_POWERBROADCAST, event); }
void InjectSessionEvent(UINT code) { Watcher::Get().Deliver(WM_WTSSESSION_CHANGE, code); }
bool IsWatchingLogind() { return Watcher::Get().Watching(); }
bool HoldsSleepDelay() { return Watcher::Get().HoldsDelay(); }

}  // namespace tav::power

extern "C" BOOL WTSRegisterSessionNotification(HWND hWnd, DWORD) {
  if (!IsWindow(hWnd)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  return tav::power::Watcher::Get().Register(hWnd) ? TRUE : FALSE;
}

// FALSE when the window had no registration; no error code is set for it here.
extern "C" BOOL WTSUnRegisterSessionNotification(HWND hWnd) {
  return tav::power::Watcher::Get().Unregister(hWnd) ? TRUE : FALSE;
}
