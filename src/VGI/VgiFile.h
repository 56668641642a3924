#pragma once

#include <QString>
#include <functional>
#include <string_view>

namespace vgi {

// Line access to a VGI file, 8-bit as it stands, read in blocks through one reused buffer.
// Lines end at LF; a CR before it is dropped. Any thread.
class VgiFile
{
public:
    // Opens the file; raises core::Error when it cannot be opened.
    explicit VgiFile(const QString& path);
    ~VgiFile();
    VgiFile(const VgiFile&) = delete;
    VgiFile& operator=(const VgiFile&) = delete;

    qint64 size() const;
    // Counts the lines (one pass over the file).
    qint64 countLines() const;
    // Calls onLine(line, bytes read up to its end) for every line until it returns false.
    // Returns false when it was stopped; raises core::Error on a read failure.
    bool forEachLine(const std::function<bool(std::string_view line, qint64 done)>& onLine) const;

private:
    struct Private;
    Private* d;
};

} // namespace vgi
