#include <afx.h>
#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(MfcSync, SingleLockOverEachKind) {
  CCriticalSection cs;
  {
    CSingleLock lock(&cs, TRUE);
    EXPECT_TRUE(lock.IsLocked());
    std::thread([&] { EXPECT_FALSE(TryEnterCriticalSection(cs)); }).join();
  }
  std::thread([&] {
    EXPECT_TRUE(TryEnterCriticalSection(cs));
    LeaveCriticalSection(cs);
  }).join();

  CMutex mutex;
  {
    CSingleLock lock(&mutex);
    EXPECT_TRUE(lock.Lock(100));
    std::thread([&] { EXPECT_EQ(WaitForSingleObject(mutex, 0), WAIT_TIMEOUT); }).join();
    EXPECT_TRUE(lock.Unlock());
    EXPECT_FALSE(lock.IsLocked());
  }

  CSemaphore sem(1, 2);
  CSingleLock a(&sem, TRUE), b(&sem);
  EXPECT_TRUE(a.IsLocked());
  EXPECT_FALSE(b.Lock(10));
  a.Unlock();
  EXPECT_TRUE(b.Lock(10));
}

TEST(MfcSync, EventsAndMultiLock) {
  CEvent manual(FALSE, TRUE);
  CEvent autoEv(TRUE, FALSE);
  EXPECT_FALSE(manual.Lock(0));
  manual.SetEvent();
  EXPECT_TRUE(manual.Lock(0));
  EXPECT_TRUE(manual.Lock(0));
  manual.ResetEvent();
  EXPECT_FALSE(manual.Lock(0));
  EXPECT_TRUE(autoEv.Lock(0));
  EXPECT_FALSE(autoEv.Lock(0));

  CEvent e1(FALSE, TRUE), e2(FALSE, TRUE);
  CSyncObject* objs[] = {&e1, &e2};
  CMultiLock ml(objs, 2);
  e2.SetEvent();
  EXPECT_EQ(ml.Lock(0, FALSE), WAIT_OBJECT_0 + 1);
  EXPECT_TRUE(ml.IsLocked(1));
  EXPECT_EQ(ml.Lock(0, TRUE), WAIT_TIMEOUT);
  e1.SetEvent();
  EXPECT_EQ(ml.Lock(0, TRUE), WAIT_OBJECT_0);
}

TEST(MfcSync, NamedMutexSeenAsExisting) {
  CMutex first(FALSE, _T("mfc-named"));
  CMutex second(FALSE, _T("mfc-named"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
}

}  // namespace
