/*
 * Implements Win32 critical sections on a recursive pthread mutex. Initialization sets up the
 * mutex and the counters; entering takes the mutex first and then records the owner, while leaving
 * clears the record before it unlocks. The recursion count and owner are therefore changed only by
 * the thread that holds the mutex.
 */
#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" void InitializeCriticalSection(LPCRITICAL_SECTION cs) {
  pthread_mutexattr_t attr;
  pthread_mutexattr_init(&attr);
  pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
  pthread_mutex_init(&cs->Mutex, &attr);
  pthread_mutexattr_destroy(&attr);
  // -1 means free. Each successful entry adds one, so a section entered twice by its owner stands
  // at 1.
  cs->LockCount = -1;
  cs->RecursionCount = 0;
  cs->OwningThread = 0;
  cs->SpinCount = 0;
  cs->Initialized = 1;
}

extern "C" BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount) {
  InitializeCriticalSection(cs);
  cs->SpinCount = spinCount;
  return TRUE;
}

extern "C" BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD spinCount, DWORD) {
  return InitializeCriticalSectionAndSpinCount(cs, spinCount);
}

extern "C" DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount) {
  DWORD previous = static_cast<DWORD>(cs->SpinCount);
  cs->SpinCount = spinCount;
  return previous;
}

extern "C" void EnterCriticalSection(LPCRITICAL_SECTION cs) {
  pthread_mutex_lock(&cs->Mutex);
  __atomic_add_fetch(&cs->LockCount, 1, __ATOMIC_RELAXED);
  // Only the outermost entry records the owner; nested ones just raise the count.
  if (++cs->RecursionCount == 1) cs->OwningThread = GetCurrentThreadId();
}

extern "C" BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs) {
  if (pthread_mutex_trylock(&cs->Mutex) != 0) return FALSE;
  __atomic_add_fetch(&cs->LockCount, 1, __ATOMIC_RELAXED);
  if (++cs->RecursionCount == 1) cs->OwningThread = GetCurrentThreadId();
  return TRUE;
}

extern "C" void LeaveCriticalSection(LPCRITICAL_SECTION cs) {
  // Leaving a section the thread does not hold is a caller's bug; ignore it
  // instead of corrupting the counts.
  if (cs->RecursionCount <= 0 || cs->OwningThread != GetCurrentThreadId()) return;
  // The owner must be cleared before the unlock, or it could overwrite the id stored by the next
  // thread to enter.
  if (--cs->RecursionCount == 0) cs->OwningThread = 0;
  __atomic_sub_fetch(&cs->LockCount, 1, __ATOMIC_RELAXED);
  pthread_mutex_unlock(&cs->Mutex);
}

extern "C" void DeleteCriticalSection(LPCRITICAL_SECTION cs) {
  if (!cs->Initialized) return;
  pthread_mutex_destroy(&cs->Mutex);
  cs->Initialized = 0;
}
