// The program as real processes: a second start brings the first instance
// forward and ends without a window; a start with "--Restart" waits until the
// old instance lets the restart mutex go; a language change restarts the
// program in that language, the old process ending first.
#include <gtest/gtest.h>

#include "Dashpoint.h"
#include "ProgramSupport.h"

using namespace apptest;

namespace {

class Instances : public ::testing::Test {
 protected:
  void SetUp() override { InstallProgram(); }
  void TearDown() override {
    for (pid_t p : started_) Stop(p);
    // A process started by a restart is no child of ours.
    StopAllPrograms();
  }
  pid_t Run(std::vector<std::string> args = {}) {
    args.insert(args.begin(), ProgramPath());
    pid_t p = Start(args);
    if (p) started_.push_back(p);
    return p;
  }
  std::vector<pid_t> started_;
};

TEST_F(Instances, SecondStartActivatesTheFirstAndEnds) {
  pid_t first = Run();
  ASSERT_GT(first, 0);
  HWND window = WaitForWindow(20000);
  ASSERT_TRUE(window) << "the first instance shows no window";

  pid_t second = Run();
  ASSERT_GT(second, 0);
  EXPECT_GE(WaitExit(second, 15000), 0) << "the second start keeps running";
  EXPECT_TRUE(WaitForLog("Another start of the program: coming to the front.", 5000)) << ReadLog();
  EXPECT_TRUE(Running(first));
  EXPECT_EQ(FindWindowW(kWindowClass, nullptr), window) << "still the first instance's window";
}

TEST_F(Instances, RestartWaitsForTheOldInstance) {
  // This process plays the old instance: it holds the restart mutex.
  HANDLE old = CreateMutexW(nullptr, TRUE, DASHPOINT_RESTART_MUTEX);
  ASSERT_TRUE(old);
  pid_t restarted = Run({"--Restart"});
  ASSERT_GT(restarted, 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_TRUE(Running(restarted));
  EXPECT_EQ(FindWindowW(kWindowClass, nullptr), nullptr) << "it did not wait";
  ReleaseMutex(old);
  CloseHandle(old);
  EXPECT_TRUE(WaitForWindow(20000)) << "no window after the old instance let go";
}

TEST_F(Instances, LanguageChangeRestartsInTheNewLanguageAfterTheOldProcessEnds) {
  pid_t first = Run();
  ASSERT_GT(first, 0);
  HWND window = WaitForWindow(20000);
  ASSERT_TRUE(window);
  // The settings window's request: restart in Greek.
  EXPECT_EQ(SendMessageW(window, WM_LANGUAGE_CHANGED, LANGUAGE_ID_GREEK, 0), 0);
  EXPECT_GE(WaitExit(first, 15000), 0) << "the old process keeps running";
  HWND next = WaitForWindow(20000);
  ASSERT_TRUE(next) << "the restarted program shows no window";
  EXPECT_NE(next, window);
  EXPECT_TRUE(WaitForLog("Main window shown.", 10000));
  EXPECT_EQ((int)CGlobalFunction::MyGetProfileInt(u"Language", u"LanguageID", -1), LANGUAGE_ID_GREEK);
}

// Restart start holds the mutex until the exit gives it back; an exit that
// never released it would keep a waiting process from ever taking it.
TEST(RestartMutex, TheOwnerGivesItBackAtTheEnd) {
  ASSERT_EQ(StartRestartProcessWith([](CString&) { return TRUE; }), 1);
  EXPECT_TRUE(HoldsRestartMutex());
  auto takenElsewhere = [] {
    bool taken = false;
    std::thread([&] {
      HANDLE h = CreateMutexW(nullptr, FALSE, DASHPOINT_RESTART_MUTEX);
      taken = WaitForSingleObject(h, 0) == WAIT_OBJECT_0;
      if (taken) ReleaseMutex(h);
      CloseHandle(h);
    }).join();
    return taken;
  };
  EXPECT_FALSE(takenElsewhere());
  ReleaseRestartMutex();
  EXPECT_FALSE(HoldsRestartMutex());
  EXPECT_TRUE(takenElsewhere());
}

// A restart whose process cannot start gives the mutex back at once, and the
// caller hears of it (the frame then keeps the program running).
TEST(RestartMutex, AFailedStartKeepsNothing) {
  EXPECT_EQ(StartRestartProcessWith([](CString&) { return FALSE; }), -1);
  EXPECT_FALSE(HoldsRestartMutex());
  EXPECT_EQ(StartRestartProcessWith([](CString&) { return TRUE; }), 1);
  // A second request while one is pending starts nothing.
  EXPECT_EQ(StartRestartProcessWith([](CString&) { return TRUE; }), 0);
  ReleaseRestartMutex();
}

}  // namespace
