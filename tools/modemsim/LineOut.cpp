/*
 * Sends the modem's output through one queue of bytes, pauses and actions. Write, Pause and Then
 * each append an item and call Pump, which works from the front until the queue is empty or a
 * timer is set; the timer then calls Pump again. At most one timer is pending, and while it is,
 * new items just wait their turn.
 */
#include "LineOut.h"

#include <algorithm>

namespace modemsim {

void LineOut::Write(const std::string& bytes, size_t chunk, Millis gap) {
  if (bytes.empty()) return;
  queue_.push_back({bytes, chunk, gap, nullptr, false});
  Pump();
}

void LineOut::Pause(Millis gap) {
  Item it;
  it.pause = true;
  it.gap = gap;
  queue_.push_back(std::move(it));
  Pump();
}

void LineOut::Then(std::function<void()> action) {
  Item it;
  it.action = std::move(action);
  queue_.push_back(std::move(it));
  Pump();
}

void LineOut::Reset() {
  if (timer_) sched_.Cancel(timer_);
  timer_ = 0;
  queue_.clear();
  carryMs_ = 0;
}

void LineOut::Pump() {
  // Re-entered from a sink or an action: the outer loop goes on.
  if (pumping_ || timer_) return;
  pumping_ = true;
  while (!queue_.empty() && !timer_) {
    Item& front = queue_.front();
    // Moved out and popped before it runs, because the action may queue more or call Reset, which
    // would destroy the item.
    if (front.action) {
      auto action = std::move(front.action);
      queue_.pop_front();
      action();
      continue;
    }
    if (front.pause) {
      Millis gap = front.gap;
      queue_.pop_front();
      // The callback clears timer_ first, as Pump returns at once while it is set.
      if (gap.count() > 0) timer_ = sched_.After(gap, [this] { timer_ = 0, Pump(); });
      continue;
    }
    size_t n = front.bytes.size();
    if (front.chunk) n = std::min(n, front.chunk);
    // Paced: at most what the line carries in 10 ms, then wait for it.
    if (rate_ > 0) n = std::min(n, std::max<size_t>(1, static_cast<size_t>(rate_ / 100)));
    std::string piece = front.bytes.substr(0, n);
    front.bytes.erase(0, n);
    Millis wait(0);
    if (rate_ > 0) {
      // Timers count whole milliseconds, so the fraction is carried over. At 11520 bytes per
      // second a piece is 115 bytes or 9.98 ms: the first wait is 9 ms, and the 0.98 left over
      // makes the next one 10.
      carryMs_ += 1000.0 * static_cast<double>(n) / rate_;
      auto whole = static_cast<long long>(carryMs_);
      carryMs_ -= static_cast<double>(whole);
      wait = Millis(whole);
    }
    bool more = !front.bytes.empty();
    if (more && front.chunk) wait += front.gap;
    // The queue is brought up to date before the sink runs, since the sink may call back into this
    // object.
    if (!more) queue_.pop_front();
    written_ += piece.size();
    sink_(piece);
    if (wait.count() > 0) timer_ = sched_.After(wait, [this] { timer_ = 0, Pump(); });
  }
  pumping_ = false;
}

}  // namespace modemsim
