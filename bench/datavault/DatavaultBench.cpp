// The database engine next to the same work done directly with prepared
// SQLite statements, on the engine's own layout and settings (write-ahead log,
// synchronous NORMAL, UTF-16 text), with the same rows, in the same run:
//   BulkInsert  10,000 messages and 5,000 contacts in one transaction;
//   LoadAtStart opening the file and loading every list, as at program start;
//   FolderByDate the inbox sorted by date, newest first;
//   ContactSearch the contacts whose name or number holds a text.
// The engine answers the last two from the lists it hands out (as the windows
// do); plain SQLite answers them with a query. At the end each engine time is
// printed as a multiple of its plain SQLite counterpart; the goal is at most 1.5.
#include <SQLEngine.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <tav/path.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMessages = 10000;
// The search benchmarks expect exactly 100 matches, the names numbered 1200 to 1299, so this must
// stay at 1300 or more.
constexpr int kContacts = 5000;

// Set once in main before a benchmark runs; File builds its paths on it.
fs::path g_dir;

fs::path File(const char* name) { return g_dir / name; }

// The engine gets its path in this form, while Direct opens the plain path; both reach the same
// file.
CString SystemPath(const fs::path& p) { return CString(tav::SystemPath(p.string()).c_str()); }

// The log and shared-memory files go with the database, so that a new file does not start beside
// an old log. A missing file is no error for fs::remove. Call it only while no connection to the
// file is open.
void RemoveDb(const fs::path& p) {
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p.string() + suffix);
}

// Built on the first call and then shared by both sides, so callers that hand items to the engine
// copy them first.
const std::vector<CMessageItem>& Messages() {
  static std::vector<CMessageItem> items = [] {
    std::vector<CMessageItem> v;
    for (int i = 0; i < kMessages; ++i) {
      CMessageItem m;
      CString text, number;
      text.Format(u"Message %d: see you at the station at %d o'clock, bring the tickets and the map please.", i,
                  i % 24);
      number.Format(u"+4917%08d", i * 7);
      m.SetMainMessage(text);
      m.SetSendOrReceivedPhoneNumber(number);
      // Every third message, from 0 on, is a sent one: of the 10,000 that makes 3,334 sent and
      // 6,666 in the inbox.
      m.SetMessageType(i % 3 ? MESSAGE_TYPE_RECEIVED : MESSAGE_TYPE_SENT);
      m.SetMessageStoredPosition(i % 3 ? MESSAGE_STORED_POSITION_INBOX : MESSAGE_STORED_POSITION_SENT);
      m.SetStoragePosition(STORAGE_POSITION_PC);
      // The high word grows with i, so a later message is a newer one and no two share a high
      // word. Sorting newest first therefore reverses the order of insertion.
      m.SetSendOrReceivedTime(0x01DB0000u + i, 0x10000000u + i, 1);
      m.SetReadOrNotStatus(i % 2);
      v.push_back(m);
    }
    return v;
  }();
  return items;
}

const std::vector<CPhoneBookItem>& Contacts() {
  static std::vector<CPhoneBookItem> items = [] {
    std::vector<CPhoneBookItem> v;
    for (int i = 0; i < kContacts; ++i) {
      CPhoneBookItem c;
      CString name, cell, mail;
      // The four-digit padding keeps the number of matches at 100. Unpadded, "tact 12" would also
      // hit 12 and 120 to 129, which makes 111.
      name.Format(u"Contact %04d", i);
      cell.Format(u"0170%07d", i);
      mail.Format(u"contact%d@example.org", i);
      c.SetName(name);
      c.SetCellPhoneNumber(cell);
      c.SetEmail(mail);
      c.SetStoragePosition(STORAGE_POSITION_PC);
      c.SetGroupIndex(-2);
      v.push_back(c);
    }
    return v;
  }();
  return items;
}

// ---- plain SQLite, the measure ---------------------------------------------------
// Rows read into plain structs: the cost of the library itself, which the
// engine's items and lists add to.

struct MessageRow {
  // The strings are copies, because the text SQLite hands out for a column is gone after the next
  // step.
  int id = 0, usimIndex = 0, type = 0, folder = 0, storage = 0, duplicatePass = 0, msgClass = 0;
  uint32_t timeHigh = 0, timeLow = 0, isRead = 0, duplicate = 0, reference = 0, noReply = 0;
  std::u16string indexArray, body, number;
};

struct ContactRow {
  int id = 0, usimIndex = 0, storage = 0, group = 0, birthMonth = 0, birthDay = 0;
  std::vector<std::u16string> texts;  // name, cell, office, home, other, fax, email, memo, picture
};

struct GroupRow {
  // For message folders storage stays 0, as their query reads no such column.
  int id = 0, groupIndex = 0, storage = 0;
  std::u16string name;
};

struct Tables {
  std::vector<MessageRow> messages;
  std::vector<ContactRow> contacts;
  std::vector<GroupRow> folders, groups;
  std::vector<std::u16string> spamNumbers, spamSentences;
};

// Owns one connection and the statements prepared on it, keyed by their SQL text, so that a
// repeated query is compiled once per connection.
struct Direct {
  sqlite3* db = nullptr;
  std::map<std::string, sqlite3_stmt*> stmts;

  explicit Direct(const fs::path& p) {
    // NOMUTEX leaves out SQLite's lock on the connection, so a Direct may be used by only one
    // thread at a time.
    sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The journal mode is stored in the file, but synchronous belongs to the connection and has to
    // be set after each opening.
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, 10000);
  }
  ~Direct() {
    // Statements go first: sqlite3_close refuses to close a connection that still has some.
    // Finalizing a null one does nothing.
    for (auto& s : stmts) sqlite3_finalize(s.second);
    sqlite3_close(db);
  }
  sqlite3_stmt* Stmt(const std::string& sql) {
    // A reference into the map: a new key starts as null and the prepare below fills the entry in
    // place. The statement is shared by all callers with the same text, so each must reset it when
    // done.
    sqlite3_stmt*& s = stmts[sql];
    if (!s) sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return s;
  }
  // SQLite wants the length in bytes, hence the doubling: "Contact 0001" is 12 characters and 24
  // bytes. SQLITE_STATIC means that SQLite makes no copy, so the text must stay where it is until
  // the statement has been stepped and reset. It must not be null.
  static void Text(sqlite3_stmt* s, int n, LPCTSTR t) {
    sqlite3_bind_text16(s, n, t, static_cast<int>(std::char_traits<char16_t>::length(t) * 2), SQLITE_STATIC);
  }
  // The pointer lasts only until the next step or reset, so callers copy it into a string at once.
  // A NULL column would give a null pointer; the columns read this way must hold text.
  static LPCTSTR Col(sqlite3_stmt* s, int n) { return static_cast<LPCTSTR>(sqlite3_column_text16(s, n)); }

  // Meant to run inside the caller's transaction; outside one, SQLite would commit after each row.
  void InsertMessage(const CMessageItem& m) {
    sqlite3_stmt* s = Stmt(
        "INSERT INTO messages(usim_index, msg_type, folder, storage, index_array, body, number, time_high,"
        " time_low, is_read, duplicate, ref_number, no_reply, duplicate_pass, msg_class, long_parts,"
        " long_length, broken) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, 0, 0, 0)");
    sqlite3_bind_int(s, 1, m.GetUSIMIndex());
    sqlite3_bind_int(s, 2, m.GetMessageType());
    sqlite3_bind_int(s, 3, m.GetMessageStoredPosition());
    sqlite3_bind_int(s, 4, m.GetStoragePosition());
    Text(s, 5, m.GetIndexArray());
    Text(s, 6, m.GetMainMessage());
    Text(s, 7, m.GetSendOrReceivedPhoneNumber());
    // Bound as 64 bits so that an unsigned value above 0x7FFFFFFF is stored as a positive number
    // and sorts correctly; ReadMessage narrows it back to 32 bits.
    sqlite3_bind_int64(s, 8, m.GetSendOrReceivedTimeHigh());
    sqlite3_bind_int64(s, 9, m.GetSendOrReceivedTimeLow());
    sqlite3_bind_int64(s, 10, m.GetReadOrNotStatus());
    sqlite3_bind_int64(s, 11, m.GetDuplicateRecvMsg());
    sqlite3_bind_int64(s, 12, m.GetReference());
    sqlite3_bind_int64(s, 13, m.GetNoReplay());
    sqlite3_bind_int(s, 14, m.IsDuplicatePass());
    sqlite3_bind_int(s, 15, m.GetMessageClass());
    sqlite3_step(s);
    // Without the reset, the binds of the next call would be refused, as the statement would still
    // count as running.
    sqlite3_reset(s);
  }
  void InsertContact(const CPhoneBookItem& c) {
    sqlite3_stmt* s = Stmt(
        "INSERT INTO contacts(usim_index, storage, name, group_index, cell, office, home, other, fax, email,"
        " memo, birth_month, birth_day, picture) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)");
    sqlite3_bind_int(s, 1, c.GetUSIMIndex());
    sqlite3_bind_int(s, 2, c.GetStoragePosition());
    Text(s, 3, c.GetName());
    sqlite3_bind_int(s, 4, c.GetGroupIndex());
    Text(s, 5, c.GetCellPhoneNumber());
    Text(s, 6, c.GetOfficeNumber());
    Text(s, 7, c.GetHomeNumber());
    Text(s, 8, c.GetETCNumber());
    Text(s, 9, c.GetFaxNumber());
    Text(s, 10, c.GetEmail());
    Text(s, 11, c.GetMemo());
    sqlite3_bind_int64(s, 12, c.GetBirthDayMonth());
    sqlite3_bind_int64(s, 13, c.GetBirthDayDay());
    Text(s, 14, c.GetPictureName());
    sqlite3_step(s);
    sqlite3_reset(s);
  }

  // Every table read afresh into plain rows.
  void LoadAll(Tables& t) {
    // Drops what an earlier load left, since the loops below only append.
    t = Tables();
    // ReadMessage takes the columns by position, so their order here must match it.
    sqlite3_stmt* s = Stmt(
        "SELECT id, usim_index, msg_type, folder, storage, index_array, body, number, time_high, time_low,"
        " is_read, duplicate, ref_number, no_reply, duplicate_pass, msg_class FROM messages ORDER BY id");
    while (sqlite3_step(s) == SQLITE_ROW) {
      MessageRow m;
      ReadMessage(s, m);
      t.messages.push_back(std::move(m));
    }
    sqlite3_reset(s);
    s = Stmt(
        "SELECT id, usim_index, storage, name, group_index, cell, office, home, other, fax, email, memo,"
        " birth_month, birth_day, picture FROM contacts ORDER BY id");
    while (sqlite3_step(s) == SQLITE_ROW) {
      ContactRow c;
      c.id = sqlite3_column_int(s, 0);
      c.usimIndex = sqlite3_column_int(s, 1);
      c.storage = sqlite3_column_int(s, 2);
      // Column 3 is the name and goes to texts below, which is why the numbers skip from 2 to 4.
      c.group = sqlite3_column_int(s, 4);
      c.birthMonth = sqlite3_column_int(s, 12);
      c.birthDay = sqlite3_column_int(s, 13);
      // The text columns in the order ContactRow names them; 4, 12 and 13 are missing because they
      // were read as numbers above.
      for (int k : {3, 5, 6, 7, 8, 9, 10, 11, 14}) c.texts.emplace_back(Col(s, k));
      t.contacts.push_back(std::move(c));
    }
    sqlite3_reset(s);
    s = Stmt("SELECT id, group_index, name FROM message_folders ORDER BY id");
    while (sqlite3_step(s) == SQLITE_ROW) t.folders.push_back({sqlite3_column_int(s, 0), sqlite3_column_int(s, 1), 0, Col(s, 2)});
    sqlite3_reset(s);
    // Storage comes before the group index here but after it in GroupRow, so columns 1 and 2 are
    // swapped when the row is built.
    s = Stmt("SELECT id, storage, group_index, name FROM contact_groups ORDER BY id");
    while (sqlite3_step(s) == SQLITE_ROW)
      t.groups.push_back({sqlite3_column_int(s, 0), sqlite3_column_int(s, 2), sqlite3_column_int(s, 1), Col(s, 3)});
    sqlite3_reset(s);
    // The two spam tables have the same shape, so one loop serves both, each query paired with the
    // list it fills.
    for (auto [sql, list] : {std::pair{"SELECT value FROM spam_numbers ORDER BY id", &t.spamNumbers},
                             std::pair{"SELECT value FROM spam_sentences ORDER BY id", &t.spamSentences}}) {
      s = Stmt(sql);
      while (sqlite3_step(s) == SQLITE_ROW) list->emplace_back(Col(s, 0));
      sqlite3_reset(s);
    }
  }

  // Shared by LoadAll and the folder query: both must select the same sixteen columns in this
  // order.
  static void ReadMessage(sqlite3_stmt* s, MessageRow& m) {
    m.id = sqlite3_column_int(s, 0);
    m.usimIndex = sqlite3_column_int(s, 1);
    m.type = sqlite3_column_int(s, 2);
    m.folder = sqlite3_column_int(s, 3);
    m.storage = sqlite3_column_int(s, 4);
    m.indexArray = Col(s, 5);
    m.body = Col(s, 6);
    m.number = Col(s, 7);
    m.timeHigh = static_cast<uint32_t>(sqlite3_column_int64(s, 8));
    m.timeLow = static_cast<uint32_t>(sqlite3_column_int64(s, 9));
    m.isRead = static_cast<uint32_t>(sqlite3_column_int64(s, 10));
    m.duplicate = static_cast<uint32_t>(sqlite3_column_int64(s, 11));
    m.reference = static_cast<uint32_t>(sqlite3_column_int64(s, 12));
    m.noReply = static_cast<uint32_t>(sqlite3_column_int64(s, 13));
    m.duplicatePass = sqlite3_column_int(s, 14);
    m.msgClass = sqlite3_column_int(s, 15);
  }
};

// An empty file of the engine's layout.
void MakeEmpty(const fs::path& p) {
  // The engine creates the tables, so the direct inserts run against its real layout. It is closed
  // again before the caller opens the file.
  RemoveDb(p);
  CSQLEngine e;
  e.OpenDataBase(SystemPath(p));
  e.CloseDataBase();
}

// A file holding the messages, the contacts and a few of each other kind.
void MakeFull(const fs::path& p) {
  // Written through the engine for both sides, so each reads a file with the same rows. The
  // library may call a benchmark function several times while it looks for an iteration count, so
  // the file is rebuilt from nothing each time.
  RemoveDb(p);
  CSQLEngine e;
  e.OpenDataBase(SystemPath(p));
  e.BeginTransaction();
  // Copies by value, because the list behind Messages() is reused by later benchmarks.
  for (CMessageItem m : Messages()) e.InsertNewMessageItem(m, 1);
  for (CPhoneBookItem c : Contacts()) e.InsertNewPhonebookItem(c);
  for (int i = 1; i <= 10; ++i) {
    CMsgGroupItem f;
    CPBGroupItem g;
    CString name;
    name.Format(u"Group %d", i);
    f.SetGroupName(name);
    f.SetGroupIndex(i);
    g.SetGroupName(name);
    g.SetGroupIndex(i);
    g.SetGroupStoragePosition(STORAGE_POSITION_PC);
    e.InsertNewMSGGroupItem(f);
    e.InsertNewPBGroupItem(g, 1);
    CString spam;
    spam.Format(u"0900%d", i);
    e.InsertNewSpamNumberItem(spam);
    e.InsertNewSpamSentenceItem(name);
  }
  e.EndTransaction();
  e.CloseDataBase();
}

// The engine's counterpart of Direct::LoadAll; the list benchmarks call it once before their loop,
// the load benchmark inside it.
void RefreshAll(CSQLEngine& e) {
  for (int kind : {0, 1, 2, 3, 5, 6}) e.RefreshCurrentItemList(kind);
}

const char16_t kSearch[] = u"tact 12";  // the names "Contact 1200" to "Contact 1299"

// Only the text is lowered, so the needle must already be in lower case. "Contact 1234" becomes
// "contact 1234", where "tact 12" is found at position 3. The copy made for each call is part of
// the measured search.
bool HoldsNoCase(LPCTSTR text, const CString& lowerNeedle) {
  CString t(text);
  t.MakeLower();
  return t.Find(lowerNeedle) >= 0;
}

// ---- bulk insert ------------------------------------------------------------------

void Engine_BulkInsert(benchmark::State& state) {
  const fs::path p = File("engine.db");
  for (auto _ : state) {
    state.PauseTiming();
    MakeEmpty(p);
    // On the heap, so that it can be destroyed at a chosen point, while the clock is stopped.
    auto* e = new CSQLEngine;
    e->OpenDataBase(SystemPath(p));
    // Fresh copies for the engine to work on, made outside the measured time.
    std::vector<CMessageItem> messages = Messages();
    std::vector<CPhoneBookItem> contacts = Contacts();
    state.ResumeTiming();
    e->BeginTransaction();
    for (CMessageItem& m : messages) e->InsertNewMessageItem(m, 1);
    for (CPhoneBookItem& c : contacts) e->InsertNewPhonebookItem(c);
    // Inside the measured time, so the cost of the commit counts on both sides.
    e->EndTransaction();
    state.PauseTiming();
    // Counts the engine's own list without a refresh, so the inserts must have kept it up to date.
    // A failed run is left out of the ratios.
    if (e->GetCurrentMessageItemList()->GetCount() != kMessages) state.SkipWithError("messages missing");
    delete e;
    // The clock has to run again here, because the pause at the top of the next round expects a
    // running one.
    state.ResumeTiming();
  }
  // The total number of items divided by the measured time: 10 rounds make 150,000 items.
  state.counters["items/s"] =
      benchmark::Counter(double(state.iterations()) * (kMessages + kContacts), benchmark::Counter::kIsRate);
}

void Direct_BulkInsert(benchmark::State& state) {
  const fs::path p = File("direct.db");
  for (auto _ : state) {
    state.PauseTiming();
    MakeEmpty(p);
    auto* d = new Direct(p);
    std::vector<CMessageItem> messages = Messages();
    std::vector<CPhoneBookItem> contacts = Contacts();
    state.ResumeTiming();
    // IMMEDIATE takes the write lock at once instead of at the first insert.
    sqlite3_exec(d->db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    // These rows go only to the file, while the engine also keeps its list in memory; that extra
    // work is part of the ratio.
    for (const CMessageItem& m : messages) d->InsertMessage(m);
    for (const CPhoneBookItem& c : contacts) d->InsertContact(c);
    sqlite3_exec(d->db, "COMMIT", nullptr, nullptr, nullptr);
    state.PauseTiming();
    // Closing the last connection also moves the write-ahead log into the database file, which is
    // kept out of the time.
    delete d;
    state.ResumeTiming();
  }
  state.counters["items/s"] =
      benchmark::Counter(double(state.iterations()) * (kMessages + kContacts), benchmark::Counter::kIsRate);
}

// ---- load at start ------------------------------------------------------------------

void Engine_LoadAtStart(benchmark::State& state) {
  const fs::path p = File("engine-full.db");
  MakeFull(p);
  for (auto _ : state) {
    // A new engine each round, so that opening the file is measured along with loading.
    CSQLEngine e;
    e.OpenDataBase(SystemPath(p));
    RefreshAll(e);
    benchmark::DoNotOptimize(e.GetCurrentMessageItemList()->GetCount());
    state.PauseTiming();
    e.CloseDataBase();
    state.ResumeTiming();
  }
}

void Direct_LoadAtStart(benchmark::State& state) {
  const fs::path p = File("direct-full.db");
  MakeFull(p);
  for (auto _ : state) {
    // Freed at the end of the round, after the clock has resumed, so releasing the rows counts, as
    // does the engine's destructor on the other side.
    Tables t;
    // A new connection each round starts with no prepared statements, so compiling the queries is
    // part of the load.
    auto* d = new Direct(p);
    d->LoadAll(t);
    benchmark::DoNotOptimize(t.messages.size());
    state.PauseTiming();
    delete d;
    state.ResumeTiming();
  }
}

// ---- a folder sorted by date ---------------------------------------------------------

void Engine_FolderByDate(benchmark::State& state) {
  const fs::path p = File("engine-full.db");
  MakeFull(p);
  CSQLEngine e;
  e.OpenDataBase(SystemPath(p));
  // Loaded once before the loop; the rounds only read the list in memory.
  RefreshAll(e);
  CMessageItemList* list = e.GetCurrentMessageItemList();
  for (auto _ : state) {
    // Pointers into the engine's list, valid as long as the list is not changed during the round.
    std::vector<const CMessageItem*> inbox;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      // GetNext returns the item at pos and then moves pos on; it becomes null after the last item
      // and ends the loop.
      const CMessageItem& m = list->GetNext(pos);
      if (m.GetMessageStoredPosition() == MESSAGE_STORED_POSITION_INBOX) inbox.push_back(&m);
    }
    // Compares the two halves of a 64-bit time, the high one first. With this data the high words
    // always differ, so the low ones never decide.
    std::sort(inbox.begin(), inbox.end(), [](const CMessageItem* a, const CMessageItem* b) {
      if (a->GetSendOrReceivedTimeHigh() != b->GetSendOrReceivedTimeHigh())
        return a->GetSendOrReceivedTimeHigh() > b->GetSendOrReceivedTimeHigh();
      return a->GetSendOrReceivedTimeLow() > b->GetSendOrReceivedTimeLow();
    });
    benchmark::DoNotOptimize(inbox.data());
    if (inbox.empty()) state.SkipWithError("empty inbox");
  }
}

void Direct_FolderByDate(benchmark::State& state) {
  const fs::path p = File("direct-full.db");
  MakeFull(p);
  Direct d(p);
  for (auto _ : state) {
    std::vector<MessageRow> inbox;
    // Compiled in the first round only; later rounds find it in the map, though building the key
    // and looking it up still count.
    sqlite3_stmt* s = d.Stmt(
        "SELECT id, usim_index, msg_type, folder, storage, index_array, body, number, time_high, time_low,"
        " is_read, duplicate, ref_number, no_reply, duplicate_pass, msg_class FROM messages WHERE folder = ?1"
        " ORDER BY time_high DESC, time_low DESC");
    sqlite3_bind_int(s, 1, MESSAGE_STORED_POSITION_INBOX);
    while (sqlite3_step(s) == SQLITE_ROW) {
      // The row is filled in place in the vector, which saves moving it in afterwards.
      inbox.emplace_back();
      Direct::ReadMessage(s, inbox.back());
    }
    sqlite3_reset(s);
    benchmark::DoNotOptimize(inbox.data());
    if (inbox.empty()) state.SkipWithError("empty inbox");
  }
}

// ---- a contact search ----------------------------------------------------------------

void Engine_ContactSearch(benchmark::State& state) {
  const fs::path p = File("engine-full.db");
  MakeFull(p);
  CSQLEngine e;
  e.OpenDataBase(SystemPath(p));
  RefreshAll(e);
  CPhoneBookItemList* list = e.GetCurrentPhoneBookItemList();
  const CString needle(kSearch);
  for (auto _ : state) {
    std::vector<const CPhoneBookItem*> found;
    for (POSITION pos = list->GetHeadPosition(); pos;) {
      const CPhoneBookItem& c = list->GetNext(pos);
      // The same condition as the LIKE query on the other side; the number is looked at only if
      // the name does not match.
      if (HoldsNoCase(c.GetName(), needle) || HoldsNoCase(c.GetCellPhoneNumber(), needle)) found.push_back(&c);
    }
    benchmark::DoNotOptimize(found.data());
    // An exact count on both sides shows that they answer the same question.
    if (found.size() != 100) state.SkipWithError("wrong matches");
  }
}

void Direct_ContactSearch(benchmark::State& state) {
  const fs::path p = File("direct-full.db");
  MakeFull(p);
  Direct d(p);
  // LIKE ignores the case of ASCII letters by default, as HoldsNoCase does by lowering. Declared
  // outside the loop because the bound text is not copied.
  const std::u16string pattern = std::u16string(u"%") + kSearch + u"%";
  for (auto _ : state) {
    std::vector<ContactRow> found;
    sqlite3_stmt* s = d.Stmt("SELECT id, name, cell, email FROM contacts WHERE name LIKE ?1 OR cell LIKE ?1 ORDER BY id");
    Direct::Text(s, 1, pattern.c_str());
    while (sqlite3_step(s) == SQLITE_ROW) {
      ContactRow c;
      c.id = sqlite3_column_int(s, 0);
      // Here texts holds just name, cell and email, not the nine entries that LoadAll stores.
      for (int k : {1, 2, 3}) c.texts.emplace_back(Direct::Col(s, k));
      found.push_back(std::move(c));
    }
    sqlite3_reset(s);
    benchmark::DoNotOptimize(found.data());
    if (found.size() != 100) state.SkipWithError("wrong matches");
  }
}

// A fixed count spares the trial runs, each of which would rebuild the file every round. It also
// adds a suffix to the reported name, which is why Finalize matches by prefix.
BENCHMARK(Engine_BulkInsert)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Direct_BulkInsert)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(Engine_LoadAtStart)->Unit(benchmark::kMillisecond);
BENCHMARK(Direct_LoadAtStart)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_FolderByDate)->Unit(benchmark::kMillisecond);
BENCHMARK(Direct_FolderByDate)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_ContactSearch)->Unit(benchmark::kMillisecond);
BENCHMARK(Direct_ContactSearch)->Unit(benchmark::kMillisecond);

// Prints the runs as usual, then each engine time over its direct time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Keeps the real time per iteration of each successful run; aggregates such as means are passed
  // over. If a benchmark is repeated, its last run counts.
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nengine / plain SQLite (goal: at most 1.50)\n");
    for (const char* work : {"BulkInsert", "LoadAtStart", "FolderByDate", "ContactSearch"}) {
      auto e = m_times.find(std::string("Engine_") + work);
      auto d = m_times.find(std::string("Direct_") + work);
      // Takes a name that merely begins with the wanted one, such as one with an iteration count
      // at its end.
      for (auto& t : m_times) {
        if (t.first.rfind(std::string("Engine_") + work, 0) == 0) e = m_times.find(t.first);
        if (t.first.rfind(std::string("Direct_") + work, 0) == 0) d = m_times.find(t.first);
      }
      // No line is printed if one half of the pair was filtered out or failed, or if the divisor
      // is not positive.
      if (e == m_times.end() || d == m_times.end() || d->second <= 0) continue;
      // Both halves use the same time unit, so it cancels out: 30 ms against 20 ms prints 1.500.
      std::printf("  %-13s %6.3f\n", work, e->second / d->second);
    }
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  // All files live in a fresh folder, also the root of every other place.
  std::string tmpl = (fs::temp_directory_path() / "tavbench-XXXXXX").string();
  // mkdtemp replaces the X's in tmpl itself, so tmpl holds the real folder name from here on.
  if (!mkdtemp(tmpl.data())) return 2;
  g_dir = tmpl;
  // Set before the benchmarks run, so that it is in place when the first engine is created.
  setenv("TAVRINO_ROOT", tmpl.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  // The benchmarks have closed their files by now. With the error code, a failed removal does not
  // throw and the exit code stays 0.
  fs::remove_all(g_dir, ec);
  return 0;
}
