// The SIM phone-book reader against the modem simulator and a database on
// the test root.
#include <GlobalFunction.h>
#include <MessageTable.h>

#include <set>
#include <thread>

#include "support/StartupFixture.h"

using namespace startuptest;

namespace {

// Runs the SIM phone-book reader against the simulator's phone book and looks at the contacts and
// groups it leaves in the database, the ranges it asked for and the report it posts.
class PhoneBookReader : public StartupFixture {
 protected:
  int Run() {
    SimReaderContext ctx = Context();
    return RunSimPhoneBookReader(ctx);
  }
  // Counts the range reads only; the query "AT+CPBR=?" begins the same way but asks for the
  // limits, so it is left out.
  int RangeReads() {
    int n = 0;
    for (const std::string& line : Sent())
      if (line.rfind("AT+CPBR=", 0) == 0 && line != "AT+CPBR=?") ++n;
    return n;
  }
};

TEST_F(PhoneBookReader, TwoHundredFiftyContactsInGroupsAreReadInTwentyFiveRanges) {
  StartModem();
  ASSERT_TRUE(Ctl("group 1 Family"));
  ASSERT_TRUE(Ctl("group 3 Work"));
  ASSERT_TRUE(Ctl("pb fill 250"));
  // Index 7 is already filled, so this entry replaces it and the total stays at 250. It brings a
  // non-Latin name, a second group and an e-mail address into the check.
  ASSERT_TRUE(Ctl("pb add 7 +491707777777 Ελένη Work elena@example.org"));
  EXPECT_EQ(Run(), READER_END_1);
  auto reports = ReportsOf(WM_MAINFRAME_PB_READ_DONE);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].wParam, 1u);
  EXPECT_EQ(RangeReads(), 25);  // 1-10 ... 241-250, no remainder

  // The current group list is read from memory, so it has to be refreshed from the database first.
  m_engine->RefreshCurrentItemList(3);
  std::map<int, CString> groups;
  for (POSITION p = m_engine->GetCurrentPBGroupItemList()->GetHeadPosition(); p;) {
    CPBGroupItem& g = m_engine->GetCurrentPBGroupItemList()->GetNext(p);
    groups[g.GetGroupIndex()] = g.GetGroupName();
  }
  // Group indexes 1 and 3 keep their gap; they are the SIM's numbers, not positions in the list.
  EXPECT_EQ(groups, (std::map<int, CString>{{1, u"Family"}, {3, u"Work"}}));
  EXPECT_EQ(m_facade->GetUSIMPBGroupMaxCount(), 10);
  EXPECT_EQ(m_facade->GetUSIMPBGroupUsedCount(), 2);
  EXPECT_EQ(m_facade->GetUSIMPBMaxCount(), 250);

  auto contacts = SimContacts();
  ASSERT_EQ(contacts.size(), 250u);
  // A set drops repeats, so its size of 250 at the end proves that no index was stored twice.
  std::set<int> indexes;
  int inFamily = 0;
  for (auto& c : contacts) {
    indexes.insert(c.GetUSIMIndex());
    if (c.GetGroupIndex() == 1) ++inFamily;
    if (c.GetUSIMIndex() == 7) {
      EXPECT_EQ(CString(c.GetName()), CString(u"Ελένη"));
      EXPECT_EQ(CString(c.GetCellPhoneNumber()), CString(u"+491707777777"));
      EXPECT_EQ(c.GetGroupIndex(), 3);
      EXPECT_EQ(CString(c.GetEmail()), CString(u"elena@example.org"));
    }
    // An entry without a group is given -3, the same value FindSimGroupIndexByName returns for an
    // unknown name.
    if (c.GetUSIMIndex() == 2) EXPECT_EQ(c.GetGroupIndex(), -3);
  }
  EXPECT_EQ(indexes.size(), 250u);
  EXPECT_EQ(inFamily, 83);  // every third of the filled ones but 7
  int name, number, second, email, group;
  // The field limits are expected to have been filled by the read, so each one checked must be
  // above 0.
  CGlobalFunction::GetUSIMFieldLimitValue(name, number, second, email, group);
  EXPECT_GT(name, 0);
  EXPECT_GT(number, 0);
  EXPECT_GT(email, 0);
}

// Missing group support must cost only the groups: the contacts are all read and marked -3.
TEST_F(PhoneBookReader, ASimWithoutGroupsStillGivesEveryEntry) {
  StartModem();
  ASSERT_TRUE(Ctl("pb groups off"));
  ASSERT_TRUE(Ctl("pb fill 12"));
  EXPECT_EQ(Run(), READER_END_1);
  EXPECT_EQ(m_facade->GetUSIMPBGroupMaxCount(), 0);
  auto contacts = SimContacts();
  ASSERT_EQ(contacts.size(), 12u);
  for (auto& c : contacts) EXPECT_EQ(c.GetGroupIndex(), -3);
  for (const std::string& line : Sent()) EXPECT_NE(line, "AT%IPBGRP?");  // given up at the capacity query
}

// With first index 5 and capacity 25 the last index is 5 + 25 - 1 = 29. Counting from 1 would ask
// for indexes that don't exist and miss the last four.
TEST_F(PhoneBookReader, ASimWhoseIndexesStartAboveOneIsReadFromItsFirstToItsLast) {
  StartModem();
  ASSERT_TRUE(Ctl("pb first 5"));
  ASSERT_TRUE(Ctl("pb capacity 25"));
  ASSERT_TRUE(Ctl("pb fill 25"));
  EXPECT_EQ(Run(), READER_END_1);
  // A multiset keeps repeats, so 25 here and 25 in the set built from it together show that each
  // index was read once.
  std::multiset<int> indexes;
  for (auto& c : SimContacts()) indexes.insert(c.GetUSIMIndex());
  EXPECT_EQ(indexes.size(), 25u);  // each once
  EXPECT_EQ(std::set<int>(indexes.begin(), indexes.end()).size(), 25u);
  EXPECT_EQ(*indexes.begin(), 5);
  EXPECT_EQ(*indexes.rbegin(), 29);
  auto sent = Sent();
  // Ranges of ten from index 5 are 5-14, 15-24 and then 25-29, the last one cut at the end of the
  // phone book.
  EXPECT_NE(std::find(sent.begin(), sent.end(), "AT+CPBR=25,29"), sent.end());
}

// Both cases must still end with READER_END_1, since it is the report of this reader that lets the
// message reader start.
TEST_F(PhoneBookReader, AnEmptyPhoneBookOrNoneAtAllEndsWithReadingTheMessages) {
  StartModem();
  EXPECT_EQ(Run(), READER_END_1);
  EXPECT_TRUE(SimContacts().empty());
  ASSERT_TRUE(Ctl("pb capacity 0"));
  EXPECT_EQ(Run(), READER_END_1);
  // The reports of both runs are counted together, one for each.
  EXPECT_EQ(ReportsOf(WM_MAINFRAME_PB_READ_DONE).size(), 2u);
}

TEST_F(PhoneBookReader, AModemUnpluggedWhileReadingStoresNothingAndReportsNothing) {
  StartModem();
  ASSERT_TRUE(Ctl("pb fill 250"));
  SimReaderContext ctx = Context();
  // The value -2 stands for a reader still at work, and the loop below waits until it is replaced.
  std::atomic<int> result{-2};
  std::thread t([&] { result = RunSimPhoneBookReader(ctx); });
  // As the device removal does: the modem is gone, then its port.
  EXPECT_TRUE(PumpUntil([&] { return m_sim->WaitForCommand("AT+CPBR=111", 1); }, 30000));
  // Marking the modem as gone first makes the failed command count as a removal, which ends as
  // READER_STOPPED without a report.
  m_facade->SetModemIsConnectedOrNot(0);
  m_sim->Unplug();
  EXPECT_TRUE(PumpUntil([&] { return result != -2; }, 30000));
  t.join();
  EXPECT_EQ(result, READER_STOPPED);
  EXPECT_TRUE(ReportsOf(WM_MAINFRAME_PB_READ_DONE).empty());
  // More than a hundred entries had been read by then, yet none may be stored from a run that
  // didn't finish.
  EXPECT_TRUE(SimContacts().empty());
}

TEST_F(PhoneBookReader, APortClosedWhileReadingGroupsEndsWithoutMessages) {
  StartModem();
  ASSERT_TRUE(Ctl("group 1 Family"));
  ASSERT_TRUE(Ctl("pb fill 20"));
  SimReaderContext ctx = Context();
  // The port is closed under the reader: the next command finds it closed.
  ctx.timing.commandGap = 300;
  std::atomic<int> result{-2};
  std::thread t([&] { result = RunSimPhoneBookReader(ctx); });
  // The group query is the point to wait for: the port then closes before the contacts are asked
  // for.
  EXPECT_TRUE(PumpUntil([&] { return m_sim->WaitForCommand("AT%IPBGRP?", 1); }, 30000));
  // Only the port closes; the modem is still marked as connected. That is why the run ends with
  // READER_END_0 and a report, unlike the unplugging, which ends silently.
  m_facade->DisconnectATPort(1);
  EXPECT_TRUE(PumpUntil([&] { return result != -2; }, 30000));
  t.join();
  EXPECT_EQ(result, READER_END_0);
  auto reports = ReportsOf(WM_MAINFRAME_PB_READ_DONE);
  ASSERT_EQ(reports.size(), 1u);
  // A wParam of 0 tells the frame that the read failed, where a full run sends 1.
  EXPECT_EQ(reports[0].wParam, 0u);
  EXPECT_TRUE(SimContacts().empty());
}

TEST_F(PhoneBookReader, StopFlagAndLostModemEndWithoutAReport) {
  StartModem();
  ASSERT_TRUE(Ctl("pb fill 30"));
  m_stop = 1;
  EXPECT_EQ(Run(), READER_STOPPED);
  // The flag is taken back so that the second run can be stopped by the lost modem alone.
  m_stop = 0;
  m_facade->SetModemIsConnectedOrNot(0);
  EXPECT_EQ(Run(), READER_STOPPED);
  EXPECT_TRUE(ReportsOf(WM_MAINFRAME_PB_READ_DONE).empty());
  EXPECT_TRUE(LogHas(u"[PB][THREAD] return by CLOSEING or DEVICEREMOVE."));
}

TEST_F(PhoneBookReader, RunsAsAThreadBesideTheWindowThread) {
  StartModem();
  ASSERT_TRUE(Ctl("pb fill 40"));
  SimReaderContext ctx = Context();
  // The thread gets a pointer to ctx, which lives on this stack, so the join below must come
  // before the test returns.
  std::thread t([&] { ReadSimPhoneBook(&ctx); });
  // This thread waits by pumping, because the report is sent to it while the reader is still
  // running.
  EXPECT_TRUE(PumpUntil([&] { return !ReportsOf(WM_MAINFRAME_PB_READ_DONE).empty(); }, 30000));
  t.join();
  EXPECT_EQ(SimContacts().size(), 40u);
}

// Entry lines as SIMs write them: the extended ten fields, the plain four,
// and the shapes between them, whose fields are read as far as they go.
TEST_F(PhoneBookReader, EntryLinesOfEveryLengthAreRead) {
  // The group is put in the database first because entry lines name their group by text; "Work"
  // can turn into index 2 only if it is found there.
  CPBGroupItem g;
  g.SetGroupStoragePosition(STORAGE_POSITION_USIM);
  g.SetGroupIndex(2);
  g.SetGroupName(u"Work");
  m_engine->InsertNewPBGroupItem(g);
  // Names are UCS2 in hex, four digits a character: 0041 006E 006E 0061 is Anna, and the mail text
  // decodes to a@bc.
  const CString anna = u"0041006E006E0061", work = u"0057006F0072006B", mail = u"0061004000620063";
  CString response;
  response += u"\r\n+CPBR: 1,\"+4917011\",145,\"" + anna + u"\",0,\"" + work + u"\",\"0301\",129,\"\",\"" + mail +
              u"\"\r\n";                                             // ten fields
  response += u"+CPBR: 2,\"+4917022\",145,\"" + anna + u"\"\r\n";     // four
  response += u"+CPBR: 3,\"+4917033\",145,\"" + anna + u"\",0,\"" + work + u"\"\r\n";  // six
  response += u"+CPBR: 4,\"+4917044\",145,\"" + anna + u"\",0,\"" + work + u"\",\"0304\"\r\n";  // seven
  response += u"+CPBR: 5,\"+4917055\",145,\"" + anna + u"\",0,\"\",\"\",129,\"\"\r\n";  // nine
  response += u"+CPBR: ,\r\n\r\nOK\r\n";  // no index: not an entry
  CPhoneBookItemList list;
  ParseCpbrResponse(list, response);
  // Six lines went in; the one with an empty index is skipped without stopping the parser.
  ASSERT_EQ(list.GetCount(), 5);
  struct Want {
    int index;
    const char16_t* number;
    int group;
    const char16_t* office;
    const char16_t* email;
  } want[] = {{1, u"+4917011", 2, u"0301", u"a@bc"}, {2, u"+4917022", -3, u"", u""},
              {3, u"+4917033", 2, u"", u""},        {4, u"+4917044", 2, u"0304", u""},
              {5, u"+4917055", -3, u"", u""}};
  // The counter moves with the list position, so the entries must also come out in the order of
  // their lines.
  int i = 0;
  for (POSITION p = list.GetHeadPosition(); p; ++i) {
    CPhoneBookItem& c = list.GetNext(p);
    EXPECT_EQ(c.GetUSIMIndex(), want[i].index);
    EXPECT_EQ(CString(c.GetCellPhoneNumber()), CString(want[i].number));
    EXPECT_EQ(CString(c.GetName()), CString(u"Anna"));
    EXPECT_EQ(c.GetGroupIndex(), want[i].group) << want[i].index;
    EXPECT_EQ(CString(c.GetOfficeNumber()), CString(want[i].office));
    EXPECT_EQ(CString(c.GetEmail()), CString(want[i].email));
    EXPECT_EQ(c.GetStoragePosition(), STORAGE_POSITION_USIM);
    // Parsing has a side effect beyond the list: each index it reads is marked as used in the
    // engine.
    EXPECT_TRUE(m_engine->IsPBArrayIndexUsed(want[i].index));
  }
  EXPECT_EQ(FindSimGroupIndexByName(u"Work"), 2);
  // An unknown name gives -3, so a contact whose group isn't in the database counts as having
  // none.
  EXPECT_EQ(FindSimGroupIndexByName(u"Nobody"), -3);
}

}  // namespace
