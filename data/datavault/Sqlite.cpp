/*
 * Wraps SQLite's C calls in two classes. A connection hands out statements from its cache, and
 * callers bind, step, read and reset them. Statements are tied to the connection's handle, so
 * Close clears the cache before it closes that handle. Failures come back as result codes, an
 * invalid statement or a fallback value.
 */
#include "Sqlite.h"

#include <cstring>

namespace datavault {

Statement::Statement(sqlite3* db, const char* sql) {
  if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_pStmt, nullptr) != SQLITE_OK) {
    sqlite3_finalize(m_pStmt);
    m_pStmt = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(m_pStmt); }

Statement& Statement::Bind(int n, LPCTSTR text) {
  // SQLite would bind a null pointer as SQL NULL, which the NOT NULL text columns refuse.
  if (!text) text = u"";
  sqlite3_bind_text16(m_pStmt, n, text, static_cast<int>(std::char_traits<char16_t>::length(text) * 2),
                      SQLITE_STATIC);
  return *this;
}

int Statement::Run() {
  int rc = sqlite3_step(m_pStmt);
  // Resetting also ends the statement's read or write, so the code is saved first.
  Reset();
  return rc == SQLITE_ROW ? SQLITE_DONE : rc;
}

const char16_t* Statement::Text(int col, int* length) const {
  auto* p = static_cast<const char16_t*>(sqlite3_column_text16(m_pStmt, col));
  // Asked for after the text call, which may convert the value to UTF-16 and so change its byte
  // count.
  int bytes = sqlite3_column_bytes16(m_pStmt, col);
  if (!p) {
    *length = 0;
    return u"";
  }
  *length = bytes / 2;
  return p;
}

bool Statement::TextIs(int col, const CString& text) const {
  int n = 0;
  const char16_t* p = Text(col, &n);
  return n == text.GetLength() && std::memcmp(p, text.GetString(), n * sizeof(char16_t)) == 0;
}

CString Statement::String(int col) const {
  int n = 0;
  const char16_t* p = Text(col, &n);
  return CString(p, n);
}

int Connection::Open(const std::string& nativePath) {
  Close();
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(nativePath.c_str(), &db,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, and it must be released.
    sqlite3_close_v2(db);
    return rc;
  }
  sqlite3_extended_result_codes(db, 1);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  m_pDb = db;
  return SQLITE_OK;
}

void Connection::CheckpointOnClose() {
  if (m_pDb) sqlite3_db_config(m_pDb, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
}

void Connection::Close() {
  m_statements.clear();
  if (m_pDb) sqlite3_close_v2(m_pDb);
  m_pDb = nullptr;
}

int Connection::Exec(const char* sql) {
  if (!m_pDb) return SQLITE_MISUSE;
  return sqlite3_exec(m_pDb, sql, nullptr, nullptr, nullptr);
}

Statement& Connection::Prepared(const char* sql) {
  auto& slot = m_statements[sql];
  // A statement whose prepare failed earlier, say before its table existed, is prepared again.
  if (!slot || !slot->IsValid()) slot = std::make_unique<Statement>(m_pDb, sql);
  return *slot;
}

int Connection::QueryInt(const char* sql, int fallback) {
  if (!m_pDb) return fallback;
  Statement s(m_pDb, sql);
  if (!s.IsValid() || s.Step() != SQLITE_ROW) return fallback;
  return s.Int(0);
}

}  // namespace datavault
