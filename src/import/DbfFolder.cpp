#include "import/DbfFolder.h"

#include "core/Error.h"

#include <QDir>
#include <QFileInfo>

namespace importing {

bool isAreaCode(const QString& code)
{
    if (code.size() != 6)
        return false;
    for (QChar c : code)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

QString findFileNoCase(const QString& folder, const QString& name)
{
    const QDir dir(folder);
    if (name.isEmpty() || name.contains('/') || !dir.exists())
        return {};
    if (QFileInfo(dir.filePath(name)).isFile())
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

QString findDbfTable(const QString& folder, const QString& prefix, const QString& code)
{
    if (!isAreaCode(code))
        return {};
    return findFileNoCase(folder, prefix + code + QStringLiteral(".DBF"));
}

QString findMemoFile(const QString& dbfPath)
{
    const QFileInfo info(dbfPath);
    return findFileNoCase(info.path(), info.completeBaseName() + QStringLiteral(".FPT"));
}

MemoFile::MemoFile(const QString& path)
    : mFile(path)
{
    if (!mFile.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("Súbor %1 sa nedá otvoriť: %2").arg(path, mFile.errorString()));
    const QByteArray header = mFile.read(512);
    if (header.size() < 8)
        throw core::Error(QStringLiteral("Súbor %1 nemá platnú hlavičku.").arg(path));
    mBlockSize = (quint32(uchar(header[6])) << 8) | uchar(header[7]);
    if (mBlockSize == 0)
        throw core::Error(QStringLiteral("Súbor %1 nemá platnú veľkosť bloku.").arg(path));
}

QByteArray MemoFile::read(quint32 block)
{
    if (block == 0)
        return {};
    const qint64 offset = qint64(block) * mBlockSize;
    auto be32 = [](const QByteArray& b, int at) {
        return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16)
             | (quint32(uchar(b[at + 2])) << 8) | quint32(uchar(b[at + 3]));
    };
    if (offset + 8 > mFile.size() || !mFile.seek(offset))
        throw core::Error(QStringLiteral("Blok %1 je mimo súboru %2.").arg(block).arg(mFile.fileName()));
    const QByteArray head = mFile.read(8);
    if (head.size() != 8)
        throw core::Error(QStringLiteral("Blok %1 súboru %2 sa nedá prečítať.").arg(block).arg(mFile.fileName()));
    const quint32 length = be32(head, 4);
    if (offset + 8 + qint64(length) > mFile.size())
        throw core::Error(QStringLiteral("Blok %1 súboru %2 je poškodený.").arg(block).arg(mFile.fileName()));
    return mFile.read(length);
}

namespace {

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
        throw core::Error(QStringLiteral("Tabuľka %1 sa nedá otvoriť: %2").arg(mName, mFile.errorString()));
    const auto damaged = [this] {
        return core::Error(QStringLiteral("Tabuľka %1 má poškodenú hlavičku.").arg(mName));
    };
    const QByteArray head = mFile.read(32);
    if (head.size() != 32)
        throw damaged();
    mRecordCount = le32(head, 4);
    mHeaderLength = le16(head, 8);
    mRecordLength = int(le16(head, 10));
    if (mHeaderLength < 33 || mRecordLength < 1 || mHeaderLength > mFile.size())
        throw damaged();
    const QByteArray descriptors = mFile.read(mHeaderLength - 32);
    if (descriptors.size() != mHeaderLength - 32)
        throw damaged();
    int at = 1;
    for (qsizetype d = 0; d + 32 <= descriptors.size() && descriptors[d] != '\x0D'; d += 32) {
        Field f;
        f.name = QByteArray(descriptors.constData() + d, 11);
        f.name.truncate(f.name.indexOf('\0') < 0 ? 11 : f.name.indexOf('\0'));
        while (f.name.endsWith(' '))
            f.name.chop(1);
        f.type = descriptors[d + 11];
        f.width = uchar(descriptors[d + 16]);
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
        const qint64 perBlock = qMax<qint64>(1, (64 * 1024) / mRecordLength);
        const qint64 wanted = qMin(perBlock, mRecordCount - record);
        mInBlock = 0;
        mBlock.resize(wanted * mRecordLength);
        if (!mFile.seek(mHeaderLength + record * mRecordLength))
            throw core::Error(QStringLiteral("Záznam %1 tabuľky %2 sa nedá prečítať: %3")
                                  .arg(record + 1).arg(mName, mFile.errorString()));
        const qint64 got = mFile.read(mBlock.data(), mBlock.size());
        if (got < 0)
            throw core::Error(QStringLiteral("Záznam %1 tabuľky %2 sa nedá prečítať: %3")
                                  .arg(record + 1).arg(mName, mFile.errorString()));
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

QByteArrayView DbfReader::text(int field) const
{
    QByteArrayView v = raw(field);
    const qsizetype nul = v.indexOf('\0');
    if (nul >= 0)
        v.truncate(nul);
    while (!v.isEmpty() && v.front() == ' ')
        v = v.sliced(1);
    while (!v.isEmpty() && v.back() == ' ')
        v.chop(1);
    return v;
}

quint32 memoBlock(const char* field, int width)
{
    if (!field || width <= 0)
        return 0;
    if (width == 4) {
        return quint32(uchar(field[0])) | (quint32(uchar(field[1])) << 8)
             | (quint32(uchar(field[2])) << 16) | (quint32(uchar(field[3])) << 24);
    }
    quint32 n = 0;
    for (int i = 0; i < width; ++i) {
        const char c = field[i];
        if (c >= '0' && c <= '9')
            n = n * 10 + quint32(c - '0');
        else if (c != ' ' && c != '\0')
            return 0;
    }
    return n;
}

} // namespace importing
