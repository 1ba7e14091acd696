// Incoming messages in the running program: the built Dashpoint against the
// modem simulator files what the modem holds at the start and what the
// network sends afterwards, each once, and leaves the modem's store empty.
#include <sqlite3.h>

#include <map>

#include "ModemSimHarness.h"
#include "ProgramSupport.h"
#include "tav/path.h"
#include "SmsPdus.h"

using namespace apptest;

namespace {

class ProgramIncoming : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallProgram();
    std::error_code ec;
    // A log left by an earlier run could satisfy the waits and checks before this program has
    // written anything.
    std::filesystem::remove(LogPath(), ec);
    m_sim = std::make_unique<tavtest::ModemSimHarness>();
    ASSERT_TRUE(m_sim->Started()) << m_sim->error();
  }
  void TearDown() override {
    // The program is stopped while the simulator still runs, and only then is the simulator
    // released.
    Stop(m_program);
    StopAllPrograms();
    m_sim.reset();
  }
  void Ctl(const std::string& command) {
    std::string reply = m_sim->Control(command);
    ASSERT_EQ(reply.compare(0, 2, "OK"), 0) << command << " -> " << reply;
  }
  // Gives -1 when the reply is not a count, so a failed query is never mistaken for an empty
  // store.
  int StoreCount(const char* store) {
    std::string reply = m_sim->Control(std::string("store ") + store + " count");
    return reply.compare(0, 3, "OK ") == 0 ? std::stoi(reply.substr(3)) : -1;
  }
  // The bodies of the stored received messages on the PC side, by count.
  std::map<std::u16string, int> Bodies() {
    // Keyed by text: the map's size is the number of different bodies, and a message filed twice
    // shows as a count of 2.
    std::map<std::u16string, int> out;
    std::string path = tav::FromWindowsPath(std::u16string(CGlobalFunction::GetDataDir(TRUE) + _T("CoreData.db")));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      // SQLite can hand out a handle even when opening fails, so it is closed here too. The empty
      // result lets a caller that polls simply try again.
      sqlite3_close(db);
      return out;
    }
    // The running program writes to the same file, so a read waits up to two seconds for its lock.
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT body FROM messages WHERE storage = 0", -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        ++out[std::u16string(static_cast<const char16_t*>(sqlite3_column_text16(st, 0)))];
    // st is still null if the statement could not be prepared, and finalizing null does nothing.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }
  // Counts different bodies, so a duplicate does not end the wait. Only the sleeps count towards
  // ms, so the real wait can be longer.
  bool WaitForBodies(size_t n, int ms) {
    for (int waited = 0; waited < ms; waited += 100) {
      if (Bodies().size() >= n) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }

  static std::string Tail() {
    std::string log = ReadLog();
    return log.size() > 5000 ? log.substr(log.size() - 5000) : log;
  }

  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
  pid_t m_program = 0;
};

TEST_F(ProgramIncoming, MessagesInTheModemAndFromTheNetworkAreFiledOnceAndLeaveTheStore) {
  Ctl("store SM clear");
  Ctl("store ME clear");
  smstest::PduSpec waiting;
  waiting.text = u"Waiting in the modem since yesterday";
  // Stored before the program starts, so this message is there for the read at the start and is
  // not announced as new.
  Ctl("store ME add 0 " + smstest::BuildDeliver(waiting));
  m_program = Start({ProgramPath()});
  ASSERT_GT(m_program, 0);
  ASSERT_TRUE(WaitForLog("[CM][STATE] Initialize completed.", 120000)) << Tail();
  ASSERT_TRUE(WaitForBodies(1, 20000));
  // New-message reports are switched on last.
  ASSERT_TRUE(m_sim->WaitForCommand("AT+CNMI=2,1,0,1,0", 30000));

  const std::u16string whole = u"Ein langer Gruß über drei Teile, Ελληνικά και 中文 \U0001F600 dazu, in falscher Reihenfolge.";
  auto parts = smstest::LongParts("+4917012345678", whole, 16, 0x4711, true, 32);
  ASSERT_EQ(parts.size(), 3u);
  smstest::PduSpec single;
  single.from = "Tavrino";
  single.text = u"Your code is 0815";
  // The last part comes first and another message stands between the parts, so the long text is
  // complete only after the fourth PDU.
  for (const std::string& pdu : {parts[2], smstest::BuildDeliver(single), parts[0], parts[1]}) Ctl("sms-pdu " + pdu);
  ASSERT_TRUE(WaitForBodies(3, 30000)) << Tail();
  // The store may be emptied after the bodies appear in the database, so it gets about ten more
  // seconds.
  for (int i = 0; i < 100 && StoreCount("ME") != 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));

  std::map<std::u16string, int> bodies = Bodies();
  // Exactly three bodies also means that no part of the long message was filed by itself.
  EXPECT_EQ(bodies.size(), 3u);
  EXPECT_EQ(bodies[waiting.text], 1);
  EXPECT_EQ(bodies[whole], 1);
  EXPECT_EQ(bodies[single.text], 1);
  EXPECT_EQ(StoreCount("ME"), 0);
  std::string log = ReadLog();
  // Neither the text of a message nor its sender's number may appear in the log.
  EXPECT_EQ(log.find("0815"), std::string::npos);
  EXPECT_EQ(log.find("4917012345678"), std::string::npos);
  EXPECT_NE(log.find("[SMS][STATE] Icon blinking : TRUE"), std::string::npos);
}

}  // namespace
