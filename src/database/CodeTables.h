#pragma once

#include "database/SqlCommand.h"

#include <QString>
#include <span>

namespace db {
class Connection;
}

// The seven code tables of an area database and their fixed rows (part of the unit
// UCreateTable). The rows are the program's data as always shipped, misspellings included:
// they are shown to users and printed exactly as they stand here.
namespace UCreateTable {

struct CodeRow {
    int code;
    const char* text;  // UTF-8
};

struct CodeTable {
    const char* table;       // "KN_DRP"
    const char* codeColumn;  // "DRP_ID"
    const char* textColumn;  // "DRP"
    std::span<const CodeRow> rows;
};

// The seven tables in the order the imports fill them: KN_DRP, KN_BNP, KN_CIB, KN_DON, KN_DRV,
// KN_PKK, KN_UMP.
std::span<const CodeTable> codeTables();
// The code table named table ("KN_CIB"); throws std::invalid_argument for any other name.
const CodeTable& codeTable(const QString& table);

// Inserts the rows of one code table on conn, in their order. Running it twice repeats the rows,
// as the program always did; the imports empty the tables first.
void insertCodeTable(db::Connection& conn, const CodeTable& table);
// Fills all seven code tables on conn in one transaction (or inside the caller's transaction).
void fillCodeTables(db::Connection& conn);

// The code list of a code table as the main window shows it: two columns, the code "Kód" and the
// text under the list's title ("Druh", "Spôsob_využývania_pozemku", ...), ordered by code. Throws
// std::invalid_argument for a table that is not one of the seven.
SqlCommand getCodeList(const QString& table);
// The title of the text column of a code table's list.
QString codeListTitle(const QString& table);

} // namespace UCreateTable
