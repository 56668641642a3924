#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <vector>

// Helpers of the DBF folder import: table names matched without regard to case, the check of
// the six-digit area code, the reader of the tables and the FoxPro memo file (.FPT).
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

// A DBF table read by its own header: a 32-byte head (record count at 4, header length at 8 and
// record length at 10, little-endian), then 32-byte field descriptors up to a 0x0D byte (name in
// bytes 0-10, type at 11, width at 16). A character field wider than 255 keeps the high byte of
// its width in byte 17 (the decimal count of other fields). Every record is a deletion flag ("*"
// for deleted) followed by the fields in their order, so the header's record length must be 1
// plus the sum of the widths; a table whose header disagrees is refused. Records are read in
// blocks, in any order. One reader per thread.
class DbfReader
{
public:
    struct Field
    {
        QByteArray name;   // as stored, trailing blanks dropped
        char type = 'C';
        int width = 0;
        int offset = 0;    // in the record, after the deletion flag
    };

    // Opens the table; throws core::Error naming it when it cannot be read or its header is
    // damaged.
    explicit DbfReader(const QString& path);

    QString fileName() const { return mName; }
    qint64 recordCount() const { return mRecordCount; }
    const std::vector<Field>& fields() const { return mFields; }
    // The index of the field called name, compared without regard to case; -1 when none.
    int fieldIndex(const char* name) const;

    // Makes record (from 0) the current one; throws core::Error naming the table and the record
    // (from 1) when the file ends before it or it cannot be read.
    void read(qint64 record);
    bool isDeleted() const { return mCurrent[0] == '*'; }
    // The bytes of a field of the current record.
    QByteArrayView raw(int field) const;
    // Its text: up to the first NUL byte, without leading and trailing blanks.
    QByteArrayView text(int field) const;

private:
    QFile mFile;
    QString mName;
    std::vector<Field> mFields;
    qint64 mRecordCount = 0;
    qint64 mHeaderLength = 0;
    int mRecordLength = 0;
    QByteArray mBlock;          // records mFirst .. mFirst + mInBlock - 1
    qint64 mFirst = 0;
    qint64 mInBlock = 0;
    const char* mCurrent = nullptr;
};

// The block number of a memo pointer as stored in a DBF record: ten ASCII digits (blank for
// none) or, in four-byte fields, a little-endian integer.
quint32 memoBlock(const char* field, int width);

} // namespace importing
