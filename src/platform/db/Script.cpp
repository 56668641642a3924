#include "platform/db/Script.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/WriteWatch.h"

#include <sqlite3.h>

#include <cerrno>

namespace db {

void runScript(Connection& conn, const QString& script)
{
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
            const Error why = failure(msg, rc & 0xff, ext, text, conn.path(), systemErrno);
            throw Error(QStringLiteral("Príkaz %1 zlyhal: %2\n%3").arg(number).arg(why.message(), text), rc & 0xff, ext,
                        text, systemErrno, why.fault());
        }
        sqlite3_finalize(stmt);
    }
}

} // namespace db
