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
#include <sys/wait.h>
#include <tav/path.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <set>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "TestRoot.h"

namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A plain SQLite connection to the engine's file, for checking what is stored.
class Raw {
 public:
  explicit Raw(const fs::path& p) { sqlite3_open(p.c_str(), &m_db); }
  ~Raw() { sqlite3_close(m_db); }
  int Int(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    int v = -12345;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    return v;
  }
  std::u16string Text(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    std::u16string v = u"<none>";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
      v = static_cast<const char16_t*>(sqlite3_column_text16(s, 0));
    sqlite3_finalize(s);
    return v;
  }
  // The texts of one column, in key order.
  std::vector<std::u16string> Column(const std::string& sql) {
    std::vector<std::u16string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK)
      while (sqlite3_step(s) == SQLITE_ROW) out.emplace_back(static_cast<const char16_t*>(sqlite3_column_text16(s, 0)));
    sqlite3_finalize(s);
    return out;
  }
  bool Exec(const std::string& sql) { return sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

 private:
  sqlite3* m_db = nullptr;
};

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

CPhoneBookItem Contact(const char16_t* name, const char16_t* cell, _STORAGE_POSITION storage = STORAGE_POSITION_PC,
                       int group = -2) {
  CPhoneBookItem c;
  c.SetName(name);
  c.SetCellPhoneNumber(cell);
  c.SetStoragePosition(storage);
  c.SetGroupIndex(group);
  return c;
}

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
  list.AddTail(item);
}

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

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    m_dir = tavtest::FreshDir(std::string(info->test_suite_name()) + "_" + info->name());
    m_file = m_dir / "CoreData.db";
    m_path = CString(tav::SystemPath(m_file.string()).c_str());
    m_logFile = m_dir / "log.txt";
    m_log.Init(CString(tav::SystemPath(m_logFile.string()).c_str()));
    CGlobalFunction::SetLogPointer(&m_log);
    CGlobalFunction::EnableFileLog(1);
  }
  void TearDown() override { CGlobalFunction::EnableFileLog(0); }

  // Runs the body with an engine in a child process that ends without
  // closing or destroying anything, as a crash or a power cut ends the program.
  template <class Body>
  void InChildThatDies(Body body) {
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      body(*new CSQLEngine);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
  }

  std::string Log() { return ReadFile(m_logFile); }

  fs::path m_dir, m_file, m_logFile;
  CString m_path;
  CQVStatusLog m_log;
};

// ---- opening, schema, reopening ---------------------------------------------

TEST_F(EngineTest, NewFileHasOurSchemaInWalModeAndMarksTheSession) {
  {
    CSQLEngine e;
    EXPECT_EQ(CDatavaultSingleTone<CSQLEngine>::GetSingleTone(), &e);
    ASSERT_TRUE(e.OpenDataBase(m_path));
    {
      Raw raw(m_file);
      EXPECT_EQ(raw.Int("PRAGMA user_version"), CSQLEngine::GetSchemaVersion());
      EXPECT_EQ(raw.Int("PRAGMA application_id"), 0x54434D44);
      EXPECT_EQ(raw.Text("PRAGMA journal_mode"), u"wal");
      EXPECT_EQ(raw.Int("SELECT value FROM session WHERE name = 'open'"), 1);
    }
    EXPECT_TRUE(e.CloseDataBase());
    EXPECT_FALSE(e.IsDataBaseOpen());
    EXPECT_FALSE(fs::exists(m_file.string() + "-wal"));
  }
  EXPECT_EQ(CDatavaultSingleTone<CSQLEngine>::GetSingleTone(), nullptr);
  Raw raw(m_file);
  EXPECT_EQ(raw.Int("SELECT value FROM session WHERE name = 'open'"), 0);
}

TEST_F(EngineTest, CallsWithoutAnOpenFileFailAndLeaveTheListsAlone) {
  CSQLEngine e;
  CMessageItem m = Message(u"hi", u"1");
  EXPECT_FALSE(e.InsertNewMessageItem(m, 1));
  EXPECT_FALSE(e.RefreshCurrentItemList(ITEM_TYPE_MESSAGE));
  EXPECT_FALSE(e.BeginTransaction());
  EXPECT_FALSE(e.EndTransaction());
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_ALL), 0);
  EXPECT_EQ(e.GetCurrentMessageItemList()->GetCount(), 0);
  // A folder that does not exist cannot hold the file: nothing is made.
  EXPECT_FALSE(e.OpenDataBase(CString(tav::SystemPath((m_dir / "missing" / "CoreData.db").string()).c_str())));
  EXPECT_FALSE(e.OpenDataBase(nullptr));
  EXPECT_FALSE(fs::exists(m_dir / "missing"));
}

TEST_F(EngineTest, MessagesKeepEveryFieldAcrossReopenAndAreBoundNotSpliced) {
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
    EXPECT_TRUE(keys[0] > 0 && keys[0] < keys[1] && keys[1] < keys[2]);
    EXPECT_EQ(e.GetCurrentMessageItemList()->GetCount(), 3);  // no refresh needed
    EXPECT_TRUE(e.CloseDataBase());
  }
  Raw raw(m_file);
  EXPECT_EQ(raw.Int("SELECT count(*) FROM sqlite_master WHERE name = 'messages'"), 1);
  EXPECT_EQ(raw.Column("SELECT body FROM messages ORDER BY id")[2], u"line one\nline two \u20AC \U0001F600");

  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  ASSERT_TRUE(e.RefreshCurrentItemList(0));
  std::vector<CMessageItem> items = Items(e.GetCurrentMessageItemList());
  ASSERT_EQ(items.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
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
  POSITION first = list->GetHeadPosition();
  const CMessageItem* firstItem = &list->GetAt(first);

  // Another writer changes the file; a caller tampers with the list.
  {
    Raw raw(m_file);
    ASSERT_TRUE(raw.Exec("UPDATE messages SET body = 'B' WHERE body = 'b'"));
    ASSERT_TRUE(raw.Exec("DELETE FROM messages WHERE body = 'c'"));
  }
  CMessageItem stray = Message(u"stray", u"9");
  list->AddTail(stray);
  list->AddHead(list->GetTail());

  ASSERT_TRUE(e.RefreshCurrentItemList(ITEM_TYPE_MESSAGE));
  EXPECT_EQ(e.GetCurrentMessageItemList(), list);
  EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"a", u"B", u"d"}));
  EXPECT_EQ(&list->GetAt(first), firstItem);  // the same node, untouched
  EXPECT_FALSE(e.RefreshCurrentItemList(4));
}

TEST_F(EngineTest, ReplacingAndRemovingMessagesChangeFileAndListInPlace) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  CMessageItem a = Message(u"alpha", u"1"), b = Message(u"beta", u"2"), c = Message(u"gamma", u"3");
  for (CMessageItem* m : {&a, &b, &c}) ASSERT_TRUE(e.InsertNewMessageItem(*m, 1));
  CMessageItemList* list = e.GetCurrentMessageItemList();

  // Read flag of one message.
  CMessageItem read(b);
  read.SetReadOrNotStatus(1);
  ASSERT_TRUE(e.ReplaceMessageItem(b, read));
  EXPECT_EQ(Items(list)[1].GetReadOrNotStatus(), 1u);
  EXPECT_EQ(Raw(m_file).Int("SELECT is_read FROM messages WHERE body = 'beta'"), 1);

  // Moving two to the trash, where an equal copy of one of them already lies.
  CMessageItem inTrash = Message(u"ALPHA", u"1", MESSAGE_STORED_POSITION_TRASH);
  ASSERT_TRUE(e.InsertNewMessageItem(inTrash, 1));
  CMessageItemList olds, news;
  for (CMessageItem* m : {&a, &c}) {
    CMessageItem moved(*m);
    moved.SetMessageStoredPosition(MESSAGE_STORED_POSITION_TRASH);
    olds.AddTail(*m);
    news.AddTail(moved);
  }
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
  CMessageItem back(now[2]);
  back.SetMessageStoredPosition(MESSAGE_STORED_POSITION_INBOX);
  justOld.AddTail(now[2]);
  justNew.AddTail(back);
  EXPECT_EQ(e.ReplaceMessageItemList(justOld, justNew), CSQLEngine::REPLACE_DONE);

  // Removal by the items of the list (their index), and by an equal copy.
  CMessageItemList gone;
  gone.AddTail(now[1]);
  CMessageItem noIndex(inTrash);
  noIndex.SetIndex(-1);
  gone.AddTail(noIndex);
  EXPECT_TRUE(e.RemoveMessageItemList(gone));
  EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"alpha", u"gamma"}));
  EXPECT_EQ(Raw(m_file).Column("SELECT body FROM messages ORDER BY id"),
            (std::vector<std::u16string>{u"alpha", u"gamma"}));
}

// ---- contacts, groups, folders ------------------------------------------------

TEST_F(EngineTest, ContactsAreStoredAsTheListsHoldThemAndCountedBySide) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  CPhoneBookItem anna = Contact(u"Anna", u"010-1234-5678");
  anna.SetOfficeNumber(u"02-555");
  anna.SetEmail(u"anna@example.org");
  anna.SetMemo(u"met at the \"fair\"");
  anna.SetBirthDay(12, 24);
  anna.SetPictureName(u"anna.jpg");
  anna.SetCopy(1);
  ASSERT_TRUE(e.InsertNewPhonebookItem(anna));
  EXPECT_GT(anna.GetIndex(), 0);
  CPhoneBookItemList sim;
  Add(sim, Contact(u"Bert", u"111", STORAGE_POSITION_USIM, -3));
  Add(sim, Contact(u"Cleo", u"222", STORAGE_POSITION_USIM, -3));
  e.SetPBArrayIndex(1, 1);
  sim.GetHead().SetUSIMIndex(1);
  ASSERT_TRUE(e.InsertNewPhonebookItemList(sim));
  EXPECT_EQ(sim.GetTail().GetUSIMIndex(), 2);  // took the free slot

  std::vector<CPhoneBookItem> list = Items(e.GetCurrentPhoneBookItemList());
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(CString(list[0].GetCellPhoneNumber()), u"01012345678");
  EXPECT_EQ(list[0].IsCopy(), 0);
  EXPECT_EQ(Raw(m_file).Text("SELECT cell FROM contacts WHERE name = 'Anna'"), u"01012345678");
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_ALL), 3);
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_PC), 1);
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_USIM), 2);

  e.CloseDataBase();
  ASSERT_TRUE(e.OpenDataBase(m_path));
  CPhoneBookItemList all;
  Add(all, Contact(u"left over", u"0"));
  ASSERT_TRUE(e.GetAllPhoneBookItemList(all));
  std::vector<CPhoneBookItem> again = Items(&all);
  ASSERT_EQ(again.size(), 3u);
  EXPECT_TRUE(again[0] == list[0]);
  UINT month = 0, day = 0;
  again[0].GetBirthDay(month, day);
  EXPECT_EQ(month * 100 + day, 1224u);
  EXPECT_EQ(CString(again[0].GetMemo()), u"met at the \"fair\"");
  EXPECT_EQ(again[2].GetUSIMIndex(), 2);

  CPhoneBookItemList gone;
  gone.AddTail(again[1]);
  ASSERT_TRUE(e.RemovePhoneBookItemList(gone));
  EXPECT_EQ(e.IsPBArrayIndexUsed(1), 0);  // the removed SIM entry's slot is free
  EXPECT_EQ(ContactNames(e), (std::vector<std::u16string>{u"Anna", u"Cleo"}));
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM contacts"), 2);
}

TEST_F(EngineTest, ContactMovesTakeAndFreeSimSlotsCopiesStayBesideAndEqualOnesAreRefused) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  e.InitializeAllIndexArrays();
  e.SetPBArrayIndex(1, 1);
  e.SetPBArrayIndex(3, 1);
  CPhoneBookItem onSim = Contact(u"Sim", u"5", STORAGE_POSITION_USIM, -3);
  onSim.SetUSIMIndex(1);
  CPhoneBookItem pc1 = Contact(u"Pc1", u"6"), pc2 = Contact(u"Pc2", u"7");
  for (CPhoneBookItem* c : {&onSim, &pc1, &pc2}) ASSERT_TRUE(e.InsertNewPhonebookItem(*c));

  // PC to SIM: the lowest free slot; SIM to PC: the slot is given back.
  CPhoneBookItemList olds, news;
  olds.AddTail(pc1);
  CPhoneBookItem toSim(pc1);
  toSim.SetStoragePosition(STORAGE_POSITION_USIM);
  toSim.SetGroupIndex(-3);
  news.AddTail(toSim);
  olds.AddTail(onSim);
  CPhoneBookItem toPc(onSim);
  toPc.SetStoragePosition(STORAGE_POSITION_PC);
  toPc.SetGroupIndex(-2);
  news.AddTail(toPc);
  EXPECT_EQ(e.ReplacePhonebookItemList(olds, news, 0), CSQLEngine::REPLACE_DONE);
  EXPECT_EQ(news.GetHead().GetUSIMIndex(), 2);
  EXPECT_EQ(e.IsPBArrayIndexUsed(1), 0);
  EXPECT_EQ(e.IsPBArrayIndexUsed(2), 1);
  std::vector<CPhoneBookItem> list = Items(e.GetCurrentPhoneBookItemList());
  EXPECT_EQ(list[0].GetStoragePosition(), STORAGE_POSITION_PC);
  EXPECT_EQ(list[0].GetUSIMIndex(), -1);
  EXPECT_EQ(list[1].GetStoragePosition(), STORAGE_POSITION_USIM);
  EXPECT_EQ(Raw(m_file).Int("SELECT usim_index FROM contacts WHERE name = 'Pc1'"), 2);

  // A copy to the SIM is stored beside the original, in the next free slot.
  CPhoneBookItemList copyOld, copyNew;
  copyOld.AddTail(pc2);
  CPhoneBookItem copy(pc2);
  copy.SetStoragePosition(STORAGE_POSITION_USIM);
  copy.SetGroupIndex(-3);
  copy.SetCopy(1);
  copyNew.AddTail(copy);
  EXPECT_EQ(e.ReplacePhonebookItemList(copyOld, copyNew, 0), CSQLEngine::REPLACE_DONE);
  EXPECT_EQ(ContactNames(e), (std::vector<std::u16string>{u"Sim", u"Pc1", u"Pc2", u"Pc2"}));
  EXPECT_EQ(Items(e.GetCurrentPhoneBookItemList())[3].GetUSIMIndex(), 1);
  // The same copy again finds its equal there already.
  copyNew.GetHead().SetCopy(1);
  EXPECT_EQ(e.ReplacePhonebookItemList(copyOld, copyNew, 0), CSQLEngine::REPLACE_SOME_EXIST);
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_ALL), 4);

  // A group being deleted moves its contacts without the equality test.
  CPhoneBookItemList groupOld, groupNew;
  groupOld.AddTail(list[2]);
  CPhoneBookItem unassigned(list[2]);
  unassigned.SetGroupIndex(-2);
  groupNew.AddTail(unassigned);
  EXPECT_EQ(e.ReplacePhonebookItemList(groupOld, groupNew, 1), 0);
  EXPECT_EQ(Raw(m_file).Int("SELECT group_index FROM contacts WHERE name = 'Pc2' AND storage = 0"), -2);

  // Clearing the SIM side frees every slot; the arrays can also be reset.
  EXPECT_TRUE(e.RemoveAllUSIMSidePBItems());
  EXPECT_EQ(e.IsPBArrayIndexUsed(3), 0);
  EXPECT_EQ(e.GetPhonebookItemCount(STORAGE_POSITION_USIM), 0);
  e.SetPBArrayIndex(9, 1);
  e.InitializeAllIndexArrays();
  EXPECT_EQ(e.IsPBArrayIndexUsed(9), 0);
}

TEST_F(EngineTest, ContactGroupsAndMessageFolders) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  e.SetPBGroupArrayIndex(1, 1);
  CPBGroupItem family = Group(u"Family", STORAGE_POSITION_PC, 1);
  CPBGroupItem simWork = Group(u"Work", STORAGE_POSITION_USIM, 0);  // takes a free SIM group slot
  ASSERT_TRUE(e.InsertNewPBGroupItem(family, 1));
  ASSERT_TRUE(e.InsertNewPBGroupItem(simWork, 1));
  EXPECT_EQ(simWork.GetGroupIndex(), 2);
  EXPECT_EQ(e.IsPBGroupArrayIndexUsed(2), 1);
  CPBGroupItemList simGroups;
  Add(simGroups, Group(u"Sim A", STORAGE_POSITION_USIM, 3));
  Add(simGroups, Group(u"Sim B", STORAGE_POSITION_USIM, 4));
  ASSERT_TRUE(e.InsertNewPBGroupItemList(simGroups));
  EXPECT_EQ(e.GetCurrentPBGroupItemList()->GetCount(), 4);

  CPBGroupItem renamed(family);
  renamed.SetGroupName(u"Kin");
  ASSERT_TRUE(e.ReplacePBGroupItem(family, renamed));
  EXPECT_EQ(CString(e.GetCurrentPBGroupItemList()->GetHead().GetGroupName()), u"Kin");
  EXPECT_EQ(Raw(m_file).Text("SELECT name FROM contact_groups ORDER BY id"), u"Kin");

  ASSERT_TRUE(e.RemovePBGroupItem(simWork));
  EXPECT_EQ(e.IsPBGroupArrayIndexUsed(2), 0);
  ASSERT_TRUE(e.RemovePBGroupItemList(simGroups));
  EXPECT_EQ(e.GetCurrentPBGroupItemList()->GetCount(), 1);
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM contact_groups"), 1);

  CMsgGroupItem work, home;
  work.SetGroupName(u"Work");
  work.SetGroupIndex(3);
  home.SetGroupName(u"Home");  // no number yet: the next one is given
  ASSERT_TRUE(e.InsertNewMSGGroupItem(work));
  ASSERT_TRUE(e.InsertNewMSGGroupItem(home));
  EXPECT_EQ(home.GetGroupIndex(), 4);
  CMsgGroupItem rename(work);
  rename.SetGroupName(u"Office");
  ASSERT_TRUE(e.ReplaceMSGGroupItem(rename));
  CMsgGroupItem unknown;  // a folder the window did not find: nothing changes
  unknown.SetGroupName(u"Nobody");
  EXPECT_FALSE(e.ReplaceMSGGroupItem(unknown));
  EXPECT_EQ(Raw(m_file).Column("SELECT name FROM message_folders ORDER BY id"),
            (std::vector<std::u16string>{u"Office", u"Home"}));
  ASSERT_TRUE(e.RemoveMSGGroupItem(work));
  std::vector<CMsgGroupItem> folders = Items(e.GetCurrentMsgGroupItemList());
  ASSERT_EQ(folders.size(), 1u);
  EXPECT_EQ(CString(folders[0].GetGroupName()), u"Home");
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM message_folders"), 1);
}

TEST_F(EngineTest, RemovingOneSideLeavesTheOther) {
  struct Case {
    const char* name;
    BOOL (CSQLEngine::*remove)();
    std::vector<std::u16string> messages, contacts, groups;
    size_t folders;
  };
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
  POSITION head = numbers->GetHeadPosition();
  ASSERT_TRUE(e.BeginTransaction());
  ASSERT_TRUE(e.RemoveAllSpamNumberItem());
  for (POSITION pos = numbers->GetHeadPosition(); pos;) ASSERT_TRUE(e.InsertNewSpamNumberItem(numbers->GetNext(pos)));
  ASSERT_TRUE(e.EndTransaction());
  EXPECT_EQ(Texts(numbers), (std::vector<std::u16string>{u"0900", u"+44 '7'"}));
  EXPECT_EQ(numbers->GetHeadPosition(), head);
  EXPECT_EQ(Raw(m_file).Column("SELECT value FROM spam_numbers ORDER BY id"),
            (std::vector<std::u16string>{u"0900", u"+44 '7'"}));

  // A list handed in: stored and shown after the transaction.
  ASSERT_TRUE(e.BeginTransaction());
  ASSERT_TRUE(e.InsertNewSpamSentenceItem(u"free"));
  EXPECT_EQ(e.GetCurrentSpamSentenceItemList()->GetCount(), 1);
  ASSERT_TRUE(e.EndTransaction());
  EXPECT_EQ(Texts(e.GetCurrentSpamSentenceItemList()), (std::vector<std::u16string>{u"you won", u"free"}));
  ASSERT_TRUE(e.RemoveAllSpamSentenceItem());
  EXPECT_EQ(e.GetCurrentSpamSentenceItemList()->GetCount(), 0);
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM spam_sentences"), 0);
}

TEST_F(EngineTest, AProgramCutOffInsideATransactionLeavesNoHalfChange) {
  {
    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    ASSERT_TRUE(e.InsertNewSpamNumberItem(u"1111"));
    ASSERT_TRUE(e.InsertNewSpamNumberItem(u"2222"));
    e.CloseDataBase();
  }
  InChildThatDies([&](CSQLEngine& e) {
    e.OpenDataBase(m_path);
    e.BeginTransaction();
    e.RemoveAllSpamNumberItem();
    e.InsertNewSpamNumberItem(u"3333");
  });
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  ASSERT_TRUE(e.RefreshCurrentItemList(ITEM_TYPE_SPAM_NUMBER));
  EXPECT_EQ(Texts(e.GetCurrentSpamNumberItemList()), (std::vector<std::u16string>{u"1111", u"2222"}));
}

// ---- SIM side after a session that did not close --------------------------------

TEST_F(EngineTest, SimRecordsLeftByASessionThatDidNotCloseAreDropped) {
  InChildThatDies([&](CSQLEngine& e) {
    e.OpenDataBase(m_path);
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
  e.InitializeAllIndexArrays();
  // Reference 7: two parts read, the rest missing (the reader marks it broken).
  e.IncreamentLongMSGRefIndex(7, 140);
  e.SetBrokenMessageIndex(7, 1);
  e.IncreamentLongMSGRefIndex(7, 60);
  CMessageItem broken = Message(u"first half", u"1", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
  broken.SetIndexArray(u"4,5");
  ASSERT_TRUE(e.InsertNewMessageItem(broken, 0));
  // Reference 9: complete.
  e.IncreamentLongMSGRefIndex(9, 153);
  e.SetBrokenMessageIndex(9, 1);
  e.IncreamentLongMSGRefIndex(9, 10);
  e.SetBrokenMessageIndex(9, 0);
  CMessageItem whole = Message(u"whole", u"1", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
  whole.SetIndexArray(u"6,7");
  ASSERT_TRUE(e.InsertNewMessageItem(whole, 0));
  CMessageItem single = Message(u"single", u"1", MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
  ASSERT_TRUE(e.InsertNewMessageItem(single, 0));

  Raw raw(m_file);
  EXPECT_EQ(raw.Int("SELECT long_parts * 10000 + long_length * 10 + broken FROM messages WHERE body = 'first half'"),
            2 * 10000 + 200 * 10 + 1);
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
    for (int i = 0; i < 300; ++i) {
      CMessageItem m = Message(std::u16string(400, u'a' + i % 26).c_str(), u"1");
      ASSERT_TRUE(e.InsertNewMessageItem(m, 1));
    }
    e.CloseDataBase();
    ours = ReadFile(m_file);
  }
  struct Case {
    const char* name;
    std::function<void()> make;
  };
  std::string garbage(5000, '\0');
  for (size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(i * 7919 % 251);
  std::string torn = ours;
  for (size_t i = torn.size() / 2; i < torn.size() / 2 + 3000; ++i) torn[i] = static_cast<char>(0xA5);
  const Case cases[] = {
      {"garbage", [&] { WriteFile(m_file, garbage); }},
      {"damaged pages", [&] { WriteFile(m_file, torn); }},
      {"cut short", [&] { WriteFile(m_file, ours.substr(0, ours.size() / 3)); }},
      {"another program's database", [&] {
         Raw raw(m_file);
         raw.Exec("CREATE TABLE notes(x); INSERT INTO notes VALUES('keep me')");
       }},
      {"a newer version", [&] {
         WriteFile(m_file, ours);
         Raw raw(m_file);
         raw.Exec("PRAGMA user_version = 99");
       }},
      {"a folder in its place", [&] { fs::create_directory(m_file); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& entry : fs::directory_iterator(m_dir))
      if (entry.path().filename() != "log.txt") fs::remove_all(entry.path());
    c.make();
    const bool folder = fs::is_directory(m_file);
    const std::string before = folder ? "" : ReadFile(m_file);
    WriteFile(m_file.string() + "-wal", folder ? "" : "wal bytes");

    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    std::vector<fs::path> aside;
    for (const auto& entry : fs::directory_iterator(m_dir))
      if (entry.path().filename().string().rfind("CoreData-unreadable-", 0) == 0) aside.push_back(entry.path());
    ASSERT_GE(aside.size(), 1u);
    fs::path kept;
    for (const fs::path& p : aside)
      if (p.extension() == ".db") kept = p;
    ASSERT_FALSE(kept.empty());
    if (!folder) {
      EXPECT_EQ(ReadFile(kept), before);  // nothing of it is lost
      EXPECT_EQ(ReadFile(kept.string() + "-wal"), "wal bytes");
    }
    std::string log = Log();
    EXPECT_NE(log.find("[DB][ERROR] The database"), std::string::npos);
    EXPECT_NE(log.find(kept.filename().string()), std::string::npos);

    // The new file works.
    CMessageItem m = Message(u"after", u"1");
    ASSERT_TRUE(e.InsertNewMessageItem(m, 1));
    ASSERT_TRUE(e.RefreshCurrentItemList(0));
    EXPECT_EQ(MessageTexts(e), (std::vector<std::u16string>{u"after"}));
    EXPECT_EQ(Raw(m_file).Int("PRAGMA application_id"), 0x54434D44);
  }
}

TEST_F(EngineTest, AFileOfTheFirstLayoutIsMigratedWithItsData) {
  {
    CSQLEngine e;
    ASSERT_TRUE(e.OpenDataBase(m_path));
    e.CloseDataBase();
  }
  {
    // Back to the first layout, with one message in it.
    Raw raw(m_file);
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
  EXPECT_EQ(raw.Int("SELECT broken FROM messages"), 0);
  EXPECT_TRUE(fs::directory_iterator(m_dir) != fs::directory_iterator());
  for (const auto& entry : fs::directory_iterator(m_dir))
    EXPECT_EQ(entry.path().filename().string().find("unreadable"), std::string::npos);
}

// ---- threads ------------------------------------------------------------------

TEST_F(EngineTest, ReaderThreadsInsertWhileAnotherThreadWalksTheLists) {
  CSQLEngine e;
  ASSERT_TRUE(e.OpenDataBase(m_path));
  constexpr int kThreads = 3, kEach = 300;
  std::atomic<int> running{kThreads};
  std::vector<std::thread> readers;
  for (int t = 0; t < kThreads; ++t) {
    readers.emplace_back([&e, &running, t] {
      for (int i = 0; i < kEach; ++i) {
        CString text;
        text.Format(u"t%d-%d", t, i);
        CMessageItem m = Message(text, text, MESSAGE_STORED_POSITION_INBOX, STORAGE_POSITION_USIM);
        e.InsertNewMessageItem(m, 0);
        if (i % 10 == 0) {
          CPhoneBookItemList batch;
          for (int k = 0; k < 5; ++k) Add(batch, Contact(text, text, STORAGE_POSITION_USIM, -3));
          e.InsertNewPhonebookItemList(batch);
        }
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
  while (running > 0 || walks == 0) {
    if (walks % 25 == 24 && !list->IsEmpty()) {
      CMessageItemList first;
      first.AddTail(list->GetHead());
      if (e.RemoveMessageItemList(first)) {
        ++removed;
        --seen;
      }
    }
    INT_PTR count = 0;
    int last = 0;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      const CMessageItem& m = list->GetNext(pos);
      whole = whole && CString(m.GetMainMessage()) == m.GetSendOrReceivedPhoneNumber();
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
  for (std::thread& r : readers) r.join();
  EXPECT_TRUE(whole);
  EXPECT_TRUE(ordered);
  EXPECT_TRUE(growing);
  EXPECT_EQ(list->GetCount(), kThreads * kEach - removed);
  EXPECT_EQ(e.GetCurrentPhoneBookItemList()->GetCount(), kThreads * (kEach / 10) * 5);
  // SIM contacts took distinct slots.
  std::set<int> slots;
  for (const CPhoneBookItem& c : Items(e.GetCurrentPhoneBookItemList())) slots.insert(c.GetUSIMIndex());
  EXPECT_EQ(slots.size(), static_cast<size_t>(kThreads * (kEach / 10) * 5));
  EXPECT_EQ(Raw(m_file).Int("SELECT count(*) FROM messages"), kThreads * kEach - removed);
}

}  // namespace
