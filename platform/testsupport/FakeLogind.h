// A private D-Bus bus with a stand-in for systemd-logind on it, for the
// tests of the power and session notices: it hands out inhibitor locks
// (pipes whose far end the caller holds), names one session for every
// process and sends the sleep and session signals the test asks for.
// Programs and the platform reach it through TAV_LOGIND_BUS_ADDRESS.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct DBusConnection;
struct DBusMessage;

namespace tavtest {

class FakeLogind {
 public:
  static constexpr const char* kSessionPath = "/org/freedesktop/login1/session/_7";

  struct Lock {
    std::string what, mode;
    int fd;  // our end of the pipe whose other end went to the caller
    bool Held() const;  // the caller still holds its end
  };

  FakeLogind() = default;
  ~FakeLogind();
  FakeLogind(const FakeLogind&) = delete;
  FakeLogind& operator=(const FakeLogind&) = delete;

  // Starts dbus-daemon and takes logind's name; false with the reason.
  bool Start(std::string* why);
  const std::string& Address() const { return address_; }

  std::vector<Lock> Locks();
  int CountLocks(const std::string& what, bool held);

  void PrepareForSleep(bool start);
  // "Lock" or "Unlock" of the session.
  void SessionSignal(const char* member);
  // A change of the session's Active property (of another session's with path).
  void Active(bool active, const char* path = kSessionPath);

 private:
  void Queue(DBusMessage* m);
  void Serve();
  void Answer(DBusMessage* m);

  pid_t daemon_ = 0;
  std::string address_;
  DBusConnection* conn_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stop_{false};
  std::mutex mu_;
  std::vector<Lock> locks_;
  std::vector<DBusMessage*> outgoing_;
};

}  // namespace tavtest
