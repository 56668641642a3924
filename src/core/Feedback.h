#pragma once

#include "platform/db/Interrupter.h"

#include <atomic>
#include <exception>

namespace db {
class Connection;
}

namespace core {

// A stop that was asked for (the user's, or a window that closes): the work ends early, and its
// owner catches this and reports nothing.
class SilentAbort : public std::exception
{
public:
    const char* what() const noexcept override { return "SilentAbort"; }
};

// The one way to stop a piece of background work and to hear from it. The work takes it, checks
// isCancelled() (or throwIfCancelled()) between its steps and has the connection it runs
// statements on watched (Watch); a derived class adds the progress reports its owner shows.
// cancel() may be called from any thread: the flag is set and the watched connection's statement
// is interrupted. Everything else runs on the work's own thread.
class Feedback
{
public:
    Feedback() = default;
    virtual ~Feedback() = default;
    Feedback(const Feedback&) = delete;
    Feedback& operator=(const Feedback&) = delete;

    void cancel()
    {
        mCancelled.store(true);
        mInterrupter.interrupt();
    }
    bool isCancelled() const { return mCancelled.load(std::memory_order_relaxed); }
    void throwIfCancelled() const
    {
        if (isCancelled())
            throw SilentAbort();
    }
    // The flag itself, for work that takes a plain stop flag.
    const std::atomic<bool>& flag() const { return mCancelled; }

    // A connection whose statements look at the stop every thousand steps for the scope, and end
    // once it is set (declare it after the connection). Any number of connections may poll one
    // stop at once: for work that reads on several.
    class Poll
    {
    public:
        Poll(const Feedback& feedback, db::Connection& connection);
        ~Poll();
        Poll(const Poll&) = delete;
        Poll& operator=(const Poll&) = delete;

    private:
        db::Connection& mConnection;
    };

    // The work's connection watched for the scope (declare it after the connection): cancel()
    // interrupts the statement running on it, and a statement that runs after the stop ends at
    // once, so a stop that comes between two statements is not lost either. One connection at a
    // time.
    class Watch
    {
    public:
        Watch(Feedback& feedback, db::Connection& connection);
        Watch(const Watch&) = delete;
        Watch& operator=(const Watch&) = delete;

    private:
        Poll mPoll;
        db::Interrupter::Scope mPublished;
    };

private:
    std::atomic<bool> mCancelled{false};
    db::Interrupter mInterrupter;
};

} // namespace core
