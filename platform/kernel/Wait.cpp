/*
 * Implements the Win32 wait calls on top of one loop, WaitForObjects. The loop turns handles into
 * referenced objects, enters its waiter in each object's list, and then tries to acquire under the
 * shared wait lock, sleeping on the waiter's condition variable between tries. Objects that need
 * polling shorten each sleep to kPollInterval.
 */
#include "Objects.h"

#include <algorithm>
#include <chrono>

namespace tav {

// Enters a waiter in the waiter lists of its objects for the time of a wait.
class WaitRegistration {
 public:
  WaitRegistration(Waiter* w, const std::vector<std::shared_ptr<KernelObject>>& objects)
      : w_(w), objects_(objects) {
    for (auto& o : objects_) o->waiters_.push_back(w_);
  }
  // Must run with the wait lock held, since it edits lists that other threads share. Events are
  // also told to drop the waiter, so they keep no pointer to it once the wait returns.
  ~WaitRegistration() {
    for (auto& o : objects_) {
      auto& v = o->waiters_;
      auto it = std::find(v.begin(), v.end(), w_);
      if (it != v.end()) v.erase(it);
      if (auto* e = dynamic_cast<EventObject*>(o.get())) e->ForgetWaiter(w_);
    }
  }

 private:
  Waiter* w_;
  // A reference, not a copy: the vector must outlive the registration and stay unchanged
  // meanwhile.
  const std::vector<std::shared_ptr<KernelObject>>& objects_;
};

namespace {

// How often a wait looks again at objects that other processes change.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

}  // namespace

// wakeHandle is an optional extra object that ends the wait by itself, even in a wait for all; it
// is reported as index count. With it, count may be 0.
DWORD WaitForObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds, HANDLE wakeHandle) {
  if ((count == 0 && !wakeHandle) || count > 2 * MAXIMUM_WAIT_OBJECTS || (count && !handles)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  // These references keep the objects alive during the wait, even if another thread closes a
  // handle.
  std::vector<std::shared_ptr<KernelObject>> objects;
  objects.reserve(count + 1);
  for (DWORD i = 0; i < count; ++i) {
    auto o = ReferenceHandle(handles[i]);
    if (!o || !o->Waitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    if (waitAll && std::find(objects.begin(), objects.end(), o) != objects.end()) {
      SetLastError(ERROR_INVALID_PARAMETER);  // the same object twice in a wait for all
      return WAIT_FAILED;
    }
    objects.push_back(std::move(o));
  }
  if (wakeHandle) {
    auto o = ReferenceHandle(wakeHandle);
    if (!o || !o->Waitable()) {
      SetLastError(ERROR_INVALID_HANDLE);
      return WAIT_FAILED;
    }
    objects.push_back(std::move(o));
  }
  const bool poll = std::any_of(objects.begin(), objects.end(), [](auto& o) { return o->NeedsPolling(); });
  const DWORD tid = GetCurrentThreadId();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);

  // The order of these three matters. Destruction runs backwards, so the registration is removed
  // while the lock is still held and the waiter still exists.
  std::unique_lock lk(WaitLock());
  Waiter w;
  WaitRegistration reg(&w, objects);
  for (;;) {
    bool abandoned = false;
    // All or nothing: if one object cannot be taken, those already taken are given back in reverse
    // order before sleeping, so a partial set is never held.
    if (waitAll && count > 0) {
      DWORD got = 0;
      DWORD firstAbandoned = count;
      for (; got < count; ++got) {
        bool ab = false;
        if (!objects[got]->TryAcquire(tid, &w, ab)) break;
        if (ab && firstAbandoned == count) firstAbandoned = got;
      }
      if (got == count) return firstAbandoned < count ? WAIT_ABANDONED_0 + firstAbandoned : WAIT_OBJECT_0;
      while (got > 0) objects[--got]->UndoAcquire(tid);
    } else {
      // The lowest index wins when several objects are ready.
      for (DWORD i = 0; i < count; ++i) {
        if (objects[i]->TryAcquire(tid, &w, abandoned))
          return abandoned ? WAIT_ABANDONED_0 + i : WAIT_OBJECT_0 + i;
      }
    }
    if (wakeHandle && objects[count]->TryAcquire(tid, &w, abandoned))
      return abandoned ? WAIT_ABANDONED_0 + count : WAIT_OBJECT_0 + count;

    // Checked after a first attempt, so a timeout of 0 tests the objects without sleeping.
    if (milliseconds == 0) return WAIT_TIMEOUT;
    if (milliseconds == INFINITE) {
      if (poll)
        w.cv.wait_for(lk, kPollInterval);
      else
        w.cv.wait(lk);
    } else {
      auto now = std::chrono::steady_clock::now();
      if (now >= deadline) return WAIT_TIMEOUT;
      auto until = poll ? std::min(deadline, now + kPollInterval) : deadline;
      // Waking proves nothing by itself; the loop tries the objects again before looking at the
      // deadline.
      w.cv.wait_until(lk, until);
    }
  }
}

}  // namespace tav

extern "C" DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds) {
  // The public limit is half of what WaitForObjects accepts, and an empty list is refused here.
  if (count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return WAIT_FAILED;
  }
  return tav::WaitForObjects(count, handles, waitAll, milliseconds, nullptr);
}

extern "C" DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                          BOOL) {
  return WaitForMultipleObjects(count, handles, waitAll, milliseconds);
}

extern "C" DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds) {
  return tav::WaitForObjects(1, &h, FALSE, milliseconds, nullptr);
}

extern "C" DWORD WaitForSingleObjectEx(HANDLE h, DWORD milliseconds, BOOL) {
  return WaitForSingleObject(h, milliseconds);
}
