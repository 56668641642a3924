#pragma once

#include <QString>

namespace db {

class Connection;

// A named SAVEPOINT: all-or-nothing inside the caller's transaction when there is one, and a
// transaction of its own otherwise. Rolled back to and released in the destructor unless
// release() ran. Never throws from the destructor.
class Savepoint
{
public:
    explicit Savepoint(Connection& conn);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;

    void release();

private:
    Connection& mConn;
    bool mOpen = true;
};

} // namespace db
