// The database engine against its file: every call's effect on "CoreData.db"
// (read back with plain SQLite) and on the current lists, reopening, the
// SIM bookkeeping, transactions that a crash cuts short, unreadable files,
// the migration from the first layout and inserts from reader threads while
// another thread walks the lists.
#include <GlobalFunction.h>
#include <QVStatusLog.h>
#include <SQLEngine.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <tav/path.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ChildProcess.h"
#include "TestRoot.h"

namespace fs = std::filesystem;

namespace {

// A file that is missing or cannot be opened gives an empty string, not an error, so a check that
// needs the file to exist must test that separately.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces the whole content. The stream closes when the function returns, so the bytes are in
// place before an engine or a plain connection opens the file next.
void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A plain SQLite connection to the engine's file, for checking what is stored.
class Raw {
 public:
  // The result of opening is not looked at. If it failed, the statements below fail to prepare and
  // the helpers return their marker values, which the calling test then reports as a mismatch.
  explicit Raw(const fs::path& p) { sqlite3_open(p.c_str(), &m_db); }
  ~Raw() { sqlite3_close(m_db); }
  int Int(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    // Marks "no row or bad SQL". A plain 0 would not do, because many checks expect 0 and would
    // then pass on a query that failed.
    int v = -12345;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return v;
  }
  std::u16string Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    // Returned when the query fails or finds no row. The first row's value must not be NULL, since
    // the string is built straight from the returned pointer.
    std::u16string v = u"<none>";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = static_cast<const char16_t*>(sqlite3_column_text16(s, 0));
    sqlite3_finalize(s);
    return v;
  }
  // The texts of one column, in key order.
  std::vector<std::u16string> Column(const std::string& sql) {
    // Adds no order of its own, so callers write ORDER BY id into the SQL. A query that cannot be
    // prepared gives an empty vector.
    std::vector<std::u16string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW) out.emplace_back(static_cast<const char16_t*>(sqlite3_column_text16(s, 0)));
    sqlite3_finalize(s);
    return out;
  }
  // Several statements may stand in one text. SQLite runs them in turn and stops at the first that
  // fails, so true means that all of them ran.
  bool Exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* m_db = nullptr;
};

// Builds a message that has no database index yet; a successful insert writes one into it. The
// type follows the folder: the sent folder gives a sent message, any other one, the trash
// included, a received one. The fixed time lets a test check both halves after a reload.
CMessageItem Message(const char16_t* text, const char16_t* number, _MESSAGE_STORED_POSITION folder = MESSAGE_STORED_POSITION_INBOX,
                     _STORAGE_POSITION storage = STORAGE_POSITION_PC) {
  CMessageItem m;
  m.SetMainMessage(text);
  m.SetSendOrReceivedPhoneNumber(number);
  m.SetMessageType(folder == MESSAGE_STORED_POSITION_SENT ? MESSAGE_TYPE_SENT : MESSAGE_TYPE_RECEIVED);
  m.SetMessageStoredPosition(folder);
  m.SetStoragePosition(storage);
  m.SetSendOrReceivedTime(0x01DB1234u, 0x89ABCDEFu, 1);
  return m;
}

// Builds a contact without an index or a SIM slot. The default group -2 is also what the move test
// gives contacts that go to the PC, while those it puts on the SIM get -3.
CPhoneBookItem Contact(const char16_t* name, const char16_t* cell, _STORAGE_POSITION storage = STORAGE_POSITION_PC,
                       int group = -2) {
  CPhoneBookItem c;
  c.SetName(name);
  c.SetCellPhoneNumber(cell);
  c.SetStoragePosition(storage);
  c.SetGroupIndex(group);
  return c;
}

// An index of 0 together with SIM storage leaves the choice of a slot to the insert. The group
// test passes 0 for "Work" and gets 2, because slot 1 is marked as used there.
CPBGroupItem Group(const char16_t* name, _STORAGE_POSITION storage, int index) {
  CPBGroupItem g;
  g.SetGroupName(name);
  g.SetGroupStoragePosition(storage);
  g.SetGroupIndex(index);
  return g;
}

// Lists of items take lvalues only.
template <class T>
void Add(CList<T, T&>& list, T item) {
  // The by-value parameter gives a temporary a name, which AddTail's reference parameter needs.
  // The list keeps its own copy, so an index or slot that an insert assigns is read back from the
  // list and not from the object passed in.
  list.AddTail(item);
}

// Copies the items out, so a test can keep a snapshot such as now[2] and use it after the engine
// has changed its list. GetNext returns the current item and moves the position on; the position
// becomes null after the last one.
template <class T>
std::vector<T> Items(CList<T, T&>* list) {
  std::vector<T> out;
  for (POSITION pos = list->GetHeadPosition(); pos;) out.push_back(list->GetNext(pos));
  return out;
}

std::vector<std::u16string> Texts(CList<CString, CString&>* list) {
  std::vector<std::u16string> out;
  for (POSITION pos = list->GetHeadPosition(); pos;) out.emplace_back(list->GetNext(pos).GetString());
  return out;
}

// Reads the engine's list in memory and not the file. Tests pair it with a query through Raw to
// show that both sides agree.
std::vector<std::u16string> MessageTexts(CSQLEngine& e) {
  std::vector<std::u16string> out;
  for (const CMessageItem& m : Items(e.GetCurrentMessageItemList())) out.emplace_back(m.GetMainMessage());
  return out;
}

std::vector<std::u16string> ContactNames(CSQLEngine& e) {
  std::vector<std::u16string> out;
  for (const CPhoneBookItem& c : Items(e.GetCurrentPhoneBookItemList())) out.emplace_back(c.GetName());
  return out;
}

// Gives each test a folder of its own with the database and the log in it. The file is known under
// two paths: m_path is the form handed to the engine, m_file the native one for file operations
// and plain SQLite. No engine is made here, because the tests decide when one opens, closes or
// dies.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The folder is named after the suite and the test, for example
    // "EngineTest_FilesAreTheOwnersOnly", so the tests do not meet in one database.
    m_dir = tavtest::FreshDir(std::string(info->test_suite_name()) + "_" + info->name());
    m_file = m_dir / "CoreData.db";
    m_path = CString(tav::SystemPath(m_file.string()).c_str());
    m_logFile = m_dir / "log.txt";
    m_log.Init(CString(tav::SystemPath(m_logFile.string()).c_str()));
    // The global functions now hold a pointer into this fixture. It is set before a test makes an
    // engine, so that the messages which tests search for in the log are written from the first
    // open on.
    CGlobalFunction::SetLogPointer(&m_log);
    CGlobalFunction::EnableFileLog(1);
  }
  // Turned off before the fixture, and the log object inside it, are destroyed.
  void TearDown() override { CGlobalFunction::EnableFileLog(0); }

  // Runs the body with an engine in a child process that ends without
  // closing or destroying anything, as a crash or a power cut ends the program.
  template <class Body>
  void InChildThatDies(Body body) {
    // The child works on a copy of the parent's memory, so what the body changes in test variables
    // is lost and only the files carry its effect. A failed check in there would not reach the
    // parent either, which is why the bodies call the engine without assertions.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Allocated and not deleted, so no destructor closes the database.
      body(*new CSQLEngine);
      // Skips exit handlers and the destructors of static objects, which a normal exit would run.
      // The code is 0 whatever the body did; the parent checks only that the child was not killed
      // by a signal.
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
  }

  // Reads the log afresh from its start, so lines written by engines that ran earlier in the same
  // test are found as well.
  std::string Log() { return ReadFile(m_logFile); }

  fs::path m_dir, m_file, m_logFile;
  CString m_path;
  CQVStatusLog m_log;
};

// ---- opening, schema, reopening ---------------------------------------------

TEST_F(EngineTest, NewFileHasOurSchemaInWalModeAndMarksTheSession) {
  {
    // The scope makes the engine's destruction part of the test: the holder must be empty after
    // it, and the lock file must show a clean end.
    CSQLEngine e;
    EXPECT_EQ(CDatavaultSingleTone<CSQLEngine>::GetSingleTone(), &e);
    ASSERT_TRUE(e.OpenDataBase(m_path));
    {
      // This connection has to be gone before the engine closes. SQLite removes the -wal file when
      // the last connection closes, so one left open here would keep the file and fail the check
      // after CloseDataBase.
      Raw raw(m_file);
      EXPECT_EQ(raw.Int("PRAGMA user_version"), CSQLEngine::GetSchemaVersion());
      EXPECT_EQ(raw.Int("PRAGMA application_id"), 0x54434D44);
      EXPECT_EQ(raw.Text("PRAGMA journal_mode"), u"wal");
    }
    // The running session is marked in the lock file, not in the database.
    EXPECT_EQ(ReadFile(m_file.string() + "-lock"), "inuse\n");
    EXPECT_TRUE(e.CloseDataBase());
    EXPECT_FALSE(e.IsDataBaseOpen());
    EXPECT_FALSE(fs::exists(m_file.string() + "-wal"));
  }
  EXPECT_EQ(CDatavaultSingleTone<CSQLEngine>::GetSingleTone(), nullptr);
  // A prefix test: with start position 0, rfind can match only at the beginning. What follows
  // "clean " is left open.
  EXPECT_EQ(ReadFile(m_file.string() + "-lock").rfind("clean ", 0), 0u);
  Raw raw(m_file);
  // This is the value the first schema step inserts. The running session must not have left a 1
  // here.
  EXPECT_EQ(raw.Int("SELECT value FROM session WHERE name = 'open'"), 0);
}

TEST_F(EngineTest, CallsWithoutAnOpenFileFailAndLeaveTheListsAlone) {
  // Constructed but not opened. The calls below have to refuse through their return values, and a
  // count that cannot be taken reads as 0.
  CSQLEngine e;
  CMessageItem m = Message(u"hi", u"1");
  EXPECT_FALSE(e.InsertNewMessageItem(m, 1));
  EXPECT_FALSE(e.RefreshCurrentItemList(ITEM_TYPE_MESSAGE));
  EXPECT_FALSE(e.BeginTransaction());
  EXPECT_FALSE(e.EndTransaction());
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_ALL), 0);
  // The refused insert must not have put its message into the list in memory either.
  EXPECT_EQ(e.GetCurrentMessageItemList()->GetCount(), 0);
  // A folder that does not exist cannot hold the file: nothing is made.
  EXPECT_FALSE(e.OpenDataBase(CString(tav::SystemPath((m_dir / "missing" / "CoreData.db").string()).c_str())));
  EXPECT_FALSE(e.OpenDataBase(nullptr));
  // Opening may create the database file but not the folder around it.
  EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

TEST_F(EngineTest, MessagesKeepEveryFieldAcrossReopenAndAreBoundNotSpliced) {
  // The second text would end the string and drop the table if it were pasted into SQL. The third
  // has a line break, a character outside Latin-1 and one that takes two UTF-16 units, so a length
  // counted in characters instead of units would cut it.
  const char16_t* texts[] = {u"plain", u"it's \"quoted\"'); DROP TABLE messages; --", u"line one\r\nline two \u20AC \U0001F600"};
  std::vector<int> keys;
  {
    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    for (const char16_t* t : texts) {
      CMessageItem m = Message(t, u"+4912345;+4967890;", MESSAGE_STORED_POSITION_SENT);
      m.SetUSIMIndex(4);
      m.SetIndexArray(u"4,5");
      m.SetReadOrNotStatus(1);
      m.SetDuplicateRecvMsg(1);
      m.SetReference(200);
      m.SetNoReply(1);
      m.SetMessageClass(2);
      m.SetDuplicatePass();
      ASSERT_TRUE(e.InsertNewMessageItem(m, 1));
      keys.push_back(m.GetIndex());  // the caller's item learns its index
    }
    // Keys come from an AUTOINCREMENT column, so growing keys prove that key order is the order of
    // storing. The reloaded items are later matched with the texts by that order.
    EXPECT_TRUE(keys[0] > 0 && keys[0] < keys[1] && keys[1] < keys[2]);
    EXPECT_EQ(e.GetCurrentMessageItemList()->GetCount(), 3);  // no refresh needed
    EXPECT_TRUE(e.CloseDataBase());
  }
  Raw raw(m_file);
  // The table is still there, so the SQL inside the second text was stored as plain text.
  EXPECT_EQ(raw.Int("SELECT count(*) FROM sqlite_master WHERE name = 'messages'"), 1);
  // The text went in with CR LF and is expected in the file with a lone LF. The characters after
  // it must come through unchanged.
  EXPECT_EQ(raw.Column("SELECT body FROM messages ORDER BY id")[2], u"line one\nline two \u20AC \U0001F600");

  CSQLEngine e;
  // A second engine stands for the next start of the program. What it shows can only come from the
  // file, since the first engine's lists are not shared with it.
  ASSERT_TRUE(e.OpenDataBase(m_path));
  ASSERT_TRUE(e.RefreshCurrentItemList(0));
  std::vector<CMessageItem> items = Items(e.GetCurrentMessageItemList());
  ASSERT_EQ(items.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    // SIM index, duplicate mark, class and pass flag are not set on the expected item although the
    // stored one has them. Equality therefore must not depend on these fields, and they are
    // compared one by one below.
    CMessageItem expect = Message(texts[i], u"+4912345;+4967890;", MESSAGE_STORED_POSITION_SENT);
    expect.SetIndexArray(u"4,5");
    expect.SetReadOrNotStatus(1);
    expect.SetReference(200);
    expect.SetNoReply(1);
    EXPECT_TRUE(items[i] == expect) << i;
    EXPECT_EQ(items[i].GetIndex(), keys[i]);
    EXPECT_EQ(items[i].GetUSIMIndex(), 4);
    EXPECT_EQ(items[i].GetDuplicateRecvMsg(), 1u);
    EXPECT_EQ(items[i].GetMessageClass(), 2);
    EXPECT_EQ(items[i].IsDuplicatePass(), 1);
    EXPECT_EQ(items[i].GetSendOrReceivedTimeHigh(), 0x01DB1234u);
    // The low half is above the largest signed 32-bit number, so it comes back right only if it is
    // stored and read as unsigned or in 64 bits.
    EXPECT_EQ(items[i].GetSendOrReceivedTimeLow(), 0x89ABCDEFu);
  }
}

TEST_F(EngineTest, RefreshKeepsTheListAndItsUnchangedNodesAndFollowsTheFile) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  for (const char16_t* t : {u"a", u"b", u"c", u"d"}) {
    CMessageItem m = Message(t, u"1");
    ASSERT_TRUE(e.InsertNewMessageItem(m, 1));
  }
  CMessageItemList* list = e.GetCurrentMessageItemList();
  // The position and the item's address are both kept, to tell later whether the refresh left this
  // node in place or replaced it by an equal one.
  POSITION first = list->GetHeadPosition();
  const CMessageItem* firstItem = &list->GetAt(first);

  // Another writer changes the file; a caller tampers with the list.
  {
    // The engine has no transaction open at this point, so a second connection can write. It is
    // closed again before the refresh, which then has to notice changes the engine did not make
    // itself.
    Raw raw(m_file);
    ASSERT_TRUE(raw.Exec("UPDATE messages SET body = 'B' WHERE body = 'b'"));
    ASSERT_TRUE(raw.Exec("DELETE FROM messages WHERE body = 'c'"));
  }
  CMessageItem stray = Message(u"stray", u"9");
  list->AddTail(stray);
  // Copies the stray from the tail to the head, so the list is wrong at both ends: stray, a, b, c,
  // d, stray. The refresh has to bring it to a, B, d.
  list->AddHead(list->GetTail());

  ASSERT_TRUE(e.RefreshCurrentItemList(ITEM_TYPE_MESSAGE));
  EXPECT_EQ(e.GetCurrentMessageItemList(), list);
  EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"a", u"B", u"d"}));
  EXPECT_EQ(&list->GetAt(first), firstItem);  // the same node, untouched
  // An item type of 4 is refused. Elsewhere in these tests 0 stands for the messages and 1 for the
  // contacts.
  EXPECT_FALSE(e.RefreshCurrentItemList(4));
}

TEST_F(EngineTest, ReplacingAndRemovingMessagesChangeFileAndListInPlace) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  CMessageItem a = Message(u"alpha", u"1"), b = Message(u"beta", u"2"), c = Message(u"gamma", u"3");
  // Goes through pointers so that a, b and c themselves receive their indexes. A loop over values
  // would leave the originals without them, and the replacements below start from these objects.
  for (CMessageItem* m : {&a, &b, &c}) ASSERT_TRUE(e.InsertNewMessageItem(*m, 1));
  CMessageItemList* list = e.GetCurrentMessageItemList();

  // Read flag of one message.
  CMessageItem read(b);
  // The changed item is a copy of the stored one. The old item tells the engine which record is
  // meant, the new one what it shall hold.
  read.SetReadOrNotStatus(1);
  ASSERT_TRUE(e.ReplaceMessageItem(b, read));
  // The message keeps its place as second in the list; a replacement is not a removal followed by
  // an append.
  EXPECT_EQ(Items(list)[1].GetReadOrNotStatus(), 1u);
  EXPECT_EQ(Raw(m_file).Int("SELECT is_read FROM messages WHERE body = 'beta'"), 1);

  // Moving two to the trash, where an equal copy of one of them already lies.
  CMessageItem inTrash = Message(u"ALPHA", u"1", MESSAGE_STORED_POSITION_TRASH);
  // Differs from alpha in case only and still has to count as its equal. The list is now alpha,
  // beta, gamma, ALPHA, which the positions used below rely on.
  ASSERT_TRUE(e.InsertNewMessageItem(inTrash, 1));
  CMessageItemList olds, news;
  for (CMessageItem* m : {&a, &c}) {
    CMessageItem moved(*m);
    moved.SetMessageStoredPosition(MESSAGE_STORED_POSITION_TRASH);
    // The lists are filled in step: the item at a place in the first is replaced by the one at the
    // same place in the second.
    olds.AddTail(*m);
    news.AddTail(moved);
  }
  // This result does not mean that nothing happened. The pair that met an equal copy is left out,
  // while the other one is carried out and stored.
  EXPECT_EQ(e.ReplaceMessageItemList(olds, news), CSQLEngine::REPLACE_SOME_EXIST);
  std::vector<CMessageItem> now = Items(list);
  EXPECT_EQ(now[0].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_INBOX);  // alpha stays
  EXPECT_EQ(now[2].GetMessageStoredPosition(), MESSAGE_STORED_POSITION_TRASH);  // gamma moved
  EXPECT_EQ(Raw(m_file).Int("SELECT folder FROM messages WHERE body = 'gamma'"), MESSAGE_STORED_POSITION_TRASH);

  // A message that is not stored fails the move; the others still move.
  CMessageItemList ghostOld, ghostNew;
  CMessageItem ghost = Message(u"never stored", u"7");
  ghostOld.AddTail(ghost);
  ghostNew.AddTail(ghost);
  EXPECT_EQ(e.ReplaceMessageItemList(ghostOld, ghostNew), CSQLEngine::REPLACE_FAILED);
  CMessageItemList justOld, justNew;
  // Taken from the snapshot made after the move, so the old item describes gamma as it now lies in
  // the trash. The earlier c still names the inbox.
  CMessageItem back(now[2]);
  back.SetMessageStoredPosition(MESSAGE_STORED_POSITION_INBOX);
  justOld.AddTail(now[2]);
  justNew.AddTail(back);
  EXPECT_EQ(e.ReplaceMessageItemList(justOld, justNew), CSQLEngine::REPLACE_DONE);

  // Removal by the items of the list (their index), and by an equal copy.
  CMessageItemList gone;
  gone.AddTail(now[1]);
  CMessageItem noIndex(inTrash);
  // Without an index the engine has to find the record by equality. The copy in the trash must go
  // and the alpha in the inbox stay, although their texts differ in case only.
  noIndex.SetIndex(-1);
  gone.AddTail(noIndex);
  EXPECT_TRUE(e.RemoveMessageItemList(gone));
  EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"alpha", u"gamma"}));
  EXPECT_EQ(Raw(m_file).Column("SELECT body FROM messages ORDER BY id"),
            (std::vector<std::u16string>{u"alpha", u"gamma"}));
}

// ---- contacts, groups, folders ------------------------------------------------

TEST_F(EngineTest, ContactsAreStoredAsTheListsHoldThemAndCountedBySide) {
  // Follows three contacts through the insert, a reopening and a removal. One is on the PC and two
  // are on the SIM, so the counts by side are 1 and 2, together 3.
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  CPhoneBookItem anna = Contact(u"Anna", u"010-1234-5678");
  anna.SetOfficeNumber(u"02-555");
  anna.SetEmail(u"anna@example.org");
  anna.SetMemo(u"met at the \"fair\"");
  anna.SetBirthDay(12, 24);
  anna.SetPictureName(u"anna.jpg");
  // The copy mark belongs to a move in progress. It is set here to show that a stored contact
  // comes out without it.
  anna.SetCopy(1);
  ASSERT_TRUE(e.InsertNewPhonebookItem(anna));
  EXPECT_GT(anna.GetIndex(), 0);
  CPhoneBookItemList sim;
  Add(sim, Contact(u"Bert", u"111", STORAGE_POSITION_USIM, -3));
  Add(sim, Contact(u"Cleo", u"222", STORAGE_POSITION_USIM, -3));
  // Slot 1 is marked as used and then given to Bert by hand, as for an entry read from the SIM.
  // Cleo has no slot, so the insert has to search and finds 2.
  e.SetPBArrayIndex(1, 1);
  sim.GetHead().SetUSIMIndex(1);
  ASSERT_TRUE(e.InsertNewPhonebookItemList(sim));
  EXPECT_EQ(sim.GetTail().GetUSIMIndex(), 2);  // took the free slot

  std::vector<CPhoneBookItem> list = Items(e.GetCurrentPhoneBookItemList());
  ASSERT_EQ(list.size(), 3u);
  // The dashes of "010-1234-5678" are gone in the list and in the file alike, so a comparison
  // after reloading does not fail on the way the number was written.
  EXPECT_EQ(CString(list[0].GetCellPhoneNumber()), u"01012345678");
  EXPECT_EQ(list[0].IsCopy(), 0);
  EXPECT_EQ(Raw(m_file).Text("SELECT cell FROM contacts WHERE name = 'Anna'"), u"01012345678");
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_ALL), 3);
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_PC), 1);
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_USIM), 2);

  e.CloseDataBase();
  ASSERT_TRUE(e.OpenDataBase(m_path));
  CPhoneBookItemList all;
  // An item that is already in the caller's list must be cleared out by the call. Otherwise four
  // contacts would come back instead of three.
  Add(all, Contact(u"left over", u"0"));
  ASSERT_TRUE(e.GetAllPhoneBookItemList(all));
  std::vector<CPhoneBookItem> again = Items(&all);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_TRUE(again[0] == list[0]);
  UINT month = 0, day = 0;
  again[0].GetBirthDay(month, day);
  // Checks month and day in one number: 12 * 100 + 24 = 1224. Swapped values would give 2412.
  EXPECT_EQ(month * 100 + day, 1224u);
  EXPECT_EQ(CString(again[0].GetMemo()), u"met at the \"fair\"");
  EXPECT_EQ(again[2].GetUSIMIndex(), 2);

  CPhoneBookItemList gone;
  // This is Bert as read back from the file, so the removal also depends on the index and slot 1
  // having survived the reopening.
  gone.AddTail(again[1]);
  ASSERT_TRUE(e.RemovePhoneBookItemList(gone));
  EXPECT_EQ(e.IsPBArrayIndexUsed(1), 0);  // the removed SIM entry's slot is free
  EXPECT_EQ(ContactNames(e), (std::vector<std::u16string>{u"Anna", u"Cleo"}));
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM contacts"), 2);
}

TEST_F(EngineTest, ContactMovesTakeAndFreeSimSlotsCopiesStayBesideAndEqualOnesAreRefused) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  // Has to come before the marks below, since it frees all slots. With 1 and 3 marked as used, the
  // lowest free slot is 2.
  e.InitializeAllIndexArrays();
  e.SetPBArrayIndex(1, 1);
  e.SetPBArrayIndex(3, 1);
  CPhoneBookItem onSim = Contact(u"Sim", u"5", STORAGE_POSITION_USIM, -3);
  onSim.SetUSIMIndex(1);
  CPhoneBookItem pc1 = Contact(u"Pc1", u"6"), pc2 = Contact(u"Pc2", u"7");
  // The list order is now Sim, Pc1, Pc2. The positions checked later rely on it, and moves must
  // not change it.
  for (CPhoneBookItem* c : {&onSim, &pc1, &pc2}) ASSERT_TRUE(e.InsertNewPhonebookItem(*c));

  // PC to SIM: the lowest free slot; SIM to PC: the slot is given back.
  CPhoneBookItemList olds, news;
  olds.AddTail(pc1);
  CPhoneBookItem toSim(pc1);
  toSim.SetStoragePosition(STORAGE_POSITION_USIM);
  toSim.SetGroupIndex(-3);
  // This pair comes first, while slots 1 and 3 are still taken, so Pc1 gets 2. Slot 1 becomes free
  // only through the second pair; in the opposite order Pc1 would find 1 as the lowest.
  news.AddTail(toSim);
  olds.AddTail(onSim);
  CPhoneBookItem toPc(onSim);
  toPc.SetStoragePosition(STORAGE_POSITION_PC);
  toPc.SetGroupIndex(-2);
  news.AddTail(toPc);
  EXPECT_EQ(e.ReplacePhonebookItemList(olds, news, 0), CSQLEngine::REPLACE_DONE);
  // The slot is written back into the caller's new item, so the caller learns where the contact
  // went.
  EXPECT_EQ(news.GetHead().GetUSIMIndex(), 2);
  EXPECT_EQ(e.IsPBArrayIndexUsed(1), 0);
  EXPECT_EQ(e.IsPBArrayIndexUsed(2), 1);
  std::vector<CPhoneBookItem> list = Items(e.GetCurrentPhoneBookItemList());
  EXPECT_EQ(list[0].GetStoragePosition(), STORAGE_POSITION_PC);
  // A contact on the PC has no slot, so its SIM index must be back at -1 and not keep the old 1.
  EXPECT_EQ(list[0].GetUSIMIndex(), -1);
  EXPECT_EQ(list[1].GetStoragePosition(), STORAGE_POSITION_USIM);
  EXPECT_EQ(Raw(m_file).Int("SELECT usim_index FROM contacts WHERE name = 'Pc1'"), 2);

  // A copy to the SIM is stored beside the original, in the next free slot.
  CPhoneBookItemList copyOld, copyNew;
  copyOld.AddTail(pc2);
  CPhoneBookItem copy(pc2);
  copy.SetStoragePosition(STORAGE_POSITION_USIM);
  copy.SetGroupIndex(-3);
  // With this mark the replacement leaves the old record alone and adds a new one at the end.
  // Without it Pc2 would move and the list would stay at three entries.
  copy.SetCopy(1);
  copyNew.AddTail(copy);
  EXPECT_EQ(e.ReplacePhonebookItemList(copyOld, copyNew, 0), CSQLEngine::REPLACE_DONE);
  EXPECT_EQ(ContactNames(e), (std::vector<std::u16string>{u"Sim", u"Pc1", u"Pc2", u"Pc2"}));
  // Slot 2 holds Pc1 and 3 is still marked, so the lowest free one is 1, which Sim gave back when
  // it moved to the PC.
  EXPECT_EQ(Items(e.GetCurrentPhoneBookItemList())[3].GetUSIMIndex(), 1);
  // The same copy again finds its equal there already.
  copyNew.GetHead().SetCopy(1);
  // The mark was set again so that this call asks for a copy whatever the first one left in the
  // item. The contact count must stay at four.
  EXPECT_EQ(e.ReplacePhonebookItemList(copyOld, copyNew, 0), CSQLEngine::REPLACE_SOME_EXIST);
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_ALL), 4);

  // A group being deleted moves its contacts without the equality test.
  CPhoneBookItemList groupOld, groupNew;
  groupOld.AddTail(list[2]);
  CPhoneBookItem unassigned(list[2]);
  // Pc2 is in group -2 already, so the new item equals the stored one. With the last argument 1
  // this is no reason to refuse, and the call is expected to return 0.
  unassigned.SetGroupIndex(-2);
  groupNew.AddTail(unassigned);
  EXPECT_EQ(e.ReplacePhonebookItemList(groupOld, groupNew, 1), 0);
  // Two records are named Pc2 by now. The storage condition picks the original on the PC; the copy
  // on the SIM has group -3.
  EXPECT_EQ(Raw(m_file).Int("SELECT group_index FROM contacts WHERE name = 'Pc2' AND storage = 0"), -2);

  // Clearing the SIM side frees every slot; the arrays can also be reset.
  EXPECT_TRUE(e.RemoveAllUSIMSidePBItems());
  // No contact was stored for slot 3; it was only marked at the start. Clearing the SIM side must
  // therefore reset the marks as a whole and not just those of the removed contacts.
  EXPECT_EQ(e.IsPBArrayIndexUsed(3), 0);
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_USIM), 0);
  e.SetPBArrayIndex(9, 1);
  e.InitializeAllIndexArrays();
  EXPECT_EQ(e.IsPBArrayIndexUsed(9), 0);
}

TEST_F(EngineTest, ContactGroupsAndMessageFolders) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  // Leaves 2 as the lowest free group slot. Family has index 1 as well, but on the PC, so the two
  // do not clash.
  e.SetPBGroupArrayIndex(1, 1);
  CPBGroupItem family = Group(u"Family", STORAGE_POSITION_PC, 1);
  CPBGroupItem simWork = Group(u"Work", STORAGE_POSITION_USIM, 0);  // takes a free SIM group slot
  ASSERT_TRUE(e.InsertNewPBGroupItem(family, 1));
  ASSERT_TRUE(e.InsertNewPBGroupItem(simWork, 1));
  // The insert writes the chosen slot into the caller's item, and the removal further down depends
  // on it.
  EXPECT_EQ(simWork.GetGroupIndex(), 2);
  EXPECT_EQ(e.IsPBGroupArrayIndexUsed(2), 1);
  CPBGroupItemList simGroups;
  Add(simGroups, Group(u"Sim A", STORAGE_POSITION_USIM, 3));
  Add(simGroups, Group(u"Sim B", STORAGE_POSITION_USIM, 4));
  ASSERT_TRUE(e.InsertNewPBGroupItemList(simGroups));
  // Family, Work, Sim A and Sim B. The latter two brought their own indexes 3 and 4.
  EXPECT_EQ(e.GetCurrentPBGroupItemList()->GetCount(), 4);

  CPBGroupItem renamed(family);
  renamed.SetGroupName(u"Kin");
  ASSERT_TRUE(e.ReplacePBGroupItem(family, renamed));
  EXPECT_EQ(CString(e.GetCurrentPBGroupItemList()->GetHead().GetGroupName()), u"Kin");
  // The query returns its first row, so this also shows that the renamed group kept the lowest key
  // and was not stored anew at the end.
  EXPECT_EQ(Raw(m_file).Text("SELECT name FROM contact_groups ORDER BY id"), u"Kin");

  ASSERT_TRUE(e.RemovePBGroupItem(simWork));
  EXPECT_EQ(e.IsPBGroupArrayIndexUsed(2), 0);
  // Of the four groups Work is gone already and this call takes two more, so only the renamed one
  // is left.
  ASSERT_TRUE(e.RemovePBGroupItemList(simGroups));
  EXPECT_EQ(e.GetCurrentPBGroupItemList()->GetCount(), 1);
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM contact_groups"), 1);

  CMsgGroupItem work, home;
  work.SetGroupName(u"Work");
  work.SetGroupIndex(3);
  home.SetGroupName(u"Home");  // no number yet: the next one is given
  ASSERT_TRUE(e.InsertNewMSGGroupItem(work));
  ASSERT_TRUE(e.InsertNewMSGGroupItem(home));
  // The next number follows the highest one in use: Work has 3, so Home gets 4.
  EXPECT_EQ(home.GetGroupIndex(), 4);
  CMsgGroupItem rename(work);
  rename.SetGroupName(u"Office");
  // Only the new item is passed, so the folder has to be found by what the copy kept from work,
  // such as its number 3, and not by its name.
  ASSERT_TRUE(e.ReplaceMSGGroupItem(rename));
  CMsgGroupItem unknown;  // a folder the window did not find: nothing changes
  unknown.SetGroupName(u"Nobody");
  EXPECT_FALSE(e.ReplaceMSGGroupItem(unknown));
  EXPECT_EQ(Raw(m_file).Column("SELECT name FROM message_folders ORDER BY id"),
            (std::vector<std::u16string>{u"Office", u"Home"}));
  // This object still has the old name while the file says "Office". The removal must not depend
  // on the name, or it would find nothing.
  ASSERT_TRUE(e.RemoveMSGGroupItem(work));
  std::vector<CMsgGroupItem> folders = Items(e.GetCurrentMsgGroupItemList());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(CString(folders[0].GetGroupName()), u"Home");
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM message_folders"), 1);
}

TEST_F(EngineTest, RemovingOneSideLeavesTheOther) {
  // One row per removal call. The lists name what must be left of messages, contacts and groups,
  // and the last number is the count of folders left, so a call that also clears a neighbouring
  // table is caught.
  struct Case {
    const char* name;
    BOOL (CSQLEngine::*remove)();
    std::vector<std::u16string> messages, contacts, groups;
    size_t folders;
  };
  // The message "new" is stored under STORAGE_POSITION_ALL. It survives the removal of the SIM
  // messages and goes with those of the PC, so it counts as belonging to the PC side.
  const Case cases[] = {
      {"SIM messages", &CSQLEngine::RemoveAllUSIMSideMSGItems, {u"pc", u"new"}, {u"pc", u"sim"}, {u"pc", u"sim"}, 1},
      {"PC messages", &CSQLEngine::RemoveAllPCSideMSGItems, {u"sim"}, {u"pc", u"sim"}, {u"pc", u"sim"}, 1},
      {"SIM contacts", &CSQLEngine::RemoveAllUSIMSidePBItems, {u"pc", u"sim", u"new"}, {u"pc"}, {u"pc", u"sim"}, 1},
      {"PC contacts", &CSQLEngine::RemoveAllPCSidePBItems, {u"pc", u"sim", u"new"}, {u"sim"}, {u"pc", u"sim"}, 1},
      {"SIM groups", &CSQLEngine::RemoveAllUSIMSidePBGroupItems, {u"pc", u"sim", u"new"}, {u"pc", u"sim"}, {u"pc"}, 1},
      {"PC groups", &CSQLEngine::RemoveAllPCSidePBGroupItems, {u"pc", u"sim", u"new"}, {u"pc", u"sim"}, {u"sim"}, 1},
      {"folders", &CSQLEngine::RemoveAllPCSideMSGGroupItems, {u"pc", u"sim", u"new"}, {u"pc", u"sim"}, {u"pc", u"sim"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The engine of the previous row was destroyed at the end of its pass, so nothing holds the
    // file. Each row starts with an empty database.
    fs::remove(m_file);
    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    CMessageItem m1 = Message(u"pc", u"1"), m2 = Message(u"sim", u"2", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM),
                 m3 = Message(u"new", u"3", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_ALL);
    for (CMessageItem* m : {&m1, &m2, &m3}) ASSERT_TRUE(e.InsertNewMessageItem(*m, 1));
    CPhoneBookItem c1 = Contact(u"pc", u"1"), c2 = Contact(u"sim", u"2", STORAGE_POSITION_USIM);
    ASSERT_TRUE(e.InsertNewPhonebookItem(c1));
    ASSERT_TRUE(e.InsertNewPhonebookItem(c2));
    CPBGroupItem g1 = Group(u"pc", STORAGE_POSITION_PC, 1), g2 = Group(u"sim", STORAGE_POSITION_USIM, 1);
    ASSERT_TRUE(e.InsertNewPBGroupItem(g1, 1));
    ASSERT_TRUE(e.InsertNewPBGroupItem(g2, 1));
    CMsgGroupItem f;
    f.SetGroupName(u"f");
    ASSERT_TRUE(e.InsertNewMSGGroupItem(f));

    // The inner parentheses are needed, because a call binds tighter than the operator that
    // selects the member.
    ASSERT_TRUE((e.*c.remove)());
    EXPECT_EQ(MessageTexts(e), c.messages);
    EXPECT_EQ(ContactNames(e), c.contacts);
    std::vector<std::u16string> groups;
    for (const CPBGroupItem& g : Items(e.GetCurrentPBGroupItemList())) groups.emplace_back(g.GetGroupName());
    EXPECT_EQ(groups, c.groups);
    EXPECT_EQ(static_cast<size_t>(e.GetCurrentMsgGroupItemList()->GetCount()), c.folders);
    // The file says the same as the lists.
    Raw raw(m_file);
    EXPECT_EQ(raw.Column("SELECT body FROM messages ORDER BY id"), c.messages);
    EXPECT_EQ(raw.Column("SELECT name FROM contacts ORDER BY id"), c.contacts);
    EXPECT_EQ(raw.Column("SELECT name FROM contact_groups ORDER BY id"), c.groups);
    EXPECT_EQ(static_cast<size_t>(raw.Int("SELECT count(*) FROM message_folders")), c.folders);
  }
}

// ---- spam lists and transactions -----------------------------------------------

TEST_F(EngineTest, SpamListRewrittenInPlaceIsStoredWholeAndTheListKeepsItsNodes) {
  CSQLEngine e;
  // Shows both ways a spam list is stored: from the engine's own list, edited beforehand, and from
  // a single text handed in.
  ASSERT_TRUE(e.OpenDataBase(m_path));
  ASSERT_TRUE(e.InsertNewSpamNumberItem(u"0800"));
  ASSERT_TRUE(e.InsertNewSpamSentenceItem(u"you won"));
  CSpamItemList* numbers = e.GetCurrentSpamNumberItemList();
  EXPECT_EQ(Texts(numbers), (std::vector<std::u16string>{u"0800"}));
  EXPECT_EQ(Texts(e.GetCurrentSpamSentenceItemList()), (std::vector<std::u16string>{u"you won"}));

  // The spam editor rewrites the engine's list; the view stores it by walking
  // that same list between BeginTransaction and EndTransaction.
  numbers->GetHead() = u"0900";
  CString added(u"+44 '7'");
  numbers->AddTail(added);
  // At this point the list says 0900 and +44 '7', while the file still has 0800. The position is
  // kept to show that storing does not rebuild the nodes.
  POSITION head = numbers->GetHeadPosition();
  ASSERT_TRUE(e.BeginTransaction());
  // Inside a transaction this must clear the table but not the list in memory. The loop below
  // walks that list and would otherwise find it empty.
  ASSERT_TRUE(e.RemoveAllSpamNumberItem());
  // GetNext has moved the position on before the insert runs, and the text passed in is the list's
  // own item. An insert that appended to the list here would make the walk endless.
  for (POSITION pos = numbers->GetHeadPosition(); pos;) ASSERT_TRUE(e.InsertNewSpamNumberItem(numbers->GetNext(pos)));
  ASSERT_TRUE(e.EndTransaction());
  // Two entries and not four: the inserts of the transaction did not add their texts to the list a
  // second time.
  EXPECT_EQ(Texts(numbers), (std::vector<std::u16string>{u"0900", u"+44 '7'"}));
  EXPECT_EQ(numbers->GetHeadPosition(), head);
  EXPECT_EQ(Raw(m_file).Column("SELECT value FROM spam_numbers ORDER BY id"),
            (std::vector<std::u16string>{u"0900", u"+44 '7'"}));

  // A list handed in: stored and shown after the transaction.
  ASSERT_TRUE(e.BeginTransaction());
  ASSERT_TRUE(e.InsertNewSpamSentenceItem(u"free"));
  // The new sentence is not in the list before the transaction has ended, so the count is still
  // that of "you won" alone.
  EXPECT_EQ(e.GetCurrentSpamSentenceItemList()->GetCount(), 1);
  ASSERT_TRUE(e.EndTransaction());
  EXPECT_EQ(Texts(e.GetCurrentSpamSentenceItemList()), (std::vector<std::u16string>{u"you won", u"free"}));
  ASSERT_TRUE(e.RemoveAllSpamSentenceItem());
  EXPECT_EQ(e.GetCurrentSpamSentenceItemList()->GetCount(), 0);
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM spam_sentences"), 0);
}

TEST_F(EngineTest, AProgramCutOffInsideATransactionLeavesNoHalfChange) {
  {
    // Stores a state that is certain to be complete and closes the engine before the fork below. A
    // SQLite connection must not be carried into a child process.
    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    ASSERT_TRUE(e.InsertNewSpamNumberItem(u"1111"));
    ASSERT_TRUE(e.InsertNewSpamNumberItem(u"2222"));
    e.CloseDataBase();
  }
  InChildThatDies([&](CSQLEngine& e) {
    e.OpenDataBase(m_path);
    // The matching EndTransaction is left out on purpose. Both the removal and the new number are
    // then without a commit, and SQLite ignores them at the next open.
    e.BeginTransaction();
    e.RemoveAllSpamNumberItem();
    e.InsertNewSpamNumberItem(u"3333");
  });
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  ASSERT_TRUE(e.RefreshCurrentItemList(ITEM_TYPE_SPAM_NUMBER));
  // Had the removal alone survived, the list would be empty; had both survived, it would hold
  // 3333.
  EXPECT_EQ(Texts(e.GetCurrentSpamNumberItemList()), (std::vector<std::u16string>{u"1111", u"2222"}));
}

// ---- SIM side after a session that did not close --------------------------------

TEST_F(EngineTest, SimRecordsLeftByASessionThatDidNotCloseAreDropped) {
  InChildThatDies([&](CSQLEngine& e) {
    e.OpenDataBase(m_path);
    // One message for each side, so that the next open can be seen to drop the SIM one and keep
    // the other. The surviving "pc" also proves that the child's inserts reached the file without
    // a close.
    CMessageItem pc = Message(u"pc", u"1"), sim = Message(u"sim", u"2", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
    e.InsertNewMessageItem(pc, 1);
    e.InsertNewMessageItem(sim, 0);
    CPhoneBookItem c = Contact(u"sim", u"3", STORAGE_POSITION_USIM);
    e.InsertNewPhonebookItem(c);
  });
  {
    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    ASSERT_TRUE(e.RefreshCurrentItemList(0));
    ASSERT_TRUE(e.RefreshCurrentItemList(1));
    EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"pc"}));
    EXPECT_EQ(e.GetCurrentPhoneBookItemList()->GetCount(), 0);
    EXPECT_NE(Log().find("[DB][WARNING] The last session did not close"), std::string::npos);
    // After a proper close the SIM side is the program's to clear.
    CMessageItem sim = Message(u"sim again", u"2", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
    // The same kind of record as before, but followed by a proper close. The next open must then
    // keep it, so the clearing depends on how the last session ended and not on the record.
    ASSERT_TRUE(e.InsertNewMessageItem(sim, 0));
    e.CloseDataBase();
  }
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  ASSERT_TRUE(e.RefreshCurrentItemList(0));
  EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"pc", u"sim again"}));
}

TEST_F(EngineTest, LongMessagesFromTheSimCarryTheReadersCounts) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  // Starts the counts at nothing, so the sums below come from this test's calls alone.
  e.InitializeAllIndexArrays();
  // Reference 7: two parts read, the rest missing (the reader marks it broken).
  e.IncreamentLongMSGRefIndex(7, 140);
  // Marked between the two parts and not cleared afterwards. The second part adds to the counts
  // but must not take the mark away.
  e.SetBrokenMessageIndex(7, 1);
  e.IncreamentLongMSGRefIndex(7, 60);
  CMessageItem broken = Message(u"first half", u"1", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
  // The message is not given the reference number here. The counts gathered just before have to
  // reach it through the insert.
  broken.SetIndexArray(u"4,5");
  ASSERT_TRUE(e.InsertNewMessageItem(broken, 0));
  // Reference 9: complete.
  e.IncreamentLongMSGRefIndex(9, 153);
  e.SetBrokenMessageIndex(9, 1);
  e.IncreamentLongMSGRefIndex(9, 10);
  // Clears the mark once the last part is there, so this message is stored with broken 0.
  e.SetBrokenMessageIndex(9, 0);
  CMessageItem whole = Message(u"whole", u"1", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
  whole.SetIndexArray(u"6,7");
  ASSERT_TRUE(e.InsertNewMessageItem(whole, 0));
  CMessageItem single = Message(u"single", u"1", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
  // Has no index array, so it is no long message and must not take over the counts that reference
  // 9 left behind.
  ASSERT_TRUE(e.InsertNewMessageItem(single, 0));

  Raw raw(m_file);
  // Packs three columns into one number. Two parts, a length of 140 + 60 = 200 and the mark 1 give
  // 22001; the digits stay apart as long as the length is below 1000.
  EXPECT_EQ(raw.Int("SELECT long_parts * 10000 + long_length * 10 + broken FROM messages WHERE body = 'first half'"),
            2 * 10000 + 200 * 10 + 1);
  // Here the length is 153 + 10 = 163 and the mark is 0, which gives 21630.
  EXPECT_EQ(raw.Int("SELECT long_parts * 10000 + long_length * 10 + broken FROM messages WHERE body = 'whole'"),
            2 * 10000 + 163 * 10 + 0);
  EXPECT_EQ(raw.Int("SELECT long_parts + long_length + broken FROM messages WHERE body = 'single'"), 0);
  EXPECT_NE(Log().find("reference 7 is stored incomplete"), std::string::npos);
}

// ---- unreadable files and migration ------------------------------------------------

TEST_F(EngineTest, AnUnreadableFileIsKeptAsideAndAFreshOneStarts) {
  // A real database of ours, to damage.
  std::string ours;
  {
    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    // Makes the file large enough to damage: 300 texts of 400 UTF-16 units are 240000 bytes of
    // text. The middle and the first third then lie well within the stored data.
    for (int i = 0; i < 300; ++i) {
      CMessageItem m = Message(std::u16string(400, u'a' + i % 26).c_str(), u"1");
      ASSERT_TRUE(e.InsertNewMessageItem(m, 1));
    }
    e.CloseDataBase();
    // Read only after the close, when the content is in the main file and no longer partly in the
    // -wal file.
    ours = ReadFile(m_file);
  }
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  std::string garbage(5000, '\0');
  // A fixed formula instead of random bytes, so a failure can be repeated. The first bytes are 0
  // and 138, which is not how a SQLite file begins.
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7919 % 251);
  std::string torn = ours;
  // Overwrites 3000 bytes in the middle and leaves the header whole. Such a file still opens, so
  // the damage has to be found by looking beyond the first page.
  for (size_t i = torn.size() / 2; i < torn.size() / 2 + 3000; ++i) torn[i] = static_cast<char>(0xA5);
  const Case cases[] = {
      {"garbage", [&] { WriteFile(m_file, garbage); }},
      {"damaged pages", [&] { WriteFile(m_file, torn); }},
      {"cut short", [&] { WriteFile(m_file, ours.substr(0, ours.size() / 3)); }},
      {"another program's database", [&] {
         Raw raw(m_file);
         // A sound SQLite file, but without our application_id. It must be put aside untouched and
         // not be given our tables.
         raw.Exec("CREATE TABLE notes(x); INSERT INTO notes VALUES('keep me')");
       }},
      {"a newer version", [&] {
         WriteFile(m_file, ours);
         Raw raw(m_file);
         // The migration alone would not stop this file: with version 99 its loop starts at 100,
         // runs no step and reports success. The newer version has to be recognised separately.
         raw.Exec("PRAGMA user_version = 99");
       }},
      {"a folder in its place", [&] { fs::create_directory(m_file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the previous row left, including the files put aside. The log stays, because the
    // fixture's log object goes on writing to it.
    for (const auto& entry : fs::directory_iterator(m_dir))
      if (entry.path().filename() != "log.txt") fs::remove_all(entry.path());
    c.make();
    const bool folder = fs::is_directory(m_file);
    // Taken before the engine runs, since it is the yardstick for "nothing lost" below.
    const std::string before = folder ? "" : ReadFile(m_file);
    // A journal file beside the database may hold changes that are not in it yet, so it has to be
    // moved along under the matching name. The folder row gets an empty one, and its content is
    // not compared.
    WriteFile(m_file.string() + "-wal", folder ? "" : "wal bytes");

    CSQLEngine e;
    // Opening succeeds in spite of the bad file, because a fresh database takes its place.
    ASSERT_TRUE(e.OpenDataBase(m_path));
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(m_dir))
      if (entry.path().filename().string().rfind("CoreData-unreadable-", 0) == 0) aside.push_back(entry.path());
    ASSERT_GE(aside.size(), 1u);
    fs::path kept;
    for (const fs::path& p : aside)
      if (p.extension() == ".db") kept = p;
    // Picks the database among the files put aside. A name ending in ".db-wal" has the extension
    // ".db-wal" and does not match.
    ASSERT_FALSE(kept.empty());
    if (!folder) {
      EXPECT_EQ(ReadFile(kept), before);  // nothing of it is lost
      EXPECT_EQ(ReadFile(kept.string() + "-wal"), "wal bytes");
    }
    std::string log = Log();
    EXPECT_NE(log.find("[DB][ERROR] The database"), std::string::npos);
    // The log has to give the new name, or the user could not tell where the old data went.
    EXPECT_NE(log.find(kept.filename().string()), std::string::npos);

    // The new file works.
    CMessageItem m = Message(u"after", u"1");
    ASSERT_TRUE(e.InsertNewMessageItem(m, 1));
    ASSERT_TRUE(e.RefreshCurrentItemList(0));
    // Exactly one message, so nothing of the old file has found its way into the new one.
    EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"after"}));
    EXPECT_EQ(Raw(m_file).Int("PRAGMA application_id"), 0x54434D44);
  }
}

TEST_F(EngineTest, AFileOfTheFirstLayoutIsMigratedWithItsData) {
  {
    // Lets the engine make a file of the current layout, which keeps our application_id. The block
    // below then takes it back to version 1.
    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    e.CloseDataBase();
  }
  {
    // Back to the first layout, with one message in it.
    Raw raw(m_file);
    // The second schema step does nothing but add these three columns, so dropping them gives the
    // first layout. With user_version 1 the migration then runs step 2 alone. The inserted row
    // must be written in between, to show that old data survives.
    ASSERT_TRUE(raw.Exec("ALTER TABLE messages DROP COLUMN long_parts; ALTER TABLE messages DROP COLUMN long_length;"
                         " ALTER TABLE messages DROP COLUMN broken; PRAGMA user_version = 1;"
                         " INSERT INTO messages(msg_type, folder, storage, body, number)"
                         " VALUES(0, 0, 0, 'kept', '123')"));
  }
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  ASSERT_TRUE(e.RefreshCurrentItemList(0));
  EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"kept"}));
  Raw raw(m_file);
  EXPECT_EQ(raw.Int("PRAGMA user_version"), CSQLEngine::GetSchemaVersion());
  // The row existed before the column did, so it has to show the column's default.
  EXPECT_EQ(raw.Int("SELECT broken FROM messages"), 0);
  // Makes sure that the folder has entries, so the loop below really tests some names.
  EXPECT_TRUE(fs::directory_iterator(m_dir) != fs::directory_iterator());
  for (const auto& entry : fs::directory_iterator(m_dir))
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
}

// ---- threads ------------------------------------------------------------------

TEST_F(EngineTest, ReaderThreadsInsertWhileAnotherThreadWalksTheLists) {
  // Each message carries the same text in body and number, so a half-written item would show as a
  // mismatch. The walking thread takes no lock of its own: it depends on the engine keeping nodes
  // and items steady under a reader.
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  constexpr int kThreads = 3, kEach = 300;
  // Counts the readers still at work. Each lowers it after its last insert, which lets the walking
  // loop end.
  std::atomic<int> running{kThreads};
  std::vector<std::thread> readers;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value. A reference would follow the loop variable, and the
    // texts would no longer be distinct.
    readers.emplace_back([&e, &running, t] {
      for (int i = 0; i < kEach; ++i) {
        CString text;
        text.Format(u"t%d-%d", t, i);
        CMessageItem m = Message(text, text, MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
        e.InsertNewMessageItem(m, 0);
        // True for i = 0, 10 and so on up to 290, which makes 30 batches of five contacts per
        // thread.
        if (i % 10 == 0) {
          CPhoneBookItemList batch;
          for (int k = 0; k < 5; ++k) Add(batch, Contact(text, text, STORAGE_POSITION_USIM, -3));
          e.InsertNewPhonebookItemList(batch);
        }
        // Refreshes from several threads while others insert. The refresh must neither lose an
        // item just added nor show one twice.
        if (i % 50 == 0) e.RefreshCurrentItemList(ITEM_TYPE_MESSAGE);
      }
      --running;
    });
  }
  // The window thread: every walk sees whole items in key order, never fewer
  // than the walk before less what it removed itself meanwhile.
  CMessageItemList* list = e.GetCurrentMessageItemList();
  INT_PTR seen = 0;
  int walks = 0, removed = 0;
  bool whole = true, ordered = true, growing = true;
  // The second condition forces at least one walk even if the readers finish before this thread
  // gets going.
  while (running > 0 || walks == 0) {
    // Removes the first message before walk 24, 49 and so on. It happens between two walks on the
    // walking thread itself, so no position is held that the removal could make invalid.
    if (walks % 25 == 24 && !list->IsEmpty()) {
      CMessageItemList first;
      first.AddTail(list->GetHead());
      if (e.RemoveMessageItemList(first)) {
        ++removed;
        // Lowers the mark by the one item removed here. After 100 seen messages the next walk may
        // then show 99 and still counts as growing.
        --seen;
      }
    }
    INT_PTR count = 0;
    int last = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      // A reference into the live list and not a copy, so the checks below read the item while
      // other threads append.
      const CMessageItem& m = list->GetNext(pos);
      whole = whole && CString(m.GetMainMessage()) == m.GetSendOrReceivedPhoneNumber();
      // The comparison is strict, so an item that appears twice is caught as well as one out of
      // order.
      ordered = ordered && m.GetIndex() > last;
      last = m.GetIndex();
      ++count;
    }
    growing = growing && count >= seen;
    seen = count;
    ++walks;
    for (POSITION pos = e.GetCurrentPhoneBookItemList()->GetHeadPosition(); pos;)
      whole = whole && CString(e.GetCurrentPhoneBookItemList()->GetNext(pos).GetName()).GetLength() > 0;
  }
  // The final counts are exact only when all readers have stopped.
  for (std::thread& r : readers) r.join();
  EXPECT_TRUE(whole);
  EXPECT_TRUE(ordered);
  EXPECT_TRUE(growing);
  // 3 * 300 = 900 messages less those removed by this thread.
  EXPECT_EQ(list->GetCount(), kThreads * kEach - removed);
  EXPECT_EQ(e.GetCurrentPhoneBookItemList()->GetCount(), kThreads * (kEach / 10) * 5);
  // SIM contacts took distinct slots.
  std::set<int> slots;
  for (const CPhoneBookItem& c : Items(e.GetCurrentPhoneBookItemList())) slots.insert(c.GetUSIMIndex());
  // 3 * 30 * 5 = 450 contacts. A slot handed out twice would make the set smaller.
  EXPECT_EQ(slots.size(), static_cast<size_t>(kThreads * (kEach / 10) * 5));
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM messages"), kThreads * kEach - removed);
}

// ---- other connections, rights, full disks --------------------------------------

// Files of the folder whose names show they were put aside.
std::vector<fs::path> Aside(const fs::path& dir) {
  // Goes by the name alone, so a journal file put aside counts as an entry of its own, like the
  // database it belongs to.
  std::vector<fs::path> out;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().find("unreadable") != std::string::npos) out.push_back(entry.path());
  return out;
}

// Fills a disk to its last byte with a file of its own, and frees it again.
bool FillDisk(const fs::path& disk) {
  std::ofstream fill(disk / "filler", std::ios::binary);
  std::string block(4096, 'f');
  // Runs until a block no longer fits. Up to 4095 bytes may remain after that, which the second
  // file takes up.
  while (fill.write(block.data(), block.size())) {
  }
  fill.close();
  std::ofstream last(disk / "filler-bytes", std::ios::binary);
  // Flushes after each byte; otherwise the stream would keep the bytes in its buffer and not
  // notice yet that the disk is full.
  while (last.put('f') && last.flush()) {
  }
  return true;
}

bool FreeRoom(const fs::path& disk) {
  // With an error code, removing a file that does not exist is not an exception. The function can
  // therefore be called before the disk was ever filled.
  std::error_code ec;
  fs::remove(disk / "filler", ec);
  fs::remove(disk / "filler-bytes", ec);
  return true;
}

int StoredMessages(const fs::path& file) { return Raw(file).Int("SELECT count(*) FROM messages"); }

// A database of ours with n messages, closed.
void MakeDatabase(const CString& path, int n) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(path));
  // One transaction for the whole series, so the rows reach the file with a single commit. The
  // assertions leave only this helper when they fail; the calling test goes on.
  ASSERT_TRUE(e.BeginTransaction());
  for (int i = 0; i < n; ++i) {
    CString text;
    text.Format(u"kept %d", i);
    CMessageItem m = Message(text, u"1");
    ASSERT_TRUE(e.InsertNewMessageItem(m, 1));
  }
  ASSERT_TRUE(e.EndTransaction());
  ASSERT_TRUE(e.CloseDataBase());
}

// An open that fails for a reason of the environment is reported as such and
// never takes the intact file for a damaged one.
TEST_F(EngineTest, AnOpenThatTheEnvironmentRefusesLeavesTheFileAlone) {
  struct Case {
    const char* name;
    // Makes the condition, runs the open (in a child where it must), and
    // gives the open's result: 1 opened, 0 refused, kChildSkipped.
    std::function<int()> run;
  };
  const Case cases[] = {
      {"unreadable for the user",
       [&] {
         tavtest::HandToNobody(m_dir.string());
         // The log goes to the same user, so the child can write the error line that the parent
         // looks for afterwards.
         chown(m_logFile.c_str(), 65534, 65534);
         chown(m_file.c_str(), 0, 0);
         // Owned by user 0 with no rights for others, while the folder is handed over. The refusal
         // then comes from the database file itself.
         chmod(m_file.c_str(), 0600);
         // The change of user happens in a child, so the test process keeps the rights it needs to
         // clean up.
         return tavtest::InChild([&] {
           // File modes do not hold back user 0. If the process still runs as that user, the open
           // would succeed and prove nothing, so the row counts as skipped.
           if (!tavtest::BecomeNobody(nullptr) || geteuid() == 0) return tavtest::kChildSkipped;
           CSQLEngine e;
           return e.OpenDataBase(m_path) ? 1 : 0;
         });
       }},
      {"read-only for the user",
       [&] {
         tavtest::HandToNobody(m_dir.string());
         chown(m_logFile.c_str(), 65534, 65534);
         chown(m_file.c_str(), 65534, 65534);
         // The user owns the file but may only read it. A database that cannot be written must be
         // refused, not replaced.
         chmod(m_file.c_str(), 0400);
         return tavtest::InChild([&] {
           if (!tavtest::BecomeNobody(nullptr) || geteuid() == 0) return tavtest::kChildSkipped;
           CSQLEngine e;
           return e.OpenDataBase(m_path) ? 1 : 0;
         });
       }},
      {"locked by another connection",
       [&] {
         sqlite3* other = nullptr;
         sqlite3_open(m_file.c_str(), &other);
         // Keeps an exclusive lock until the COMMIT below, so the engine finds the file busy for
         // the whole attempt.
         sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
         // The setting is static and applies to later engines too. It is shortened so that the
         // refusal comes soon, and set to 10000 after the attempt.
         CSQLEngine::SetBusyTimeout(200);
         int opened;
         {
           CSQLEngine e;
           opened = e.OpenDataBase(m_path) ? 1 : 0;
         }
         CSQLEngine::SetBusyTimeout(10000);
         sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
         sqlite3_close(other);
         return opened;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(m_dir))
      if (entry.path() != m_logFile) fs::remove_all(entry.path());
    MakeDatabase(m_path, 300);
    const std::string before = ReadFile(m_file);
    int rc = c.run();
    // Gives the file back to this process first, since the comparison and the second open below
    // have to read it.
    chmod(m_file.c_str(), 0600);
    chown(m_dir.c_str(), getuid(), getgid());
    chown(m_file.c_str(), getuid(), getgid());
    if (rc == tavtest::kChildSkipped) {
      ADD_FAILURE() << "could not run as another user";
      // Reported as a failure, but the remaining rows still run.
      continue;
    }
    EXPECT_EQ(rc, 0) << "the open must fail";
    EXPECT_TRUE(Aside(m_dir).empty()) << "an intact file was put aside";
    // Compared inside EXPECT_TRUE, so a mismatch does not print the whole database.
    EXPECT_TRUE(ReadFile(m_file) == before);
    EXPECT_NE(Log().find("[DB][ERROR] Cannot open the database"), std::string::npos);
    // Once the condition is gone, everything is there.
    CSQLEngine e;
    // The same path opens without any repair, which shows that the refusal was only for the time
    // being.
    ASSERT_TRUE(e.OpenDataBase(m_path));
    ASSERT_TRUE(e.RefreshCurrentItemList(ITEM_TYPE_MESSAGE));
    EXPECT_EQ(e.GetCurrentMessageItemList()->GetCount(), 300);
  }
}

// A full disk: writes that do not fit are reported failed, every reported one
// is kept, and an open on the full disk does not put the file aside.
TEST_F(EngineTest, AFullDiskLosesNothingAndReportsWhatWasNotWritten) {
  const fs::path disk = m_dir / "disk";
  // Runs in a child, where the small disk is mounted. Failed expectations would not reach the
  // parent from there, so each check returns a number of its own from 10 on, and 0 means that all
  // held.
  int rc = tavtest::InChild([&]() -> int {
    std::string why;
    // Half a megabyte is 524288 bytes. A message has over 600 bytes of text, so 5000 of them would
    // need over 3000000 and the loop below has to meet the limit.
    if (!tavtest::MountSmallDisk(disk.string(), 512 * 1024, &why)) {
      fprintf(stderr, "%s\n", why.c_str());
      return tavtest::kChildSkipped;
    }
    const fs::path file = disk / "CoreData.db";
    const CString path(tav::SystemPath(file.string()).c_str());
    int reported = 0;
    bool refused = false;
    {
      CSQLEngine e;
      if (!e.OpenDataBase(path)) return 10;
      for (int i = 0; i < 5000 && !refused; ++i) {
        CString text;
        text.Format(u"%d %s", i, std::u16string(300, u'x').c_str());
        CMessageItem m = Message(text, u"1");
        // Stops at the first refusal. Up to then each accepted message was counted, and that
        // number is the yardstick for all later checks.
        if (e.InsertNewMessageItem(m, 1))
          ++reported;
        else
          refused = true;
      }
      if (!refused) return 11;
      // A refused message must not stay in the list, or the list would show more than the file
      // holds.
      if (e.GetCurrentMessageItemList()->GetCount() != reported) return 12;
      e.CloseDataBase();
    }
    // No filler exists yet at this point, which FreeRoom tolerates.
    if (!FreeRoom(disk)) return 17;
    // Counted with plain SQLite after the close: neither fewer messages than reported nor the
    // refused one on top.
    if (Raw(file).Int("SELECT count(*) FROM messages") != reported) return 13;
    if (!FillDisk(disk)) return 18;
    {
      CSQLEngine e;
      e.OpenDataBase(path);  // may fail: the disk is full
      // Whether the open works is left open here. What counts is that lack of space is not taken
      // for damage.
      if (!Aside(disk).empty()) return 14;
    }
    // Room again: the file opens with every reported message.
    if (!FreeRoom(disk)) return 17;
    CSQLEngine e;
    if (!e.OpenDataBase(path)) return 15;
    if (!e.RefreshCurrentItemList(ITEM_TYPE_MESSAGE) || e.GetCurrentMessageItemList()->GetCount() != reported)
      return 16;
    return 0;
  });
  if (rc == tavtest::kChildSkipped) GTEST_SKIP() << "no small disk can be mounted here";
  EXPECT_EQ(rc, 0);
}

// A file renamed or deleted under an open engine takes no more writes, and
// none is reported done.
TEST_F(EngineTest, WritesAfterTheFileWasMovedOrDeletedAreNotReportedDone) {
  for (bool deleted : {false, true}) {
    SCOPED_TRACE(deleted ? "deleted" : "moved");
    for (const auto& entry : fs::directory_iterator(m_dir))
      if (entry.path() != m_logFile) fs::remove_all(entry.path());
    // Lives for one pass only, so the folder is cleared at the start of the next pass without an
    // open engine.
    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    CMessageItem first = Message(u"first", u"1");
    ASSERT_TRUE(e.InsertNewMessageItem(first, 1));
    // The system lets an open file be renamed or deleted, and the connection's descriptor stays
    // usable. Writes would go on succeeding into a file nobody finds under its path any more, so
    // the engine has to compare the path with what it has open.
    if (deleted)
      fs::remove(m_file);
    else
      fs::rename(m_file, m_dir / "elsewhere.db");
    CMessageItem lost = Message(u"lost", u"1");
    EXPECT_FALSE(e.InsertNewMessageItem(lost, 1));
    EXPECT_FALSE(e.BeginTransaction());
    // The message stored before the move stays visible, and the refused one was not added.
    EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"first"}));
    EXPECT_NE(Log().find("moved or deleted"), std::string::npos);
  }
}

// Two writers: the second waits for the first instead of failing at once.
TEST_F(EngineTest, ASecondWriterWaitsForTheFirst) {
  // Two engines in one process, each with a connection of its own, compete for the write lock of
  // one file.
  CSQLEngine a, b;
  ASSERT_TRUE(a.OpenDataBase(m_path));
  ASSERT_TRUE(b.OpenDataBase(m_path));
  std::atomic<bool> writing{false};
  // A transaction begins and ends on its own thread.
  std::thread first([&] {
    a.BeginTransaction();
    CMessageItem m = Message(u"from a", u"1");
    a.InsertNewMessageItem(m, 1);
    // Set only after the insert, when the transaction of a holds the write lock. Earlier, b could
    // slip in first and nothing would be tested.
    writing = true;
    // Long enough for b to run into the lock, and far below the busy timeout of 10000 that the
    // lock test puts back.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    a.EndTransaction();
  });
  while (!writing) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  CMessageItem n = Message(u"from b", u"2");
  // Starts while a is still in its transaction, so it can succeed only by waiting for
  // EndTransaction.
  EXPECT_TRUE(b.InsertNewMessageItem(n, 1));
  // Waits for the thread, so that its commit is done and it no longer uses a when the engines are
  // destroyed.
  first.join();
  EXPECT_EQ(StoredMessages(m_file), 2);
}

// The SIM-side records of a session are dropped at the next start only when
// that session is gone, never while it runs beside a second one.
TEST_F(EngineTest, ASecondSessionLeavesTheRunningSessionsSimRecords) {
  CSQLEngine first;
  ASSERT_TRUE(first.OpenDataBase(m_path));
  CMessageItem sim = Message(u"on the sim", u"1", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
  ASSERT_TRUE(first.InsertNewMessageItem(sim, 0));
  CPhoneBookItem c = Contact(u"sim contact", u"2", STORAGE_POSITION_USIM);
  ASSERT_TRUE(first.InsertNewPhonebookItem(c));
  {
    // Opens while the lock file says "inuse". That mark alone does not prove a crash: the second
    // engine has to find out that the first one is still alive, and then keep its records.
    CSQLEngine second;
    ASSERT_TRUE(second.OpenDataBase(m_path));
    ASSERT_TRUE(second.RefreshCurrentItemList(ITEM_TYPE_MESSAGE));
    EXPECT_EQ(MessageTexts(second), (std::vector<std::u16string>{u"on the sim"}));
    second.CloseDataBase();
  }
  {
    Raw raw(m_file);
    // Storage 1 is the SIM side. The file is checked after the second engine has closed, so a
    // clearing at its close would show up too.
    EXPECT_EQ(raw.Int("SELECT count(*) FROM messages WHERE storage = 1"), 1);
    EXPECT_EQ(raw.Int("SELECT count(*) FROM contacts WHERE storage = 1"), 1);
  }
  // Closing the second engine must not write the clean mark. Otherwise a later crash of the first
  // session would go unnoticed.
  EXPECT_EQ(ReadFile(m_file.string() + "-lock"), "inuse\n") << "the first session still runs";
  EXPECT_EQ(Log().find("did not close"), std::string::npos);
  first.CloseDataBase();
  // Only the last engine to close marks the end as clean.
  EXPECT_EQ(ReadFile(m_file.string() + "-lock").rfind("clean ", 0), 0u);
}

// A damaged file another connection holds open is reported, not renamed under it.
TEST_F(EngineTest, ADamagedFileInUseByAnotherConnectionIsNotRenamed) {
  std::string garbage(5000, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7919 % 251);
  WriteFile(m_file, garbage);
  int holder = open((m_file.string() + "-lock").c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(holder, 0);
  // A flock lock belongs to the opened file and not to the process, so it also stands against an
  // engine in this same process. While the shared lock is held, nobody can get the exclusive one.
  ASSERT_EQ(flock(holder, LOCK_SH), 0);  // as an open engine holds it
  {
    CSQLEngine e;
    EXPECT_FALSE(e.OpenDataBase(m_path));
  }
  // The file must be neither renamed nor changed, since the other holder would go on writing to it
  // under a new name.
  EXPECT_TRUE(Aside(m_dir).empty());
  EXPECT_TRUE(ReadFile(m_file) == garbage);
  EXPECT_NE(Log().find("another connection has it open"), std::string::npos);
  // Closing the descriptor gives up the lock. The same damaged file can now be put aside, and the
  // open succeeds with a fresh one.
  close(holder);
  CSQLEngine e;
  EXPECT_TRUE(e.OpenDataBase(m_path));
  EXPECT_EQ(Aside(m_dir).size(), 1u);
}

// The database, its journal files, its lock and the log are the owner's only.
TEST_F(EngineTest, FilesAreTheOwnersOnly) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  CMessageItem m = Message(u"x", u"1");
  // A write while the database is open makes sure that the -wal and -shm files exist. The loop
  // must run before the close, which takes the -wal away.
  ASSERT_TRUE(e.InsertNewMessageItem(m, 1));
  for (const char* suffix : {"", "-wal", "-shm", "-lock"}) {
    struct stat st;
    ASSERT_EQ(stat((m_file.string() + suffix).c_str(), &st), 0) << suffix;
    // The mask drops the bits for the file type and leaves the rights, which must be read and
    // write for the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << suffix;
  }
  struct stat st;
  ASSERT_EQ(stat(m_logFile.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Four processes open the same file and insert at once, ten rounds over:
// every insert reported done is in the file, and nothing was put aside.
TEST_F(EngineTest, FourProcessesInsertingAtOnceLoseNothing) {
  // 4 * 10 * 40 = 1600 messages in all. A new round begins when the children of the last one have
  // ended, so closing and reopening by several processes is repeated as well.
  constexpr int kProcesses = 4, kRounds = 10, kEach = 40;
  std::set<std::u16string> reported;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> children;
    std::vector<fs::path> outs;
    for (int p = 0; p < kProcesses; ++p) {
      // The children share no memory with the parent, so each leaves its report in a file named
      // after round and process, such as "reported-3-1".
      fs::path out = m_dir / ("reported-" + std::to_string(round) + "-" + std::to_string(p));
      outs.push_back(out);
      // The parent has no engine open in this test, so no SQLite connection is carried into a
      // child.
      pid_t pid = fork();
      ASSERT_GE(pid, 0);
      if (pid == 0) {
        std::ofstream done(out);
        CSQLEngine e;
        // The parent sees this code as a failed child, which keeps a refused open apart from
        // refused inserts.
        if (!e.OpenDataBase(m_path)) _exit(1);
        for (int i = 0; i < kEach; ++i) {
          CString text;
          text.Format(u"r%d-p%d-%d", round, p, i);
          CMessageItem m = Message(text, u"1");
          // Noted only when the insert said it was done. The report is a list of promises, and the
          // file is later held against it.
          if (e.InsertNewMessageItem(m, 1)) done << tav::Utf16ToUtf8(text.GetString(), text.GetLength()) << "\n";
          // True for i = 9, 19, 29 and 39. A batch that writes to another table is mixed in with
          // the messages; its result is not checked.
          if (i % 10 == 9) {
            CPhoneBookItemList batch;
            Add(batch, Contact(text, u"2"));
            e.InsertNewPhonebookItemList(batch);
          }
        }
        // Needed because _exit runs no destructors, and lines still in the stream's buffer would
        // be lost.
        done.flush();
        e.CloseDataBase();
        _exit(0);
      }
      children.push_back(pid);
    }
    for (pid_t pid : children) {
      int status = 0;
      // All children of the round have ended before their reports are read, so no report is read
      // half-written.
      waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "round " << round;
    }
    for (const fs::path& out : outs) {
      std::ifstream in(out);
      for (std::string line; std::getline(in, line);) reported.insert(tav::Utf8ToUtf16(line.data(), line.size()));
    }
  }
  // The texts are distinct by round, process and number, so the set loses nothing and has to reach
  // 1600.
  EXPECT_EQ(reported.size(), static_cast<size_t>(kProcesses * kRounds * kEach)) << "inserts were refused";
  std::vector<std::u16string> stored = Raw(m_file).Column("SELECT body FROM messages ORDER BY id");
  std::set<std::u16string> inFile(stored.begin(), stored.end());
  size_t missing = 0;
  // Counts the messages that were reported as done but are not in the file.
  for (const auto& r : reported) missing += inFile.count(r) ? 0 : 1;
  EXPECT_EQ(missing, 0u);
  // The rows are counted with repeats and the reports without, so this also catches a message
  // stored twice or one stored but reported as refused.
  EXPECT_EQ(stored.size(), reported.size());
  EXPECT_TRUE(Aside(m_dir).empty());
}

}  // namespace
