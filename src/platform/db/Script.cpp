#include "platform/db/Script.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/WriteWatch.h"

#include <sqlite3.h>

#include <cerrno>
#include <optional>
#include <utility>

namespace db {

namespace {

// While it lives, statements prepared on the connection that begin, end or roll back a
// transaction or a savepoint are refused (SQLITE_AUTH) and the refusal is noted. No other
// authorizer is set on the program's connections, so removing this one leaves the connection as
// it was.
class TransactionStatementsRefused
{
public:
    explicit TransactionStatementsRefused(sqlite3* db) : mDb(db) { sqlite3_set_authorizer(mDb, &authorize, this); }
    ~TransactionStatementsRefused() { sqlite3_set_authorizer(mDb, nullptr, nullptr); }
    TransactionStatementsRefused(const TransactionStatementsRefused&) = delete;
    TransactionStatementsRefused& operator=(const TransactionStatementsRefused&) = delete;

    // True when a statement was refused since the last call.
    bool takeRefusal() { return std::exchange(mRefused, false); }

private:
    static int authorize(void* self, int action, const char*, const char*, const char*, const char*)
    {
        if (action != SQLITE_TRANSACTION && action != SQLITE_SAVEPOINT)
            return SQLITE_OK;
        static_cast<TransactionStatementsRefused*>(self)->mRefused = true;
        return SQLITE_DENY;
    }

    sqlite3* mDb;
    bool mRefused = false;
};

} // namespace

void runScript(Connection& conn, const QString& script, ScriptTransactions transactions)
{
    std::optional<TransactionStatementsRefused> refused;
    if (transactions == ScriptTransactions::Refused)
        refused.emplace(conn.handle());
    const QByteArray all = script.toUtf8();
    const char* tail = all.constData();
    int number = 0;
    while (tail && *tail) {
        sqlite3_stmt* stmt = nullptr;
        const char* start = tail;
        startCall();
        int rc = sqlite3_prepare_v2(conn.handle(), start, -1, &stmt, &tail);
        if (rc == SQLITE_OK && !stmt)  // only blanks or comments left
            break;
        ++number;
        const QString text = QString::fromUtf8(start, int(tail - start)).trimmed();
        if (rc == SQLITE_OK) {
            startCall();
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            const int systemErrno = failedCallErrno(conn.handle(), errno);
            const QString msg = QString::fromUtf8(sqlite3_errmsg(conn.handle()));
            const int ext = sqlite3_extended_errcode(conn.handle());
            sqlite3_finalize(stmt);
            if (refused && refused->takeRefusal() && (rc & 0xff) == SQLITE_AUTH)
                throw Error(QStringLiteral("Príkaz %1 zlyhal: skript beží v jednej transakcii a nesmie ju ukončiť ani "
                                           "začať inú (BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE).\n%2")
                                .arg(number)
                                .arg(text),
                            SQLITE_AUTH, ext, text, 0, os::FileFault::Other);
            const Error why = failure(msg, rc & 0xff, ext, text, conn.path(), systemErrno);
            throw Error(QStringLiteral("Príkaz %1 zlyhal: %2\n%3").arg(number).arg(why.message(), text), rc & 0xff, ext,
                        text, systemErrno, why.fault());
        }
        sqlite3_finalize(stmt);
    }
}

} // namespace db
