#pragma once

#include "import/ImportCommon.h"

namespace db {
class Connection;
}

namespace importing {

struct FpuImportInput
{
    QString filePath;   // the FPU file; its first eight name characters are the area code
    bool latin2 = true; // the code-page setting
    QString tablesScript = {}; // the schema script for an area that lacks tables (see runInTransaction)
};

// The area code that an FPU file's name gives: its first eight characters, "KU" and six digits
// (any case, no seventh digit after them), in upper case; empty for any other name.
QString areaCodeOfFpuName(const QString& path);

// Imports an FPU exchange file into the area database of conn (the worker's own connection):
// 1. the area code goes to the progress, the "..POCET" lines give the record total;
// 2. in one transaction the tables are made where some are missing, the fifteen tables are
//    emptied, the groups' data rows are inserted into their KN_ tables (KN-UZ into KN_NJ), one
//    KN_KatUdaje row per ".ZACIATOK Katastr" line;
// 3. the code tables are filled, and the transaction commits.
// A line is a keyword line only when it begins, after optional blanks, with its keyword; text that
// holds a keyword elsewhere is data. A row whose field count differs from its item list is joined
// with the following lines, which may begin with "." (the rest of a date or a number); a row that
// cannot be completed (too many fields, the end of the file, or a keyword or header line: ".DATUM",
// ".CAS", ".KATASTRALNE_UZEMIE", ".ZACIATOK", "..SKUPINA", "..POCET", "..POLOZKY" or "..KONTROLA"
// followed by a blank or the line's end) is an error naming its line. A file is refused when its name gives no area code or it holds no group,
// and it fails when a group ends with fewer rows than the "..POCET" line before its item line
// announces (a file cut short). Any error or a cancel rolls everything back.
ImportResult importFpu(db::Connection& conn, const FpuImportInput& input, ImportProgress& progress);

} // namespace importing
