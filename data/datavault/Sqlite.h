// The thin SQLite layer under the database engine: a connection that owns its
// prepared statements, and statements that bind and read UTF-16 text, so the
// engine's strings go in and come out without conversion (the file is
// UTF-16 encoded). Every value reaches SQL through a bound parameter.
#pragma once

#include <afx.h>
#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>

namespace datavault {

class Statement {
 public:
  Statement(sqlite3* db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool IsValid() const { return m_pStmt != nullptr; }

  // Parameters are numbered from 1.
  Statement& Bind(int n, int value) {
    sqlite3_bind_int(m_pStmt, n, value);
    return *this;
  }
  Statement& Bind(int n, unsigned value) {
    sqlite3_bind_int64(m_pStmt, n, value);
    return *this;
  }
  // The text must stay unchanged until the statement is stepped.
  Statement& Bind(int n, const CString& text) {
    sqlite3_bind_text16(m_pStmt, n, text.GetString(), text.GetLength() * 2, SQLITE_STATIC);
    return *this;
  }
  Statement& Bind(int n, LPCTSTR text);

  // SQLITE_ROW, SQLITE_DONE or the error code.
  int Step() { return sqlite3_step(m_pStmt); }
  // Runs a statement that returns no rows and readies it for the next use;
  // SQLITE_DONE on success.
  int Run();
  void Reset() {
    sqlite3_reset(m_pStmt);
    sqlite3_clear_bindings(m_pStmt);
  }

  // Columns are numbered from 0.
  int Int(int col) const { return sqlite3_column_int(m_pStmt, col); }
  unsigned Unsigned(int col) const { return static_cast<unsigned>(sqlite3_column_int64(m_pStmt, col)); }
  // The column's text (never null) and its length in characters.
  const char16_t* Text(int col, int* length) const;
  // Whether the column holds exactly this text.
  bool TextIs(int col, const CString& text) const;
  CString String(int col) const;

 private:
  sqlite3_stmt* m_pStmt = nullptr;
};

// One open database file. Not thread-safe by itself: the engine serialises.
class Connection {
 public:
  Connection() = default;
  ~Connection() { Close(); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // SQLITE_OK or the error code; on failure the connection stays closed.
  // Closing does not fold the write-ahead log into the file until
  // CheckpointOnClose is called: a file found unreadable is kept as it was.
  int Open(const std::string& nativePath);
  void CheckpointOnClose();
  void Close();
  bool IsOpen() const { return m_pDb != nullptr; }
  sqlite3* Handle() const { return m_pDb; }

  // Runs SQL text without parameters (schema, pragmas, transaction verbs).
  int Exec(const char* sql);
  // The statement prepared once for this SQL text (keyed by the literal's
  // address) and reset for a new use.
  Statement& Prepared(const char* sql);
  // The value of a pragma or query that answers one integer; fallback when
  // it answers nothing or fails.
  int QueryInt(const char* sql, int fallback);

  const char* ErrorText() const { return m_pDb ? sqlite3_errmsg(m_pDb) : "not open"; }

 private:
  sqlite3* m_pDb = nullptr;
  std::unordered_map<const char*, std::unique_ptr<Statement>> m_statements;
};

}  // namespace datavault
