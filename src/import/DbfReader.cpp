/*
 * Opens a table, checks its header and turns it into a list of fields with fixed offsets, then
 * serves field values from a block of records held in memory. The constructor either completes the
 * layout or throws, so the other methods can rely on it. A call to read must succeed before raw or
 * text, because both look through the pointer it sets. Their results are mostly views into the
 * block, which a later read may overwrite.
 */
#include "import/DbfReader.h"

#include "core/Error.h"
#include "platform/os/FileErrors.h"

#include <QFileInfo>

namespace importing {

namespace {

// Each byte goes through uchar because a plain char may be signed, and 0x80 or more would then
// spread its sign over the upper bits. Bytes 0x41 0x01 give 0x0141 = 321.
quint32 le16(const QByteArray& b, int at)
{
    return quint32(uchar(b[at])) | (quint32(uchar(b[at + 1])) << 8);
}

quint32 le32(const QByteArray& b, int at)
{
    return le16(b, at) | (le16(b, at + 2) << 16);
}

} // namespace

DbfReader::DbfReader(const QString& path)
    : mFile(path)
    , mName(QFileInfo(path).fileName())
{
    if (!mFile.open(QIODevice::ReadOnly))
        throw os::FileError(os::FileAction::Open, mFile);
    const auto damaged = [this] {
        return core::Error(QStringLiteral("Tabuľka %1 má poškodenú hlavičku.").arg(mName));
    };
    const QByteArray head = mFile.read(32);
    if (head.size() != 32)
        throw damaged();
    mRecordCount = le32(head, 4);
    mHeaderLength = le16(head, 8);
    mRecordLength = int(le16(head, 10));
    // 33 is the head plus one byte for the end mark. A record holds at least its deletion flag,
    // which also keeps read from dividing by zero.
    if (mHeaderLength < 33 || mRecordLength < 1 || mHeaderLength > mFile.size())
        throw damaged();
    const QByteArray descriptors = mFile.read(mHeaderLength - 32);
    if (descriptors.size() != mHeaderLength - 32)
        throw damaged();
    // Offset 0 is the deletion flag. Fields of widths 10 and 5 get offsets 1 and 11, and at ends
    // as 16, the record length the header must state.
    int at = 1;
    for (qsizetype d = 0; d + 32 <= descriptors.size() && descriptors[d] != '\x0D'; d += 32) {
        Field f;
        f.name = QByteArray(descriptors.constData() + d, 11);
        // A name that fills all 11 bytes has no NUL, so it is kept whole.
        f.name.truncate(f.name.indexOf('\0') < 0 ? 11 : f.name.indexOf('\0'));
        while (f.name.endsWith(' '))
            f.name.chop(1);
        f.type = descriptors[d + 11];
        f.width = uchar(descriptors[d + 16]);
        // Bytes 44 and 1 give a width of 44 + 256 = 300.
        if (f.type == 'C')
            f.width += 256 * uchar(descriptors[d + 17]);
        f.offset = at;
        at += f.width;
        mFields.push_back(std::move(f));
    }
    if (at != mRecordLength)
        throw core::Error(QStringLiteral("Tabuľka %1 má poškodenú hlavičku: dĺžka záznamu %2 sa nezhoduje "
                                         "so šírkou jej polí (%3).").arg(mName).arg(mRecordLength).arg(at));
}

int DbfReader::fieldIndex(const char* name) const
{
    for (size_t i = 0; i < mFields.size(); ++i)
        if (qstricmp(mFields[i].name.constData(), name) == 0)
            return int(i);
    return -1;
}

void DbfReader::read(qint64 record)
{
    if (record < 0 || record >= mRecordCount)
        throw core::Error(QStringLiteral("Tabuľka %1 nemá záznam %2.").arg(mName).arg(record + 1));
    if (record < mFirst || record >= mFirst + mInBlock) {
        // With records of 200 bytes a block holds 327; a record longer than 64 KB still gets a
        // block of one.
        const qint64 perBlock = qMax<qint64>(1, (64 * 1024) / mRecordLength);
        const qint64 wanted = qMin(perBlock, mRecordCount - record);
        // Emptied before the buffer changes, so that after a failure the next call loads again
        // instead of trusting a half-filled block.
        mInBlock = 0;
        mBlock.resize(wanted * mRecordLength);
        if (!mFile.seek(mHeaderLength + record * mRecordLength))
            throw core::Error(QStringLiteral("Záznam %1 tabuľky %2 sa nedá prečítať: %3")
                                  .arg(record + 1).arg(mName, os::faultText(os::classifyFile(mFile, os::FileAction::Read), mFile.fileName())));
        const qint64 got = mFile.read(mBlock.data(), mBlock.size());
        if (got < 0)
            throw core::Error(QStringLiteral("Záznam %1 tabuľky %2 sa nedá prečítať: %3")
                                  .arg(record + 1).arg(mName, os::faultText(os::classifyFile(mFile, os::FileAction::Read), mFile.fileName())));
        // A short block is accepted while it holds the requested record. Only whole records are
        // counted, so a cut-off one raises this error when it is itself asked for.
        if (got < mRecordLength)
            throw core::Error(QStringLiteral("Tabuľka %1 končí pred svojím záznamom %2 (hlavička udáva %3 záznamov).")
                                  .arg(mName).arg(record + 1).arg(mRecordCount));
        mFirst = record;
        mInBlock = got / mRecordLength;
    }
    mCurrent = mBlock.constData() + (record - mFirst) * mRecordLength;
}

QByteArrayView DbfReader::raw(int field) const
{
    const Field& f = mFields[size_t(field)];
    return QByteArrayView(mCurrent + f.offset, f.width);
}

bool DbfReader::isReadableType(char type)
{
    switch (type) {
    case 'C': case 'N': case 'F': case 'D': case 'L': case 'M':
        return true;
    default:
        return false;
    }
}

QByteArrayView DbfReader::text(int field, QByteArray& storage) const
{
    QByteArrayView v = raw(field);
    const char type = mFields[size_t(field)].type;
    if (type == 'C') {
        const qsizetype nul = v.indexOf('\0');
        if (nul >= 0)
            v.truncate(nul);
        while (!v.isEmpty() && v.back() == ' ')
            v.chop(1);
        return v;
    }
    while (!v.isEmpty() && (v.front() == ' ' || v.front() == '\0'))
        v = v.sliced(1);
    while (!v.isEmpty() && (v.back() == ' ' || v.back() == '\0'))
        v.chop(1);
    if (type == 'L') {
        if (v.size() != 1)
            return {};
        switch (v.front()) {
        case 'T': case 't': case 'Y': case 'y': return "1";
        case 'F': case 'f': case 'N': case 'n': return "0";
        default: return {};
        }
    }
    // Only digits are checked, not the calendar: 20240131 becomes 31.01.2024, and 20249999 would
    // become 99.99.2024.
    if (type == 'D' && v.size() == 8) {
        for (char c : v)
            if (c < '0' || c > '9')
                return v;
        storage = v.sliced(6, 2).toByteArray() + '.' + v.sliced(4, 2).toByteArray() + '.' + v.sliced(0, 4).toByteArray();
        return storage;
    }
    return v;
}

} // namespace importing
