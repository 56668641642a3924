#include "import/MemoFile.h"

#include "core/Error.h"
#include "platform/os/FileErrors.h"

namespace importing {

MemoFile::MemoFile(const QString& path)
    : mFile(path)
{
    if (!mFile.open(QIODevice::ReadOnly))
        throw os::FileError(os::FileAction::Open, mFile);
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
