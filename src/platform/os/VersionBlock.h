#pragma once

#include <QString>
#include <QStringList>

namespace os {

// The program's version block: what a Windows executable carried in its version resource, here
// compiled in (the numbers from the build's project version). Items are looked up by the
// resource's key names: "CompanyName", "FileDescription", "FileVersion", "InternalName",
// "LegalCopyright", "LegalTradeMarks", "OriginalFilename", "ProductName", "ProductVersion",
// "Comments", "Author". Every program of the system (ordvin and its tools) answers with its own
// executable's name for "InternalName" and "OriginalFilename". Safe from any thread once the
// application object exists.
class VersionBlock
{
public:
    // The file version as four numbers joined with "." (major.minor.release.build).
    static QString fileVersion();
    // The item of that key (matched exactly); "" for an item the program does not fill.
    static QString item(const QString& key);
    // All item keys in their fixed order.
    static QStringList keys();
};

} // namespace os
