#include "Schema.h"

#include <cstdio>
#include <iterator>

#include "Sqlite.h"

namespace datavault {

namespace {

// Step n takes a file from version n - 1 to version n. Steps are never
// changed once released; a change of layout is a new step.
const char* const kSteps[] = {
    // 1: the item tables. Keys only grow (AUTOINCREMENT), so key order is
    // the order in which the items were stored.
    "CREATE TABLE messages("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " usim_index INTEGER NOT NULL DEFAULT -1,"
    " msg_type INTEGER NOT NULL DEFAULT 6,"
    " folder INTEGER NOT NULL DEFAULT -1,"
    " storage INTEGER NOT NULL DEFAULT 2,"
    " index_array TEXT NOT NULL DEFAULT '',"
    " body TEXT NOT NULL DEFAULT '',"
    " number TEXT NOT NULL DEFAULT '',"
    " time_high INTEGER NOT NULL DEFAULT 0,"
    " time_low INTEGER NOT NULL DEFAULT 0,"
    " is_read INTEGER NOT NULL DEFAULT 0,"
    " duplicate INTEGER NOT NULL DEFAULT 0,"
    " ref_number INTEGER NOT NULL DEFAULT 0,"
    " no_reply INTEGER NOT NULL DEFAULT 0,"
    " duplicate_pass INTEGER NOT NULL DEFAULT 0,"
    " msg_class INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE contacts("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " usim_index INTEGER NOT NULL DEFAULT -1,"
    " storage INTEGER NOT NULL DEFAULT 2,"
    " name TEXT NOT NULL DEFAULT '',"
    " group_index INTEGER NOT NULL DEFAULT 0,"
    " cell TEXT NOT NULL DEFAULT '',"
    " office TEXT NOT NULL DEFAULT '',"
    " home TEXT NOT NULL DEFAULT '',"
    " other TEXT NOT NULL DEFAULT '',"
    " fax TEXT NOT NULL DEFAULT '',"
    " email TEXT NOT NULL DEFAULT '',"
    " memo TEXT NOT NULL DEFAULT '',"
    " birth_month INTEGER NOT NULL DEFAULT 0,"
    " birth_day INTEGER NOT NULL DEFAULT 0,"
    " picture TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE message_folders("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " group_index INTEGER NOT NULL,"
    " name TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE contact_groups("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " storage INTEGER NOT NULL,"
    " group_index INTEGER NOT NULL,"
    " name TEXT NOT NULL DEFAULT '');"
    "CREATE TABLE spam_numbers(id INTEGER PRIMARY KEY AUTOINCREMENT, value TEXT NOT NULL);"
    "CREATE TABLE spam_sentences(id INTEGER PRIMARY KEY AUTOINCREMENT, value TEXT NOT NULL);"
    // The session mark: 'open' is 1 from opening to a proper close.
    "CREATE TABLE session(name TEXT PRIMARY KEY, value INTEGER NOT NULL);"
    "INSERT INTO session(name, value) VALUES('open', 0);",

    // 2: what the SIM reader knew of a long message read from the SIM: its
    // part count, its user-data length and whether parts were missing.
    "ALTER TABLE messages ADD COLUMN long_parts INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE messages ADD COLUMN long_length INTEGER NOT NULL DEFAULT 0;"
    "ALTER TABLE messages ADD COLUMN broken INTEGER NOT NULL DEFAULT 0;",
};

}  // namespace

int SchemaVersion() { return static_cast<int>(std::size(kSteps)); }

bool Migrate(Connection& db, std::string& reason) {
  int version = db.QueryInt("PRAGMA user_version", -1);
  if (version < 0) {
    reason = db.ErrorText();
    return false;
  }
  for (int step = version + 1; step <= SchemaVersion(); ++step) {
    char setVersion[64];
    std::snprintf(setVersion, sizeof setVersion, "PRAGMA user_version = %d", step);
    if (db.Exec("BEGIN IMMEDIATE") != SQLITE_OK) {
      reason = db.ErrorText();
      return false;
    }
    if (db.Exec(kSteps[step - 1]) != SQLITE_OK || db.Exec(setVersion) != SQLITE_OK ||
        db.Exec("COMMIT") != SQLITE_OK) {
      reason = "step " + std::to_string(step) + ": " + db.ErrorText();
      db.Exec("ROLLBACK");
      return false;
    }
  }
  return true;
}

}  // namespace datavault
