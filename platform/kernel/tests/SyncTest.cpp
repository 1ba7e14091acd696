/*
 * Checks handles, events, semaphores, mutexes, waits, critical sections and interlocked
 * operations, largely through what a wait returns. A wait with timeout 0 probes an object's state,
 * but a successful one also takes what it finds: it resets an auto-reset event, lowers a
 * semaphore's count or acquires a mutex. The order of the probes is therefore part of a test.
 * Helper threads share atomics and handles with the test body by reference and are joined before
 * those go out of scope.
 */
#include <gtest/gtest.h>
#include <tav/handles.h>
#include <windows.h>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Closes the handle at scope end and converts to HANDLE for the calls. Keep each handle in one
// Handle only, as a copy would close it a second time.
struct Handle {
  HANDLE h;
  explicit Handle(HANDLE x) : h(x) {}
  ~Handle() {
    if (h) CloseHandle(h);
  }
  operator HANDLE() const { return h; }
};

TEST(Handles, CloseTwiceAndUnknownHandlesFail) {
  // A bare HANDLE, because the test closes it by hand and a Handle would close it again at the
  // end.
  HANDLE e = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(CloseHandle(e));
  SetLastError(0);
  EXPECT_FALSE(CloseHandle(e));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_FALSE(SetEvent(e));
}

TEST(Handles, DuplicateNamesTheSameObject) {
  Handle e(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  HANDLE dup = nullptr;
  ASSERT_TRUE(DuplicateHandle(GetCurrentProcess(), e, GetCurrentProcess(), &dup, 0, FALSE, DUPLICATE_SAME_ACCESS));
  ASSERT_NE(dup, e.h);
  // The two handle values differ but name one event, so a set through dup shows through e.
  SetEvent(dup);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);
  CloseHandle(dup);
  EXPECT_EQ(WaitForSingleObject(e, 0), WAIT_OBJECT_0);  // the object lives while a handle is open
}

TEST(Handles, NewKindJoinsTheTable) {
  // A new kind derives from KernelObject and passes its kind up; InsertHandle then gives it a
  // handle that CloseHandle accepts like others.
  struct Thing : tav::KernelObject {
    Thing() : KernelObject(tav::ObjectKind::Other) {}
    int value = 42;
  };
  HANDLE h = tav::InsertHandle(std::make_shared<Thing>());
  auto t = tav::ReferenceHandleAs<Thing>(h);
  ASSERT_TRUE(t);
  EXPECT_EQ(t->value, 42);
  // The lookup checks the type as well as the handle: an event asked for as a Thing gives an empty
  // result.
  EXPECT_FALSE(tav::ReferenceHandleAs<Thing>(CreateEvent(nullptr, 0, 0, nullptr)));
  EXPECT_EQ(WaitForSingleObject(h, 0), WAIT_FAILED);  // not waitable
  EXPECT_TRUE(CloseHandle(h));
}

TEST(Event, ManualStaysSetAutoReleasesOne) {
  // The second argument selects manual reset and the third the initial state, so manual starts
  // unset and autoEv starts set.
  Handle manual(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  Handle autoEv(CreateEvent(nullptr, FALSE, TRUE, nullptr));
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);
  SetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

  // This wait uses up the initial set, which is why the next one times out.
  EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_TIMEOUT);
}

TEST(Event, AutoResetWakesExactlyOneWaiterPerSet) {
  Handle ev(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  SetEvent(ev);
  SetEvent(ev);  // a set on a set event does not count twice
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);

  std::atomic<int> woken{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      if (WaitForSingleObject(ev, 5000) == WAIT_OBJECT_0) ++woken;
    });
  // Gives the threads time to block. One that comes later still works, since the event stays set
  // until a wait takes it.
  Sleep(50);
  for (int round = 1; round <= 4; ++round) {
    SetEvent(ev);
    // Waits up to 2 seconds, 200 times 10 ms, for this round's thread, so a slow machine does not
    // fail the test.
    for (int i = 0; i < 200 && woken.load() < round; ++i) Sleep(10);
    Sleep(30);  // room for a wrong second wake-up
    EXPECT_EQ(woken.load(), round);
  }
  for (auto& t : threads) t.join();
}

TEST(Event, PulseReleasesCurrentWaitersAndLeavesItReset) {
  Handle manual(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  std::atomic<int> woken{0}, ready{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 3; ++i)
    threads.emplace_back([&] {
      ++ready;
      if (WaitForSingleObject(manual, 5000) == WAIT_OBJECT_0) ++woken;
    });
  while (ready.load() < 3) Sleep(1);
  // A pulse reaches only threads that are already waiting. ready goes up just before the wait
  // begins, so this pause covers the gap; a thread arriving after the pulse would time out and
  // leave woken below 3.
  Sleep(100);
  PulseEvent(manual);
  for (auto& t : threads) t.join();
  EXPECT_EQ(woken.load(), 3);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_TIMEOUT);

  Handle autoEv(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  woken = 0;
  ready = 0;
  threads.clear();
  for (int i = 0; i < 2; ++i)
    threads.emplace_back([&] {
      ++ready;
      // One of the two threads is meant to time out, so the limit is short: the join below lasts
      // about this one second.
      if (WaitForSingleObject(autoEv, 1000) == WAIT_OBJECT_0) ++woken;
    });
  while (ready.load() < 2) Sleep(1);
  Sleep(100);
  PulseEvent(autoEv);
  for (auto& t : threads) t.join();
  EXPECT_EQ(woken.load(), 1);
  EXPECT_EQ(WaitForSingleObject(autoEv, 0), WAIT_TIMEOUT);
}

TEST(Event, NamedEventsShareStateAndReportExisting) {
  // Plants a stale error. Creating a new object must clear it, or a caller testing for
  // ERROR_ALREADY_EXISTS would take its own new event for an existing one.
  SetLastError(ERROR_ALREADY_EXISTS);
  Handle a(CreateEvent(nullptr, TRUE, FALSE, u"test-event"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  // A second create with the same name still returns a usable handle; only the last error tells
  // that the event was there before.
  Handle b(CreateEvent(nullptr, TRUE, FALSE, u"test-event"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  Handle c(OpenEvent(EVENT_ALL_ACCESS, FALSE, u"test-event"));
  ASSERT_NE(c.h, nullptr);
  SetEvent(b);
  EXPECT_EQ(WaitForSingleObject(a, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(c, 0), WAIT_OBJECT_0);
  EXPECT_EQ(OpenEvent(EVENT_ALL_ACCESS, FALSE, u"no-such-event"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A name belongs to one kind of object.
  EXPECT_EQ(CreateSemaphore(nullptr, 1, 1, u"test-event"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Semaphore, CountsAndRefusesTooManyPosts) {
  // Starts at 2 of at most 3. Two waits bring it to 0, the release of 3 fills it again and reports
  // the old count 0, and one more would make 4 and is refused. An initial count of 4 with maximum
  // 3 is refused for the same reason.
  Handle s(CreateSemaphore(nullptr, 2, 3, nullptr));
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(s, 0), WAIT_TIMEOUT);
  LONG prev = -1;
  EXPECT_TRUE(ReleaseSemaphore(s, 3, &prev));
  EXPECT_EQ(prev, 0);
  EXPECT_FALSE(ReleaseSemaphore(s, 1, &prev));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TOO_MANY_POSTS));
  EXPECT_EQ(CreateSemaphore(nullptr, 4, 3, nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST(Mutex, RecursiveOwnershipAndNotOwner) {
  // TRUE makes this thread the owner at once. With the wait below the mutex is held twice, so it
  // takes two releases before another thread can have it, and a third fails.
  Handle m(CreateMutex(nullptr, TRUE, nullptr));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // second level
  // A wait by the owner would succeed, so other threads do the probing. The last error belongs to
  // a thread and must be read inside the lambda.
  std::thread([&] {
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_TIMEOUT);
    EXPECT_FALSE(ReleaseMutex(m));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  }).join();
  EXPECT_TRUE(ReleaseMutex(m));
  std::thread([&] { EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_TIMEOUT); }).join();
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));
  std::thread([&] {
    EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);
    ReleaseMutex(m);
  }).join();
}

TEST(Mutex, OwnerThreadEndingAbandonsIt) {
  Handle m(CreateMutex(nullptr, FALSE, nullptr));
  // The thread ends while it owns the mutex, without a release.
  std::thread([&] { EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0); }).join();
  // WAIT_ABANDONED still hands over ownership, so the release that follows must succeed.
  EXPECT_EQ(WaitForSingleObject(m, 1000), WAIT_ABANDONED);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_EQ(WaitForSingleObject(m, 0), WAIT_OBJECT_0);  // abandoned only once
  ReleaseMutex(m);
}

TEST(Wait, AnyReportsTheLowestSignalledIndex) {
  // Manual-reset events are not used up by a wait, so c stays set when b joins it and the reported
  // index moves from 2 to 1.
  Handle a(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  Handle b(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  Handle c(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  HANDLE hs[] = {a, b, c};
  EXPECT_EQ(WaitForMultipleObjects(3, hs, FALSE, 0), WAIT_TIMEOUT);
  SetEvent(c);
  EXPECT_EQ(WaitForMultipleObjects(3, hs, FALSE, 0), WAIT_OBJECT_0 + 2);
  SetEvent(b);
  EXPECT_EQ(WaitForMultipleObjects(3, hs, FALSE, 0), WAIT_OBJECT_0 + 1);
}

TEST(Wait, AllTakesNothingUntilEverythingIsSignalled) {
  // ev and sem can be taken at once; only late holds back the wait for all.
  Handle ev(CreateEvent(nullptr, FALSE, TRUE, nullptr));
  Handle sem(CreateSemaphore(nullptr, 1, 1, nullptr));
  Handle late(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  HANDLE hs[] = {ev, sem, late};
  EXPECT_EQ(WaitForMultipleObjects(3, hs, TRUE, 20), WAIT_TIMEOUT);
  // The failed wait gave back what it had taken.
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_OBJECT_0);
  // The two probes above used up ev and sem, so both are made available again before the second
  // wait for all.
  SetEvent(ev);
  ReleaseSemaphore(sem, 1, nullptr);
  std::thread setter([&] {
    Sleep(50);
    SetEvent(late);
  });
  EXPECT_EQ(WaitForMultipleObjects(3, hs, TRUE, 2000), WAIT_OBJECT_0);
  setter.join();
  // The successful wait took both objects, unlike the one that timed out.
  EXPECT_EQ(WaitForSingleObject(ev, 0), WAIT_TIMEOUT);
  EXPECT_EQ(WaitForSingleObject(sem, 0), WAIT_TIMEOUT);
}

TEST(Wait, AbandonedMutexIndexInAnyWait) {
  Handle ev(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  Handle m(CreateMutex(nullptr, FALSE, nullptr));
  // Leaves the mutex abandoned. It stands at index 1 below, hence WAIT_ABANDONED_0 + 1.
  std::thread([&] { WaitForSingleObject(m, 0); }).join();
  HANDLE hs[] = {ev, m};
  EXPECT_EQ(WaitForMultipleObjects(2, hs, FALSE, 0), WAIT_ABANDONED_0 + 1);
  ReleaseMutex(m);
}

TEST(Wait, BadArgumentsFail) {
  Handle ev(CreateEvent(nullptr, TRUE, TRUE, nullptr));
  // One slot more than a wait accepts. Every slot holds the same event, which a wait for any
  // allows and a wait for all refuses.
  HANDLE many[MAXIMUM_WAIT_OBJECTS + 1];
  for (auto& h : many) h = ev;
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS + 1, many, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_EQ(WaitForMultipleObjects(MAXIMUM_WAIT_OBJECTS, many, FALSE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForMultipleObjects(2, many, TRUE, 0), WAIT_FAILED);  // same object twice
  EXPECT_EQ(WaitForMultipleObjects(0, many, FALSE, 0), WAIT_FAILED);
  // ev is signalled and comes first, yet one unknown handle fails the whole call.
  HANDLE mixed[] = {ev, reinterpret_cast<HANDLE>(0x7777)};
  EXPECT_EQ(WaitForMultipleObjects(2, mixed, FALSE, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(Wait, TimeoutIsRespected) {
  Handle ev(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  DWORD t0 = 0;
  // steady_clock is not moved by changes to the system time, so the measured span can be relied
  // on.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(WaitForSingleObject(ev, 60), WAIT_TIMEOUT);
  (void)t0;
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));
}

TEST(Wait, WakeHandleEndsAnyAndAllWaits) {
  // Passed as the last argument of WaitForObjects, outside hs. Its signal is reported as the index
  // after the last object, here 2.
  Handle queue(CreateEvent(nullptr, FALSE, FALSE, nullptr));
  Handle a(CreateEvent(nullptr, TRUE, FALSE, nullptr));
  Handle b(CreateEvent(nullptr, TRUE, TRUE, nullptr));
  HANDLE hs[] = {a, b};
  std::thread poster([&] {
    Sleep(30);
    SetEvent(queue);
  });
  // a is never set, so the wait for all can end early only through queue, even though b is set.
  EXPECT_EQ(tav::WaitForObjects(2, hs, TRUE, 2000, queue), WAIT_OBJECT_0 + 2);
  poster.join();
  // queue is auto-reset and the wait above used up its signal; with no objects to wait for, a
  // timeout is left.
  EXPECT_EQ(tav::WaitForObjects(0, nullptr, FALSE, 0, queue), WAIT_TIMEOUT);
  EXPECT_EQ(tav::WaitForObjects(2, hs, FALSE, 0, queue), WAIT_OBJECT_0 + 1);
}

TEST(CriticalSection, ReentrantAndExclusive) {
  CRITICAL_SECTION cs;
  ASSERT_TRUE(InitializeCriticalSectionAndSpinCount(&cs, 4000));
  EnterCriticalSection(&cs);
  EnterCriticalSection(&cs);
  EXPECT_TRUE(TryEnterCriticalSection(&cs));
  // Two enters and the successful try make three levels, so three leaves are needed before another
  // thread gets in.
  EXPECT_EQ(cs.RecursionCount, 3);
  EXPECT_EQ(cs.OwningThread, GetCurrentThreadId());
  std::thread([&] { EXPECT_FALSE(TryEnterCriticalSection(&cs)); }).join();
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  LeaveCriticalSection(&cs);
  std::thread([&] {
    EXPECT_TRUE(TryEnterCriticalSection(&cs));
    LeaveCriticalSection(&cs);
  }).join();

  // A plain long on purpose: if two threads were ever inside together, updates could get lost and
  // the sum would miss 4 times 20000.
  long counter = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 20000; ++k) {
        EnterCriticalSection(&cs);
        ++counter;
        LeaveCriticalSection(&cs);
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 80000);
  DeleteCriticalSection(&cs);
}

TEST(Interlocked, ResultsAsWindowsGivesThem) {
  // Increment and decrement return the new value, the exchange calls the old one. So the exchange
  // with 9 gives 5, and adding 3 gives 9 and leaves 12.
  LONG v = 5;
  EXPECT_EQ(InterlockedIncrement(&v), 6);
  EXPECT_EQ(InterlockedDecrement(&v), 5);
  EXPECT_EQ(InterlockedExchange(&v, 9), 5);
  EXPECT_EQ(InterlockedExchangeAdd(&v, 3), 9);
  EXPECT_EQ(v, 12);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 7), 12);  // no match: unchanged
  EXPECT_EQ(v, 12);
  EXPECT_EQ(InterlockedCompareExchange(&v, 1, 12), 12);
  EXPECT_EQ(v, 1);
  int x = 0, y = 0;
  PVOID p = &x;
  EXPECT_EQ(InterlockedExchangePointer(&p, &y), &x);
  // p already points to y, so comparing with &x does not match: the current value comes back and p
  // is not changed to null.
  EXPECT_EQ(InterlockedCompareExchangePointer(&p, nullptr, &x), &y);
  EXPECT_EQ(p, &y);

  LONG shared = 0;
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([&] {
      for (int k = 0; k < 50000; ++k) InterlockedIncrement(&shared);
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared, 200000);
}

}  // namespace
