#pragma once

#include "database/AreaPaths.h"

#include <QList>
#include <QString>

// Helpers of the DBF folder import: table names matched without regard to case, and the check of
// the six-digit area code (the one of the area paths). The tables are read by DbfReader, their
// memos by MemoFile.
namespace importing {

using area::isAreaCode;
// An entry of a folder as the system lists it.
struct FolderEntry
{
    QString name;
    bool isFolder = false;  // a folder, or a link to one
};
// The entries of folder ("." and ".." left out), listed by the system itself: a folder whose
// entries cannot be listed throws os::FileError naming the folder and the kind (no permission, too
// many open files, a disk error, ...) and never passes for an empty one. A folder that does not
// exist, or is gone meanwhile, lists nothing.
QList<FolderEntry> listFolder(const QString& folder);
// The path of the entry of folder named name, compared without regard to case; empty when the
// folder holds no such file. An exact match wins over others. A folder whose files cannot be
// listed throws as listFolder.
QString findFileNoCase(const QString& folder, const QString& name);
// The path of table <prefix><code>.DBF in folder, matched without regard to case; empty when
// missing or when code is not six digits; throws as findFileNoCase.
QString findDbfTable(const QString& folder, const QString& prefix, const QString& code);
// The memo file beside a DBF table (same base name, extension .FPT, any case); empty when none.
QString findMemoFile(const QString& dbfPath);

} // namespace importing
