#pragma once

#include <QString>

// A disk that fails to read one file: while the object lives, SQLite's reads of the file at path
// fail with EIO, as from a damaged sector. The calls are replaced where SQLite's own unix file
// layer lets a program replace its system calls ("read", "pread", "pread64"), so they fail below
// every layer of the program over it. Only that file (told by its device and inode) is refused, in
// every thread; other files read as ever. SQLite reads the table of those calls without a lock: no
// other thread may use SQLite while the object is made or ends. One at a time.
class FailingReads
{
public:
    explicit FailingReads(const QString& path);
    ~FailingReads();
    FailingReads(const FailingReads&) = delete;
    FailingReads& operator=(const FailingReads&) = delete;

    // False when the file does not exist or SQLite let no read call be replaced.
    bool holds() const { return mHolds; }
    // How many reads of the file were refused since the object was made.
    int refused() const;

private:
    bool mHolds = false;
};
