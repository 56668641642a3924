/*
 * Sends BEGIN on construction and keeps in mOpen whether a ROLLBACK is still owed when the object
 * dies.
 */
#include "platform/db/Transaction.h"
#include "platform/db/Connection.h"

namespace db {

Transaction::Transaction(Connection& conn, Kind kind)
    : mConn(conn)
{
    switch (kind) {
    case Kind::Deferred:
        mConn.exec(QStringLiteral("BEGIN"));
        break;
    case Kind::Immediate:
        mConn.exec(QStringLiteral("BEGIN IMMEDIATE"));
        break;
    case Kind::Exclusive:
        mConn.exec(QStringLiteral("BEGIN EXCLUSIVE"));
        break;
    }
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
    // mOpen is cleared only after COMMIT has succeeded; if exec() throws, the destructor still
    // rolls back.
    mConn.exec(QStringLiteral("COMMIT"));
    mOpen = false;
}

void Transaction::rollback()
{
    if (mOpen) {
        // Cleared first, so that a ROLLBACK that throws is not tried again by the destructor.
        mOpen = false;
        mConn.exec(QStringLiteral("ROLLBACK"));
    }
}

} // namespace db
