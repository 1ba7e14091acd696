// The kernel object kinds of this folder. Their state is guarded by
// tav::WaitLock(); see tav/handles.h for the protocol.
#pragma once

#include <tav/handles.h>
#include <windows.h>

#include <condition_variable>
#include <string>

namespace tav {

struct Waiter {
  std::condition_variable cv;
};

class EventObject : public KernelObject {
 public:
  EventObject(bool manualReset, bool signalled)
      : KernelObject(ObjectKind::Event), manual_(manualReset), signalled_(signalled) {}
  bool Waitable() const override { return true; }
  bool TryAcquire(DWORD tid, const Waiter* waiter, bool& abandoned) override;
  void UndoAcquire(DWORD tid) override;
  void Set();
  void Reset();
  void Pulse();
  bool IsSet() const { return signalled_; }

 private:
  friend class WaitRegistration;
  void ForgetWaiter(const Waiter* w);
  bool manual_;
  bool signalled_;
  // Waiters a PulseEvent released that have not yet looked at the event.
  std::vector<const Waiter*> pulsed_;
};

class SemaphoreObject : public KernelObject {
 public:
  SemaphoreObject(LONG count, LONG maximum)
      : KernelObject(ObjectKind::Semaphore), count_(count), max_(maximum) {}
  bool Waitable() const override { return true; }
  bool TryAcquire(DWORD tid, const Waiter* waiter, bool& abandoned) override;
  void UndoAcquire(DWORD tid) override { ++count_; }
  bool Release(LONG n, LONG* previous);

 private:
  LONG count_;
  LONG max_;
};

class ThreadObject : public KernelObject {
 public:
  explicit ThreadObject(DWORD tid = 0) : KernelObject(ObjectKind::Thread), tid_(tid) {}
  bool Waitable() const override { return true; }
  bool TryAcquire(DWORD, const Waiter*, bool&) override { return done_; }
  // Marks the thread ended with its exit code and wakes its waiters.
  void Finish(DWORD exitCode);

  DWORD tid_;
  bool done_ = false;
  DWORD exitCode_ = STILL_ACTIVE;
  int priority_ = THREAD_PRIORITY_NORMAL;
  DWORD suspendCount_ = 0;
  std::condition_variable resumed_;
};

class ProcessObject : public KernelObject {
 public:
  explicit ProcessObject(DWORD pid) : KernelObject(ObjectKind::Process), pid_(pid) {}
  bool Waitable() const override { return true; }
  bool TryAcquire(DWORD, const Waiter*, bool&) override { return done_; }
  DWORD pid_;
  bool done_ = false;
  DWORD exitCode_ = STILL_ACTIVE;
};

// The thread object of the calling thread, made on first use for threads the
// platform did not start (the main thread, std::thread).
std::shared_ptr<ThreadObject> CurrentThreadObject();
std::shared_ptr<ProcessObject> CurrentProcessObject();

// Mutexes the calling thread owns are abandoned when it ends.
void AbandonMutexesOfCurrentThread();

// Returns the error to set for a handle that is not of the wanted kind.
template <class T>
std::shared_ptr<T> ObjectOrError(HANDLE h) {
  auto o = ReferenceHandleAs<T>(h);
  if (!o) SetLastError(ERROR_INVALID_HANDLE);
  return o;
}

}  // namespace tav
