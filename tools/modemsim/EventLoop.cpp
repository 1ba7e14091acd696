/*
 * Runs timers and descriptor handlers on one thread, in rounds: due timers first, then a poll that
 * sleeps until the next timer or descriptor event. Callbacks may add or cancel timers, change the
 * watched descriptors or stop the loop, so Run takes nothing for granted after calling one. A
 * callback that blocks holds up all the others.
 */
#include "EventLoop.h"

#include <poll.h>

#include <cerrno>
#include <ctime>

namespace modemsim {

Millis EventLoop::Now() const {
  timespec ts;
  // The monotonic clock keeps delays right when the wall clock is set.
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return Millis(static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000);
}

Scheduler::TimerId EventLoop::After(Millis delay, std::function<void()> fn) {
  // Ids start at 1, which leaves 0 free to mean "no timer". They also order timers due in the same
  // millisecond by creation.
  TimerId id = ++next_;
  timers_.emplace(Key{Now() + delay, id}, std::move(fn));
  return id;
}

void EventLoop::Cancel(TimerId id) {
  // The map is ordered by due time, so an id has to be searched for. An id that has already fired
  // is not found and nothing happens.
  for (auto it = timers_.begin(); it != timers_.end(); ++it)
    if (it->first.id == id) {
      timers_.erase(it);
      return;
    }
}

void EventLoop::Watch(int fd, short events, FdHandler handler) { fds_[fd] = {events, std::move(handler)}; }
void EventLoop::Unwatch(int fd) { fds_.erase(fd); }
void EventLoop::SetEvents(int fd, short events) {
  auto it = fds_.find(fd);
  if (it != fds_.end()) it->second.events = events;
}

bool EventLoop::Run() {
  while (!stop_) {
    // Timers that are due, oldest first; each may add more.
    Millis now = Now();
    while (!timers_.empty() && timers_.begin()->first.at <= now && !stop_) {
      // Taken out of the map before the call, so the callback can add or cancel timers without
      // touching the entry being run.
      auto fn = std::move(timers_.begin()->second);
      timers_.erase(timers_.begin());
      fn();
    }
    if (stop_) break;
    // Without timers, -1 lets poll wait until a descriptor has something to report. A timer that
    // came due since the check above gives 0, so poll returns at once.
    int timeout = -1;
    if (!timers_.empty()) {
      long long wait = (timers_.begin()->first.at - Now()).count();
      timeout = wait < 0 ? 0 : static_cast<int>(wait);
    }
    std::vector<pollfd> p;
    for (auto& [fd, w] : fds_) p.push_back({fd, w.events, 0});
    int n = poll(p.data(), p.size(), timeout);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    for (auto& pf : p) {
      if (!pf.revents) continue;
      auto it = fds_.find(pf.fd);
      // A handler may have removed this or another descriptor.
      if (it == fds_.end()) continue;
      // A copy, because the handler may unwatch its own descriptor and so destroy the stored
      // function while it runs.
      auto handler = it->second.handler;
      handler(pf.revents);
      if (stop_) break;
    }
  }
  return true;
}

}  // namespace modemsim
