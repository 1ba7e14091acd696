/*
 * Runs Windows-style threads on pthreads. CreateThread makes the object and its handle, then
 * starts Trampoline, which publishes the thread id, waits while suspended, runs the start routine
 * and finishes the object. Other threads get an object when they first ask for one, and a
 * thread_local destructor finishes it at their exit. Suspend count, exit code and ended flag
 * change under WaitLock. The file also holds sleeping and thread-local slots.
 */
#include "Objects.h"

#include <pthread.h>
#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace tav {
namespace {

// The calling thread's object; its destructor (at thread exit) marks a thread
// the platform did not start as ended.
struct CurrentThread {
  std::shared_ptr<ThreadObject> object;
  ~CurrentThread() {
    if (!object) return;
    // Mutexes are given up before the object is signalled, so whoever waits for the thread finds
    // them already abandoned. Trampoline and ExitThread keep the same order.
    AbandonMutexesOfCurrentThread();
    object->Finish(0);
  }
};
thread_local CurrentThread t_current;

// Lives on the stack of CreateThread, which returns soon after started is set. The new thread
// copies what it needs before that and must not touch the record afterwards.
struct StartRecord {
  std::shared_ptr<ThreadObject> object;
  LPTHREAD_START_ROUTINE start;
  LPVOID parameter;
  bool started = false;
  std::condition_variable startedCv;
};

void* Trampoline(void* arg) {
  auto* rec = static_cast<StartRecord*>(arg);
  std::shared_ptr<ThreadObject> self = rec->object;
  LPTHREAD_START_ROUTINE start = rec->start;
  LPVOID parameter = rec->parameter;
  {
    std::unique_lock lk(WaitLock());
    self->tid_ = GetCurrentThreadId();
    rec->started = true;
    rec->startedCv.notify_all();  // rec is gone once the creator saw this
    // The wait gives up WaitLock, so the creator can go on and ResumeThread can lower the count. A
    // thread that is not suspended passes straight through.
    self->resumed_.wait(lk, [&] { return self->suspendCount_ == 0; });
  }
  // Set before the start routine runs, so CurrentThreadObject finds the object behind the
  // creator's handle instead of making a second one.
  t_current.object = self;
  DWORD code = start(parameter);
  AbandonMutexesOfCurrentThread();
  self->Finish(code);
  return nullptr;
}

}  // namespace

void ThreadObject::Finish(DWORD exitCode) {
  std::lock_guard lk(WaitLock());
  // The first exit code wins. The thread_local destructor calls Finish(0) later even for threads
  // that ended normally, and that must not replace their code.
  if (done_) return;
  done_ = true;
  exitCode_ = exitCode;
  SignalWaiters();
}

std::shared_ptr<ThreadObject> CurrentThreadObject() {
  if (!t_current.object) t_current.object = std::make_shared<ThreadObject>(GetCurrentThreadId());
  return t_current.object;
}

std::shared_ptr<ProcessObject> CurrentProcessObject() {
  // Never destroyed, so it can still be used while the process is shutting down.
  static auto* p = new std::shared_ptr<ProcessObject>(std::make_shared<ProcessObject>(getpid()));
  return *p;
}

}  // namespace tav

using tav::ThreadObject;

extern "C" DWORD GetCurrentThreadId() {
  // The system call is made once per thread and its result kept.
  thread_local DWORD id = static_cast<DWORD>(syscall(SYS_gettid));
  return id;
}

extern "C" HANDLE GetCurrentThread() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-2)); }
extern "C" DWORD GetCurrentProcessId() { return static_cast<DWORD>(getpid()); }
extern "C" HANDLE GetCurrentProcess() { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)); }

extern "C" HANDLE CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T stackSize, LPTHREAD_START_ROUTINE start,
                               LPVOID parameter, DWORD flags, LPDWORD threadId) {
  if (!start) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto obj = std::make_shared<ThreadObject>();
  obj->suspendCount_ = (flags & CREATE_SUSPENDED) ? 1 : 0;
  tav::StartRecord rec{obj, start, parameter};

  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setdetachstate(&attr, PTHREAD_CREATE_DETACHED);
  if (stackSize) {
    // pthread_attr_setstacksize rejects sizes below the minimum, and the request would then be
    // lost; small ones are raised instead.
    if (stackSize < static_cast<SIZE_T>(PTHREAD_STACK_MIN)) stackSize = PTHREAD_STACK_MIN;
    pthread_attr_setstacksize(&attr, stackSize);
  }
  // The handle exists before the thread runs, so the thread may close or wait
  // on it at once.
  HANDLE h = tav::InsertHandle(obj);
  pthread_t pt;
  int rc = pthread_create(&pt, &attr, tav::Trampoline, &rec);
  pthread_attr_destroy(&attr);
  if (rc != 0) {
    // No thread will ever finish this object, so the handle made above is taken back.
    tav::RemoveHandle(h);
    SetLastError(rc == EAGAIN ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  {
    std::unique_lock lk(tav::WaitLock());
    // rec must outlive its use by the new thread, and tid_ is set by then for the caller. The
    // predicate also covers a thread that reported before this wait began.
    rec.startedCv.wait(lk, [&] { return rec.started; });
  }
  if (threadId) *threadId = obj->tid_;
  return h;
}

extern "C" DWORD ResumeThread(HANDLE h) {
  auto t = tav::ObjectOrError<ThreadObject>(h);
  if (!t) return static_cast<DWORD>(-1);
  std::lock_guard lk(tav::WaitLock());
  DWORD previous = t->suspendCount_;
  // Returns the count from before the call: 1 means the thread now runs, 0 that it was not
  // suspended. The count never goes below zero.
  if (previous > 0 && --t->suspendCount_ == 0) t->resumed_.notify_all();
  return previous;
}

extern "C" DWORD SuspendThread(HANDLE h) {
  // A running thread cannot be stopped from outside here.
  auto t = tav::ObjectOrError<ThreadObject>(h);
  if (t) SetLastError(ERROR_NOT_SUPPORTED);
  return static_cast<DWORD>(-1);
}

extern "C" DWORD GetThreadId(HANDLE h) {
  auto t = tav::ObjectOrError<ThreadObject>(h);
  return t ? t->tid_ : 0;
}

extern "C" BOOL SetThreadPriority(HANDLE h, int priority) {
  auto t = tav::ObjectOrError<ThreadObject>(h);
  if (!t) return FALSE;
  switch (priority) {
    case THREAD_PRIORITY_IDLE:
    case THREAD_PRIORITY_LOWEST:
    case THREAD_PRIORITY_BELOW_NORMAL:
    case THREAD_PRIORITY_NORMAL:
    case THREAD_PRIORITY_ABOVE_NORMAL:
    case THREAD_PRIORITY_HIGHEST:
    case THREAD_PRIORITY_TIME_CRITICAL:
      break;
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
  // Recorded only: lowering a thread's niceness could not be undone without privileges.
  std::lock_guard lk(tav::WaitLock());
  t->priority_ = priority;
  return TRUE;
}

extern "C" int GetThreadPriority(HANDLE h) {
  auto t = tav::ObjectOrError<ThreadObject>(h);
  if (!t) return THREAD_PRIORITY_ERROR_RETURN;
  std::lock_guard lk(tav::WaitLock());
  return t->priority_;
}

extern "C" BOOL GetExitCodeThread(HANDLE h, LPDWORD exitCode) {
  auto t = tav::ObjectOrError<ThreadObject>(h);
  if (!t || !exitCode) {
    if (t) SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard lk(tav::WaitLock());
  *exitCode = t->exitCode_;
  return TRUE;
}

extern "C" BOOL TerminateThread(HANDLE h, DWORD) {
  // Killing a thread would leave its locks and heap in an unknown state.
  if (tav::ObjectOrError<ThreadObject>(h)) SetLastError(ERROR_NOT_SUPPORTED);
  return FALSE;
}

extern "C" void ExitThread(DWORD exitCode) {
  auto self = tav::CurrentThreadObject();
  tav::AbandonMutexesOfCurrentThread();
  self->Finish(exitCode);
  // pthread_exit still runs the thread_local destructor, whose Finish(0) has no effect after the
  // call above.
  pthread_exit(nullptr);
}

extern "C" void Sleep(DWORD milliseconds) {
  if (milliseconds == 0) {
    sched_yield();
    return;
  }
  if (milliseconds == INFINITE) {
    for (;;) pause();
  }
  // 1500 ms becomes 1 s and 500000000 ns; the nanosecond part has to stay below one second.
  struct timespec ts{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  // When a signal interrupts the sleep, nanosleep stores the time left in ts, so the next turn
  // sleeps only for the rest.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

// The second parameter has no effect: the full time passes and the result is 0.
extern "C" DWORD SleepEx(DWORD milliseconds, BOOL) {
  Sleep(milliseconds);
  return 0;
}

extern "C" BOOL SwitchToThread() {
  sched_yield();
  return TRUE;
}

extern "C" DWORD TlsAlloc() {
  pthread_key_t key;
  // The index is the pthread key itself. It has no destructor, so whoever stores a pointer has to
  // free it before the thread ends.
  if (pthread_key_create(&key, nullptr) != 0) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return TLS_OUT_OF_INDEXES;
  }
  return static_cast<DWORD>(key);
}

extern "C" BOOL TlsFree(DWORD index) {
  if (pthread_key_delete(static_cast<pthread_key_t>(index)) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}

extern "C" LPVOID TlsGetValue(DWORD index) {
  // Null is also a legal stored value, so the last error is cleared to let the caller tell it from
  // a failure.
  SetLastError(ERROR_SUCCESS);
  return pthread_getspecific(static_cast<pthread_key_t>(index));
}

extern "C" BOOL TlsSetValue(DWORD index, LPVOID value) {
  if (pthread_setspecific(static_cast<pthread_key_t>(index), value) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
