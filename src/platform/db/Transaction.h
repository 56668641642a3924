#pragma once

namespace db {

class Connection;

// BEGIN in the constructor, ROLLBACK in the destructor unless commit() ran. Never throws from
// the destructor. IMMEDIATE takes the write lock at once (for writers that must not fail later
// with SQLITE_BUSY half-way). EXCLUSIVE also waits for the readers of a rollback-journal database
// to end, so that its commit cannot wait for them; in WAL mode it is the same as IMMEDIATE.
class Transaction
{
public:
    enum class Kind { Deferred, Immediate, Exclusive };
    explicit Transaction(Connection& conn, Kind kind = Kind::Immediate);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();

private:
    Connection& mConn;
    bool mOpen = true;
};

} // namespace db
