#include "core/Feedback.h"

#include "platform/db/Connection.h"

#include <sqlite3.h>

namespace core {

namespace {

// Every thousand steps of a statement: a stop ends it (SQLITE_INTERRUPT).
int stopCheck(void* feedback)
{
    return static_cast<const Feedback*>(feedback)->isCancelled() ? 1 : 0;
}

} // namespace

Feedback::Poll::Poll(const Feedback& feedback, db::Connection& connection) : mConnection(connection)
{
    sqlite3_progress_handler(connection.handle(), 1000, &stopCheck, const_cast<Feedback*>(&feedback));  // only read
}

Feedback::Poll::~Poll()
{
    sqlite3_progress_handler(mConnection.handle(), 0, nullptr, nullptr);
}

Feedback::Watch::Watch(Feedback& feedback, db::Connection& connection)
    : mPoll(feedback, connection), mPublished(feedback.mInterrupter, connection)
{
}

} // namespace core
