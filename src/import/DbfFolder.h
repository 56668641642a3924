#pragma once

#include "database/AreaPaths.h"

#include <QString>

// Helpers of the DBF folder import: table names matched without regard to case, and the check of
// the six-digit area code (the one of the area paths). The tables are read by DbfReader, their
// memos by MemoFile.
namespace importing {

using area::isAreaCode;
// The path of the entry of folder named name, compared without regard to case; empty when the
// folder holds no such file. An exact match wins over others. A folder whose files cannot be
// listed throws os::FileError naming the folder and the kind (too many open files, ...).
QString findFileNoCase(const QString& folder, const QString& name);
// The path of table <prefix><code>.DBF in folder, matched without regard to case; empty when
// missing or when code is not six digits; throws as findFileNoCase.
QString findDbfTable(const QString& folder, const QString& prefix, const QString& code);
// The memo file beside a DBF table (same base name, extension .FPT, any case); empty when none.
QString findMemoFile(const QString& dbfPath);

} // namespace importing
