/*
 * Splits a file into lines without holding it whole in memory. Both line passes run on one block
 * reader, which rewinds the file first, so passes can be repeated on one object. They share a
 * single file position: a pass must end before another starts, also from inside onLine.
 */
#include "VGI/VgiFile.h"

#include "platform/os/FileErrors.h"

#include <QFile>
#include <cstring>
#include <vector>

namespace vgi {

namespace {
constexpr qint64 kBlock = 1 << 17;  // fits the cache; a larger buffer only costs page faults
}

struct VgiFile::Private
{
    QString path;
    // Mutable because the const passes seek and read.
    mutable QFile file;

    // Reads the file from its start block by block; f(block, size) for each.
    template <class F>
    void blocks(F&& f) const
    {
        if (!file.seek(0))
            throw os::FileError(os::FileAction::Read, file);
        std::vector<char> buf(static_cast<size_t>(kBlock));
        for (;;) {
            const qint64 n = file.read(buf.data(), kBlock);
            if (n < 0)
                throw os::FileError(os::FileAction::Read, file);
            if (n == 0)
                return;
            // The callback always gets at least one byte; its false ends the pass without an
            // error.
            if (!f(buf.data(), size_t(n)))
                return;
        }
    }
};

VgiFile::VgiFile(const QString& path) : d(new Private)
{
    d->path = path;
    d->file.setFileName(path);
    if (!d->file.open(QIODevice::ReadOnly)) {
        // The error is built while the file still exists. A throwing constructor runs no
        // destructor, so d is freed here.
        const os::FileError failure(os::FileAction::Open, d->file);
        delete d;
        throw failure;
    }
}

VgiFile::~VgiFile()
{
    delete d;
}

qint64 VgiFile::size() const
{
    return d->file.size();
}

qint64 VgiFile::countLines() const
{
    qint64 newlines = 0;
    // Starting as a newline makes an empty file count 0 lines. "a\n" gives 1, and "a\nb" gives 1 +
    // 1 = 2 for the unterminated end.
    char last = '\n';
    d->blocks([&](const char* p, size_t n) {
        const char* end = p + n;
        while (const void* nl = std::memchr(p, '\n', size_t(end - p))) {
            ++newlines;
            p = static_cast<const char*>(nl) + 1;
        }
        last = end[-1];
        return true;
    });
    return newlines + (last != '\n' ? 1 : 0);
}

bool VgiFile::forEachLine(const std::function<bool(std::string_view, qint64)>& onLine) const
{
    std::string carry;  // a line that runs over the end of a block
    qint64 done = 0;
    bool stopped = false;
    // The CR is cut only once the line is joined, so a CR ending one block and its LF opening the
    // next still go together. The view points into the block or carry and is valid only during the
    // call.
    auto give = [&](const char* p, size_t len, qint64 upTo) {
        if (len > 0 && p[len - 1] == '\r')
            --len;
        return onLine(std::string_view(p, len), upTo);
    };
    d->blocks([&](const char* p, size_t n) {
        const char* end = p + n;
        while (p < end) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            if (!nl) {
                carry.append(p, size_t(end - p));
                done += qint64(end - p);
                return true;
            }
            const size_t len = size_t(nl - p);
            // Counts the LF too: for "ab\r\ncd" the callback gets "ab" with 4, then "cd" with 6.
            done += qint64(len) + 1;
            bool go;
            if (carry.empty()) {
                go = give(p, len, done);
            } else {
                carry.append(p, len);
                go = give(carry.data(), carry.size(), done);
                carry.clear();
            }
            if (!go) {
                // The block reader returns alike at the end of file and on a stop, so the flag
                // tells them apart.
                stopped = true;
                return false;
            }
            p = nl + 1;
        }
        return true;
    });
    if (stopped)
        return false;
    // A last line without LF is still in carry here; its callback's answer becomes the result.
    if (!carry.empty())
        return give(carry.data(), carry.size(), done);
    return true;
}

} // namespace vgi
