// The layout of "CoreData.db": its version, its identity and the steps that
// bring a file of any earlier version up to the current one.
#pragma once

#include <string>

namespace datavault {

class Connection;

// PRAGMA application_id of our files ("TCMD").
constexpr int kApplicationId = 0x54434D44;

// The version a file has after every step below has run (PRAGMA user_version).
int SchemaVersion();

// Runs the steps after the file's version, each in its own transaction with
// the version it reaches. False (and the reason) when a step fails; the file
// then keeps the last version that was reached.
bool Migrate(Connection& db, std::string& reason);

}  // namespace datavault
