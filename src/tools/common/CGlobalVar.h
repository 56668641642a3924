#pragma once

#include <QDateTime>
#include <QString>

namespace tools {

// The installation tools' smaller global state: three fields that nothing in the tools sets and
// the fixed names under which the update tool finds the catalogue. One process-wide instance,
// read on any thread (nothing writes it after start-up).
class CGlobalVar
{
public:
    static CGlobalVar& instance();

    static QString getRootDBFolderName();     // "Database"
    static QString getLocalFileToDatabase();  // "Database/Default"
    static QString getDefaultDbName();        // "Default.add"
    // Always "" in the tools: the catalogue panel shows the install folder alone.
    QString getdbFolderName() const { return dbFolderName; }

    QDateTime serverTime;
    QString zalohaZipFileName;

private:
    QString dbFolderName;
};

} // namespace tools
