// Time for the modem: delayed work (latency, pacing, periodic reports,
// activation delays). The program runs it on its poll loop; tests run it on
// a manual clock that they advance.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>

namespace modemsim {

using Millis = std::chrono::milliseconds;

class Scheduler {
 public:
  using TimerId = std::uint64_t;
  virtual ~Scheduler() = default;
  // Runs fn once after the delay (0: on the next turn, after work already due).
  virtual TimerId After(Millis delay, std::function<void()> fn) = 0;
  virtual void Cancel(TimerId id) = 0;
  virtual Millis Now() const = 0;
};

// A clock that moves only when told: Advance runs everything that falls due,
// in time order, including work scheduled by that work.
class ManualScheduler : public Scheduler {
 public:
  TimerId After(Millis delay, std::function<void()> fn) override {
    TimerId id = ++next_;
    queue_.emplace(Key{now_ + delay, id}, std::move(fn));
    return id;
  }
  void Cancel(TimerId id) override {
    for (auto it = queue_.begin(); it != queue_.end(); ++it)
      if (it->first.id == id) {
        queue_.erase(it);
        return;
      }
  }
  Millis Now() const override { return now_; }
  void Advance(Millis by) {
    Millis end = now_ + by;
    while (!queue_.empty() && queue_.begin()->first.at <= end) {
      auto it = queue_.begin();
      now_ = it->first.at;
      auto fn = std::move(it->second);
      queue_.erase(it);
      fn();
    }
    now_ = end;
  }
  // Runs everything due now (zero-delay work), without moving the clock.
  void RunDue() { Advance(Millis(0)); }
  bool Idle() const { return queue_.empty(); }

 private:
  struct Key {
    Millis at;
    TimerId id;
    bool operator<(const Key& o) const { return at != o.at ? at < o.at : id < o.id; }
  };
  Millis now_{0};
  TimerId next_ = 0;
  std::map<Key, std::function<void()>> queue_;
};

}  // namespace modemsim
