// The program against the modem simulator and a stand-in logind on a
// private bus: the modem unplugged when idle and during the SIM's reading,
// suspend with and without the modem and the resume, the console session
// going and coming back. Each ends with the SIM's side of the database
// as the modem has it, and nothing on the PC's side lost.
#include <sqlite3.h>

#include "FakeLogind.h"
#include "ModemSimHarness.h"
#include "ProgramSupport.h"
#include "tav/path.h"

using namespace apptest;

namespace {

class ProgramEvents : public ::testing::Test {
 protected:
  // The old log and marker go first, so every log count in a test starts at zero. The bus address
  // must be in the environment before Start, because a child process takes its environment when it
  // is created.
  void SetUp() override {
    m_programDir = tavtest::InstallResourcePacks();
    tavtest::InstallProgramData();
    KeepProfileChoice();
    std::error_code ec;
    std::filesystem::remove(LogPath(), ec);
    std::filesystem::remove(Marker(), ec);
    std::string why;
    if (!m_logind.Start(&why)) GTEST_SKIP() << why;
    // The program inherits it: its logind is the stand-in.
    setenv("TAV_LOGIND_BUS_ADDRESS", m_logind.Address().c_str(), 1);
    tavtest::ModemSimHarness::Options o;
    m_sim = std::make_unique<tavtest::ModemSimHarness>(o);
    ASSERT_TRUE(m_sim->Started()) << m_sim->error();
    // Leaves 5 contacts, two messages in SM and none in ME; the 5 and 2 the tests expect come from
    // here.
    Ctl("pb clear");
    Ctl("pb fill 5");
    Ctl("store SM clear");
    Ctl("store ME clear");
    Ctl("store SM text 1 +4917011111 First");
    Ctl("store SM text 1 +4917022222 Second");
  }
  // Also runs after a skip in SetUp, with m_sim still null and m_program 0. The Portwarden script
  // is removed because the test of a suspend during the reading counts on it not being installed.
  void TearDown() override {
    Stop(m_program);
    StopAllPrograms();
    m_sim.reset();
    std::error_code ec;
    std::filesystem::remove(std::filesystem::path(m_programDir) / "Portwarden", ec);
  }
  void Ctl(const std::string& command) {
    // Only the first two characters are compared, so a reply that carries a value after OK passes
    // too.
    std::string reply = m_sim->Control(command);
    ASSERT_EQ(reply.compare(0, 2, "OK"), 0) << command << " -> " << reply;
  }
  // Started and through its first reading of the SIM.
  void StartProgram() {
    m_program = Start({ProgramPath()});
    ASSERT_GT(m_program, 0);
    ASSERT_TRUE(WaitForCount("[CM][STATE] Initialize completed.", 1, 90000)) << ReadLog().substr(0, 4000);
  }
  int Count(const std::string& text) {
    std::string log = ReadLog();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }
  // The number is the total since the log was removed, not the new lines since the call: a second
  // initialization is awaited with 2. More than n also passes, so tests that need an exact number
  // call Count afterwards.
  bool WaitForCount(const std::string& text, int n, int ms) {
    for (int i = 0; i < ms / 20; ++i) {
      if (Count(text) >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  // Returns -1 when the database cannot be opened or the query gives no row, so a failed read is
  // never mistaken for an empty table. It opens read-only and waits up to 2 seconds for a lock,
  // since the running program may be writing to the same file.
  int Rows(const char* sql) {
    std::string path = tav::FromWindowsPath(std::u16string(CGlobalFunction::GetDataDir(TRUE) + _T("CoreData.db")));
    sqlite3* db = nullptr;
    int n = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      sqlite3_busy_timeout(db, 2000);
      sqlite3_stmt* st = nullptr;
      if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        n = sqlite3_column_int(st, 0);
      sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return n;
  }
  int SimContacts() { return Rows("SELECT COUNT(*) FROM contacts WHERE storage = 1"); }
  int SimMessages() { return Rows("SELECT COUNT(*) FROM messages WHERE storage = 1"); }
  bool WaitFor(const std::function<bool()>& done, int ms) {
    for (int i = 0; i < ms / 20; ++i) {
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // One last look after the final pause, so a condition met during it still counts.
    return done();
  }
  std::string Marker() { return tavtest::Root() + "/portwarden-ran"; }
  void InstallPortwarden() {
    std::string path = m_programDir + "/Portwarden";
    std::ofstream(path) << "#!/bin/sh\ntouch \"" << Marker() << "\"\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }

  std::string m_programDir;
  tavtest::FakeLogind m_logind;
  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
  pid_t m_program = 0;
};

TEST_F(ProgramEvents, UnpluggedTheSimSideGoesAndPluggedInItIsReadAgainOnce) {
  StartProgram();
  ASSERT_EQ(SimContacts(), 5);
  ASSERT_EQ(SimMessages(), 2);
  Ctl("unplug");
  ASSERT_TRUE(WaitForCount("[DEVICE][STATE] Device Changed - DBT_DEVICEREMOVECOMPLETE", 1, 15000)) << ReadLog();
  ASSERT_TRUE(WaitForCount("[CM][STATE] SetState : Device Not Found", 1, 15000));
  // Polled, as the rows may be deleted a little after the state is logged.
  EXPECT_TRUE(WaitFor([&] { return SimContacts() == 0 && SimMessages() == 0; }, 5000));
  EXPECT_TRUE(Running(m_program));

  Ctl("replug");
  ASSERT_TRUE(WaitForCount("[DEVICE][STATE] Device Changed - DBT_DEVICEARRIVAL", 1, 15000)) << ReadLog();
  // The first completion came from StartProgram; the second can only come from the replugged
  // modem.
  ASSERT_TRUE(WaitForCount("[CM][STATE] Initialize completed.", 2, 90000)) << ReadLog();
  EXPECT_EQ(SimContacts(), 5);
  EXPECT_EQ(SimMessages(), 2);
}

TEST_F(ProgramEvents, UnpluggedDuringTheReadingNothingOfTheSimStaysBehind) {
  // A long phone book and a set pace keep the reading going long enough for the unplug to fall
  // inside it.
  Ctl("pb fill 250");
  Ctl("pace 115200");
  m_program = Start({ProgramPath()});
  ASSERT_GT(m_program, 0);
  ASSERT_TRUE(WaitForCount("USIM Data reading start", 1, 90000)) << ReadLog().substr(0, 4000);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  Ctl("unplug");
  ASSERT_TRUE(WaitForCount("[CM][STATE] SetState : Device Not Found", 1, 30000)) << ReadLog();
  // The readers end before the SIM's side is dropped: nothing is added after it.
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(SimContacts(), 0);
  EXPECT_EQ(SimMessages(), 0);
  EXPECT_TRUE(Running(m_program));
  Ctl("pace 0");
  Ctl("replug");
  // One completion is enough here: the first reading was cut off before it could log its own.
  ASSERT_TRUE(WaitForCount("[CM][STATE] Initialize completed.", 1, 120000)) << ReadLog();
  EXPECT_EQ(SimContacts(), 250);
  EXPECT_EQ(SimMessages(), 2);
}

TEST_F(ProgramEvents, ASessionThatGoesClosesThePortAndItsReturnReadsTheSimAgain) {
  StartProgram();
  m_logind.Active(true);  // the state the session is in
  m_logind.Active(false);
  ASSERT_TRUE(WaitForCount("[CM][STATE] OnWtsSessionChange() - WTS_CONSOLE_DISCONNECT", 1, 15000)) << ReadLog();
  EXPECT_TRUE(WaitFor([&] { return SimContacts() == 0; }, 5000));
  // Locking and unlocking only repaints.
  m_logind.SessionSignal("Lock");
  m_logind.SessionSignal("Unlock");
  m_logind.Active(true);
  ASSERT_TRUE(WaitForCount("[CM][STATE] Initialize completed.", 2, 90000)) << ReadLog();
  // Going, locking, unlocking and coming back together restart the modem exactly once; a restart
  // caused by the unlock would make this 2.
  EXPECT_EQ(Count("the modem is started again"), 1);
  EXPECT_EQ(SimContacts(), 5);
  EXPECT_EQ(SimMessages(), 2);
}

TEST_F(ProgramEvents, SuspendWithTheModemClosesWithoutAskingAndStartsPortwarden) {
  InstallPortwarden();
  StartProgram();
  // The program must hold its delay lock before the sleep is announced, or the test would not show
  // that the sleep waits for the close.
  ASSERT_TRUE(WaitFor([&] { return m_logind.CountLocks("sleep", true) == 1; }, 10000)) << "no delay lock";
  m_logind.PrepareForSleep(true);
  EXPECT_EQ(WaitExit(m_program, 30000), 0) << ReadLog();
  // The process has ended, so TearDown must not be given its old id to stop.
  m_program = 0;
  EXPECT_EQ(Count("[CM][STATE] OnPowerBroadcast() : Enter idle mode.(4)"), 1);
  EXPECT_EQ(Count("[CM][STATE] Closed the program."), 1);
  // Portwarden is a process of its own and may write its marker after the program has exited.
  EXPECT_TRUE(WaitFor([&] { return std::filesystem::exists(Marker()); }, 5000)) << "Portwarden did not run";
  EXPECT_EQ(m_logind.CountLocks("sleep", true), 0) << "the sleep still waits";
  EXPECT_EQ(SimContacts(), 0);
}

TEST_F(ProgramEvents, SuspendWithoutTheModemResetsAndTheResumeLooksForItAgain) {
  StartProgram();
  Ctl("unplug");
  ASSERT_TRUE(WaitForCount("[CM][STATE] SetState : Device Not Found", 1, 15000));
  m_logind.PrepareForSleep(true);
  ASSERT_TRUE(WaitForCount("[CM][STATE] OnPowerBroadcast() : Enter idle mode.(4)", 1, 10000)) << ReadLog();
  // The program lives on here, so the lock does not vanish with its process: it has to be let go
  // for the sleep to proceed.
  EXPECT_TRUE(WaitFor([&] { return m_logind.CountLocks("sleep", true) == 0; }, 10000));
  EXPECT_TRUE(Running(m_program)) << "the reset closed the program";
  // Plugged in before the resume is signalled, so the modem is already there when the program
  // looks again.
  Ctl("replug");
  m_logind.PrepareForSleep(false);
  ASSERT_TRUE(WaitForCount("[CM][STATE] OnPowerBroadcast() : Return From IDLE Mode.(7)", 1, 10000));
  ASSERT_TRUE(WaitForCount("[CM][STATE] Initialize completed.", 2, 90000)) << ReadLog();
  EXPECT_EQ(SimContacts(), 5);
}

TEST_F(ProgramEvents, SuspendDuringTheReadingEndsTheProgramCleanly) {
  Ctl("pb fill 250");
  Ctl("pace 115200");
  m_program = Start({ProgramPath()});
  ASSERT_GT(m_program, 0);
  ASSERT_TRUE(WaitForCount("USIM Data reading start", 1, 90000)) << ReadLog().substr(0, 4000);
  ASSERT_TRUE(WaitFor([&] { return m_logind.CountLocks("sleep", true) == 1; }, 10000));
  m_logind.PrepareForSleep(true);
  EXPECT_EQ(WaitExit(m_program, 60000), 0) << ReadLog();
  m_program = 0;
  EXPECT_EQ(Count("[CM][STATE] Closed the program."), 1);
  // No script was installed in this test, so the close has to log its absence and still end with
  // exit code 0.
  EXPECT_EQ(Count("[CM][INFO] Portwarden is not installed"), 1);
  EXPECT_EQ(SimContacts(), 0);
}

}  // namespace
