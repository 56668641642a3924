#pragma once

#include <QString>

namespace db {

class Connection;

// What the statements of a script may do with transactions.
enum class ScriptTransactions {
    Allowed,  // they may begin, end and roll back transactions and savepoints
    Refused,  // BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT and RELEASE fail the script where they
              // stand, as a failing statement (named by number and text, with the reason in
              // Slovak): a script run inside the caller's transaction can neither end it nor roll
              // it back partway. The check is SQLite's own (an authorizer on the connection for the
              // run of the script, removed afterwards whatever happens), so a trigger's
              // BEGIN ... END is no transaction statement.
};

// Runs the statements of a script one by one through the prepare tail. A failure throws
// db::Error whose message names the statement's 1-based number and its text. Comments and
// empty statements are skipped. No transaction of its own: callers wrap all-or-nothing
// scripts in a db::Transaction (or a db::Savepoint) and run them with transactions Refused.
void runScript(Connection& conn, const QString& script, ScriptTransactions transactions = ScriptTransactions::Allowed);

} // namespace db
