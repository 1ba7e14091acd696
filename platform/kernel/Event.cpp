/*
 * Implements manual-reset and auto-reset events, from the object's state changes to the Win32
 * calls on handles. SetEvent, ResetEvent and PulseEvent resolve the handle and change the object
 * under WaitLock. A set event is remembered in signalled_, whereas a pulse admits particular
 * waiters through pulsed_ and leaves the event reset.
 */
#include "Names.h"

#include <algorithm>

namespace tav {

bool EventObject::TryAcquire(DWORD, const Waiter* waiter, bool&) {
  // A waiter admitted by a pulse gets through even though signalled_ is false, and uses up its
  // entry.
  auto it = std::find(pulsed_.begin(), pulsed_.end(), waiter);
  if (it != pulsed_.end()) {
    pulsed_.erase(it);
    return true;
  }
  if (!signalled_) return false;
  // An auto-reset event lets one acquirer through and resets itself.
  if (!manual_) signalled_ = false;
  return true;
}

void EventObject::UndoAcquire(DWORD) {
  if (!manual_) signalled_ = true;
}

void EventObject::Set() {
  signalled_ = true;
  SignalWaiters();
}

void EventObject::Reset() { signalled_ = false; }

// Releases the threads waiting right now (one of them for an auto-reset
// event) and leaves the event reset.
void EventObject::Pulse() {
  signalled_ = false;
  // With nobody waiting the pulse is lost; nothing is kept for later waiters.
  if (waiters_.empty()) return;
  if (manual_) {
    for (Waiter* w : waiters_) pulsed_.push_back(w);
  } else {
    pulsed_.push_back(waiters_.front());
  }
  SignalWaiters();
}

void EventObject::ForgetWaiter(const Waiter* w) {
  // Removes every entry, as two pulses can list the same waiter twice. A pointer left behind could
  // match a later waiter at the same address.
  pulsed_.erase(std::remove(pulsed_.begin(), pulsed_.end(), w), pulsed_.end());
}

}  // namespace tav

extern "C" HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  std::shared_ptr<tav::KernelObject> obj;
  bool existed = false;
  if (name && *name) {
    obj = tav::FindOrCreateNamed(
        name, tav::ObjectKind::Event,
        [&] { return std::make_shared<tav::EventObject>(manualReset != FALSE, initialState != FALSE); }, existed);
    if (!obj) return nullptr;
  } else {
    obj = std::make_shared<tav::EventObject>(manualReset != FALSE, initialState != FALSE);
  }
  HANDLE h = tav::InsertHandle(std::move(obj));
  // Set last, so that nothing done while creating the handle replaces the code the caller is to
  // see.
  SetLastError(existed ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return h;
}

extern "C" HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto o = tav::FindNamed(name);
  if (!o) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return nullptr;
  }
  if (o->Kind() != tav::ObjectKind::Event) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return tav::InsertHandle(std::move(o));
}

namespace {
template <class F>
BOOL WithEvent(HANDLE h, F f) {
  auto e = tav::ObjectOrError<tav::EventObject>(h);
  if (!e) return FALSE;
  std::lock_guard lk(tav::WaitLock());
  f(*e);
  return TRUE;
}
}  // namespace

extern "C" BOOL SetEvent(HANDLE h) { return WithEvent(h, [](tav::EventObject& e) { e.Set(); }); }
extern "C" BOOL ResetEvent(HANDLE h) { return WithEvent(h, [](tav::EventObject& e) { e.Reset(); }); }
extern "C" BOOL PulseEvent(HANDLE h) { return WithEvent(h, [](tav::EventObject& e) { e.Pulse(); }); }
