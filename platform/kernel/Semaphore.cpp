/*
 * Implements counting semaphores and their Windows calls. Creating or opening one yields a handle,
 * with named ones shared through the name table; a wait takes one unit by TryAcquire, and
 * ReleaseSemaphore puts units back under WaitLock and wakes the waiters.
 */
#include "Names.h"

namespace tav {

bool SemaphoreObject::TryAcquire(DWORD, const Waiter*, bool&) {
  if (count_ <= 0) return false;
  --count_;
  return true;
}

bool SemaphoreObject::Release(LONG n, LONG* previous) {
  // Comparing with the room left avoids overflow in count_ + n. With maximum 5 and count 3,
  // releasing 2 works and 3 is refused, leaving count and previous untouched.
  if (n <= 0 || n > max_ - count_) return false;
  if (previous) *previous = count_;
  count_ += n;
  SignalWaiters();
  return true;
}

}  // namespace tav

extern "C" HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES, LONG initialCount, LONG maximumCount, LPCWSTR name) {
  if (maximumCount <= 0 || initialCount < 0 || initialCount > maximumCount) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::shared_ptr<tav::KernelObject> obj;
  bool existed = false;
  auto make = [&] { return std::make_shared<tav::SemaphoreObject>(initialCount, maximumCount); };
  // An empty name counts as none. For an existing semaphore the counts passed in have no effect.
  if (name && *name) {
    obj = tav::FindOrCreateNamed(name, tav::ObjectKind::Semaphore, make, existed);
    if (!obj) return nullptr;
  } else {
    obj = make();
  }
  HANDLE h = tav::InsertHandle(std::move(obj));
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

extern "C" HANDLE OpenSemaphoreW(DWORD, BOOL, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto o = tav::FindNamed(name);
  if (!o || o->Kind() != tav::ObjectKind::Semaphore) {
    SetLastError(o ? ERROR_INVALID_HANDLE : ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  return tav::InsertHandle(std::move(o));
}

extern "C" BOOL ReleaseSemaphore(HANDLE h, LONG releaseCount, LPLONG previousCount) {
  auto s = tav::ObjectOrError<tav::SemaphoreObject>(h);
  if (!s) return FALSE;
  std::lock_guard lk(tav::WaitLock());
  if (!s->Release(releaseCount, previousCount)) {
    SetLastError(releaseCount <= 0 ? ERROR_INVALID_PARAMETER : ERROR_TOO_MANY_POSTS);
    return FALSE;
  }
  return TRUE;
}
