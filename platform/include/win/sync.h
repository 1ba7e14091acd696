// Synchronisation: events, mutexes (named ones are shared between processes),
// semaphores, waits, critical sections and interlocked operations.
#pragma once

#include "kernel.h"

#include <pthread.h>

// Added to the index of the handle that ended a wait on several: handle 3 gives WAIT_OBJECT_0 + 3,
// or 0x83 when it is an abandoned mutex. MAXIMUM_WAIT_OBJECTS keeps the ranges apart: the last
// index, 63, gives 0x3F or 0xBF, just below WAIT_IO_COMPLETION.
#define WAIT_OBJECT_0 0x00000000u
#define WAIT_ABANDONED 0x00000080u
#define WAIT_ABANDONED_0 0x00000080u
#define WAIT_TIMEOUT 0x00000102u
#define WAIT_FAILED 0xFFFFFFFFu
#define WAIT_IO_COMPLETION 0x000000C0u
#define MAXIMUM_WAIT_OBJECTS 64
#define STATUS_WAIT_0 WAIT_OBJECT_0
#define STATUS_ABANDONED_WAIT_0 WAIT_ABANDONED_0

#define SYNCHRONIZE 0x00100000L
#define STANDARD_RIGHTS_REQUIRED 0x000F0000L
#define EVENT_MODIFY_STATE 0x0002
#define EVENT_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3)
#define MUTEX_MODIFY_STATE 0x0001
// Comes to 0x001F0001; the event and semaphore masks end in 3 instead.
#define MUTEX_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | MUTEX_MODIFY_STATE)
#define SEMAPHORE_MODIFY_STATE 0x0002
#define SEMAPHORE_ALL_ACCESS (STANDARD_RIGHTS_REQUIRED | SYNCHRONIZE | 0x3)

extern "C" {
TAVAPI HANDLE CreateEventW(LPSECURITY_ATTRIBUTES sa, BOOL manualReset, BOOL initialState, LPCWSTR name);
TAVAPI HANDLE OpenEventW(DWORD access, BOOL inherit, LPCWSTR name);
TAVAPI BOOL SetEvent(HANDLE event);
TAVAPI BOOL ResetEvent(HANDLE event);
TAVAPI BOOL PulseEvent(HANDLE event);

// A named mutex is one object for every process of the user (under the
// root folder); when its owner process ends, the next owner gets WAIT_ABANDONED.
TAVAPI HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES sa, BOOL initialOwner, LPCWSTR name);
TAVAPI HANDLE OpenMutexW(DWORD access, BOOL inherit, LPCWSTR name);
// Ownership belongs to a thread and is counted, so the owning thread releases once for each
// successful acquisition, including the one from initialOwner.
TAVAPI BOOL ReleaseMutex(HANDLE mutex);

TAVAPI HANDLE CreateSemaphoreW(LPSECURITY_ATTRIBUTES sa, LONG initialCount, LONG maximumCount, LPCWSTR name);
TAVAPI HANDLE OpenSemaphoreW(DWORD access, BOOL inherit, LPCWSTR name);
TAVAPI BOOL ReleaseSemaphore(HANDLE semaphore, LONG releaseCount, LPLONG previousCount);

// A time of 0 tests the state and returns at once; INFINITE, all bits set, waits without a limit.
TAVAPI DWORD WaitForSingleObject(HANDLE h, DWORD milliseconds);
TAVAPI DWORD WaitForSingleObjectEx(HANDLE h, DWORD milliseconds, BOOL alertable);
TAVAPI DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds);
TAVAPI DWORD WaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                      BOOL alertable);
}

// The names without W are inline functions, not macros, so a class may have a method called
// CreateEvent without the preprocessor renaming it.
inline HANDLE CreateEvent(LPSECURITY_ATTRIBUTES sa, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  return CreateEventW(sa, manualReset, initialState, name);
}
inline HANDLE OpenEvent(DWORD access, BOOL inherit, LPCWSTR name) { return OpenEventW(access, inherit, name); }
inline HANDLE CreateMutex(LPSECURITY_ATTRIBUTES sa, BOOL initialOwner, LPCWSTR name) {
  return CreateMutexW(sa, initialOwner, name);
}
inline HANDLE OpenMutex(DWORD access, BOOL inherit, LPCWSTR name) { return OpenMutexW(access, inherit, name); }
inline HANDLE CreateSemaphore(LPSECURITY_ATTRIBUTES sa, LONG initialCount, LONG maximumCount, LPCWSTR name) {
  return CreateSemaphoreW(sa, initialCount, maximumCount, name);
}
inline HANDLE OpenSemaphore(DWORD access, BOOL inherit, LPCWSTR name) {
  return OpenSemaphoreW(access, inherit, name);
}

// Critical sections: re-entrant locks of one process.
typedef struct _RTL_CRITICAL_SECTION {
  // A pthread mutex may not be copied or moved, so a CRITICAL_SECTION has to stay at one address
  // from its initialisation to its deletion.
  pthread_mutex_t Mutex;
  LONG LockCount;       // -1 when free
  LONG RecursionCount;  // entries of the owning thread
  DWORD OwningThread;   // thread id of the owner, 0 when free
  ULONG_PTR SpinCount;
  LONG Initialized;
} CRITICAL_SECTION, *PCRITICAL_SECTION, *LPCRITICAL_SECTION, RTL_CRITICAL_SECTION;

extern "C" {
// Comes before any other use of the section. DeleteCriticalSection comes last, when no thread
// holds the section or waits for it.
TAVAPI void InitializeCriticalSection(LPCRITICAL_SECTION cs);
TAVAPI BOOL InitializeCriticalSectionAndSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount);
TAVAPI BOOL InitializeCriticalSectionEx(LPCRITICAL_SECTION cs, DWORD spinCount, DWORD flags);
TAVAPI DWORD SetCriticalSectionSpinCount(LPCRITICAL_SECTION cs, DWORD spinCount);
TAVAPI void EnterCriticalSection(LPCRITICAL_SECTION cs);
TAVAPI BOOL TryEnterCriticalSection(LPCRITICAL_SECTION cs);
// Undoes one entry: a thread that entered twice must leave twice before another thread can get in.
TAVAPI void LeaveCriticalSection(LPCRITICAL_SECTION cs);
TAVAPI void DeleteCriticalSection(LPCRITICAL_SECTION cs);
}

// Interlocked operations: full barriers, results as Windows gives them
// (Increment/Decrement the new value, Exchange/ExchangeAdd/CompareExchange the old one).
inline LONG InterlockedIncrement(LONG volatile* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
// Returning the new value lets a reference count find its last holder: two threads that release
// from 2 get 1 and 0, and just the one with 0 frees the object. Reading the count again afterwards
// would lose that certainty.
inline LONG InterlockedDecrement(LONG volatile* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONG InterlockedExchange(LONG volatile* p, LONG v) { return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST); }
// Gives the value before the addition, InterlockedAdd the one after it: adding 3 to 5 returns 5
// here and 8 there.
inline LONG InterlockedExchangeAdd(LONG volatile* p, LONG v) { return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST); }
inline LONG InterlockedAdd(LONG volatile* p, LONG v) { return __atomic_add_fetch(p, v, __ATOMIC_SEQ_CST); }
// The builtin writes the value it found into comparand when the comparison fails, and on success
// comparand already equals the old value, so returning it is right in both cases. With comparand 5
// and exchange 9, a 5 becomes 9 and 5 is returned; a 7 stays and 7 is returned. The false asks for
// the strong form: a weak one may fail although the values match, and the caller would take that
// for success.
inline LONG InterlockedCompareExchange(LONG volatile* p, LONG exchange, LONG comparand) {
  __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
// Returns the bits from before the change, so a caller can tell whether it was the one to set a
// flag: OR with 1 on 4 stores 5 and returns 4.
inline LONG InterlockedOr(LONG volatile* p, LONG v) { return __atomic_fetch_or(p, v, __ATOMIC_SEQ_CST); }
inline LONG InterlockedAnd(LONG volatile* p, LONG v) { return __atomic_fetch_and(p, v, __ATOMIC_SEQ_CST); }
inline LONGLONG InterlockedIncrement64(LONGLONG volatile* p) { return __atomic_add_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONGLONG InterlockedDecrement64(LONGLONG volatile* p) { return __atomic_sub_fetch(p, 1, __ATOMIC_SEQ_CST); }
inline LONGLONG InterlockedExchange64(LONGLONG volatile* p, LONGLONG v) {
  return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST);
}
inline LONGLONG InterlockedExchangeAdd64(LONGLONG volatile* p, LONGLONG v) {
  return __atomic_fetch_add(p, v, __ATOMIC_SEQ_CST);
}
inline LONGLONG InterlockedCompareExchange64(LONGLONG volatile* p, LONGLONG exchange, LONGLONG comparand) {
  __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
inline PVOID InterlockedExchangePointer(PVOID volatile* p, PVOID v) {
  return __atomic_exchange_n(p, v, __ATOMIC_SEQ_CST);
}
// The exchange took place exactly when the result equals the comparand passed in. Threads racing
// to fill a null pointer pass nullptr: the winner gets null back, the others the winner's pointer,
// and they must drop their own object.
inline PVOID InterlockedCompareExchangePointer(PVOID volatile* p, PVOID exchange, PVOID comparand) {
  __atomic_compare_exchange_n(p, &comparand, exchange, false, __ATOMIC_SEQ_CST, __ATOMIC_SEQ_CST);
  return comparand;
}
