#pragma once

#include <QString>

namespace db {

class Connection;

// Runs the statements of a script one by one through the prepare tail. A failure throws
// db::Error whose message names the statement's 1-based number and its text. Comments and
// empty statements are skipped. No transaction of its own: callers wrap all-or-nothing
// scripts in a db::Transaction.
void runScript(Connection& conn, const QString& script);

} // namespace db
