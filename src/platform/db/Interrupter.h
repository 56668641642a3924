#pragma once

#include <mutex>

namespace db {

class Connection;

// The one way another thread reaches a worker's connection: to interrupt the statement running
// on it. The worker publishes its connection while it runs statements on it (Scope) and clears
// it before the connection closes; interrupt() and clearing take one mutex, so an interrupt
// never reaches a connection that is closing or gone. Without a published connection
// interrupt() does nothing. A standard mutex, so thread checkers see the ordering.
class Interrupter
{
public:
    Interrupter() = default;
    Interrupter(const Interrupter&) = delete;
    Interrupter& operator=(const Interrupter&) = delete;

    // Any thread.
    void interrupt();
    // The worker's thread: the connection now in use, or nullptr once it is no longer.
    void publish(Connection* connection);
    void clear() { publish(nullptr); }

    // Publishes a connection for the scope; declare it after the connection, so it clears first.
    class Scope
    {
    public:
        Scope(Interrupter& interrupter, Connection& connection) : mInterrupter(interrupter)
        {
            mInterrupter.publish(&connection);
        }
        ~Scope() { mInterrupter.clear(); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Interrupter& mInterrupter;
    };

private:
    std::mutex mMutex;
    Connection* mConnection = nullptr;
};

} // namespace db
