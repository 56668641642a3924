/*
 * Forwards an interrupt to the published connection, if there is one.
 */
#include "platform/db/Interrupter.h"

#include "platform/db/Connection.h"

namespace db {

void Interrupter::interrupt()
{
    // Held during the call, so publish(nullptr) waits until the interrupt has returned.
    const std::lock_guard lock(mMutex);
    if (mConnection)
        mConnection->interrupt();
}

void Interrupter::publish(Connection* connection)
{
    const std::lock_guard lock(mMutex);
    mConnection = connection;
}

} // namespace db
