#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace importing {

// A FoxPro memo file (.FPT) beside a DBF table: a 512-byte header whose bytes 6-7 hold the block
// size (big-endian); a memo starts at block number × block size with a 4-byte type and a 4-byte
// length (both big-endian), followed by its bytes. One reader per thread.
class MemoFile
{
public:
    // Opens the file; throws core::Error when it cannot be read or its header is damaged.
    explicit MemoFile(const QString& path);
    // The bytes of the memo at block; empty for block 0. Throws core::Error for a block outside
    // the file or one that starts inside its header.
    QByteArray read(quint32 block);

private:
    QFile mFile;
    quint32 mBlockSize = 0;
};

// The block number of a memo pointer as stored in a DBF record: ASCII digits with blanks around
// them or, in four-byte fields, a little-endian integer; all blank is none (0) in both forms.
// Throws core::Error for a pointer that is not such a number.
quint32 memoBlock(const char* field, int width);

} // namespace importing
