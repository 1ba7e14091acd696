// The program from the modem plugged in to "Initialize completed.": the
// built Dashpoint as a real process against the modem simulator paced at
// 115200 baud, with a SIM of 250 contacts in groups and 100 messages, some
// of them long with their parts interleaved and out of order; and the
// starts that cannot complete.
#include <SQLEngine.h>
#include <sqlite3.h>

#include <map>
#include <regex>
#include <set>

#include "ModemSimHarness.h"
#include "ProgramSupport.h"
#include "tav/path.h"
#include "../startup/tests/support/StartupFixture.h"

using namespace apptest;

namespace {

std::u16string Wide(const std::string& s) { return std::u16string(s.begin(), s.end()); }

// The end of a log, where a start that stopped short says why.
std::string Tail(const std::string& log) { return log.size() > 6000 ? log.substr(log.size() - 6000) : log; }

class ProgramStart : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallProgram();
    std::error_code ec;
    std::filesystem::remove(LogPath(), ec);  // each test reads its own program's lines
  }
  void TearDown() override {
    Stop(m_program);
    StopAllPrograms();
    m_sim.reset();
  }
  void StartSimulator(int baud = 115200) {
    tavtest::ModemSimHarness::Options o;
    o.paceBaud = baud;
    m_sim = std::make_unique<tavtest::ModemSimHarness>(o);
    ASSERT_TRUE(m_sim->Started()) << m_sim->error();
  }
  void Ctl(const std::string& command) {
    std::string reply = m_sim->Control(command);
    ASSERT_EQ(reply.compare(0, 2, "OK"), 0) << command << " -> " << reply;
  }
  void StartProgram(const std::vector<std::string>& env = {}) {
    m_program = Start({ProgramPath()}, env);
    ASSERT_GT(m_program, 0);
  }
  // Rows of the running program's database, read beside it (closing the
  // program clears the SIM's side).
  std::vector<std::vector<std::u16string>> Rows(const char* sql) {
    std::vector<std::vector<std::u16string>> out;
    std::string path = tav::FromWindowsPath(std::u16string(CGlobalFunction::GetDataDir(TRUE) + _T("CoreData.db")));
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK) << path;
    sqlite3_stmt* st = nullptr;
    EXPECT_EQ(sqlite3_prepare_v2(db, sql, -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
      std::vector<std::u16string> row;
      for (int i = 0; i < sqlite3_column_count(st); ++i) {
        const void* t = sqlite3_column_text16(st, i);
        row.push_back(t ? std::u16string(static_cast<const char16_t*>(t)) : std::u16string());
      }
      out.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return out;
  }
  int Count(const std::string& text) {
    std::string log = ReadLog();
    int n = 0;
    for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++n;
    return n;
  }

  // A SIM of 250 contacts in two groups and 100 messages: 88 single ones
  // and 12 long ones, their parts interleaved and out of order. The texts
  // of the messages, whole.
  std::set<std::u16string> FillSim() {
    Ctl("group 1 Family");
    Ctl("group 2 Work");
    Ctl("pb fill 250");
    for (int i : {2, 5, 8, 11})
      Ctl("pb add " + std::to_string(i) + " +4917020000" + std::to_string(10 + i) + " Colleague" + std::to_string(i) +
          " Work");
    Ctl("store ME clear");
    Ctl("store SM clear");
    Ctl("store SM capacity 150");
    // 88 single messages and 12 long ones: 8 of two parts and 4 of three,
    // their parts spread between the singles, some in reverse order, two
    // senders sharing references.
    std::vector<std::string> records;
    std::set<std::u16string> texts;
    for (int i = 0; i < 88; ++i) {
      std::u16string text = u"Single message " + Wide(std::to_string(i));
      records.push_back(startuptest::DeliverPdu("+49170300" + std::to_string(1000 + i), text));
      texts.insert(text);
    }
    for (int m = 0; m < 12; ++m) {
      int parts = m < 8 ? 2 : 3;
      std::string from = m % 2 ? "+491704000001" : "+491704000002";
      int ref = 40 + m / 2;  // the two senders use the same references
      std::u16string whole;
      for (int p = 1; p <= parts; ++p) {
        std::u16string part = u"Long " + Wide(std::to_string(m)) + u" part " + Wide(std::to_string(p)) + u"; ";
        whole += part;
        // Reverse order for every third message; spread over the store.
        int seq = m % 3 == 0 ? parts - p + 1 : p;
        std::u16string text = u"Long " + Wide(std::to_string(m)) + u" part " + Wide(std::to_string(seq)) + u"; ";
        size_t at = std::min(records.size(), (size_t)(m * 7 + p * 31) % (records.size() + 1));
        records.insert(records.begin() + at, startuptest::DeliverPdu(from, text, ref, parts, seq));
      }
      texts.insert(whole);
    }
    EXPECT_EQ(texts.size(), 100u);
    for (auto& r : records) Ctl("store SM add 1 " + r);
    return texts;
  }
  // The running program ended its start with the line done once (in AT
  // mode "Initialize completed."), with every contact and message of
  // FillSim's SIM in its database exactly once.
  void ExpectSimReadOnce(const std::set<std::u16string>& texts,
                         const std::string& done = "[CM][STATE] Initialize completed.") {
    ASSERT_TRUE(WaitForLog(done, 240000)) << Tail(ReadLog());
    EXPECT_EQ(Count(done), 1);
    EXPECT_EQ(Count("[CM][STATE] USIM Data reading start~!!"), 1);

    std::map<std::u16string, int> contactsByIndex;
    int inFamily = 0, inWork = 0;
    for (auto& row : Rows("SELECT usim_index, group_index FROM contacts WHERE storage = 1")) {
      ++contactsByIndex[row[0]];
      if (row[1] == u"1") ++inFamily;
      if (row[1] == u"2") ++inWork;
  }
  EXPECT_EQ(contactsByIndex.size(), 250u);
  for (auto& [index, n] : contactsByIndex)
      EXPECT_EQ(n, 1) << "contact " << CStringA(CString(index.c_str())).GetString();
  EXPECT_EQ(inWork, 4);
  EXPECT_EQ(inFamily, 84);  // every third of the filled ones
  EXPECT_EQ(Rows("SELECT name FROM contact_groups WHERE storage = 1").size(), 2u);

  std::map<std::u16string, int> stored;
  for (auto& row : Rows("SELECT body FROM messages WHERE storage = 1")) ++stored[row[0]];
  EXPECT_EQ(stored.size(), 100u);
  for (const auto& t : texts) EXPECT_EQ(stored[t], 1) << CStringA(CString(t.c_str())).GetString();
  // No message text reached the log.
  EXPECT_EQ(ReadLog().find("Single message 1"), std::string::npos);
  EXPECT_EQ(ReadLog().find("part 1; "), std::string::npos);
  }

  std::unique_ptr<tavtest::ModemSimHarness> m_sim;
  pid_t m_program = 0;
};

TEST_F(ProgramStart, ReachesInitializeCompletedWithTheSimInTheDatabaseExactlyOnce) {
  StartSimulator();
  auto texts = FillSim();
  StartProgram();
  ExpectSimReadOnce(texts);
}

// On Windows 7 and later the modem is brought up through the Mobile Broadband
// service (here the simulator's), and the SIM is read the same way.
TEST_F(ProgramStart, InMobileBroadbandModeTheSameSimIsReadExactlyOnce) {
  StartSimulator();
  auto texts = FillSim();
  StartProgram(std::vector<std::string>{"TAV_WINDOWS_VERSION=6.1"});
  // This path ends its start with the registration, without the AT mode's
  // closing line.
  ExpectSimReadOnce(texts, "[CM][STATE] OnMsgReadComplete - InService");
  EXPECT_GE(Count("[MBN][STATE] ######## MB_InitModem Start ########"), 1);
  EXPECT_EQ(Count("[CM][STATE] Initialize completed."), 0);
}

TEST_F(ProgramStart, AMissingSimShowsNoSimAndReadsNothing) {
  StartSimulator(0);
  Ctl("sim state absent");
  StartProgram();
  ASSERT_TRUE(WaitForLog("[CM][STATE] SetState : NoSim", 15000)) << ReadLog().substr(0, 6000);
  EXPECT_EQ(Count("USIM Data reading start"), 0);
}

TEST_F(ProgramStart, APinLockedSimOpensThePinEntryAndReadsNothing) {
  StartSimulator(0);
  Ctl("sim state pin");
  StartProgram();
  ASSERT_TRUE(WaitForLog("[PIN][STATE] The SIM asks for its PIN.", 60000)) << ReadLog().substr(0, 4000);
  // The entry waits for the user; the start does not go on meanwhile.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(Count("[CM][STATE] PreStartProcessing()"), 1) << ReadLog();
  EXPECT_EQ(Count("USIM Data reading start"), 0);
  EXPECT_TRUE(Running(m_program));
}

TEST_F(ProgramStart, ALockedModemOpensTheUnlockEntryAndReadsNothing) {
  StartSimulator(0);
  Ctl("sim state unlocked");
  Ctl("sim perso PN on");
  StartProgram();
  ASSERT_TRUE(WaitForLog("[PIN][STATE] The modem is locked (9).", 60000)) << ReadLog().substr(0, 4000);
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(Count("USIM Data reading start"), 0);
  EXPECT_TRUE(Running(m_program));
}

// A modem that takes commands but never answers: its commands time out,
// the program stays up and nothing is read.
TEST_F(ProgramStart, AModemThatNeverAnswersFailsTheStartAndReadsNothing) {
  StartSimulator(0);
  Ctl("fault silence count=100000");
  StartProgram();
  ASSERT_TRUE(WaitForLog("** ERROR_TIMEOUT **", 60000)) << ReadLog().substr(0, 6000);
  EXPECT_TRUE(Running(m_program));
  EXPECT_EQ(Count("USIM Data reading start"), 0);
  EXPECT_EQ(Rows("SELECT usim_index FROM contacts WHERE storage = 1").size(), 0u);
}

TEST_F(ProgramStart, GarbageOnTheLineFailsTheStartAndItIsTriedAgain) {
  StartSimulator(0);
  Ctl("answer AT+CMGF=0 => #\\x01garbage\\x7f | ERROR");
  StartProgram();
  ASSERT_TRUE(WaitForLog("[CM][ERROR] Start-up command failed : CMGF=0", 90000)) << ReadLog().substr(0, 4000);
  EXPECT_EQ(Count("USIM Data reading start"), 0);
}

// A first start (no earlier profile choice): the simulator's SIM fits
// several shipped profiles, so the start waits in the profile picker; a SIM
// that fits one shipped profile takes it and completes the start.
TEST_F(ProgramStart, AFirstStartAsksForTheProfileOnlyWhenSeveralFitTheSim) {
  ForgetProfileChoice();
  StartSimulator(0);
  StartProgram();
  ASSERT_TRUE(WaitForLog("[CM][INFO] find mcc-mnc : 262-01", 90000)) << Tail(ReadLog());
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  EXPECT_EQ(Count("FindNetwork() - Network ID"), 0) << Tail(ReadLog());
  EXPECT_EQ(Count("[CM][STATE] Initialize completed."), 0);
  EXPECT_TRUE(Running(m_program));
  Stop(m_program);
  StopAllPrograms();
  m_sim.reset();

  // A network id of one shipped profile, of a country whose SIMs give a two-digit MNC.
  std::ifstream in(tavtest::Root() + "/program/NetworkInfoTableData.xml");
  std::stringstream text;
  text << in.rdbuf();
  std::string table = text.str();
  std::map<std::string, std::vector<int>> fits;
  static const std::regex entry("<NetworkInfoTableID value=\"\\*?([0-9]+)\" mccmnc=\"([^\"]*)\"");
  for (std::sregex_iterator it(table.begin(), table.end(), entry), end; it != end; ++it) {
    std::stringstream all((*it)[2].str());
    for (std::string key; std::getline(all, key, ':');) fits[key].push_back(std::stoi((*it)[1].str()));
  }
  std::string single;
  for (const auto& [key, ids] : fits)
    if (ids.size() == 1 && key.size() == 6 && key[3] == '-' && key.compare(0, 3, "732") && key.compare(0, 3, "722")) {
      single = key;
      break;
    }
  ASSERT_FALSE(single.empty()) << "no network id of a single shipped profile";
  ForgetProfileChoice();
  std::filesystem::remove(LogPath());
  StartSimulator(0);
  Ctl("sim imsi " + single.substr(0, 3) + single.substr(4) + "1234567890");
  StartProgram();
  ASSERT_TRUE(WaitForLog("[CM][STATE] Initialize completed.", 90000)) << Tail(ReadLog());
  EXPECT_EQ(Count("[CM][INFO] find mcc-mnc : " + single), 1) << Tail(ReadLog());
  EXPECT_GE(Count("FindNetwork() - Network ID : " + std::to_string(fits[single][0])), 1) << Tail(ReadLog());
  EXPECT_EQ((int)CGlobalFunction::MyGetProfileInt(u"EnvironmentSettings", u"InternetProfileDefault", -1), fits[single][0]);
}

}  // namespace
