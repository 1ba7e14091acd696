// Multimedia timers: one-shot and periodic callbacks, all run on one shared
// timer thread, so a callback never runs twice at once.
#include "Internal.h"

#include <algorithm>
#include <thread>

namespace {

using tav::user::Clock;

struct MmTimer {
  UINT id;
  UINT delay;
  bool periodic;
  LPTIMECALLBACK proc;
  DWORD_PTR user;
  Clock::time_point due;
};

struct MmTimers {
  std::mutex m;
  std::condition_variable cv;
  std::vector<MmTimer> timers;
  UINT nextId = 1;
  UINT running = 0;  // id of the callback in progress, 0 none
  std::thread::id threadId;
  bool started = false;

  void Start() {
    if (started) return;
    started = true;
    std::thread t([this] { Run(); });
    threadId = t.get_id();
    t.detach();
  }

  void Run() {
    std::unique_lock<std::mutex> l(m);
    for (;;) {
      if (timers.empty()) {
        cv.wait(l);
        continue;
      }
      auto it = std::min_element(timers.begin(), timers.end(),
                                 [](const MmTimer& a, const MmTimer& b) { return a.due < b.due; });
      auto now = Clock::now();
      if (it->due > now) {
        // A copy: a timer set meanwhile may move the vector under the wait.
        const Clock::time_point due = it->due;
        cv.wait_until(l, due);
        continue;
      }
      MmTimer t = *it;
      if (t.periodic) {
        // Keep the period without drift; skip beats that were missed entirely.
        it->due += std::chrono::milliseconds(t.delay);
        if (it->due < now) it->due = now + std::chrono::milliseconds(t.delay);
      } else {
        timers.erase(it);
      }
      running = t.id;
      l.unlock();
      t.proc(t.id, 0, t.user, 0, 0);
      l.lock();
      running = 0;
      cv.notify_all();
    }
  }
};

MmTimers& Mm() {
  static MmTimers* m = new MmTimers;  // the thread uses it to the end of the process
  return *m;
}

}  // namespace

extern "C" {

MMRESULT timeSetEvent(UINT delay, UINT resolution, LPTIMECALLBACK proc, DWORD_PTR user, UINT flags) {
  if (!proc || delay == 0) return 0;
  auto& mm = Mm();
  std::lock_guard<std::mutex> l(mm.m);
  mm.Start();
  UINT id = mm.nextId++;
  if (mm.nextId == 0) mm.nextId = 1;
  mm.timers.push_back(MmTimer{id, delay, (flags & TIME_PERIODIC) != 0, proc, user,
                              Clock::now() + std::chrono::milliseconds(delay)});
  mm.cv.notify_all();
  return id;
}

MMRESULT timeKillEvent(UINT id) {
  auto& mm = Mm();
  std::unique_lock<std::mutex> l(mm.m);
  auto it = std::find_if(mm.timers.begin(), mm.timers.end(), [&](const MmTimer& t) { return t.id == id; });
  bool found = it != mm.timers.end();
  if (found) mm.timers.erase(it);
  // After the kill returns, the callback no longer runs (unless killed from inside it).
  if (std::this_thread::get_id() != mm.threadId)
    mm.cv.wait(l, [&] { return mm.running != id; });
  mm.cv.notify_all();
  return found ? TIMERR_NOERROR : 11 /* MMSYSERR_INVALPARAM */;
}


MMRESULT timeGetDevCaps(LPTIMECAPS caps, UINT size) {
  if (!caps || size < sizeof(TIMECAPS)) return TIMERR_NOCANDO;
  caps->wPeriodMin = 1;
  caps->wPeriodMax = 1000000;
  return TIMERR_NOERROR;
}

}  // extern "C"
