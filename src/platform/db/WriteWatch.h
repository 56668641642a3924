#pragma once

#include <QString>

#include <optional>

namespace db {

// The file a write of SQLite was refused on (a write, a truncation, a sync, the growth of a
// write-ahead log's index, the opening of a file), or a read (not one cut short by the file's
// end): a temporary file of a sort, a temporary table or a statement's journal, which lives in
// temporaryFolder(), or a file of the database at database (the database itself, its journal,
// write-ahead log or index).
struct RefusedWrite
{
    bool temporary = false;
    QString database;
    int systemErrno = 0; // the errno the refused call left
    bool read = false;   // the refused call was a read
};

// Puts a watch between SQLite and the system's files that notes the first write or read refused
// on each thread since startCall(). Every connection of the process opened after it is watched;
// Connection calls it before opening. Idempotent and thread-safe.
void watchWrites();

// Right before a SQLite call whose failure is told through failure(): clears errno and the refused
// write or read noted on this thread, so that what failure() reads comes from that call.
void startCall();

// The first write or read refused on this thread since startCall(), taken (the next call reads
// none).
std::optional<RefusedWrite> takeRefusedWrite();

} // namespace db
