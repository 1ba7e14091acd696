// The database engine next to the same work done directly with prepared
// SQLite statements, on the same layout, in the same run: inserting 10,000
// messages and 2,000 contacts one call at a time, refreshing every list, and
// reopening (a new engine opens the file and loads every list, as at program
// start). At the end each engine time is printed as a multiple of its direct
// counterpart; the goal is at most 1.5.
#include <SQLEngine.h>
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <tav/path.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kMessages = 10000;
constexpr int kContacts = 2000;

fs::path g_dir;

fs::path File(const char* name) { return g_dir / name; }

CString SystemPath(const fs::path& p) { return CString(tav::SystemPath(p.string()).c_str()); }

void RemoveDb(const fs::path& p) {
  for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p.string() + suffix);
}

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
      m.SetMessageType(i % 3 ? MESSAGE_TYPE_RECEIVED : MESSAGE_TYPE_SENT);
      m.SetMessageStoredPosition(i % 3 ? MESSAGE_STORED_POSITION_INBOX : MESSAGE_STORED_POSITION_SENT);
      m.SetStoragePosition(STORAGE_POSITION_PC);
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

// ---- direct SQLite, the measure ------------------------------------------------

struct Direct {
  sqlite3* db = nullptr;
  std::map<std::string, sqlite3_stmt*> stmts;

  explicit Direct(const fs::path& p) {
    sqlite3_open_v2(p.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
  }
  ~Direct() {
    for (auto& s : stmts) sqlite3_finalize(s.second);
    sqlite3_close(db);
  }
  sqlite3_stmt* Stmt(const std::string& sql) {
    sqlite3_stmt*& s = stmts[sql];
    if (!s) sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
    return s;
  }
  static void Text(sqlite3_stmt* s, int n, LPCTSTR t) {
    sqlite3_bind_text16(s, n, t, static_cast<int>(std::char_traits<char16_t>::length(t) * 2), SQLITE_STATIC);
  }
  static LPCTSTR Col(sqlite3_stmt* s, int n) { return static_cast<LPCTSTR>(sqlite3_column_text16(s, n)); }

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
    sqlite3_bind_int64(s, 8, m.GetSendOrReceivedTimeHigh());
    sqlite3_bind_int64(s, 9, m.GetSendOrReceivedTimeLow());
    sqlite3_bind_int64(s, 10, m.GetReadOrNotStatus());
    sqlite3_bind_int64(s, 11, m.GetDuplicateRecvMsg());
    sqlite3_bind_int64(s, 12, m.GetReference());
    sqlite3_bind_int64(s, 13, m.GetNoReplay());
    sqlite3_bind_int(s, 14, m.IsDuplicatePass());
    sqlite3_bind_int(s, 15, m.GetMessageClass());
    sqlite3_step(s);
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

  // Every list read afresh into the given lists.
  void LoadAll(CMessageItemList& messages, CPhoneBookItemList& contacts, CMsgGroupItemList& folders,
               CPBGroupItemList& groups, CSpamItemList& numbers, CSpamItemList& sentences) {
    messages.RemoveAll();
    sqlite3_stmt* s = Stmt(
        "SELECT id, usim_index, msg_type, folder, storage, index_array, body, number, time_high, time_low,"
        " is_read, duplicate, ref_number, no_reply, duplicate_pass, msg_class FROM messages ORDER BY id");
    while (sqlite3_step(s) == SQLITE_ROW) {
      CMessageItem m;
      m.SetIndex(sqlite3_column_int(s, 0));
      m.SetUSIMIndex(sqlite3_column_int(s, 1));
      m.SetMessageType(static_cast<_MESSAGE_TYPE>(sqlite3_column_int(s, 2)));
      m.SetMessageStoredPosition(static_cast<_MESSAGE_STORED_POSITION>(sqlite3_column_int(s, 3)));
      m.SetStoragePosition(static_cast<_STORAGE_POSITION>(sqlite3_column_int(s, 4)));
      m.SetIndexArray(Col(s, 5));
      m.SetMainMessage(Col(s, 6));
      m.SetSendOrReceivedPhoneNumber(Col(s, 7));
      m.SetSendOrReceivedTime(static_cast<UINT>(sqlite3_column_int64(s, 8)),
                              static_cast<UINT>(sqlite3_column_int64(s, 9)), 1);
      m.SetReadOrNotStatus(static_cast<UINT>(sqlite3_column_int64(s, 10)));
      m.SetDuplicateRecvMsg(static_cast<UINT>(sqlite3_column_int64(s, 11)));
      m.SetReference(static_cast<UINT>(sqlite3_column_int64(s, 12)));
      m.SetNoReply(static_cast<UINT>(sqlite3_column_int64(s, 13)));
      if (sqlite3_column_int(s, 14)) m.SetDuplicatePass();
      m.SetMessageClass(sqlite3_column_int(s, 15));
      messages.AddTail(m);
    }
    sqlite3_reset(s);
    contacts.RemoveAll();
    s = Stmt(
        "SELECT id, usim_index, storage, name, group_index, cell, office, home, other, fax, email, memo,"
        " birth_month, birth_day, picture FROM contacts ORDER BY id");
    while (sqlite3_step(s) == SQLITE_ROW) {
      CPhoneBookItem c;
      c.SetIndex(sqlite3_column_int(s, 0));
      c.SetUSIMIndex(sqlite3_column_int(s, 1));
      c.SetStoragePosition(static_cast<_STORAGE_POSITION>(sqlite3_column_int(s, 2)));
      c.SetName(Col(s, 3));
      c.SetGroupIndex(sqlite3_column_int(s, 4));
      c.SetCellPhoneNumber(Col(s, 5));
      c.SetOfficeNumber(Col(s, 6));
      c.SetHomeNumber(Col(s, 7));
      c.SetETCNumber(Col(s, 8));
      c.SetFaxNumber(Col(s, 9));
      c.SetEmail(Col(s, 10));
      c.SetMemo(Col(s, 11));
      c.SetBirthDay(static_cast<UINT>(sqlite3_column_int64(s, 12)), static_cast<UINT>(sqlite3_column_int64(s, 13)));
      c.SetPictureName(Col(s, 14));
      contacts.AddTail(c);
    }
    sqlite3_reset(s);
    folders.RemoveAll();
    s = Stmt("SELECT id, group_index, name FROM message_folders ORDER BY id");
    while (sqlite3_step(s) == SQLITE_ROW) {
      CMsgGroupItem g;
      g.SetIndex(sqlite3_column_int(s, 0));
      g.SetGroupIndex(sqlite3_column_int(s, 1));
      g.SetGroupName(Col(s, 2));
      folders.AddTail(g);
    }
    sqlite3_reset(s);
    groups.RemoveAll();
    s = Stmt("SELECT id, storage, group_index, name FROM contact_groups ORDER BY id");
    while (sqlite3_step(s) == SQLITE_ROW) {
      CPBGroupItem g;
      g.SetIndex(sqlite3_column_int(s, 0));
      g.SetGroupStoragePosition(static_cast<_STORAGE_POSITION>(sqlite3_column_int(s, 1)));
      g.SetGroupIndex(sqlite3_column_int(s, 2));
      g.SetGroupName(Col(s, 3));
      groups.AddTail(g);
    }
    sqlite3_reset(s);
    for (auto [sql, list] : {std::pair{"SELECT value FROM spam_numbers ORDER BY id", &numbers},
                             std::pair{"SELECT value FROM spam_sentences ORDER BY id", &sentences}}) {
      list->RemoveAll();
      s = Stmt(sql);
      while (sqlite3_step(s) == SQLITE_ROW) {
        CString text(Col(s, 0));
        list->AddTail(text);
      }
      sqlite3_reset(s);
    }
  }
};

// An empty file of the engine's layout.
void MakeEmpty(const fs::path& p) {
  RemoveDb(p);
  CSQLEngine e;
  e.OpenDataBase(SystemPath(p));
  e.CloseDataBase();
}

// A file holding the messages, the contacts and a few of each other kind.
void MakeFull(const fs::path& p) {
  RemoveDb(p);
  CSQLEngine e;
  e.OpenDataBase(SystemPath(p));
  e.BeginTransaction();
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

void RefreshAll(CSQLEngine& e) {
  for (int kind : {0, 1, 2, 3, 5, 6}) e.RefreshCurrentItemList(kind);
}

// ---- inserts --------------------------------------------------------------------

void Engine_Insert(benchmark::State& state) {
  const fs::path p = File("engine.db");
  for (auto _ : state) {
    state.PauseTiming();
    MakeEmpty(p);
    auto* e = new CSQLEngine;
    e->OpenDataBase(SystemPath(p));
    std::vector<CMessageItem> messages = Messages();
    std::vector<CPhoneBookItem> contacts = Contacts();
    state.ResumeTiming();
    for (CMessageItem& m : messages) e->InsertNewMessageItem(m, 1);
    for (CPhoneBookItem& c : contacts) e->InsertNewPhonebookItem(c);
    state.PauseTiming();
    delete e;
    state.ResumeTiming();
  }
  state.counters["items/s"] =
      benchmark::Counter(double(state.iterations()) * (kMessages + kContacts), benchmark::Counter::kIsRate);
}

void Direct_Insert(benchmark::State& state) {
  const fs::path p = File("direct.db");
  for (auto _ : state) {
    state.PauseTiming();
    MakeEmpty(p);
    auto* d = new Direct(p);
    std::vector<CMessageItem> messages = Messages();
    std::vector<CPhoneBookItem> contacts = Contacts();
    state.ResumeTiming();
    for (const CMessageItem& m : messages) d->InsertMessage(m);
    for (const CPhoneBookItem& c : contacts) d->InsertContact(c);
    state.PauseTiming();
    delete d;
    state.ResumeTiming();
  }
  state.counters["items/s"] =
      benchmark::Counter(double(state.iterations()) * (kMessages + kContacts), benchmark::Counter::kIsRate);
}

// ---- refreshing every list ---------------------------------------------------------

void Engine_RefreshAll(benchmark::State& state) {
  const fs::path p = File("engine-full.db");
  MakeFull(p);
  CSQLEngine e;
  e.OpenDataBase(SystemPath(p));
  RefreshAll(e);
  for (auto _ : state) RefreshAll(e);
  benchmark::DoNotOptimize(e.GetCurrentMessageItemList()->GetCount());
}

void Direct_RefreshAll(benchmark::State& state) {
  const fs::path p = File("direct-full.db");
  MakeFull(p);
  Direct d(p);
  CMessageItemList messages;
  CPhoneBookItemList contacts;
  CMsgGroupItemList folders;
  CPBGroupItemList groups;
  CSpamItemList numbers, sentences;
  for (auto _ : state) d.LoadAll(messages, contacts, folders, groups, numbers, sentences);
  benchmark::DoNotOptimize(messages.GetCount());
}

// ---- reopening ------------------------------------------------------------------

void Engine_Reopen(benchmark::State& state) {
  const fs::path p = File("engine-full.db");
  MakeFull(p);
  for (auto _ : state) {
    CSQLEngine e;
    e.OpenDataBase(SystemPath(p));
    RefreshAll(e);
    benchmark::DoNotOptimize(e.GetCurrentMessageItemList()->GetCount());
    e.CloseDataBase();
  }
}

void Direct_Reopen(benchmark::State& state) {
  const fs::path p = File("direct-full.db");
  MakeFull(p);
  for (auto _ : state) {
    CMessageItemList messages;
    CPhoneBookItemList contacts;
    CMsgGroupItemList folders;
    CPBGroupItemList groups;
    CSpamItemList numbers, sentences;
    Direct d(p);
    d.LoadAll(messages, contacts, folders, groups, numbers, sentences);
    benchmark::DoNotOptimize(messages.GetCount());
  }
}

BENCHMARK(Engine_Insert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Direct_Insert)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Engine_RefreshAll)->Unit(benchmark::kMillisecond);
BENCHMARK(Direct_RefreshAll)->Unit(benchmark::kMillisecond);
BENCHMARK(Engine_Reopen)->Unit(benchmark::kMillisecond);
BENCHMARK(Direct_Reopen)->Unit(benchmark::kMillisecond);

// Prints the runs as usual, then each engine time over its direct time.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) m_times[r.benchmark_name()] = r.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nengine / direct (goal: at most 1.50)\n");
    for (const char* work : {"Insert", "RefreshAll", "Reopen"}) {
      auto e = m_times.find(std::string("Engine_") + work);
      auto d = m_times.find(std::string("Direct_") + work);
      for (auto& t : m_times) {
        if (t.first.rfind(std::string("Engine_") + work, 0) == 0) e = m_times.find(t.first);
        if (t.first.rfind(std::string("Direct_") + work, 0) == 0) d = m_times.find(t.first);
      }
      if (e == m_times.end() || d == m_times.end() || d->second <= 0) continue;
      std::printf("  %-11s %5.2f\n", work, e->second / d->second);
    }
  }

 private:
  std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
  // All files live in a fresh folder, also the root of every other place.
  std::string tmpl = (fs::temp_directory_path() / "tavbench-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 2;
  g_dir = tmpl;
  setenv("TAVRINO_ROOT", tmpl.c_str(), 1);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::error_code ec;
  fs::remove_all(g_dir, ec);
  return 0;
}
