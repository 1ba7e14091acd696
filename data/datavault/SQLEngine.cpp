#include "SQLEngine.h"

#include <GlobalFunction.h>
#include <tav/path.h>

#include <ctime>
#include <filesystem>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ItemRows.h"
#include "Schema.h"
#include "Sqlite.h"

using datavault::Connection;
using datavault::Statement;

namespace {

typedef std::lock_guard<std::recursive_mutex> Guard;

// The node holding the item with this database index, or null.
template <class T>
POSITION FindNode(CList<T, T&>& list, int key) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    POSITION at = pos;
    if (list.GetNext(pos).GetIndex() == key) return at;
  }
  return nullptr;
}

// The nodes by database index, for calls that touch many items.
template <class T>
std::unordered_map<int, POSITION> NodesByKey(CList<T, T&>& list) {
  std::unordered_map<int, POSITION> nodes;
  nodes.reserve(static_cast<size_t>(list.GetCount()));
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    POSITION at = pos;
    nodes.emplace(list.GetNext(pos).GetIndex(), at);
  }
  return nodes;
}

// The database index of the first item of the list equal to the given one.
template <class T>
int FindEqualKey(CList<T, T&>& list, const T& item) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    const T& cur = list.GetNext(pos);
    if (cur == item) return cur.GetIndex();
  }
  return -1;
}

template <class T, class Pred>
void RemoveIf(CList<T, T&>& list, Pred pred) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    POSITION at = pos;
    if (pred(list.GetNext(pos))) list.RemoveAt(at);
  }
}

template <class T>
void RemoveKeys(CList<T, T&>& list, const std::unordered_set<int>& keys) {
  if (!keys.empty()) RemoveIf(list, [&](const T& item) { return keys.count(item.GetIndex()) != 0; });
}

// Brings a list in line with the rows of a select ordered by key (key in
// column 0): equal items stay as they are, others are replaced, missing ones
// inserted in key order and surplus ones removed. Whatever order the list is
// in, it ends as the rows.
template <class T, class Same, class Load>
bool Reconcile(Statement& s, CList<T, T&>& list, Same same, Load load) {
  POSITION pos = list.GetHeadPosition();
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    int key = s.Int(0);
    while (pos && list.GetAt(pos).GetIndex() < key) {
      POSITION gone = pos;
      list.GetNext(pos);
      list.RemoveAt(gone);
    }
    if (pos && list.GetAt(pos).GetIndex() == key) {
      if (!same(s, list.GetAt(pos))) {
        T item;
        load(s, item);
        list.SetAt(pos, item);
      }
      list.GetNext(pos);
    } else {
      T item;
      load(s, item);
      if (pos) list.InsertBefore(pos, item); else list.AddTail(item);
    }
  }
  s.Reset();
  if (rc != SQLITE_DONE) return false;
  while (pos) {
    POSITION gone = pos;
    list.GetNext(pos);
    list.RemoveAt(gone);
  }
  return true;
}

// The same for a list of texts, by position.
bool ReconcileTexts(Statement& s, CList<CString, CString&>& list) {
  POSITION pos = list.GetHeadPosition();
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    if (pos) {
      CString& cur = list.GetNext(pos);
      if (!s.TextIs(0, cur)) cur = s.String(0);
    } else {
      CString text = s.String(0);
      list.AddTail(text);
    }
  }
  s.Reset();
  if (rc != SQLITE_DONE) return false;
  while (pos) {
    POSITION gone = pos;
    list.GetNext(pos);
    list.RemoveAt(gone);
  }
  return true;
}

// Messages that cannot equal each other under CMessageItem::operator== fall
// in different buckets (texts compared without case keep their length).
uint64_t MessageBucket(const CMessageItem& m) {
  uint64_t h = std::char_traits<char16_t>::length(m.GetMainMessage());
  h = h * 1000003u + std::char_traits<char16_t>::length(m.GetSendOrReceivedPhoneNumber());
  h = h * 31u + static_cast<uint32_t>(m.GetMessageStoredPosition());
  h = h * 31u + static_cast<uint32_t>(m.GetStoragePosition());
  return h * 31u + static_cast<uint32_t>(m.GetMessageType());
}

}  // namespace

CSQLEngine::CSQLEngine() : m_pDb(std::make_unique<Connection>()) { InitializeAllIndexArrays(); }

CSQLEngine::~CSQLEngine() {
  Guard g(m_lock);
  CloseLocked();
}

int CSQLEngine::GetSchemaVersion() { return datavault::SchemaVersion(); }

// ---- opening and closing ---------------------------------------------------

BOOL CSQLEngine::OpenDataBase(LPCTSTR lpszPath) {
  Guard g(m_lock);
  CloseLocked();
  if (!lpszPath || !*lpszPath) {
    CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] OpenDataBase without a file name.");
    return FALSE;
  }
  std::string native = tav::NativePath(lpszPath);
  std::string reason;
  OpenResult result = TryOpen(native, reason);
  if (result == OPEN_UNUSABLE) {
    m_pDb->Close();
    std::string aside;
    if (!KeepAside(native, aside)) {
      CGlobalFunction::DebugAndLogPrint(
          u"[DB][ERROR] The database %s cannot be read (%hs) and cannot be renamed aside; it is left as it is.",
          lpszPath, reason.c_str());
      return FALSE;
    }
    CGlobalFunction::DebugAndLogPrint(
        u"[DB][ERROR] The database %s cannot be read (%hs); it is kept as %s and a new database is started.",
        lpszPath, reason.c_str(), tav::SystemPath(aside).c_str());
    result = TryOpen(native, reason);
  }
  if (result != OPEN_OK) {
    m_pDb->Close();
    CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] Cannot open the database %s: %hs", lpszPath, reason.c_str());
    return FALSE;
  }
  CGlobalFunction::DebugAndLogPrint(u"[DB][INFO] Database opened: %s", lpszPath);
  return TRUE;
}

CSQLEngine::OpenResult CSQLEngine::TryOpen(const std::string& native, std::string& reason) {
  std::error_code ec;
  const bool existed = std::filesystem::exists(native, ec);
  const OpenResult unusable = existed ? OPEN_UNUSABLE : OPEN_FAILED;
  int rc = m_pDb->Open(native);
  if (rc != SQLITE_OK) {
    reason = sqlite3_errstr(rc);
    return unusable;
  }
  Connection& db = *m_pDb;
  int tables = 0;
  {
    Statement s(db.Handle(), "SELECT count(*) FROM sqlite_master");
    if (!s.IsValid() || s.Step() != SQLITE_ROW) {
      reason = db.ErrorText();
      return unusable;
    }
    tables = s.Int(0);
  }
  if (tables == 0) {
    // A new (or empty) file: our identity and UTF-16 text, before any table.
    char setId[64];
    std::snprintf(setId, sizeof setId, "PRAGMA application_id = %d", datavault::kApplicationId);
    if (db.Exec("PRAGMA encoding = 'UTF-16le'") != SQLITE_OK || db.Exec(setId) != SQLITE_OK) {
      reason = db.ErrorText();
      return unusable;
    }
  } else {
    if (db.QueryInt("PRAGMA application_id", 0) != datavault::kApplicationId) {
      reason = "not a database of this program";
      return OPEN_UNUSABLE;
    }
    int version = db.QueryInt("PRAGMA user_version", -1);
    if (version < 0 || version > datavault::SchemaVersion()) {
      reason = "written by a newer version of the program";
      return OPEN_UNUSABLE;
    }
  }
  {
    Statement s(db.Handle(), "PRAGMA journal_mode = WAL");
    if (!s.IsValid() || s.Step() != SQLITE_ROW) {
      reason = db.ErrorText();
      return unusable;
    }
    if (s.String(0).CompareNoCase(u"wal") != 0)
      CGlobalFunction::DebugAndLogPrint(u"[DB][WARNING] Write-ahead logging is not available; journal %s.",
                                        s.String(0).GetString());
  }
  // In WAL mode every commit is atomic; a power loss may lose the last
  // commits but never leaves half of one.
  db.Exec("PRAGMA synchronous = NORMAL");
  if (tables > 0) {
    Statement s(db.Handle(), "PRAGMA quick_check");
    if (!s.IsValid() || s.Step() != SQLITE_ROW) {
      reason = db.ErrorText();
      return OPEN_UNUSABLE;
    }
    CString verdict = s.String(0);
    if (verdict != u"ok") {
      reason = tav::Utf16ToUtf8(verdict.GetString(), verdict.GetLength());
      return OPEN_UNUSABLE;
    }
  }
  if (!datavault::Migrate(db, reason)) return unusable;
  if (db.QueryInt("SELECT value FROM session WHERE name = 'open'", 0) == 1) DropSimLeftovers();
  if (db.Exec("UPDATE session SET value = 1 WHERE name = 'open'") != SQLITE_OK) {
    reason = db.ErrorText();
    return unusable;
  }
  db.CheckpointOnClose();
  return OPEN_OK;
}

bool CSQLEngine::KeepAside(const std::string& native, std::string& aside) {
  namespace fs = std::filesystem;
  fs::path file(native);
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
  std::error_code ec;
  fs::path target;
  for (int n = 1;; ++n) {
    std::string name = file.stem().string() + "-unreadable-" + stamp;
    if (n > 1) name += "-" + std::to_string(n);
    target = file.parent_path() / (name + file.extension().string());
    if (!fs::exists(target, ec) && !fs::exists(target.string() + "-wal", ec)) break;
  }
  fs::rename(file, target, ec);
  if (ec) return false;
  // The journal files belong to the kept file: the write-ahead log may hold
  // its last changes.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    fs::path part(native + suffix);
    if (fs::exists(part, ec)) fs::rename(part, target.string() + suffix, ec);
  }
  aside = target.string();
  return true;
}

// The SIM-side records mirror the SIM while it is read; a proper close clears
// them and the next start reads the SIM again. After a session that never
// closed they would come back twice.
void CSQLEngine::DropSimLeftovers() {
  Connection& db = *m_pDb;
  if (db.Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
    Failed("Dropping SIM-side records");
    return;
  }
  int dropped = 0;
  bool ok = true;
  for (const char* sql : {"DELETE FROM messages WHERE storage = 1", "DELETE FROM contacts WHERE storage = 1",
                          "DELETE FROM contact_groups WHERE storage = 1"}) {
    ok = ok && db.Exec(sql) == SQLITE_OK;
    dropped += sqlite3_changes(db.Handle());
  }
  if (!ok || db.Exec("COMMIT") != SQLITE_OK) {
    Failed("Dropping SIM-side records");
    db.Exec("ROLLBACK");
    return;
  }
  CGlobalFunction::DebugAndLogPrint(
      u"[DB][WARNING] The last session did not close the database; %d SIM-side records it left are dropped.",
      dropped);
}

BOOL CSQLEngine::CloseDataBase() {
  Guard g(m_lock);
  if (!m_pDb->IsOpen()) return FALSE;
  CloseLocked();
  CGlobalFunction::DebugAndLogPrint(u"[DB][INFO] Database closed.");
  return TRUE;
}

void CSQLEngine::CloseLocked() {
  if (!m_pDb->IsOpen()) return;
  if (m_nTxDepth > 0) {
    CGlobalFunction::DebugAndLogPrint(u"[DB][WARNING] Database closed inside a transaction; the transaction is dropped.");
    m_pDb->Exec("ROLLBACK");
    m_nTxDepth = 0;
    m_bTxFailed = false;
    m_nDirty = 0;
  }
  m_pDb->Exec("UPDATE session SET value = 0 WHERE name = 'open'");
  m_pDb->Close();
}

BOOL CSQLEngine::IsDataBaseOpen() const {
  Guard g(m_lock);
  return m_pDb->IsOpen();
}

// ---- transactions ------------------------------------------------------------

bool CSQLEngine::Failed(const char* what) {
  CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] %hs failed: %hs", what, m_pDb->ErrorText());
  return false;
}

bool CSQLEngine::BeginWrite() {
  if (!m_pDb->IsOpen()) return false;
  if (m_nTxDepth > 0) return !m_bTxFailed;
  return m_pDb->Exec("BEGIN IMMEDIATE") == SQLITE_OK || Failed("BEGIN");
}

bool CSQLEngine::EndWrite(bool bOk) {
  if (m_nTxDepth > 0) {
    if (!bOk) m_bTxFailed = true;
    return bOk;
  }
  if (bOk && m_pDb->Exec("COMMIT") == SQLITE_OK) return true;
  if (bOk) Failed("COMMIT");
  m_pDb->Exec("ROLLBACK");
  return false;
}

bool CSQLEngine::Deferred(unsigned bits) {
  if (m_nTxDepth == 0) return false;
  m_nDirty |= bits;
  return true;
}

BOOL CSQLEngine::BeginTransaction() {
  m_lock.lock();
  if (!m_pDb->IsOpen()) {
    m_lock.unlock();
    return FALSE;
  }
  if (m_nTxDepth == 0) {
    if (m_pDb->Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
      Failed("BEGIN");
      m_lock.unlock();
      return FALSE;
    }
    m_bTxFailed = false;
    m_nDirty = 0;
  }
  ++m_nTxDepth;
  ++m_nTxLocks;
  return TRUE;
}

BOOL CSQLEngine::EndTransaction() {
  Guard g(m_lock);
  if (m_nTxLocks == 0) return FALSE;
  --m_nTxLocks;
  m_lock.unlock();  // the lock taken by BeginTransaction; the guard still holds one
  if (m_nTxDepth == 0) return FALSE;  // the file was closed meanwhile
  if (--m_nTxDepth > 0) return !m_bTxFailed;
  bool ok = !m_bTxFailed && (m_pDb->Exec("COMMIT") == SQLITE_OK || Failed("COMMIT"));
  if (!ok) {
    m_pDb->Exec("ROLLBACK");
    CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] A transaction failed; none of its changes were kept.");
  }
  unsigned dirty = m_nDirty;
  m_nDirty = 0;
  m_bTxFailed = false;
  Refresh(dirty);
  return ok;
}

// ---- lists -------------------------------------------------------------------

BOOL CSQLEngine::RefreshCurrentItemList(int nItemType) {
  unsigned bit = 0;
  switch (nItemType) {
    case ITEM_TYPE_MESSAGE: bit = LIST_MESSAGE; break;
    case ITEM_TYPE_PHONEBOOK: bit = LIST_PHONEBOOK; break;
    case ITEM_TYPE_MSG_GROUP: bit = LIST_MSG_GROUP; break;
    case ITEM_TYPE_PB_GROUP: bit = LIST_PB_GROUP; break;
    case ITEM_TYPE_SPAM_NUMBER: bit = LIST_SPAM_NUMBER; break;
    case ITEM_TYPE_SPAM_SENTENCE: bit = LIST_SPAM_SENTENCE; break;
    default: return FALSE;
  }
  Guard g(m_lock);
  if (!m_pDb->IsOpen()) return FALSE;
  return RefreshOne(bit);
}

bool CSQLEngine::Refresh(unsigned bits) {
  bool ok = true;
  for (unsigned bit = 1; bit <= LIST_SPAM_SENTENCE; bit <<= 1)
    if (bits & bit) ok = RefreshOne(bit) && ok;
  return ok;
}

bool CSQLEngine::RefreshOne(unsigned bit) {
  Connection& db = *m_pDb;
  bool ok = false;
  switch (bit) {
    case LIST_MESSAGE:
      ok = Reconcile(db.Prepared(datavault::kSelectMessages), m_listMessage, datavault::SameMessage,
                     datavault::LoadMessage);
      break;
    case LIST_PHONEBOOK:
      ok = Reconcile(db.Prepared(datavault::kSelectContacts), m_listPhoneBook, datavault::SameContact,
                     datavault::LoadContact);
      break;
    case LIST_MSG_GROUP:
      ok = Reconcile(db.Prepared(datavault::kSelectMsgGroups), m_listMsgGroup, datavault::SameMsgGroup,
                     datavault::LoadMsgGroup);
      break;
    case LIST_PB_GROUP:
      ok = Reconcile(db.Prepared(datavault::kSelectPBGroups), m_listPBGroup, datavault::SamePBGroup,
                     datavault::LoadPBGroup);
      break;
    case LIST_SPAM_NUMBER:
      ok = ReconcileTexts(db.Prepared("SELECT value FROM spam_numbers ORDER BY id"), m_listSpamNumber);
      break;
    case LIST_SPAM_SENTENCE:
      ok = ReconcileTexts(db.Prepared("SELECT value FROM spam_sentences ORDER BY id"), m_listSpamSentence);
      break;
  }
  return ok || Failed("Reading a list");
}

// ---- inserts -------------------------------------------------------------------

bool CSQLEngine::StoreMessage(CMessageItem& item, int bNewMessage) {
  int parts = 0, length = 0, broken = 0;
  // A long message copied from the SIM takes what the reader counted of it.
  if (!bNewMessage && CString(item.GetIndexArray()).GetLength() > 0 && m_nLastLongReference >= 0) {
    int r = m_nLastLongReference;
    parts = m_arrLongCount[r].nParts;
    length = m_arrLongCount[r].nLength;
    broken = m_arrBroken[r];
    if (broken)
      CGlobalFunction::DebugAndLogPrint(
          u"[DB][WARNING] The long message of reference %d is stored incomplete (%d parts).", r, parts);
    m_arrLongCount[r] = LongMessageCount();
    m_arrBroken[r] = 0;
    m_nLastLongReference = -1;
  }
  Statement& s = m_pDb->Prepared(datavault::kInsertMessage);
  datavault::BindMessage(s, item);
  s.Bind(16, parts).Bind(17, length).Bind(18, broken);
  if (s.Run() != SQLITE_DONE) return Failed("Storing a message");
  item.SetIndex(static_cast<int>(sqlite3_last_insert_rowid(m_pDb->Handle())));
  return true;
}

BOOL CSQLEngine::InsertNewMessageItem(CMessageItem& item, int bNewMessage) {
  Guard g(m_lock);
  if (!BeginWrite()) return FALSE;
  CMessageItem stored(item);
  if (!EndWrite(StoreMessage(stored, bNewMessage))) return FALSE;
  item.SetIndex(stored.GetIndex());
  if (!Deferred(LIST_MESSAGE)) m_listMessage.AddTail(stored);
  return TRUE;
}

int CSQLEngine::LowestFree(const std::set<int>& used) {
  int n = 1;
  for (int u : used) {
    if (u < n) continue;
    if (u > n) break;
    ++n;
  }
  return n;
}

void CSQLEngine::PlaceOnSim(CPhoneBookItem& item) {
  if (item.GetStoragePosition() != STORAGE_POSITION_USIM) return;
  if (item.GetUSIMIndex() < 1) item.SetUSIMIndex(LowestFree(m_setPBIndex));
  m_setPBIndex.insert(item.GetUSIMIndex());
}

void CSQLEngine::PlaceGroupOnSim(CPBGroupItem& item) {
  if (item.GetGroupStoragePosition() != STORAGE_POSITION_USIM) return;
  if (item.GetGroupIndex() < 1) item.SetGroupIndex(LowestFree(m_setPBGroupIndex));
  m_setPBGroupIndex.insert(item.GetGroupIndex());
}

// The item as the lists hold it: numbers without dashes, no copy mark.
bool CSQLEngine::StoreContact(CPhoneBookItem& item) {
  PlaceOnSim(item);
  Statement& s = m_pDb->Prepared(datavault::kInsertContact);
  datavault::BindContact(s, item);
  if (s.Run() != SQLITE_DONE) return Failed("Storing a contact");
  item.SetIndex(static_cast<int>(sqlite3_last_insert_rowid(m_pDb->Handle())));
  return true;
}

BOOL CSQLEngine::InsertNewPhonebookItem(CPhoneBookItem& item) {
  CPhoneBookItemList one;
  one.AddTail(item);
  BOOL ok = InsertNewPhonebookItemList(one);
  if (ok) {
    item.SetIndex(one.GetHead().GetIndex());
    item.SetUSIMIndex(one.GetHead().GetUSIMIndex());
  }
  return ok;
}

BOOL CSQLEngine::InsertNewPhonebookItemList(CPhoneBookItemList& list) {
  Guard g(m_lock);
  if (!BeginWrite()) return FALSE;
  std::set<int> slots = m_setPBIndex;
  std::vector<CPhoneBookItem> stored;
  stored.reserve(static_cast<size_t>(list.GetCount()));
  bool ok = true;
  for (POSITION pos = list.GetHeadPosition(); pos && ok;) {
    stored.emplace_back(list.GetNext(pos));
    stored.back().SetCopy(0);
    ok = StoreContact(stored.back());
  }
  if (!EndWrite(ok)) {
    m_setPBIndex = slots;
    return FALSE;
  }
  size_t i = 0;
  bool deferred = Deferred(LIST_PHONEBOOK);
  for (POSITION pos = list.GetHeadPosition(); pos; ++i) {
    CPhoneBookItem& item = list.GetNext(pos);
    item.SetIndex(stored[i].GetIndex());
    item.SetUSIMIndex(stored[i].GetUSIMIndex());
    if (!deferred) m_listPhoneBook.AddTail(stored[i]);
  }
  return TRUE;
}

BOOL CSQLEngine::SavePhoneBookItemListFromOutlook(CPhoneBookItemList& list) {
  return InsertNewPhonebookItemList(list);
}

bool CSQLEngine::StorePBGroup(CPBGroupItem& item) {
  PlaceGroupOnSim(item);
  Statement& s = m_pDb->Prepared(datavault::kInsertPBGroup);
  datavault::BindPBGroup(s, item);
  if (s.Run() != SQLITE_DONE) return Failed("Storing a contact group");
  item.SetIndex(static_cast<int>(sqlite3_last_insert_rowid(m_pDb->Handle())));
  return true;
}

BOOL CSQLEngine::InsertNewPBGroupItem(CPBGroupItem& item, int) {
  CPBGroupItemList one;
  one.AddTail(item);
  BOOL ok = InsertNewPBGroupItemList(one);
  if (ok) item = one.GetHead();
  return ok;
}

BOOL CSQLEngine::InsertNewPBGroupItemList(CPBGroupItemList& list) {
  Guard g(m_lock);
  if (!BeginWrite()) return FALSE;
  std::set<int> slots = m_setPBGroupIndex;
  std::vector<CPBGroupItem> stored;
  bool ok = true;
  for (POSITION pos = list.GetHeadPosition(); pos && ok;) {
    stored.emplace_back(list.GetNext(pos));
    ok = StorePBGroup(stored.back());
  }
  if (!EndWrite(ok)) {
    m_setPBGroupIndex = slots;
    return FALSE;
  }
  size_t i = 0;
  bool deferred = Deferred(LIST_PB_GROUP);
  for (POSITION pos = list.GetHeadPosition(); pos; ++i) {
    list.GetNext(pos) = stored[i];
    if (!deferred) m_listPBGroup.AddTail(stored[i]);
  }
  return TRUE;
}

BOOL CSQLEngine::InsertNewMSGGroupItem(CMsgGroupItem& item) {
  Guard g(m_lock);
  if (!BeginWrite()) return FALSE;
  CMsgGroupItem stored(item);
  bool ok = true;
  // A folder needs a number of its own: its messages are filed by it.
  if (stored.GetGroupIndex() < 1)
    stored.SetGroupIndex(m_pDb->QueryInt("SELECT COALESCE(MAX(group_index), 0) + 1 FROM message_folders", 1));
  Statement& s = m_pDb->Prepared(datavault::kInsertMsgGroup);
  datavault::BindMsgGroup(s, stored);
  ok = s.Run() == SQLITE_DONE || Failed("Storing a message folder");
  if (ok) stored.SetIndex(static_cast<int>(sqlite3_last_insert_rowid(m_pDb->Handle())));
  if (!EndWrite(ok)) return FALSE;
  item = stored;
  if (!Deferred(LIST_MSG_GROUP)) m_listMsgGroup.AddTail(stored);
  return TRUE;
}

bool CSQLEngine::StoreSpam(unsigned bit, LPCTSTR lpszText) {
  if (!lpszText) return false;
  Guard g(m_lock);
  if (!BeginWrite()) return false;
  Statement& s = m_pDb->Prepared(bit == LIST_SPAM_NUMBER ? "INSERT INTO spam_numbers(value) VALUES(?1)"
                                                         : "INSERT INTO spam_sentences(value) VALUES(?1)");
  s.Bind(1, lpszText);
  if (!EndWrite(s.Run() == SQLITE_DONE || Failed("Storing a spam entry"))) return false;
  if (!Deferred(bit)) {
    CString text(lpszText);
    (bit == LIST_SPAM_NUMBER ? m_listSpamNumber : m_listSpamSentence).AddTail(text);
  }
  return true;
}

BOOL CSQLEngine::InsertNewSpamNumberItem(LPCTSTR lpszNumber) { return StoreSpam(LIST_SPAM_NUMBER, lpszNumber); }

BOOL CSQLEngine::InsertNewSpamSentenceItem(LPCTSTR lpszSentence) {
  return StoreSpam(LIST_SPAM_SENTENCE, lpszSentence);
}

// ---- replacements ----------------------------------------------------------------

int CSQLEngine::FindMessageKey(CMessageItem& item) {
  return item.GetIndex() > 0 ? item.GetIndex() : FindEqualKey(m_listMessage, item);
}

int CSQLEngine::FindContactKey(CPhoneBookItem& item) {
  return item.GetIndex() > 0 ? item.GetIndex() : FindEqualKey(m_listPhoneBook, item);
}

int CSQLEngine::FindPBGroupKey(CPBGroupItem& item) {
  return item.GetIndex() > 0 ? item.GetIndex() : FindEqualKey(m_listPBGroup, item);
}

BOOL CSQLEngine::ReplaceMessageItem(CMessageItem& oldItem, CMessageItem& newItem) {
  // A single replacement is not refused for an equal message elsewhere.
  Guard g(m_lock);
  int key = FindMessageKey(oldItem);
  if (key < 1 || !BeginWrite()) return FALSE;
  CMessageItem stored(newItem);
  stored.SetIndex(key);
  Statement& s = m_pDb->Prepared(datavault::kUpdateMessage);
  datavault::BindMessage(s, stored);
  s.Bind(16, key);
  bool ok = s.Run() == SQLITE_DONE || Failed("Replacing a message");
  bool found = ok && sqlite3_changes(m_pDb->Handle()) == 1;
  if (!EndWrite(ok) || !found) return FALSE;
  newItem.SetIndex(key);
  if (!Deferred(LIST_MESSAGE))
    if (POSITION pos = FindNode(m_listMessage, key)) m_listMessage.SetAt(pos, stored);
  return TRUE;
}

int CSQLEngine::ReplaceMessageItemList(CMessageItemList& oldList, CMessageItemList& newList) {
  Guard g(m_lock);
  if (!BeginWrite()) return REPLACE_FAILED;
  std::unordered_multimap<uint64_t, POSITION> buckets;
  for (POSITION pos = m_listMessage.GetHeadPosition(); pos;) {
    POSITION at = pos;
    buckets.emplace(MessageBucket(m_listMessage.GetNext(pos)), at);
  }
  std::vector<CMessageItem> stored;
  std::vector<CMessageItem*> callers;
  bool ok = true, missing = false, exists = false;
  POSITION po = oldList.GetHeadPosition(), pn = newList.GetHeadPosition();
  if (oldList.GetCount() != newList.GetCount()) missing = true;
  while (po && pn && ok) {
    CMessageItem& o = oldList.GetNext(po);
    CMessageItem& n = newList.GetNext(pn);
    int key = FindMessageKey(o);
    if (key < 1) {
      missing = true;
      continue;
    }
    bool taken = false;
    auto range = buckets.equal_range(MessageBucket(n));
    for (auto it = range.first; it != range.second && !taken; ++it) {
      const CMessageItem& other = m_listMessage.GetAt(it->second);
      taken = other.GetIndex() != key && other == n;
    }
    if (taken) {
      exists = true;
      continue;
    }
    stored.emplace_back(n);
    stored.back().SetIndex(key);
    Statement& s = m_pDb->Prepared(datavault::kUpdateMessage);
    datavault::BindMessage(s, stored.back());
    s.Bind(16, key);
    ok = s.Run() == SQLITE_DONE || Failed("Replacing messages");
    if (ok && sqlite3_changes(m_pDb->Handle()) != 1) {
      missing = true;
      stored.pop_back();
      continue;
    }
    callers.push_back(&n);
  }
  if (!EndWrite(ok)) return REPLACE_FAILED;
  bool deferred = Deferred(LIST_MESSAGE);
  std::unordered_map<int, POSITION> nodes;
  if (!deferred) nodes = NodesByKey(m_listMessage);
  for (size_t i = 0; i < stored.size(); ++i) {
    callers[i]->SetIndex(stored[i].GetIndex());
    if (deferred) continue;
    auto it = nodes.find(stored[i].GetIndex());
    if (it != nodes.end()) m_listMessage.SetAt(it->second, stored[i]);
  }
  if (missing) return REPLACE_FAILED;
  return exists ? REPLACE_SOME_EXIST : REPLACE_DONE;
}

BOOL CSQLEngine::ReplacePBGroupItem(CPBGroupItem& oldItem, CPBGroupItem& newItem) {
  Guard g(m_lock);
  int key = FindPBGroupKey(oldItem);
  if (key < 1 || !BeginWrite()) return FALSE;
  std::set<int> slots = m_setPBGroupIndex;
  CPBGroupItem stored(newItem);
  stored.SetIndex(key);
  if (oldItem.GetGroupStoragePosition() == STORAGE_POSITION_USIM &&
      (stored.GetGroupStoragePosition() != STORAGE_POSITION_USIM || stored.GetGroupIndex() != oldItem.GetGroupIndex()))
    m_setPBGroupIndex.erase(oldItem.GetGroupIndex());
  PlaceGroupOnSim(stored);
  Statement& s = m_pDb->Prepared(datavault::kUpdatePBGroup);
  datavault::BindPBGroup(s, stored);
  s.Bind(4, key);
  bool ok = s.Run() == SQLITE_DONE || Failed("Replacing a contact group");
  bool found = ok && sqlite3_changes(m_pDb->Handle()) == 1;
  if (!EndWrite(ok) || !found) {
    m_setPBGroupIndex = slots;
    return FALSE;
  }
  newItem = stored;
  if (!Deferred(LIST_PB_GROUP))
    if (POSITION pos = FindNode(m_listPBGroup, key)) m_listPBGroup.SetAt(pos, stored);
  return TRUE;
}

int CSQLEngine::ReplacePhonebookItemList(CPhoneBookItemList& oldList, CPhoneBookItemList& newList, int bGroupMove) {
  const int failed = bGroupMove ? -1 : REPLACE_FAILED;
  Guard g(m_lock);
  if (!BeginWrite()) return failed;
  std::set<int> slots = m_setPBIndex;
  struct Change {
    CPhoneBookItem item;
    CPhoneBookItem* caller;
    bool added;
  };
  std::vector<Change> changes;
  bool ok = true, missing = false, exists = false;
  if (oldList.GetCount() != newList.GetCount()) missing = true;
  POSITION po = oldList.GetHeadPosition(), pn = newList.GetHeadPosition();
  while (po && pn && ok) {
    CPhoneBookItem& o = oldList.GetNext(po);
    CPhoneBookItem& n = newList.GetNext(pn);
    const bool copy = n.IsCopy() != 0;
    CPhoneBookItem c(n);
    c.SetCopy(0);
    int key = FindContactKey(o);
    if (key < 1 && !copy) {
      missing = true;
      continue;
    }
    // A move or copy is not made onto an equal contact already there.
    if (!bGroupMove && (copy || c.GetStoragePosition() != o.GetStoragePosition())) {
      bool taken = false;
      for (POSITION pos = m_listPhoneBook.GetHeadPosition(); pos && !taken;) {
        const CPhoneBookItem& other = m_listPhoneBook.GetNext(pos);
        taken = (copy || other.GetIndex() != key) && other == c;
      }
      if (taken) {
        exists = true;
        continue;
      }
    }
    const bool wasOnSim = o.GetStoragePosition() == STORAGE_POSITION_USIM;
    const bool onSim = c.GetStoragePosition() == STORAGE_POSITION_USIM;
    if (copy) {
      if (onSim && (c.GetUSIMIndex() < 1 || m_setPBIndex.count(c.GetUSIMIndex()))) c.SetUSIMIndex(-1);
      if (!onSim) c.SetUSIMIndex(-1);
      ok = StoreContact(c);
      changes.push_back({c, &n, true});
      continue;
    }
    if (wasOnSim && !onSim) {
      m_setPBIndex.erase(o.GetUSIMIndex());
      c.SetUSIMIndex(-1);
    } else if (!wasOnSim && onSim) {
      if (c.GetUSIMIndex() > 0 && m_setPBIndex.count(c.GetUSIMIndex())) c.SetUSIMIndex(-1);
    } else if (wasOnSim && onSim && c.GetUSIMIndex() < 1) {
      c.SetUSIMIndex(o.GetUSIMIndex());
    } else if (!onSim) {
      c.SetUSIMIndex(-1);
    }
    PlaceOnSim(c);
    c.SetIndex(key);
    Statement& s = m_pDb->Prepared(datavault::kUpdateContact);
    datavault::BindContact(s, c);
    s.Bind(15, key);
    ok = s.Run() == SQLITE_DONE || Failed("Replacing contacts");
    if (ok && sqlite3_changes(m_pDb->Handle()) != 1) {
      missing = true;
      continue;
    }
    changes.push_back({c, &n, false});
  }
  if (!EndWrite(ok)) {
    m_setPBIndex = slots;
    return failed;
  }
  bool deferred = Deferred(LIST_PHONEBOOK);
  std::unordered_map<int, POSITION> nodes;
  if (!deferred) nodes = NodesByKey(m_listPhoneBook);
  for (Change& ch : changes) {
    ch.caller->SetIndex(ch.item.GetIndex());
    ch.caller->SetUSIMIndex(ch.item.GetUSIMIndex());
    if (deferred) continue;
    if (ch.added) {
      m_listPhoneBook.AddTail(ch.item);
      continue;
    }
    auto it = nodes.find(ch.item.GetIndex());
    if (it != nodes.end()) m_listPhoneBook.SetAt(it->second, ch.item);
  }
  if (missing) return failed;
  return bGroupMove || !exists ? REPLACE_DONE : REPLACE_SOME_EXIST;
}

BOOL CSQLEngine::ReplaceMSGGroupItem(CMsgGroupItem& item) {
  Guard g(m_lock);
  int key = item.GetIndex();
  if (key < 1 || !BeginWrite()) return FALSE;
  Statement& s = m_pDb->Prepared(datavault::kUpdateMsgGroup);
  datavault::BindMsgGroup(s, item);
  s.Bind(3, key);
  bool ok = s.Run() == SQLITE_DONE || Failed("Renaming a message folder");
  bool found = ok && sqlite3_changes(m_pDb->Handle()) == 1;
  if (!EndWrite(ok) || !found) return FALSE;
  if (!Deferred(LIST_MSG_GROUP))
    if (POSITION pos = FindNode(m_listMsgGroup, key)) m_listMsgGroup.SetAt(pos, item);
  return TRUE;
}

// ---- removals --------------------------------------------------------------------

BOOL CSQLEngine::RemoveMessageItemList(CMessageItemList& list) {
  Guard g(m_lock);
  if (!BeginWrite()) return FALSE;
  std::unordered_set<int> gone;
  bool ok = true, all = true;
  for (POSITION pos = list.GetHeadPosition(); pos && ok;) {
    int key = FindMessageKey(list.GetNext(pos));
    ok = m_pDb->Prepared(datavault::kDeleteMessage).Bind(1, key).Run() == SQLITE_DONE || Failed("Removing messages");
    if (ok && sqlite3_changes(m_pDb->Handle()) == 1) gone.insert(key); else all = false;
  }
  if (!EndWrite(ok)) return FALSE;
  if (!Deferred(LIST_MESSAGE)) RemoveKeys(m_listMessage, gone);
  return all;
}

BOOL CSQLEngine::RemovePhoneBookItemList(CPhoneBookItemList& list) {
  Guard g(m_lock);
  if (!BeginWrite()) return FALSE;
  std::unordered_set<int> gone;
  std::vector<int> freed;
  bool ok = true, all = true;
  std::unordered_map<int, POSITION> nodes = NodesByKey(m_listPhoneBook);
  for (POSITION pos = list.GetHeadPosition(); pos && ok;) {
    CPhoneBookItem& item = list.GetNext(pos);
    int key = FindContactKey(item);
    ok = m_pDb->Prepared(datavault::kDeleteContact).Bind(1, key).Run() == SQLITE_DONE || Failed("Removing contacts");
    if (ok && sqlite3_changes(m_pDb->Handle()) == 1) {
      gone.insert(key);
      auto it = nodes.find(key);
      const CPhoneBookItem& was = it != nodes.end() ? m_listPhoneBook.GetAt(it->second) : item;
      if (was.GetStoragePosition() == STORAGE_POSITION_USIM) freed.push_back(was.GetUSIMIndex());
    } else {
      all = false;
    }
  }
  if (!EndWrite(ok)) return FALSE;
  for (int slot : freed) m_setPBIndex.erase(slot);
  if (!Deferred(LIST_PHONEBOOK)) RemoveKeys(m_listPhoneBook, gone);
  return all;
}

BOOL CSQLEngine::RemovePBGroupItemList(CPBGroupItemList& list) {
  Guard g(m_lock);
  if (!BeginWrite()) return FALSE;
  std::unordered_set<int> gone;
  std::vector<int> freed;
  bool ok = true, all = true;
  for (POSITION pos = list.GetHeadPosition(); pos && ok;) {
    CPBGroupItem& item = list.GetNext(pos);
    int key = FindPBGroupKey(item);
    ok = m_pDb->Prepared(datavault::kDeletePBGroup).Bind(1, key).Run() == SQLITE_DONE ||
         Failed("Removing contact groups");
    if (ok && sqlite3_changes(m_pDb->Handle()) == 1) {
      gone.insert(key);
      POSITION at = FindNode(m_listPBGroup, key);
      const CPBGroupItem& was = at ? m_listPBGroup.GetAt(at) : item;
      if (was.GetGroupStoragePosition() == STORAGE_POSITION_USIM) freed.push_back(was.GetGroupIndex());
    } else {
      all = false;
    }
  }
  if (!EndWrite(ok)) return FALSE;
  for (int slot : freed) m_setPBGroupIndex.erase(slot);
  if (!Deferred(LIST_PB_GROUP)) RemoveKeys(m_listPBGroup, gone);
  return all;
}

BOOL CSQLEngine::RemovePBGroupItem(CPBGroupItem& item) {
  CPBGroupItemList one;
  one.AddTail(item);
  return RemovePBGroupItemList(one);
}

BOOL CSQLEngine::RemoveMSGGroupItem(CMsgGroupItem& item) {
  Guard g(m_lock);
  int key = item.GetIndex() > 0 ? item.GetIndex() : FindEqualKey(m_listMsgGroup, item);
  if (key < 1 || !BeginWrite()) return FALSE;
  bool ok = m_pDb->Prepared(datavault::kDeleteMsgGroup).Bind(1, key).Run() == SQLITE_DONE ||
            Failed("Removing a message folder");
  bool found = ok && sqlite3_changes(m_pDb->Handle()) == 1;
  if (!EndWrite(ok) || !found) return FALSE;
  if (!Deferred(LIST_MSG_GROUP)) RemoveKeys(m_listMsgGroup, {key});
  return TRUE;
}

bool CSQLEngine::RemoveAllSpam(unsigned bit) {
  Guard g(m_lock);
  if (!BeginWrite()) return false;
  const char* sql = bit == LIST_SPAM_NUMBER ? "DELETE FROM spam_numbers" : "DELETE FROM spam_sentences";
  if (!EndWrite(m_pDb->Exec(sql) == SQLITE_OK || Failed("Removing the spam list"))) return false;
  if (!Deferred(bit)) (bit == LIST_SPAM_NUMBER ? m_listSpamNumber : m_listSpamSentence).RemoveAll();
  return true;
}

BOOL CSQLEngine::RemoveAllSpamNumberItem() { return RemoveAllSpam(LIST_SPAM_NUMBER); }
BOOL CSQLEngine::RemoveAllSpamSentenceItem() { return RemoveAllSpam(LIST_SPAM_SENTENCE); }

bool CSQLEngine::RemoveWhere(unsigned bit, const char* sql, bool bSimSide) {
  Guard g(m_lock);
  if (!BeginWrite()) return false;
  if (!EndWrite(m_pDb->Exec(sql) == SQLITE_OK || Failed("Removing records"))) return false;
  if (bit == LIST_PHONEBOOK && bSimSide) m_setPBIndex.clear();
  if (bit == LIST_PB_GROUP && bSimSide) m_setPBGroupIndex.clear();
  if (Deferred(bit)) return true;
  auto side = [bSimSide](_STORAGE_POSITION e) { return (e == STORAGE_POSITION_USIM) == bSimSide; };
  switch (bit) {
    case LIST_MESSAGE:
      RemoveIf(m_listMessage, [&](const CMessageItem& m) { return side(m.GetStoragePosition()); });
      break;
    case LIST_PHONEBOOK:
      RemoveIf(m_listPhoneBook, [&](const CPhoneBookItem& c) { return side(c.GetStoragePosition()); });
      break;
    case LIST_PB_GROUP:
      RemoveIf(m_listPBGroup, [&](const CPBGroupItem& p) { return side(p.GetGroupStoragePosition()); });
      break;
    case LIST_MSG_GROUP:
      m_listMsgGroup.RemoveAll();
      break;
  }
  return true;
}

BOOL CSQLEngine::RemoveAllUSIMSideMSGItems() {
  return RemoveWhere(LIST_MESSAGE, "DELETE FROM messages WHERE storage = 1", true);
}

BOOL CSQLEngine::RemoveAllUSIMSidePBItems() {
  return RemoveWhere(LIST_PHONEBOOK, "DELETE FROM contacts WHERE storage = 1", true);
}

BOOL CSQLEngine::RemoveAllUSIMSidePBGroupItems() {
  return RemoveWhere(LIST_PB_GROUP, "DELETE FROM contact_groups WHERE storage = 1", true);
}

BOOL CSQLEngine::RemoveAllPCSideMSGItems() {
  return RemoveWhere(LIST_MESSAGE, "DELETE FROM messages WHERE storage <> 1", false);
}

// Message folders exist on the PC only.
BOOL CSQLEngine::RemoveAllPCSideMSGGroupItems() {
  return RemoveWhere(LIST_MSG_GROUP, "DELETE FROM message_folders", false);
}

BOOL CSQLEngine::RemoveAllPCSidePBItems() {
  return RemoveWhere(LIST_PHONEBOOK, "DELETE FROM contacts WHERE storage <> 1", false);
}

BOOL CSQLEngine::RemoveAllPCSidePBGroupItems() {
  return RemoveWhere(LIST_PB_GROUP, "DELETE FROM contact_groups WHERE storage <> 1", false);
}

// ---- phone book for the Outlook synchronisation ------------------------------------

void CSQLEngine::SetPBItemIsModified(int bModified) {
  Guard g(m_lock);
  m_bPBItemModified = bModified ? 1 : 0;
}

BOOL CSQLEngine::GetAllPhoneBookItemList(CPhoneBookItemList& list) {
  list.RemoveAll();
  Guard g(m_lock);
  if (!m_pDb->IsOpen()) return FALSE;
  return Reconcile(m_pDb->Prepared(datavault::kSelectContacts), list, datavault::SameContact,
                   datavault::LoadContact) ||
         Failed("Reading the contacts");
}

int CSQLEngine::GetPhonebookItemCount(_STORAGE_POSITION eStorage) {
  Guard g(m_lock);
  if (!m_pDb->IsOpen()) return 0;
  if (eStorage == STORAGE_POSITION_ALL) return m_pDb->QueryInt("SELECT count(*) FROM contacts", 0);
  Statement& s = m_pDb->Prepared("SELECT count(*) FROM contacts WHERE storage = ?1");
  s.Bind(1, static_cast<int>(eStorage));
  int n = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  s.Reset();
  return n;
}

// ---- SIM bookkeeping ----------------------------------------------------------------

void CSQLEngine::InitializeAllIndexArrays() {
  Guard g(m_lock);
  m_setPBIndex.clear();
  m_setPBGroupIndex.clear();
  m_arrBroken.fill(0);
  m_arrLongCount.fill(LongMessageCount());
  m_nLastLongReference = -1;
}

void CSQLEngine::SetPBArrayIndex(int nUSIMIndex, int bUsed) {
  Guard g(m_lock);
  if (nUSIMIndex < 1) return;
  if (bUsed) m_setPBIndex.insert(nUSIMIndex); else m_setPBIndex.erase(nUSIMIndex);
}

void CSQLEngine::SetPBGroupArrayIndex(int nUSIMIndex, int bUsed) {
  Guard g(m_lock);
  if (nUSIMIndex < 1) return;
  if (bUsed) m_setPBGroupIndex.insert(nUSIMIndex); else m_setPBGroupIndex.erase(nUSIMIndex);
}

int CSQLEngine::IsPBArrayIndexUsed(int nUSIMIndex) const {
  Guard g(m_lock);
  return m_setPBIndex.count(nUSIMIndex) ? 1 : 0;
}

int CSQLEngine::IsPBGroupArrayIndexUsed(int nUSIMIndex) const {
  Guard g(m_lock);
  return m_setPBGroupIndex.count(nUSIMIndex) ? 1 : 0;
}

void CSQLEngine::SetBrokenMessageIndex(int nReference, int bBroken) {
  Guard g(m_lock);
  if (nReference < 0 || nReference > 255) return;
  m_arrBroken[nReference] = bBroken ? 1 : 0;
  m_nLastLongReference = nReference;
}

void CSQLEngine::IncreamentLongMSGRefIndex(int nReference, int nLength) {
  Guard g(m_lock);
  if (nReference < 0 || nReference > 255) return;
  ++m_arrLongCount[nReference].nParts;
  if (nLength > 0) m_arrLongCount[nReference].nLength += nLength;
  m_nLastLongReference = nReference;
}
