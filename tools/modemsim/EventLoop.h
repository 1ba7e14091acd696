// The program's poll loop: file descriptors with their handlers, and the
// scheduler's timers on the monotonic clock.
#pragma once

#include "Scheduler.h"

#include <functional>
#include <map>
#include <vector>

namespace modemsim {

class EventLoop : public Scheduler {
 public:
  using FdHandler = std::function<void(short revents)>;

  TimerId After(Millis delay, std::function<void()> fn) override;
  void Cancel(TimerId id) override;
  Millis Now() const override;

  void Watch(int fd, short events, FdHandler handler);
  void Unwatch(int fd);
  void SetEvents(int fd, short events);
  // Runs until Stop(); returns false on a poll error.
  bool Run();
  void Stop() { stop_ = true; }

 private:
  struct Key {
    Millis at;
    TimerId id;
    bool operator<(const Key& o) const { return at != o.at ? at < o.at : id < o.id; }
  };
  std::map<Key, std::function<void()>> timers_;
  struct Watched {
    short events;
    FdHandler handler;
  };
  std::map<int, Watched> fds_;
  TimerId next_ = 0;
  bool stop_ = false;
};

}  // namespace modemsim
