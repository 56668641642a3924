#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <vector>

namespace importing {

// A DBF table read by its own header: a 32-byte head (record count at 4, header length at 8 and
// record length at 10, little-endian), then 32-byte field descriptors up to a 0x0D byte (name in
// bytes 0-10, type at 11, width at 16). A character field wider than 255 keeps the high byte of
// its width in byte 17 (the decimal count of other fields). Every record is a deletion flag ("*"
// for deleted) followed by the fields in their order, so the header's record length must be 1
// plus the sum of the widths; a table whose header disagrees is refused. Records are read in
// blocks, in any order. Fields are read by their type; the reader knows the types C, N, F, D, L
// and M, and a field of any other type has no value it can give. One reader per thread.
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

    // Whether fields of type can be read: C (character), N and F (numbers written as text),
    // D (date), L (logical) and M (memo: a block of the memo file, see memoBlock).
    static bool isReadableType(char type);

    // Makes record (from 0) the current one; throws core::Error naming the table and the record
    // (from 1) when the file ends before it or it cannot be read.
    void read(qint64 record);
    bool isDeleted() const { return mCurrent[0] == '*'; }
    // The bytes of a field of the current record.
    QByteArrayView raw(int field) const;
    // The value of a field of the current record as text, by the field's type; storage may hold
    // it (valid until the next call with it):
    // - C: as stored up to the first NUL byte, without its trailing blanks (a DBF pads on the
    //   right, so leading blanks belong to the value);
    // - N, F: the number's text without the blanks around it;
    // - D: "dd.MM.yyyy" ("yyyyMMdd" as stored), empty when blank, the stored text trimmed when it
    //   is no such date;
    // - L: "1" for T, t, Y or y, "0" for F, f, N or n, empty when unknown ("?" or blank).
    // Not for M (see memoBlock) or a type isReadableType refuses.
    QByteArrayView text(int field, QByteArray& storage) const;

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

} // namespace importing
