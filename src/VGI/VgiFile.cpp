#include "VGI/VgiFile.h"

#include "core/Error.h"

#include <QFile>
#include <QByteArray>
#include <cstring>

namespace vgi {

struct VgiFile::Private
{
    QFile file;
    QByteArray copy;  // when the file cannot be mapped
};

VgiFile::VgiFile(const QString& path) : d(new Private)
{
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly)) {
        const QString why = d->file.errorString();
        delete d;
        throw core::Error(QStringLiteral("Súbor %1 sa nedá otvoriť: %2").arg(path, why));
    }
    const qint64 n = d->file.size();
    if (n > 0) {
        if (uchar* p = d->file.map(0, n)) {
            mData = std::string_view(reinterpret_cast<const char*>(p), size_t(n));
        } else {
            d->copy = d->file.readAll();
            if (d->copy.size() != n) {
                const QString why = d->file.errorString();
                delete d;
                throw core::Error(QStringLiteral("Súbor %1 sa nedá čítať: %2").arg(path, why));
            }
            mData = std::string_view(d->copy.constData(), size_t(d->copy.size()));
        }
    }
}

VgiFile::~VgiFile()
{
    delete d;
}

qint64 VgiFile::countLines() const
{
    qint64 count = 0;
    const char* p = mData.data();
    const char* end = p + mData.size();
    while (p < end) {
        const void* nl = std::memchr(p, '\n', size_t(end - p));
        ++count;
        if (!nl)
            break;
        p = static_cast<const char*>(nl) + 1;
    }
    return count;
}

bool VgiFile::forEachLine(const std::function<bool(std::string_view, qint64)>& onLine) const
{
    const char* begin = mData.data();
    const char* p = begin;
    const char* end = p + mData.size();
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        const char* lineEnd = nl ? nl : end;
        const char* next = nl ? nl + 1 : end;
        size_t len = size_t(lineEnd - p);
        if (len > 0 && p[len - 1] == '\r')
            --len;
        if (!onLine(std::string_view(p, len), qint64(next - begin)))
            return false;
        p = next;
    }
    return true;
}

} // namespace vgi
