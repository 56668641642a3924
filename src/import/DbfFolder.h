#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Helpers of the DBF folder import: table names matched without regard to case, the check of
// the six-digit area code and the FoxPro memo file (.FPT), which shapelib does not read.
namespace importing {

// The seven table prefixes in reading order.
inline constexpr const char* kDbfPrefixes[] = {"pa", "ep", "cs", "bp", "uz", "vl", "pv"};

// Whether code is exactly six ASCII digits (the only form that may become part of a file name).
bool isAreaCode(const QString& code);
// The path of the entry of folder named name, compared without regard to case; empty when the
// folder holds no such file. An exact match wins over others.
QString findFileNoCase(const QString& folder, const QString& name);
// The path of table <prefix><code>.DBF in folder, matched without regard to case; empty when
// missing or when code is not six digits.
QString findDbfTable(const QString& folder, const QString& prefix, const QString& code);
// The memo file beside a DBF table (same base name, extension .FPT, any case); empty when none.
QString findMemoFile(const QString& dbfPath);

// A FoxPro memo file: a 512-byte header whose bytes 6-7 hold the block size (big-endian); a memo
// starts at block number × block size with a 4-byte type and a 4-byte length (both big-endian),
// followed by its bytes. One reader per thread.
class MemoFile
{
public:
    // Opens the file; throws core::Error when it cannot be read or its header is damaged.
    explicit MemoFile(const QString& path);
    // The bytes of the memo at block; empty for block 0. Throws core::Error for a block outside
    // the file.
    QByteArray read(quint32 block);

private:
    QFile mFile;
    quint32 mBlockSize = 0;
};

// The block number of a memo pointer as stored in a DBF record: ten ASCII digits (blank for
// none) or, in four-byte fields, a little-endian integer.
quint32 memoBlock(const char* field, int width);

} // namespace importing
