#include "platform/db/Transaction.h"
#include "platform/db/Connection.h"

namespace db {

Transaction::Transaction(Connection& conn, Kind kind)
    : mConn(conn)
{
    mConn.exec(kind == Kind::Immediate ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
}

Transaction::~Transaction()
{
    if (mOpen) {
        try {
            mConn.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
            // A failed rollback leaves SQLite to roll back on close; nothing to report here.
        }
    }
}

void Transaction::commit()
{
    mConn.exec(QStringLiteral("COMMIT"));
    mOpen = false;
}

void Transaction::rollback()
{
    if (mOpen) {
        mOpen = false;
        mConn.exec(QStringLiteral("ROLLBACK"));
    }
}

} // namespace db
