#pragma once

#include <QString>

#include <cerrno>

// A disk that cannot write its cache back: while the object lives, fsync and fdatasync of any file
// in folder (a temporary file beside a target included) fail with EIO, in every thread; files
// elsewhere are synced as ever. It stands in for the system's calls of the test program that
// compiles FailingSync.cpp in (the program's own code, Qt and SQLite call them there), so only such
// a program may make one; one at a time. With error and foldersOnly, the syncs fail with that errno
// (EINVAL: a file system that keeps no sync of folders), only those of folders with foldersOnly.
class FailingSync
{
public:
    explicit FailingSync(const QString& folder, int error = EIO, bool foldersOnly = false);
    ~FailingSync();
    FailingSync(const FailingSync&) = delete;
    FailingSync& operator=(const FailingSync&) = delete;

    // How many syncs were refused since the object was made.
    int refused() const;
};
