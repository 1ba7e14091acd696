// The one handle table of kernel objects. Every kind of object a HANDLE can
// name (event, mutex, semaphore, thread, process, file, serial port, ...)
// derives from tav::KernelObject and is entered with tav::InsertHandle;
// CloseHandle removes the entry and the object dies with its last reference.
//
// Adding a kind: derive from KernelObject, give it a Kind, and look handles up
// with tav::ReferenceHandleAs<YourType>(h). A kind that can be waited on
// overrides Waitable/TryAcquire (and UndoAcquire when taking it changes
// state) and calls SignalWaiters() after it became signalled, holding
// tav::WaitLock() while it changes the state the waits look at.
#pragma once

#include "../win/types.h"

#include <memory>
#include <mutex>
#include <vector>

namespace tav {

enum class ObjectKind { Event, Mutex, Semaphore, Thread, Process, File, Other };

struct Waiter;

class TAVAPI KernelObject {
 public:
  explicit KernelObject(ObjectKind kind) : kind_(kind) {}
  virtual ~KernelObject();
  KernelObject(const KernelObject&) = delete;
  KernelObject& operator=(const KernelObject&) = delete;

  ObjectKind Kind() const { return kind_; }

  // Everything below is called with WaitLock() held.
  virtual bool Waitable() const { return false; }
  // Takes the object for the waiting thread when it is signalled (resets an
  // auto-reset event, counts a semaphore down, owns a mutex). abandoned is
  // set when a mutex is taken over from an owner that ended.
  virtual bool TryAcquire(DWORD tid, const Waiter* waiter, bool& abandoned) { return false; }
  // Gives back what TryAcquire took, when a wait for all objects fails.
  virtual void UndoAcquire(DWORD tid) {}
  // The state may change without anyone in this process signalling (a
  // mutex held by another process): the waits poll it.
  virtual bool NeedsPolling() const { return false; }

  // Wakes the threads waiting on this object. Call with WaitLock() held.
  void SignalWaiters();

 protected:
  // The threads waiting on this object now (guarded by WaitLock()).
  std::vector<Waiter*> waiters_;

 private:
  friend class WaitRegistration;
  ObjectKind kind_;
};

// The lock of every waitable object's state and of the waits.
TAVAPI std::mutex& WaitLock();

// Enters an object in the table; never returns null or INVALID_HANDLE_VALUE.
TAVAPI HANDLE InsertHandle(std::shared_ptr<KernelObject> object);
// The object of a handle, null (and ERROR_INVALID_HANDLE) for an unknown one.
// The pseudo handles of GetCurrentThread and GetCurrentProcess resolve too.
TAVAPI std::shared_ptr<KernelObject> ReferenceHandle(HANDLE h);
// Removes a handle from the table; false for an unknown one.
TAVAPI bool RemoveHandle(HANDLE h);

template <class T>
std::shared_ptr<T> ReferenceHandleAs(HANDLE h) {
  return std::dynamic_pointer_cast<T>(ReferenceHandle(h));
}

// The wait of WaitForMultipleObjects with one more handle: when wakeHandle is
// not null and becomes signalled, the wait ends with WAIT_OBJECT_0 + count,
// also in a wait for all objects. MsgWaitForMultipleObjects passes the
// thread's queue event there. count may be 0 when wakeHandle is given.
TAVAPI DWORD WaitForObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                            HANDLE wakeHandle);

}  // namespace tav
