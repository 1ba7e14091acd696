/*
 * Keeps messages, contacts, groups and spam texts in a SQLite file, with the same records in lists
 * in memory. A changing call takes the lock, runs its SQL between BeginWrite and EndWrite, and
 * gives AfterCommit the matching list change, which runs at once or, inside BeginTransaction and
 * EndTransaction, after the outer commit. Spam changes made in a transaction are instead read back
 * from the file at its end. Opening and closing go through a lock file beside the database, which
 * shows whether other connections exist and how the last session ended. The SIM numbers in use are
 * held in memory, and calls that reserve them restore them when their own write fails.
 */
#include "SQLEngine.h"

#include <GlobalFunction.h>
#include <tav/path.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ItemRows.h"
#include "Schema.h"
#include "Sqlite.h"

using datavault::Connection;
using datavault::Statement;

namespace {

// The mutex is recursive because BeginTransaction keeps it locked while the same thread makes
// further calls that lock it again.
typedef std::lock_guard<std::recursive_mutex> Guard;

// The node holding the item with this database index, or null.
template <class T>
POSITION FindNode(CList<T, T&>& list, int key) {
  // GetNext moves pos on before the item is looked at, so the node's own position is saved first.
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    POSITION at = pos;
    if (list.GetNext(pos).GetIndex() == key) return at;
  }
  return nullptr;
}

// The nodes by database index, for calls that touch many items.
template <class T>
std::unordered_map<int, POSITION> NodesByKey(CList<T, T&>& list) {
  // One pass over the list, after which each lookup no longer walks it. If a key occurs twice,
  // emplace keeps the first node.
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
  // Database keys start at 1, and callers that need a stored item treat anything below 1 as not
  // found.
  return -1;
}

// pos has already moved past the node when the predicate runs, so removing that node leaves the
// walk intact.
template <class T, class Pred>
void RemoveIf(CList<T, T&>& list, Pred pred) {
  for (POSITION pos = list.GetHeadPosition(); pos;) {
    POSITION at = pos;
    if (pred(list.GetNext(pos))) list.RemoveAt(at);
  }
}

// With no keys the walk over the list is saved.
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
  // Example: the list holds keys 1, 3, 5 and the rows are 1, 2, 5. Key 1 is compared and stays, 2
  // is inserted before 3, then 3 is removed as smaller than 5, and 5 is compared.
  POSITION pos = list.GetHeadPosition();
  int rc;
  while ((rc = s.Step()) == SQLITE_ROW) {
    int key = s.Int(0);
    // Rows come in rising key order, so a node with a smaller key than this row has no row of its
    // own any more.
    while (pos && list.GetAt(pos).GetIndex() < key) {
      POSITION gone = pos;
      list.GetNext(pos);
      list.RemoveAt(gone);
    }
    if (pos && list.GetAt(pos).GetIndex() == key) {
      if (!same(s, list.GetAt(pos))) {
        T item;
        load(s, item);
        // The value is replaced inside the node, so the node's position stays good.
        list.GetAt(pos) = item;
      }
      list.GetNext(pos);
    } else {
      // Made whole before it is linked: another thread may be walking the list.
      T item;
      load(s, item);
      if (pos) list.InsertBefore(pos, std::move(item)); else list.AddTail(std::move(item));
    }
  }
  // The prepared statement is used again later. It is reset before the result is examined, so that
  // a failed read does not leave it open either.
  s.Reset();
  // After a read error the unvisited nodes stay, because their rows may simply not have been
  // reached. Changes already made to the list remain.
  if (rc != SQLITE_DONE) return false;
  // All rows have been seen, so the nodes left over have none.
  while (pos) {
    POSITION gone = pos;
    list.GetNext(pos);
    list.RemoveAt(gone);
  }
  return true;
}

// The same for a list of texts, by position.
bool ReconcileTexts(Statement& s, CList<CString, CString&>& list) {
  // Without keys a removal shifts the texts. With A, B, C in the list and rows B, C, the first
  // node becomes B, the second C, and the third is removed.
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
  // Takes the length of the text, not its letters, so "Hello" and "HELLO" share a bucket. A text
  // of 5 units and a number of 11 give 5 * 1000003 + 11 = 5000026 before the three enum values are
  // mixed in. Sharing a bucket proves nothing; the caller still compares with operator==.
  uint64_t h = std::char_traits<char16_t>::length(m.GetMainMessage());
  h = h * 1000003u + std::char_traits<char16_t>::length(m.GetSendOrReceivedPhoneNumber());
  h = h * 31u + static_cast<uint32_t>(m.GetMessageStoredPosition());
  h = h * 31u + static_cast<uint32_t>(m.GetStoragePosition());
  return h * 31u + static_cast<uint32_t>(m.GetMessageType());
}

}  // namespace

// The mark of a clean close, kept in the lock file: the identity, size and
// change time of the database as the closing connection left it, with its
// write-ahead log folded in. While a session runs the file says "inuse".
namespace {
// TryOpen looks for this at the start of the mark, so bytes after it do not matter.
const char kInUse[] = "inuse\n";

// An empty result means that no clean state can be vouched for: the file cannot be examined, or
// its write-ahead log still has content. Otherwise the text is compared as a whole, so a change in
// any one part makes the next opening check the file.
std::string Fingerprint(const std::string& native) {
  struct stat st;
  if (stat(native.c_str(), &st) != 0) return std::string();
  struct stat wal;
  // Changes still in the log are not in the main file, so the main file's size and time would not
  // describe the database.
  if (stat((native + "-wal").c_str(), &wal) == 0 && wal.st_size > 0) return std::string();
  // The longest result is 100 characters: four numbers of up to 20, nine digits of nanoseconds,
  // the word, and the separators.
  char text[128];
  std::snprintf(text, sizeof text, "clean %llu %llu %lld %lld.%09ld\n", (unsigned long long)st.st_dev,
                (unsigned long long)st.st_ino, (long long)st.st_size, (long long)st.st_mtim.tv_sec,
                st.st_mtim.tv_nsec);
  return text;
}
}  // namespace

// The connection object exists from here on, opened or not, so the other methods can ask
// m_pDb->IsOpen() without a null check.
CSQLEngine::CSQLEngine() : m_pDb(std::make_unique<Connection>()) { InitializeAllIndexArrays(); }

// Closes as CloseDataBase does, so destroying the engine also leaves the mark of a clean close
// where that is possible.
CSQLEngine::~CSQLEngine() {
  Guard g(m_lock);
  CloseLocked();
}

// In milliseconds. It limits SQLite's own waiting, the wait for the shared session lock, and the
// retry loops of BeginImmediate and Commit.
int CSQLEngine::s_nBusyTimeout = 10000;

int CSQLEngine::GetSchemaVersion() { return datavault::SchemaVersion(); }

// ---- opening and closing ---------------------------------------------------

BOOL CSQLEngine::OpenDataBase(LPCTSTR lpszPath) {
  Guard g(m_lock);
  // Comes before the path is checked, so a failed call leaves no database open, not even the
  // previous one.
  CloseLocked();
  if (!lpszPath || !*lpszPath) {
    CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] OpenDataBase without a file name.");
    return FALSE;
  }
  std::string native = tav::NativePath(lpszPath);
  if (!LockSession(native)) {
    CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] Cannot open the database %s: its lock file cannot be used (%hs).",
                                      lpszPath, strerror(errno));
    return FALSE;
  }
  // Alone on the file, this connection may make it, put it aside, or drop
  // what a session that never closed left; with others it only joins them.
  bool sole = LockExclusive();
  // The exclusive attempt does not wait, while this one waits up to the busy timeout for a
  // connection that is just opening or closing alone.
  if (!sole && !LockShared()) {
    CGlobalFunction::DebugAndLogPrint(
        u"[DB][ERROR] Cannot open the database %s: another connection holds it longer than the busy timeout.",
        lpszPath);
    UnlockSession();
    return FALSE;
  }
  std::string reason;
  OpenResult result = TryOpen(native, reason, sole);
  if (result == OPEN_UNUSABLE) {
    // The connection has to let go of the file before it is opened again or renamed.
    m_pDb->Close();
    // Putting the file aside while another connection uses it would split the two, so the
    // exclusive lock is needed first.
    if (!sole && !LockExclusive()) {
      CGlobalFunction::DebugAndLogPrint(
          u"[DB][ERROR] The database %s cannot be read (%hs), but another connection has it open; it is left as it is.",
          lpszPath, reason.c_str());
      UnlockSession();
      return FALSE;
    }
    sole = true;
    // The verdict stands only on the file as it is with nobody else on it.
    result = TryOpen(native, reason, true);
    if (result == OPEN_UNUSABLE) {
      m_pDb->Close();
      std::string aside;
      // The rename happens under the exclusive lock. When it fails, nothing new is created, since
      // the path is still taken.
      if (!KeepAside(native, aside)) {
        CGlobalFunction::DebugAndLogPrint(
            u"[DB][ERROR] The database %s cannot be read (%hs) and cannot be renamed aside; it is left as it is.",
            lpszPath, reason.c_str());
        UnlockSession();
        return FALSE;
      }
      CGlobalFunction::DebugAndLogPrint(
          u"[DB][ERROR] The database %s cannot be read (%hs); it is kept as %s and a new database is started.",
          lpszPath, reason.c_str(), tav::SystemPath(aside).c_str());
      // The path is free now, so this attempt creates a new file.
      result = TryOpen(native, reason, true);
    }
  }
  // Reached with OPEN_FAILED from any of the attempts, or when the newly started database is
  // unusable too. Nothing is renamed here.
  if (result != OPEN_OK) {
    m_pDb->Close();
    UnlockSession();
    CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] Cannot open the database %s: %hs; the file is left as it is.",
                                      lpszPath, reason.c_str());
    return FALSE;
  }
  // The exclusive lock was for opening alone; it is turned into a shared one so that other
  // connections can join. The change is not atomic and can therefore fail.
  if (sole && !LockShared()) {
    m_pDb->Close();
    UnlockSession();
    CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] Cannot open the database %s: its lock was lost.", lpszPath);
    return FALSE;
  }
  // Set once everything has succeeded; CloseLocked takes the fingerprint of this path.
  m_strPath = native;
  CGlobalFunction::DebugAndLogPrint(u"[DB][INFO] Database opened: %s", lpszPath);
  return TRUE;
}

// Only a file that is not (or no longer) our database is put aside; the
// environment's failures (rights, read-only, busy, full disk, I/O) are not the
// file's fault.
CSQLEngine::OpenResult CSQLEngine::Verdict(int rc) {
  // The low byte of an extended result code is its primary code: SQLITE_CORRUPT_VTAB is 267, and
  // 267 & 0xFF is 11, SQLITE_CORRUPT.
  int primary = rc & 0xFF;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? OPEN_UNUSABLE : OPEN_FAILED;
}

// Opens, checks and migrates the file in one attempt. OPEN_UNUSABLE lets the caller put the file
// aside, OPEN_FAILED does not, and reason is filled for the log. After a failure the connection
// may still be open, and the caller closes it. Without bSole the session mark is neither read nor
// written.
CSQLEngine::OpenResult CSQLEngine::TryOpen(const std::string& native, std::string& reason, bool bSole) {
  // What the lock file says of the last session: cut short ("inuse"), or
  // closed cleanly with the file as it was then.
  const std::string mark = bSole ? ReadSessionMark() : std::string();
  const bool cutShort = mark.rfind(kInUse, 0) == 0;
  // Taken before SQLite opens the file, because opening and migrating can change its size and
  // time.
  const std::string now = Fingerprint(native);
  // The test for an empty fingerprint matters: an empty mark would otherwise equal it and the
  // integrity check would be skipped.
  const bool untouched = bSole && !now.empty() && mark == now;
  struct stat st;
  if (stat(native.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) {
      reason = "a folder stands in its place";
      return OPEN_UNUSABLE;
    }
    // Files of earlier versions were made readable by all.
    if (st.st_uid == geteuid())
      for (const char* suffix : {"", "-wal", "-shm"}) {
        std::string part = native + suffix;
        struct stat ps;
        // Changed only where group or others have some right: 0644 & 077 is 044, so the file
        // becomes 0600. A file already at 0600 is not touched.
        if (stat(part.c_str(), &ps) == 0 && (ps.st_mode & 077) && ps.st_uid == geteuid()) chmod(part.c_str(), 0600);
      }
  } else if (errno == ENOENT) {
    // A new file is the owner's only; its journal files take its rights.
    int fd = open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // EEXIST means that the file appeared between stat and open; the attempt goes on with that
    // file.
    if (fd < 0 && errno != EEXIST) {
      reason = strerror(errno);
      return OPEN_FAILED;
    }
    // Closed before SQLite opens the file. Closing any descriptor of a file drops the POSIX locks
    // this process has on it, so doing it later could take away SQLite's.
    if (fd >= 0) close(fd);
  } else {
    reason = strerror(errno);
    return OPEN_FAILED;
  }
  int rc = m_pDb->Open(native);
  if (rc != SQLITE_OK) {
    reason = sqlite3_errstr(rc);
    return Verdict(rc);
  }
  Connection& db = *m_pDb;
  sqlite3_busy_timeout(db.Handle(), s_nBusyTimeout);
  // Takes text and code from the connection's last error, so it has to be called straight after
  // the call that failed.
  auto failure = [&] {
    reason = db.ErrorText();
    return Verdict(sqlite3_extended_errcode(db.Handle()));
  };
  int tables = 0;
  {
    // SQLite reads the file lazily. This is the first real read, so a file in another format shows
    // itself here and not in Open.
    Statement s(db.Handle(), "SELECT count(*) FROM sqlite_master");
    if (!s.IsValid() || s.Step() != SQLITE_ROW) return failure();
    tables = s.Int(0);
  }
  if (tables == 0) {
    // A new (or empty) file: our identity and UTF-16 text, before any table.
    char setId[64];
    std::snprintf(setId, sizeof setId, "PRAGMA application_id = %d", datavault::kApplicationId);
    // SQLite accepts a new encoding only while the database has no content, hence the place before
    // Migrate.
    if (db.Exec("PRAGMA encoding = 'UTF-16le'") != SQLITE_OK || db.Exec(setId) != SQLITE_OK) return failure();
  } else {
    // A failed query also gives the default 0, so the error code below has to separate a read that
    // failed from a file with another identity.
    if (db.QueryInt("PRAGMA application_id", 0) != datavault::kApplicationId) {
      if (sqlite3_errcode(db.Handle()) != SQLITE_OK && sqlite3_errcode(db.Handle()) != SQLITE_ROW &&
          sqlite3_errcode(db.Handle()) != SQLITE_DONE)
        return failure();
      reason = "not a database of this program";
      return OPEN_UNUSABLE;
    }
    int version = db.QueryInt("PRAGMA user_version", -1);
    // An older version passes and goes on to Migrate; a version above SchemaVersion() is refused.
    // The default -1 covers a version that could not be read.
    if (version < 0 || version > datavault::SchemaVersion()) {
      reason = "written by a newer version of the program";
      return OPEN_UNUSABLE;
    }
  }
  {
    Statement s(db.Handle(), "PRAGMA journal_mode = WAL");
    if (!s.IsValid() || s.Step() != SQLITE_ROW) return failure();
    if (s.String(0).CompareNoCase(u"wal") != 0)
      CGlobalFunction::DebugAndLogPrint(u"[DB][WARNING] Write-ahead logging is not available; journal %s.",
                                        s.String(0).GetString());
  }
  // In WAL mode every commit is atomic; a power loss may lose the last
  // commits but never leaves half of one.
  db.Exec("PRAGMA synchronous = NORMAL");
  // The integrity check reads the whole file; it is skipped only for a file
  // that nothing has touched since this program closed it cleanly.
  if (tables > 0 && !untouched) {
    // The first row is "ok" for a sound file; otherwise it is the first problem found, which
    // becomes the reason.
    Statement s(db.Handle(), "PRAGMA quick_check");
    if (!s.IsValid() || s.Step() != SQLITE_ROW) return failure();
    CString verdict = s.String(0);
    if (verdict != u"ok") {
      reason = tav::Utf16ToUtf8(verdict.GetString(), verdict.GetLength());
      return OPEN_UNUSABLE;
    }
  }
  if (!datavault::Migrate(db, reason)) {
    // Damage found while migrating still lets the file be put aside; any other failure leaves it
    // in place.
    OpenResult r = Verdict(sqlite3_extended_errcode(db.Handle()));
    return r;
  }
  // Only a session alone on the file may act on the last one's end, since
  // another running session's SIM-side records are live. (Files of earlier
  // versions carry the mark in their session table.)
  if (bSole && (cutShort || db.QueryInt("SELECT value FROM session WHERE name = 'open'", 0) == 1))
    DropSimLeftovers();
  // Opening writes nothing to the database (a write would cost a sync at
  // every start): the session is marked in the lock file.
  if (bSole && !WriteSessionMark(kInUse)) {
    // A full disk: the file still opens, without the mark.
    CGlobalFunction::DebugAndLogPrint(
        u"[DB][WARNING] The session cannot be marked in the lock file (%hs); a crash of this session will not be "
        u"noticed at the next start.",
        strerror(errno));
    // Emptying the file needs no new space. An empty mark equals no fingerprint, so the next start
    // runs the integrity check, but it is not "inuse" either, so no SIM-side records are dropped
    // for it.
    WriteSessionMark(std::string());
  }
  db.CheckpointOnClose();
  return OPEN_OK;
}

// ---- the session lock --------------------------------------------------------------
// A lock file beside the database (never renamed with it): every open
// connection holds it shared; one that holds it exclusively knows that no
// other connection has the file open.

bool CSQLEngine::LockSession(const std::string& native) {
  // Opens the lock file without locking it yet. A descriptor left from an earlier session is
  // closed first.
  UnlockSession();
  m_nLockFd = open((native + "-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  return m_nLockFd >= 0;
}

// Returns at once instead of waiting. A caller that goes on using the database sets bKeepShared;
// CloseLocked does not, since it is about to release the lock anyway.
bool CSQLEngine::LockExclusive(bool bKeepShared) {
  if (m_nLockFd < 0) return false;
  if (flock(m_nLockFd, LOCK_EX | LOCK_NB) == 0) return true;
  // A refused conversion may have dropped the shared lock: take it again.
  if (bKeepShared) LockShared();
  return false;
}

// Also turns an exclusive lock into a shared one, because flock on the same descriptor converts
// the lock it has. The non-blocking call is repeated every 2 ms so that the deadline can be kept,
// and at least one attempt is made even with a timeout of 0.
bool CSQLEngine::LockShared() {
  if (m_nLockFd < 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_nBusyTimeout);
  for (;;) {
    if (flock(m_nLockFd, LOCK_SH | LOCK_NB) == 0) return true;
    // Only a lock held elsewhere or an interrupted call is worth another attempt; other errors
    // would not pass by waiting.
    if (errno != EWOULDBLOCK && errno != EINTR) return false;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// A missing lock file, a failed read and an empty file all give an empty mark. The bytes have no
// closing null, so the string is built with the count.
std::string CSQLEngine::ReadSessionMark() {
  char text[128];
  ssize_t n = m_nLockFd >= 0 ? pread(m_nLockFd, text, sizeof text, 0) : -1;
  return n > 0 ? std::string(text, static_cast<size_t>(n)) : std::string();
}

// Written over the old mark and cut to its length (never emptied first: a
// file cut to nothing is flushed at once by some file systems).
bool CSQLEngine::WriteSessionMark(const std::string& mark) {
  if (m_nLockFd < 0) return false;
  if (mark.empty()) return ftruncate(m_nLockFd, 0) == 0;
  // Example: "inuse\n" over a mark of 80 bytes writes 6 bytes and then cuts the file to 6. If the
  // cut does not happen, the old tail follows the new text, which still starts with "inuse".
  return pwrite(m_nLockFd, mark.data(), mark.size(), 0) == static_cast<ssize_t>(mark.size()) &&
         ftruncate(m_nLockFd, static_cast<off_t>(mark.size())) == 0;
}

// Closing the descriptor releases the lock. May be called when nothing is open.
void CSQLEngine::UnlockSession() {
  if (m_nLockFd >= 0) close(m_nLockFd);
  m_nLockFd = -1;
}

// BEGIN IMMEDIATE waits for another writer through the busy handler; where
// SQLite answers busy at once (a write-ahead log being recovered), it is
// tried again until the busy timeout has passed.
int CSQLEngine::BeginImmediate() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_nBusyTimeout);
  for (;;) {
    int rc = m_pDb->Exec("BEGIN IMMEDIATE");
    int primary = rc & 0xFF;
    // Anything but busy or locked is returned at once, success included. After the deadline the
    // last busy code goes back to the caller.
    if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || std::chrono::steady_clock::now() > deadline)
      return rc;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// A busy COMMIT leaves the transaction open and may be tried again.
int CSQLEngine::Commit() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_nBusyTimeout);
  for (;;) {
    int rc = m_pDb->Exec("COMMIT");
    if ((rc & 0xFF) != SQLITE_BUSY || std::chrono::steady_clock::now() > deadline) return rc;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Whether the file this connection writes is no longer the one at its path
// (renamed or deleted under it): what it writes then reaches no file the
// program will read.
bool CSQLEngine::FileMoved() {
  int moved = 0;
  // Where the file system layer cannot answer the question, the file counts as not moved and
  // writing goes on.
  if (sqlite3_file_control(m_pDb->Handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
  if (moved)
    CGlobalFunction::DebugAndLogPrint(
        u"[DB][ERROR] The database file was moved or deleted while open; nothing more is written to it.");
  return moved != 0;
}

// Values below 0 become 0. The retry loops here use the new value at once, while SQLite's own
// waiting takes it at the next opening.
void CSQLEngine::SetBusyTimeout(int nMilliseconds) { s_nBusyTimeout = nMilliseconds > 0 ? nMilliseconds : 0; }

// Renames data.db to data-unreadable-STAMP.db in the same folder, where STAMP is the local time;
// if that name is taken, -2, -3 and so on follow the stamp. The new path is given back in aside on
// success only.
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
    // A leftover "-wal" under the new name counts as taken too, since SQLite would read it as the
    // log of the kept file.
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
  // Removes the SIM side of all three tables in one transaction, so that no contact stays without
  // its group. A failure is logged and the opening goes on.
  Connection& db = *m_pDb;
  if (BeginImmediate() != SQLITE_OK) {
    Failed("Dropping SIM-side records");
    return;
  }
  int dropped = 0;
  bool ok = true;
  for (const char* sql : {"DELETE FROM messages WHERE storage = 1", "DELETE FROM contacts WHERE storage = 1",
                          "DELETE FROM contact_groups WHERE storage = 1"}) {
    // After the first failure the remaining statements are not run. The count is used only when
    // all three have succeeded.
    ok = ok && db.Exec(sql) == SQLITE_OK;
    dropped += sqlite3_changes(db.Handle());
  }
  if (!ok || Commit() != SQLITE_OK) {
    Failed("Dropping SIM-side records");
    // Comes after Failed, because the rollback would replace the error text that is logged.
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

// The caller holds m_lock. It may be called with nothing open; it then just lets go of the lock
// file.
void CSQLEngine::CloseLocked() {
  if (!m_pDb->IsOpen()) {
    UnlockSession();
    return;
  }
  if (m_nTxDepth > 0) {
    CGlobalFunction::DebugAndLogPrint(u"[DB][WARNING] Database closed inside a transaction; the transaction is dropped.");
    m_pDb->Exec("ROLLBACK");
    // m_nTxLocks stays as it is: the thread still has the locks taken by BeginTransaction, and
    // each EndTransaction to come gives one back and returns FALSE because the depth is 0.
    m_nTxDepth = 0;
    m_bTxFailed = false;
    m_pending.clear();
    m_nRefresh = 0;
  }
  // The session ends for the file only when no other connection has it open.
  const bool sole = LockExclusive(false);
  // Clears the mark that files of earlier versions keep in their session table. The condition on
  // value avoids a write when it is already 0. If this fails, the lock file keeps "inuse".
  const bool closed = sole && m_pDb->Exec("UPDATE session SET value = 0 WHERE name = 'open' AND value <> 0") == SQLITE_OK;
  // Has to come before the fingerprint: closing the last connection folds the write-ahead log into
  // the file, which changes its size and time.
  m_pDb->Close();
  if (closed) {
    // Closed, but with a write-ahead log left over (the fold-in failed): the
    // next start checks the file.
    std::string mark = Fingerprint(m_strPath);
    // "closed" differs from both the "inuse" text and any fingerprint, so the next start checks
    // the file but drops no SIM-side records.
    WriteSessionMark(mark.empty() ? std::string("closed\n") : mark);
  }
  UnlockSession();  // after the connection: its locks on the file go with it
  m_strPath.clear();
}

BOOL CSQLEngine::IsDataBaseOpen() const {
  Guard g(m_lock);
  return m_pDb->IsOpen();
}

// ---- transactions ------------------------------------------------------------

bool CSQLEngine::Failed(const char* what) {
  // The text is that of the connection's last error, so this belongs before any ROLLBACK.
  CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] %hs failed: %hs", what, m_pDb->ErrorText());
  return false;
}

// Called with m_lock held; each TRUE is answered by one EndWrite. Outside a transaction it starts
// one for the single change.
bool CSQLEngine::BeginWrite() {
  if (!m_pDb->IsOpen()) return false;
  // The change joins the running transaction. Once an earlier one in it has failed, further
  // changes are refused, since none of them would be kept.
  if (m_nTxDepth > 0) return !m_bTxFailed;
  if (FileMoved()) return false;
  return BeginImmediate() == SQLITE_OK || Failed("BEGIN");
}

// A change is reported done only when its commit reached the file at the
// path the program reads.
bool CSQLEngine::EndWrite(bool bOk) {
  if (m_nTxDepth > 0) {
    // Nothing is rolled back yet. The flag makes the outermost EndTransaction drop everything,
    // even if the caller ignores this result.
    if (!bOk) m_bTxFailed = true;
    return bOk;
  }
  if (bOk && Commit() == SQLITE_OK) return !FileMoved();
  // When bOk is false, the statement that failed has already written its own message.
  if (bOk) Failed("COMMIT");
  m_pDb->Exec("ROLLBACK");
  return false;
}

// Inside a transaction the change runs after the calling method has returned, so it has to own
// what it uses: no references to the caller's items or to locals.
void CSQLEngine::AfterCommit(std::function<void()> change) {
  if (m_nTxDepth > 0)
    m_pending.push_back(std::move(change));
  else
    change();
}

BOOL CSQLEngine::BeginTransaction() {
  // Locked by hand, because the lock has to outlive this call: other threads wait until the
  // transaction ends. EndTransaction has to come from the same thread, once for each TRUE; after
  // FALSE nothing is held.
  m_lock.lock();
  if (!m_pDb->IsOpen()) {
    m_lock.unlock();
    return FALSE;
  }
  // SQLite's BEGIN does not nest, so inner calls just raise the depth.
  if (m_nTxDepth == 0) {
    if (FileMoved() || BeginImmediate() != SQLITE_OK) {
      Failed("BEGIN");
      m_lock.unlock();
      return FALSE;
    }
    m_bTxFailed = false;
    m_pending.clear();
    m_nRefresh = 0;
  }
  ++m_nTxDepth;
  // Counted apart from the depth, because closing the database sets the depth to 0 while the locks
  // remain to be released.
  ++m_nTxLocks;
  return TRUE;
}

BOOL CSQLEngine::EndTransaction() {
  Guard g(m_lock);
  // No BeginTransaction is open, so there is no lock to give back.
  if (m_nTxLocks == 0) return FALSE;
  --m_nTxLocks;
  m_lock.unlock();  // the lock taken by BeginTransaction; the guard still holds one
  if (m_nTxDepth == 0) return FALSE;  // the file was closed meanwhile
  // An inner end commits nothing. TRUE here means that no change has failed so far; the outermost
  // call decides.
  if (--m_nTxDepth > 0) return !m_bTxFailed;
  // After a failed change no COMMIT is tried, and the whole transaction is rolled back below.
  bool ok = !m_bTxFailed && (Commit() == SQLITE_OK || Failed("COMMIT"));
  if (!ok) {
    m_pDb->Exec("ROLLBACK");
    CGlobalFunction::DebugAndLogPrint(u"[DB][ERROR] A transaction failed; none of its changes were kept.");
  }
  if (ok && FileMoved()) ok = false;
  std::vector<std::function<void()>> pending;
  // Taken out of the member first, so that m_pending is empty again before any change runs.
  pending.swap(m_pending);
  m_bTxFailed = false;
  // The lists take what the file kept, in the order it was done.
  if (ok)
    for (auto& change : pending) change();
  // The spam editor rewrites the engine's own spam list and then stores it:
  // that list is brought in line with the file, keeping its equal nodes.
  unsigned refresh = m_nRefresh;
  // The lists are read again after a rollback too, so they lose entries that were not kept.
  m_nRefresh = 0;
  for (unsigned bit : {LIST_SPAM_NUMBER, LIST_SPAM_SENTENCE})
    if (refresh & bit) RefreshOne(bit);
  return ok;
}

// ---- lists -------------------------------------------------------------------

BOOL CSQLEngine::RefreshCurrentItemList(int nItemType) {
  // An unknown type returns FALSE before the lock is taken.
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

// Takes exactly one list bit, with m_lock held and the database open. Nodes of equal items stay
// where they are, so a refresh without changes leaves the list alone.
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
    // In range for both arrays, because the two methods that set it refuse references outside 0 to
    // 255.
    int r = m_nLastLongReference;
    parts = m_arrLongCount[r].nParts;
    length = m_arrLongCount[r].nLength;
    broken = m_arrBroken[r];
    if (broken)
      CGlobalFunction::DebugAndLogPrint(
          u"[DB][WARNING] The long message of reference %d is stored incomplete (%d parts).", r, parts);
    // The counts are used up by this message. Cleared, they cannot be added to a later message
    // with the same reference, and -1 keeps the next stored message from taking them.
    m_arrLongCount[r] = LongMessageCount();
    m_arrBroken[r] = 0;
    m_nLastLongReference = -1;
  }
  Statement& s = m_pDb->Prepared(datavault::kInsertMessage);
  datavault::BindMessage(s, item);
  // These three belong to the insert alone; a later replacement leaves their columns unchanged.
  s.Bind(16, parts).Bind(17, length).Bind(18, broken);
  if (s.Run() != SQLITE_DONE) return Failed("Storing a message");
  item.SetIndex(static_cast<int>(sqlite3_last_insert_rowid(m_pDb->Handle())));
  return true;
}

BOOL CSQLEngine::InsertNewMessageItem(CMessageItem& item, int bNewMessage) {
  Guard g(m_lock);
  if (!BeginWrite()) return FALSE;
  // The work is done on a copy, so the caller's item is unchanged when the insert fails.
  CMessageItem stored(item);
  if (!EndWrite(StoreMessage(stored, bNewMessage))) return FALSE;
  // Has to come before the copy is moved into the list change.
  item.SetIndex(stored.GetIndex());
  AfterCommit([this, stored = std::move(stored)]() mutable { m_listMessage.AddTail(std::move(stored)); });
  return TRUE;
}

// The set is in rising order, so the first gap ends the search. For {1, 2, 4} n goes to 2 and 3
// and stops at 4, giving 3; an empty set gives 1. Entries below 1 are skipped.
int CSQLEngine::LowestFree(const std::set<int>& used) {
  int n = 1;
  for (int u : used) {
    if (u < n) continue;
    if (u > n) break;
    ++n;
  }
  return n;
}

// A contact on the PC is left alone. A number of 1 or more is kept as given; otherwise the lowest
// free one is taken. The set changes before the row is written, so the caller has to restore it if
// the write fails.
void CSQLEngine::PlaceOnSim(CPhoneBookItem& item) {
  if (item.GetStoragePosition() != STORAGE_POSITION_USIM) return;
  if (item.GetUSIMIndex() < 1) item.SetUSIMIndex(LowestFree(m_setPBIndex));
  m_setPBIndex.insert(item.GetUSIMIndex());
}

// For a SIM group the group index itself is the number on the SIM, so that is the field filled in
// and reserved.
void CSQLEngine::PlaceGroupOnSim(CPBGroupItem& item) {
  if (item.GetGroupStoragePosition() != STORAGE_POSITION_USIM) return;
  if (item.GetGroupIndex() < 1) item.SetGroupIndex(LowestFree(m_setPBGroupIndex));
  m_setPBGroupIndex.insert(item.GetGroupIndex());
}

// The item as the lists hold it: numbers without dashes, no copy mark.
bool CSQLEngine::StoreContact(CPhoneBookItem& item) {
  // Comes before the binding, so that the row contains the number chosen.
  PlaceOnSim(item);
  Statement& s = m_pDb->Prepared(datavault::kInsertContact);
  datavault::BindContact(s, item);
  if (s.Run() != SQLITE_DONE) return Failed("Storing a contact");
  item.SetIndex(static_cast<int>(sqlite3_last_insert_rowid(m_pDb->Handle())));
  return true;
}

BOOL CSQLEngine::InsertNewPhonebookItem(CPhoneBookItem& item) {
  // A batch of one, so single and list inserts follow the same rules.
  CPhoneBookItem* one = &item;
  return InsertContacts(&one, 1);
}

BOOL CSQLEngine::InsertNewPhonebookItemList(CPhoneBookItemList& list) {
  std::vector<CPhoneBookItem*> items;
  items.reserve(static_cast<size_t>(list.GetCount()));
  // Pointers into the caller's list, so that the new indexes can be written back to its items.
  for (POSITION pos = list.GetHeadPosition(); pos;) items.push_back(&list.GetNext(pos));
  return InsertContacts(items.data(), items.size());
}

// The callers' items get their database and SIM indexes; the list takes
// copies of them as stored.
bool CSQLEngine::InsertContacts(CPhoneBookItem* const* items, size_t count) {
  // All contacts are stored or none: the loop stops at the first failure and EndWrite drops the
  // rest.
  Guard g(m_lock);
  if (!BeginWrite()) return false;
  const bool simSide = std::any_of(items, items + count, [](const CPhoneBookItem* c) {
    return c->GetStoragePosition() == STORAGE_POSITION_USIM;
  });
  std::set<int> slots;
  // The set is copied for a possible restore only when some contact is on the SIM; otherwise
  // PlaceOnSim does not change it.
  if (simSide) slots = m_setPBIndex;
  std::vector<CPhoneBookItem> stored;
  stored.reserve(count);
  bool ok = true;
  for (size_t i = 0; i < count && ok; ++i) {
    stored.emplace_back(*items[i]);
    // Cleared on the stored copy; the caller's item keeps its mark.
    stored.back().SetCopy(0);
    ok = StoreContact(stored.back());
  }
  if (!EndWrite(ok)) {
    if (simSide) m_setPBIndex = slots;
    return false;
  }
  // Done before stored is moved away. Inside a transaction the callers get their indexes now,
  // although the outer commit is still to come.
  for (size_t i = 0; i < count; ++i) {
    items[i]->SetIndex(stored[i].GetIndex());
    items[i]->SetUSIMIndex(stored[i].GetUSIMIndex());
  }
  AfterCommit([this, stored = std::move(stored)]() mutable {
    for (CPhoneBookItem& c : stored) m_listPhoneBook.AddTail(std::move(c));
  });
  return true;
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

// Goes through the list version and copies the stored group back, with its key and SIM number. The
// second argument is not used.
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
  // Kept for the case that a later group fails after earlier ones have reserved numbers.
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
  // stored was filled in the order of this list, and a successful loop has one entry for each
  // node, so both can be walked together.
  for (POSITION pos = list.GetHeadPosition(); pos; ++i) list.GetNext(pos) = stored[i];
  AfterCommit([this, stored = std::move(stored)]() mutable {
    for (CPBGroupItem& g : stored) m_listPBGroup.AddTail(g);
  });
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
  AfterCommit([this, stored]() mutable { m_listMsgGroup.AddTail(stored); });
  return TRUE;
}

bool CSQLEngine::StoreSpam(unsigned bit, LPCTSTR lpszText) {
  // A null text is refused; an empty one is stored like any other.
  if (!lpszText) return false;
  Guard g(m_lock);
  if (!BeginWrite()) return false;
  Statement& s = m_pDb->Prepared(bit == LIST_SPAM_NUMBER ? "INSERT INTO spam_numbers(value) VALUES(?1)"
                                                         : "INSERT INTO spam_sentences(value) VALUES(?1)");
  s.Bind(1, lpszText);
  if (!EndWrite(s.Run() == SQLITE_DONE || Failed("Storing a spam entry"))) return false;
  if (m_nTxDepth > 0) {
    // The list is not appended to here; EndTransaction reads it again from the file.
    m_nRefresh |= bit;
  } else {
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
  // An item's own key wins. One without a key is searched for in the list, and the first equal
  // message is taken, so equal messages cannot be told apart this way.
  return item.GetIndex() > 0 ? item.GetIndex() : FindEqualKey(m_listMessage, item);
}

int CSQLEngine::FindContactKey(CPhoneBookItem& item) {
  return item.GetIndex() > 0 ? item.GetIndex() : FindEqualKey(m_listPhoneBook, item);
}

int CSQLEngine::FindPBGroupKey(CPBGroupItem& item) {
  return item.GetIndex() > 0 ? item.GetIndex() : FindEqualKey(m_listPBGroup, item);
}

// Finds the old message by key or by equality, and writes the new fields over its row.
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
  // An UPDATE for a key that is gone succeeds with 0 rows changed, so SQLITE_DONE alone does not
  // show that the message was there.
  bool found = ok && sqlite3_changes(m_pDb->Handle()) == 1;
  if (!EndWrite(ok) || !found) return FALSE;
  newItem.SetIndex(key);
  AfterCommit([this, key, stored]() mutable {
    // The node is looked up when the change runs, not before, because inside a transaction the
    // list can change until then.
    if (POSITION pos = FindNode(m_listMessage, key)) m_listMessage.SetAt(pos, stored);
  });
  return TRUE;
}

int CSQLEngine::ReplaceMessageItemList(CMessageItemList& oldList, CMessageItemList& newList) {
  Guard g(m_lock);
  if (!BeginWrite()) return REPLACE_FAILED;
  // Sorts the list into buckets once, so that each new message is compared with a few candidates
  // and not with the whole list.
  std::unordered_multimap<uint64_t, POSITION> buckets;
  for (POSITION pos = m_listMessage.GetHeadPosition(); pos;) {
    POSITION at = pos;
    buckets.emplace(MessageBucket(m_listMessage.GetNext(pos)), at);
  }
  std::vector<CMessageItem> stored;
  std::vector<CMessageItem*> callers;
  bool ok = true, missing = false, exists = false;
  // Old and new messages are paired by position. If the lists differ in length, the pairs that
  // exist are still handled, but the result is REPLACE_FAILED.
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
      // The message being replaced does not count against itself, so saving it unchanged is
      // allowed.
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
      // stored and callers have to stay parallel, as the loop after EndWrite uses one index for
      // both.
      stored.pop_back();
      continue;
    }
    callers.push_back(&n);
  }
  if (!EndWrite(ok)) return REPLACE_FAILED;
  for (size_t i = 0; i < stored.size(); ++i) callers[i]->SetIndex(stored[i].GetIndex());
  if (!stored.empty())
    AfterCommit([this, stored = std::move(stored)]() mutable {
      std::unordered_map<int, POSITION> nodes = NodesByKey(m_listMessage);
      for (CMessageItem& m : stored) {
        auto it = nodes.find(m.GetIndex());
        if (it != nodes.end()) m_listMessage.SetAt(it->second, m);
      }
    });
  // Not the same as the early REPLACE_FAILED: a pair was skipped here, but the others have been
  // written.
  if (missing) return REPLACE_FAILED;
  return exists ? REPLACE_SOME_EXIST : REPLACE_DONE;
}

BOOL CSQLEngine::ReplacePBGroupItem(CPBGroupItem& oldItem, CPBGroupItem& newItem) {
  Guard g(m_lock);
  int key = FindPBGroupKey(oldItem);
  if (key < 1 || !BeginWrite()) return FALSE;
  // Restored below when the write fails or the row does not exist.
  std::set<int> slots = m_setPBGroupIndex;
  CPBGroupItem stored(newItem);
  stored.SetIndex(key);
  if (oldItem.GetGroupStoragePosition() == STORAGE_POSITION_USIM &&
      (stored.GetGroupStoragePosition() != STORAGE_POSITION_USIM || stored.GetGroupIndex() != oldItem.GetGroupIndex()))
    m_setPBGroupIndex.erase(oldItem.GetGroupIndex());
  // Follows the release of the old number, so that number can be chosen again: with {1, 2, 3} in
  // use, a group at 3 that comes without a number frees 3 and gets 3 back.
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
  AfterCommit([this, key, stored]() mutable {
    if (POSITION pos = FindNode(m_listPBGroup, key)) m_listPBGroup.SetAt(pos, stored);
  });
  return TRUE;
}

// Handles edits, moves between SIM and PC, and copies. Old and new contacts are paired by
// position; a new one with the copy mark is inserted, the others are written over the old row.
int CSQLEngine::ReplacePhonebookItemList(CPhoneBookItemList& oldList, CPhoneBookItemList& newList, int bGroupMove) {
  // A group move reports failure as -1, other replacements as REPLACE_FAILED.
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
    // Cleared before the comparison and the storing, so c is the contact as the list will hold it.
    c.SetCopy(0);
    int key = FindContactKey(o);
    // A copy leaves the old row alone and so needs no key.
    if (key < 1 && !copy) {
      missing = true;
      continue;
    }
    // A move or copy is not made onto an equal contact already there.
    if (!bGroupMove && (copy || c.GetStoragePosition() != o.GetStoragePosition())) {
      bool taken = false;
      for (POSITION pos = m_listPhoneBook.GetHeadPosition(); pos && !taken;) {
        const CPhoneBookItem& other = m_listPhoneBook.GetNext(pos);
        // A moved contact is not compared with its own old entry. A copy is compared with all of
        // them, the original included.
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
      // A number that is missing or in use becomes -1, which makes PlaceOnSim choose the lowest
      // free one.
      if (onSim && (c.GetUSIMIndex() < 1 || m_setPBIndex.count(c.GetUSIMIndex()))) c.SetUSIMIndex(-1);
      if (!onSim) c.SetUSIMIndex(-1);
      ok = StoreContact(c);
      changes.push_back({c, &n, true});
      continue;
    }
    // Decides the SIM number by where the contact was and where it goes. Leaving the SIM frees the
    // old number, and a contact that ends on the PC has -1.
    if (wasOnSim && !onSim) {
      m_setPBIndex.erase(o.GetUSIMIndex());
      c.SetUSIMIndex(-1);
    } else if (!wasOnSim && onSim) {
      // Example: a contact arrives with 5 while {1, 2, 5} are in use; it becomes -1 and PlaceOnSim
      // gives it 3. A free number is kept as wanted.
      if (c.GetUSIMIndex() > 0 && m_setPBIndex.count(c.GetUSIMIndex())) c.SetUSIMIndex(-1);
    } else if (wasOnSim && onSim && c.GetUSIMIndex() < 1) {
      // An edited contact that comes without a number stays in its place on the SIM.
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
  for (Change& ch : changes) {
    ch.caller->SetIndex(ch.item.GetIndex());
    ch.caller->SetUSIMIndex(ch.item.GetUSIMIndex());
    // The change may run long after this call, when the caller's items can be gone, so the pointer
    // is not kept.
    ch.caller = nullptr;
  }
  if (!changes.empty())
    AfterCommit([this, changes = std::move(changes)]() mutable {
      // Built before the additions. Those are appended without a lookup, and appending leaves the
      // other positions good.
      std::unordered_map<int, POSITION> nodes = NodesByKey(m_listPhoneBook);
      for (Change& ch : changes) {
        if (ch.added) {
          m_listPhoneBook.AddTail(ch.item);
          continue;
        }
        auto it = nodes.find(ch.item.GetIndex());
        if (it != nodes.end()) m_listPhoneBook.SetAt(it->second, ch.item);
      }
    });
  // The pairs that could be replaced have been written even so; only the skipped ones are missing.
  if (missing) return failed;
  // A group move skips the search for equal contacts, so it has no existing ones to report.
  return bGroupMove || !exists ? REPLACE_DONE : REPLACE_SOME_EXIST;
}

// Works by the item's key alone; a folder without one is refused and not searched for by equality.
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
  AfterCommit([this, key, stored = item]() mutable {
    if (POSITION pos = FindNode(m_listMsgGroup, key)) m_listMsgGroup.SetAt(pos, stored);
  });
  return TRUE;
}

// ---- removals --------------------------------------------------------------------

BOOL CSQLEngine::RemoveMessageItemList(CMessageItemList& list) {
  Guard g(m_lock);
  if (!BeginWrite()) return FALSE;
  std::unordered_set<int> gone;
  bool ok = true, all = true;
  for (POSITION pos = list.GetHeadPosition(); pos && ok;) {
    // A message that is not found gives -1. The delete then changes no row, and the message counts
    // as missing.
    int key = FindMessageKey(list.GetNext(pos));
    ok = m_pDb->Prepared(datavault::kDeleteMessage).Bind(1, key).Run() == SQLITE_DONE || Failed("Removing messages");
    if (ok && sqlite3_changes(m_pDb->Handle()) == 1) gone.insert(key); else all = false;
  }
  if (!EndWrite(ok)) return FALSE;
  AfterCommit([this, gone = std::move(gone)] { RemoveKeys(m_listMessage, gone); });
  // FALSE can also mean that some messages were already gone; the others have been removed all the
  // same.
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
      // The listed contact is preferred for side and number, since the caller's item may no longer
      // match what is stored.
      const CPhoneBookItem& was = it != nodes.end() ? m_listPhoneBook.GetAt(it->second) : item;
      if (was.GetStoragePosition() == STORAGE_POSITION_USIM) freed.push_back(was.GetUSIMIndex());
    } else {
      all = false;
    }
  }
  if (!EndWrite(ok)) return FALSE;
  // Freed only after the write has succeeded, so there is nothing to restore on failure.
  for (int slot : freed) m_setPBIndex.erase(slot);
  AfterCommit([this, gone = std::move(gone)] { RemoveKeys(m_listPhoneBook, gone); });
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
      // The group as listed tells which number to free; the caller's item stands in when the list
      // does not have it.
      POSITION at = FindNode(m_listPBGroup, key);
      const CPBGroupItem& was = at ? m_listPBGroup.GetAt(at) : item;
      if (was.GetGroupStoragePosition() == STORAGE_POSITION_USIM) freed.push_back(was.GetGroupIndex());
    } else {
      all = false;
    }
  }
  if (!EndWrite(ok)) return FALSE;
  for (int slot : freed) m_setPBGroupIndex.erase(slot);
  AfterCommit([this, gone = std::move(gone)] { RemoveKeys(m_listPBGroup, gone); });
  return all;
}

BOOL CSQLEngine::RemovePBGroupItem(CPBGroupItem& item) {
  CPBGroupItemList one;
  one.AddTail(item);
  return RemovePBGroupItemList(one);
}

BOOL CSQLEngine::RemoveMSGGroupItem(CMsgGroupItem& item) {
  Guard g(m_lock);
  // Without a key, the first equal folder in the list is taken.
  int key = item.GetIndex() > 0 ? item.GetIndex() : FindEqualKey(m_listMsgGroup, item);
  if (key < 1 || !BeginWrite()) return FALSE;
  bool ok = m_pDb->Prepared(datavault::kDeleteMsgGroup).Bind(1, key).Run() == SQLITE_DONE ||
            Failed("Removing a message folder");
  bool found = ok && sqlite3_changes(m_pDb->Handle()) == 1;
  if (!EndWrite(ok) || !found) return FALSE;
  AfterCommit([this, key] { RemoveKeys(m_listMsgGroup, {key}); });
  return TRUE;
}

// Removing from an already empty table also counts as success.
bool CSQLEngine::RemoveAllSpam(unsigned bit) {
  Guard g(m_lock);
  if (!BeginWrite()) return false;
  const char* sql = bit == LIST_SPAM_NUMBER ? "DELETE FROM spam_numbers" : "DELETE FROM spam_sentences";
  if (!EndWrite(m_pDb->Exec(sql) == SQLITE_OK || Failed("Removing the spam list"))) return false;
  if (m_nTxDepth > 0)
    m_nRefresh |= bit;
  else
    (bit == LIST_SPAM_NUMBER ? m_listSpamNumber : m_listSpamSentence).RemoveAll();
  return true;
}

BOOL CSQLEngine::RemoveAllSpamNumberItem() { return RemoveAllSpam(LIST_SPAM_NUMBER); }
BOOL CSQLEngine::RemoveAllSpamSentenceItem() { return RemoveAllSpam(LIST_SPAM_SENTENCE); }

// The list is filtered in memory and not read again, so sql and bSimSide have to describe the same
// records.
bool CSQLEngine::RemoveWhere(unsigned bit, const char* sql, bool bSimSide) {
  Guard g(m_lock);
  if (!BeginWrite()) return false;
  if (!EndWrite(m_pDb->Exec(sql) == SQLITE_OK || Failed("Removing records"))) return false;
  // With the SIM side gone, all its numbers are free again. Removing the PC side leaves the sets
  // alone.
  if (bit == LIST_PHONEBOOK && bSimSide) m_setPBIndex.clear();
  if (bit == LIST_PB_GROUP && bSimSide) m_setPBGroupIndex.clear();
  AfterCommit([this, bit, bSimSide] {
    // For the PC side this takes every position other than STORAGE_POSITION_USIM, as "storage <>
    // 1" does in the SQL.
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
  });
  return true;
}

// Rows store the storage position as its enum number. The 1 in these statements has to stay equal
// to STORAGE_POSITION_USIM, which the list filter in RemoveWhere uses.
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
  // Emptied first, so the caller gets an empty list when no database is open. Reconcile then has
  // nothing to compare and appends each row.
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
  // STORAGE_POSITION_ALL stands for no filter, so it must not be bound as a value of the column.
  if (eStorage == STORAGE_POSITION_ALL) return m_pDb->QueryInt("SELECT count(*) FROM contacts", 0);
  Statement& s = m_pDb->Prepared("SELECT count(*) FROM contacts WHERE storage = ?1");
  s.Bind(1, static_cast<int>(eStorage));
  int n = s.Step() == SQLITE_ROW ? s.Int(0) : 0;
  // Ends the read; otherwise the prepared statement would stay open on its row.
  s.Reset();
  return n;
}

// ---- SIM bookkeeping ----------------------------------------------------------------

void CSQLEngine::InitializeAllIndexArrays() {
  // Resets what is known of the SIM in memory; database and lists are not touched.
  Guard g(m_lock);
  m_setPBIndex.clear();
  m_setPBGroupIndex.clear();
  m_arrBroken.fill(0);
  m_arrLongCount.fill(LongMessageCount());
  m_nLastLongReference = -1;
}

// Lets the caller record numbers found on the SIM, so that LowestFree passes over them. Numbers
// below 1 are ignored.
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

// References outside 0 to 255 are ignored, which keeps the index used later by StoreMessage in
// range.
void CSQLEngine::SetBrokenMessageIndex(int nReference, int bBroken) {
  Guard g(m_lock);
  if (nReference < 0 || nReference > 255) return;
  m_arrBroken[nReference] = bBroken ? 1 : 0;
  // The latest reference reported is the one StoreMessage uses, so the message has to be stored
  // before another reference is reported.
  m_nLastLongReference = nReference;
}

void CSQLEngine::IncreamentLongMSGRefIndex(int nReference, int nLength) {
  Guard g(m_lock);
  if (nReference < 0 || nReference > 255) return;
  ++m_arrLongCount[nReference].nParts;
  // Parts of 67 and 20 for the same reference give nParts 2 and nLength 87. A part with length 0
  // or less is counted without adding to the length.
  if (nLength > 0) m_arrLongCount[nReference].nLength += nLength;
  m_nLastLongReference = nReference;
}
