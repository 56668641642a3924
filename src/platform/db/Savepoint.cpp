/*
 * Opens a savepoint on construction and undoes it on destruction unless it was released.
 */
#include "platform/db/Savepoint.h"

#include "platform/db/Connection.h"

namespace db {

Savepoint::Savepoint(Connection& conn)
    : mConn(conn)
{
    mConn.exec(QStringLiteral("SAVEPOINT ordavin_sp"));
}

Savepoint::~Savepoint()
{
    if (!mOpen)
        return;
    try {
        // ROLLBACK TO undoes the changes but keeps the savepoint open, so RELEASE must follow.
        mConn.exec(QStringLiteral("ROLLBACK TO ordavin_sp; RELEASE ordavin_sp"));
    } catch (...) {
    }
}

void Savepoint::release()
{
    mConn.exec(QStringLiteral("RELEASE ordavin_sp"));
    // Set only after success: if RELEASE throws, the destructor still rolls back.
    mOpen = false;
}

} // namespace db
