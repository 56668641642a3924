#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace db {

// Hands out one Connection per thread and database file: opened on the first use on a thread,
// the same object for every later use there, closed when the thread ends (thread_local storage)
// or when the thread closes it. Workers (imports, view tables, map readers) call it on their own
// thread; a connection is never passed to another thread. All members act on the calling
// thread's connections only. QThread::wait() may return before thread_local objects die: a
// QThread worker whose owner deletes or detaches the file afterwards calls closeAll() last.
class ThreadConnections
{
public:
    // The calling thread's connection to path (":memory:" gives each thread a database of its
    // own). The mode applies when the connection is opened. Throws db::Error when it cannot open.
    static Connection& get(const QString& path,
                           Connection::OpenMode mode = Connection::OpenMode::ExistingOnly);
    // Closes the calling thread's connection to path, if it has one (before the file is deleted,
    // replaced or detached).
    static void close(const QString& path);
    // Closes all connections of the calling thread.
    static void closeAll();
    // How many connections the calling thread holds.
    static int count();
};

} // namespace db
