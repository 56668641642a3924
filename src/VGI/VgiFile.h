#pragma once

#include <QString>
#include <functional>
#include <string_view>

namespace vgi {

// Line access to a VGI file, 8-bit as it stands, mapped into memory. Lines end at LF; a CR
// before it is dropped. Any thread.
class VgiFile
{
public:
    // Opens the file; raises core::Error when it cannot be opened or read.
    explicit VgiFile(const QString& path);
    ~VgiFile();
    VgiFile(const VgiFile&) = delete;
    VgiFile& operator=(const VgiFile&) = delete;

    qint64 size() const { return qint64(mData.size()); }
    qint64 countLines() const;
    // Calls onLine(line, bytes read up to its end) for every line until it returns false.
    // Returns false when it was stopped.
    bool forEachLine(const std::function<bool(std::string_view line, qint64 done)>& onLine) const;

private:
    struct Private;
    Private* d;
    std::string_view mData;
};

} // namespace vgi
