// The modem's side of the line: everything the modem says goes through this
// queue, in order, optionally paced at the line rate and cut into chunks
// with gaps, with actions that run when the bytes before them are out.
#pragma once

#include "Scheduler.h"

#include <deque>
#include <functional>
#include <string>

namespace modemsim {

class LineOut {
 public:
  using Sink = std::function<void(const std::string&)>;
  LineOut(Scheduler& scheduler, Sink sink) : sched_(scheduler), sink_(std::move(sink)) {}
  ~LineOut() { Reset(); }

  // Bytes per second on the line; 0 sends at once.
  void SetRate(int bytesPerSecond) { rate_ = bytesPerSecond; }
  int rate() const { return rate_; }

  // chunk > 0: at most that many bytes at a time, gap between the pieces.
  void Write(const std::string& bytes, size_t chunk = 0, Millis gap = Millis(0));
  void Pause(Millis gap);
  void Then(std::function<void()> action);
  bool Idle() const { return queue_.empty() && !timer_; }
  // Drops everything queued (the port went away).
  void Reset();
  std::uint64_t bytesWritten() const { return written_; }

 private:
  struct Item {
    std::string bytes;
    size_t chunk = 0;
    Millis gap{0};
    std::function<void()> action;
    bool pause = false;
  };
  void Pump();
  Scheduler& sched_;
  Sink sink_;
  int rate_ = 0;
  std::deque<Item> queue_;
  Scheduler::TimerId timer_ = 0;
  bool pumping_ = false;
  double carryMs_ = 0;
  std::uint64_t written_ = 0;
};

}  // namespace modemsim
