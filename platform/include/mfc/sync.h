// MFC synchronisation classes over the kernel objects of win/sync.h.
// (CSyncObject does not derive from CObject here: nothing calls CObject's
// members on a lock.)
#pragma once

#include "../windows.h"

// Wraps waitable kernel objects and critical sections behind one Lock/Unlock interface, with two
// holders that release in their destructors what they acquired. The constructors of the event,
// mutex and semaphore classes store a handle in the base, which waits on it and closes it; the
// critical section overrides locking and leaves that handle null. The holders keep plain pointers,
// so the lock objects must outlive them.
class TAVAPI CSyncObject {
 public:
  explicit CSyncObject(LPCTSTR name) { (void)name; }
  virtual ~CSyncObject() {
    if (m_hObject) ::CloseHandle(m_hObject);
  }
  CSyncObject(const CSyncObject&) = delete;
  CSyncObject& operator=(const CSyncObject&) = delete;

  operator HANDLE() const { return m_hObject; }

  virtual BOOL Lock(DWORD timeout = INFINITE) {
    DWORD r = ::WaitForSingleObject(m_hObject, timeout);
    // An abandoned mutex counts as acquired, because the wait has made this thread its owner; a
    // time-out or failed wait gives FALSE.
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
  }
  virtual BOOL Unlock() = 0;
  virtual BOOL Unlock(LONG count, LPLONG previous = nullptr) { return TRUE; }

  HANDLE m_hObject = nullptr;
};

class TAVAPI CCriticalSection : public CSyncObject {
 public:
  CCriticalSection() : CSyncObject(nullptr) { ::InitializeCriticalSection(&m_sect); }
  ~CCriticalSection() override { ::DeleteCriticalSection(&m_sect); }

  operator CRITICAL_SECTION*() { return &m_sect; }

  BOOL Lock() {
    ::EnterCriticalSection(&m_sect);
    return TRUE;
  }
  // A critical section has no time-out: any time-out waits for it.
  BOOL Lock(DWORD) override { return Lock(); }
  BOOL Unlock() override {
    ::LeaveCriticalSection(&m_sect);
    return TRUE;
  }
  using CSyncObject::Unlock;

  CRITICAL_SECTION m_sect;
};

class TAVAPI CEvent : public CSyncObject {
 public:
  explicit CEvent(BOOL initiallyOwn = FALSE, BOOL manualReset = FALSE, LPCTSTR name = nullptr,
                  LPSECURITY_ATTRIBUTES sa = nullptr)
      : CSyncObject(name) {
    // The API takes the reset mode before the initial state, the reverse of this constructor;
    // initiallyOwn TRUE creates the event signalled.
    m_hObject = ::CreateEventW(sa, manualReset, initiallyOwn, name);
  }
  BOOL SetEvent() { return ::SetEvent(m_hObject); }
  BOOL PulseEvent() { return ::PulseEvent(m_hObject); }
  BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
  // Leaves the event's state alone, so ending a lock on an auto-reset event does not signal it
  // again.
  BOOL Unlock() override { return TRUE; }
  using CSyncObject::Unlock;
};

class TAVAPI CMutex : public CSyncObject {
 public:
  explicit CMutex(BOOL initiallyOwn = FALSE, LPCTSTR name = nullptr, LPSECURITY_ATTRIBUTES sa = nullptr)
      : CSyncObject(name) {
    m_hObject = ::CreateMutexW(sa, initiallyOwn, name);
  }
  // Succeeds only on the owning thread, and a mutex locked twice there needs two releases.
  BOOL Unlock() override { return ::ReleaseMutex(m_hObject); }
  using CSyncObject::Unlock;
};

class TAVAPI CSemaphore : public CSyncObject {
 public:
  explicit CSemaphore(LONG initialCount = 1, LONG maxCount = 1, LPCTSTR name = nullptr,
                      LPSECURITY_ATTRIBUTES sa = nullptr)
      : CSyncObject(name) {
    m_hObject = ::CreateSemaphoreW(sa, initialCount, maxCount, name);
  }
  BOOL Unlock() override { return Unlock(1, nullptr); }
  BOOL Unlock(LONG count, LPLONG previous = nullptr) override {
    // Fails and leaves the count unchanged if it would pass the maximum: with the defaults,
    // releasing at count 1 returns FALSE.
    return ::ReleaseSemaphore(m_hObject, count, previous);
  }
};

class TAVAPI CSingleLock {
 public:
  explicit CSingleLock(CSyncObject* object, BOOL initialLock = FALSE) : m_pObject(object) {
    if (initialLock) Lock();
  }
  ~CSingleLock() { Unlock(); }
  CSingleLock(const CSingleLock&) = delete;
  CSingleLock& operator=(const CSingleLock&) = delete;

  BOOL Lock(DWORD timeout = INFINITE) {
    // A repeated Lock returns TRUE without acquiring again, so a single Unlock balances it.
    if (!m_pObject || m_bAcquired) return m_bAcquired;
    m_bAcquired = m_pObject->Lock(timeout);
    return m_bAcquired;
  }
  BOOL Unlock() {
    // A failed release keeps the flag set, so a later Unlock or the destructor tries again.
    if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
  }
  BOOL Unlock(LONG count, LPLONG previous = nullptr) {
    if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock(count, previous);
    return !m_bAcquired;
  }
  BOOL IsLocked() const { return m_bAcquired; }

 protected:
  CSyncObject* m_pObject;
  BOOL m_bAcquired = FALSE;
};

class TAVAPI CMultiLock {
 public:
  CMultiLock(CSyncObject* objects[], DWORD count, BOOL initialLock = FALSE)
      : m_count(count < MAXIMUM_WAIT_OBJECTS ? count : MAXIMUM_WAIT_OBJECTS) {
    for (DWORD i = 0; i < m_count; ++i) {
      m_objects[i] = objects[i];
      // Handles are copied here once, so each object must already have its handle.
      m_handles[i] = objects[i]->m_hObject;
    }
    if (initialLock) Lock();
  }
  ~CMultiLock() { Unlock(); }
  CMultiLock(const CMultiLock&) = delete;
  CMultiLock& operator=(const CMultiLock&) = delete;

  DWORD Lock(DWORD timeout = INFINITE, BOOL waitForAll = TRUE) {
    DWORD r = ::WaitForMultipleObjects(m_count, m_handles, waitForAll, timeout);
    // A time-out or WAIT_FAILED lies outside both ranges and marks nothing. Waiting for any of
    // three objects, WAIT_OBJECT_0 + 1 marks slot 1 and WAIT_ABANDONED_0 + 2 marks slot 2.
    bool ok = r < WAIT_OBJECT_0 + m_count;
    bool abandoned = r >= WAIT_ABANDONED_0 && r < WAIT_ABANDONED_0 + m_count;
    if (ok || abandoned) {
      if (waitForAll)
        for (DWORD k = 0; k < m_count; ++k) m_locked[k] = TRUE;
      else
        m_locked[ok ? r - WAIT_OBJECT_0 : r - WAIT_ABANDONED_0] = TRUE;
    }
    return r;
  }
  BOOL Unlock() {
    for (DWORD k = 0; k < m_count; ++k)
      if (m_locked[k]) m_locked[k] = !m_objects[k]->Unlock();
    return TRUE;
  }
  BOOL IsLocked(DWORD index) const { return index < m_count && m_locked[index]; }

 protected:
  DWORD m_count;
  CSyncObject* m_objects[MAXIMUM_WAIT_OBJECTS] = {};
  HANDLE m_handles[MAXIMUM_WAIT_OBJECTS] = {};
  // Parallel to m_objects; Unlock releases just the slots marked here.
  BOOL m_locked[MAXIMUM_WAIT_OBJECTS] = {};
};
