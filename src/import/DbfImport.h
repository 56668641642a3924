#pragma once

#include "import/ImportCommon.h"

#include <QStringList>

namespace db {
class Connection;
}

namespace importing {

struct DbfImportInput
{
    QString folder;     // the folder of the seven tables
    QString code;       // the area's six digits
    QString dataDate;   // the data date for the KN_KatUdaje row ("dd.MM.yyyy")
    bool latin2 = true; // the code-page setting
    QString tablesScript = {}; // the schema script for an area that lacks tables (see runInTransaction)
};

// Imports the seven DBF tables pa/ep/cs/bp/uz/vl/pv<code>.DBF of folder (names matched without
// regard to case; pv with its .FPT memo file) into the area database of conn:
// 1. the records of the seven tables are counted for the progress;
// 2. in one transaction the tables are made where some are missing, the fifteen tables are
//    emptied, the KN_KatUdaje row of this road is written (no area code, no name, the data date),
//    each table's records that are not flagged as deleted are inserted (deleted ones count as
//    processed);
// 3. the code tables are filled and the transaction commits.
// A missing table or required field, a damaged file (a header that disagrees with its fields, a
// file that ends before the records its header counts, a memo that cannot be read; the error
// names the table and the record) or a value that is not a number ends the import; any error or
// a cancel rolls everything back.
ImportResult importDbf(db::Connection& conn, const DbfImportInput& input, ImportProgress& progress);

// The prefixes of the tables importDbf reads (pa, ep, cs, bp, uz, vl, pv), in its reading order.
QStringList dbfTablePrefixes();

} // namespace importing
