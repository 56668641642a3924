/*
 * Reads memo texts by block number and decodes the pointers that DBF records hold to them. The
 * constructor takes the block size from the header; read() turns a block number into a file offset
 * and checks it, then the stored length, against the file size before fetching the bytes. A caller
 * passes a record's field to memoBlock() and its result to read(), where 0 means no memo in both.
 */
#include "import/MemoFile.h"

#include "core/Error.h"
#include "platform/os/FileErrors.h"

#include <QByteArrayView>

#include <limits>

namespace importing {

namespace {

// The memo file's header; no memo starts inside it.
constexpr qint64 kHeaderSize = 512;

} // namespace

MemoFile::MemoFile(const QString& path)
    : mFile(path)
{
    if (!mFile.open(QIODevice::ReadOnly))
        throw os::FileError(os::FileAction::Open, mFile);
    const QByteArray header = mFile.read(kHeaderSize);
    if (header.size() < 8)
        throw core::Error(QStringLiteral("Súbor %1 nemá platnú hlavičku.").arg(path));
    // Bytes 00 40 give a block size of 64.
    mBlockSize = (quint32(uchar(header[6])) << 8) | uchar(header[7]);
    if (mBlockSize == 0)
        throw core::Error(QStringLiteral("Súbor %1 nemá platnú veľkosť bloku.").arg(path));
}

QByteArray MemoFile::read(quint32 block)
{
    if (block == 0)
        return {};
    // Widened to 64 bits before multiplying, as the product can exceed 32 bits. With 64-byte
    // blocks, block 7 gives 448, inside the header, and block 8 gives 512, the first one accepted.
    const qint64 offset = qint64(block) * mBlockSize;
    auto be32 = [](const QByteArray& b, int at) {
        return (quint32(uchar(b[at])) << 24) | (quint32(uchar(b[at + 1])) << 16)
             | (quint32(uchar(b[at + 2])) << 8) | quint32(uchar(b[at + 3]));
    };
    if (offset < kHeaderSize)
        throw core::Error(QStringLiteral("Blok %1 leží v hlavičke súboru %2.").arg(block).arg(mFile.fileName()));
    if (offset + 8 > mFile.size() || !mFile.seek(offset))
        throw core::Error(QStringLiteral("Blok %1 je mimo súboru %2.").arg(block).arg(mFile.fileName()));
    const QByteArray head = mFile.read(8);
    if (head.size() != 8)
        throw core::Error(QStringLiteral("Blok %1 súboru %2 sa nedá prečítať.").arg(block).arg(mFile.fileName()));
    const quint32 length = be32(head, 4);
    // Checked before the read, so a damaged length is reported and never used as a read size.
    if (offset + 8 + qint64(length) > mFile.size())
        throw core::Error(QStringLiteral("Blok %1 súboru %2 je poškodený.").arg(block).arg(mFile.fileName()));
    return mFile.read(length);
}

quint32 memoBlock(const char* field, int width)
{
    if (!field || width <= 0)
        return 0;
    if (width == 4) {
        // A record written without a memo may hold blanks here as in the text form.
        if (QByteArrayView(field, 4) == QByteArrayView("    "))
            return 0;
        // Bytes 2C 01 00 00 give 300.
        return quint32(uchar(field[0])) | (quint32(uchar(field[1])) << 8)
             | (quint32(uchar(field[2])) << 16) | (quint32(uchar(field[3])) << 24);
    }
    // Blanks (or NULs), then digits, then blanks: anything else is a damaged pointer, never "none".
    auto blank = [](char c) { return c == ' ' || c == '\0'; };
    int i = 0;
    while (i < width && blank(field[i]))
        ++i;
    quint64 n = 0;
    for (; i < width && field[i] >= '0' && field[i] <= '9'; ++i) {
        n = n * 10 + quint64(field[i] - '0');
        // Leaves i on the digit that overflowed, so the check after the loop throws: 4294967295 is
        // accepted, 4294967296 is not.
        if (n > std::numeric_limits<quint32>::max())
            break;
    }
    while (i < width && blank(field[i]))
        ++i;
    if (i < width)
        throw core::Error(QStringLiteral("Ukazovateľ \"%1\" nie je číslo bloku.")
                              .arg(QString::fromLatin1(field, width).replace(QLatin1Char('\0'), QLatin1Char(' '))));
    return quint32(n);
}

} // namespace importing
