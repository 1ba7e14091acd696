/*
 * Runs a dbus-daemon of its own, takes the login manager's name on it and answers calls from a
 * background thread. Start spawns the daemon, reads its address from a pipe, connects and only
 * then starts Serve. From then on that thread alone uses the connection: the signal methods build
 * a message and Queue it, and Serve sends it. The mutex guards the two things both sides touch,
 * the lock list and the outgoing messages. The destructor joins the thread before it takes
 * anything down.
 */
#include "FakeLogind.h"

#include <dbus/dbus.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "TestRoot.h"

extern char** environ;

namespace tavtest {

// Polls the read end without waiting. While a write end is open and nothing was written, poll
// gives 0; once the last write end closes, the hang-up makes it 1.
bool FakeLogind::Lock::Held() const {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) == 0;
}

// The reason is written without a null check, so why must point to a string. After a failure past
// the spawn, the daemon and connection stay in the members for the destructor to clean up.
bool FakeLogind::Start(std::string* why) {
    int out[2];
    if (pipe(out) != 0) return *why = "no pipe", false;
    std::string address = "--address=unix:path=" + tavtest::Root() + "/logind-bus";
    std::vector<std::string> args = {"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address", address};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not change from here until the spawn.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, out[1], 1);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    int rc = posix_spawnp(&daemon_, "dbus-daemon", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // With our copy of the write end closed, a daemon that dies early shows up as end of file
    // instead of a wait for the timeout.
    close(out[1]);
    if (rc != 0) {
      close(out[0]);
      // The pid is unspecified after a failed spawn; zero keeps the destructor from killing some
      // other process.
      daemon_ = 0;
      return *why = "dbus-daemon cannot be started", false;
    }
    std::string line;
    // The five-second limit used below applies to each byte, not to the whole line.
    pollfd p{out[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 5000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (line.empty()) return *why = "dbus-daemon gave no address", false;
    address_ = line;
    DBusError err;
    dbus_error_init(&err);
    // A private connection is not shared with other libdbus users in this process, and its owner
    // must close it before the last unref.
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

FakeLogind::~FakeLogind() {
    // Serve sees the flag after at most one 20 ms wait, unless it is busy with messages. Joining
    // first means the connection, locks and queue have no other user below.
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (conn_) {
      dbus_connection_close(conn_);
      dbus_connection_unref(conn_);
    }
    for (auto& l : locks_) close(l.fd);
    // Signals still queued were never sent, so their references are dropped here.
    for (auto* m : outgoing_) dbus_message_unref(m);
    if (daemon_ > 0) {
      kill(daemon_, SIGKILL);
      waitpid(daemon_, nullptr, 0);
    }
  }

std::vector<FakeLogind::Lock> FakeLogind::Locks() {
  std::lock_guard lk(mu_);
  // The copies carry the same descriptor numbers, which this object still owns: callers must not
  // close them, and they are valid only while it lives.
  return locks_;
}

int FakeLogind::CountLocks(const std::string& what, bool held) {
  int n = 0;
  // Adds 1 for each match. The text is compared whole, so a lock taken for "sleep:shutdown" is not
  // counted under "sleep".
  for (auto& l : Locks()) n += l.what == what && l.Held() == held;
  return n;
}

// Sent by the serving thread: a second thread on the connection would wait
// for it to let go of the socket.
void FakeLogind::Queue(DBusMessage* m) {
  // Takes over the caller's reference; Serve or the destructor releases it.
  std::lock_guard lk(mu_);
  outgoing_.push_back(m);
}

void FakeLogind::PrepareForSleep(bool start) {
  DBusMessage* m = dbus_message_new_signal("/org/freedesktop/login1", "org.freedesktop.login1.Manager", "PrepareForSleep");
  // libdbus reads a 32-bit value through the pointer, so the address of a C++ bool would not do.
  dbus_bool_t b = start;
  dbus_message_append_args(m, DBUS_TYPE_BOOLEAN, &b, DBUS_TYPE_INVALID);
  Queue(m);
}

void FakeLogind::SessionSignal(const char* member) {
  Queue(dbus_message_new_signal(kSessionPath, "org.freedesktop.login1.Session", member));
}

// Builds the standard arguments: interface name, dictionary of changed properties, list of
// invalidated names. Containers must be closed innermost first.
void FakeLogind::Active(bool active, const char* path) {
  DBusMessage* m = dbus_message_new_signal(path, "org.freedesktop.DBus.Properties", "PropertiesChanged");
  DBusMessageIter it, dict, entry, value, none;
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
  // The list is empty but must be present, or the signature would not be the "sa{sv}as" that
  // receivers expect.
  dbus_message_iter_open_container(&it, DBUS_TYPE_ARRAY, "s", &none);
  dbus_message_iter_close_container(&it, &none);
  Queue(m);
}

void FakeLogind::Serve() {
    // Waits up to 20 ms for traffic, so a queued signal may leave that much later. It returns
    // false once the connection is lost, which also ends the thread.
    while (!stop_ && dbus_connection_read_write(conn_, 20)) {
      while (DBusMessage* m = dbus_connection_pop_message(conn_)) {
        Answer(m);
        dbus_message_unref(m);
      }
      std::vector<DBusMessage*> out;
      {
        std::lock_guard lk(mu_);
        // Swapping keeps the lock short and the order of the signals; sending happens without the
        // mutex.
        out.swap(outgoing_);
      }
      for (DBusMessage* m : out) {
        dbus_connection_send(conn_, m, nullptr);
        dbus_message_unref(m);
      }
    }
  }

void FakeLogind::Answer(DBusMessage* m) {
    // Signals, such as the bus's own NameAcquired, and replies get no answer.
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
          // Held depends on this close: a write end left open here would make the lock look held
          // forever.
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
    // Also reached when Inhibit has wrong arguments or no pipe can be made, so the caller gets an
    // error rather than waiting for its timeout.
    if (!reply) reply = dbus_message_new_error(m, DBUS_ERROR_UNKNOWN_METHOD, "not here");
    dbus_connection_send(conn_, reply, nullptr);
    dbus_message_unref(reply);
  }

}  // namespace tavtest
