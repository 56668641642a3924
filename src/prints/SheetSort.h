#pragma once

#include <QString>

namespace ini {
class IniFile;
}

namespace prints {

// The order of the parcels on a printed ownership sheet: INI/Settings.ini, section
// "tlacListVlastnictva", sixteen keys, each on exactly when its value is "True". Read at every
// print.
struct SheetSort
{
    QString c;  // "Order by ..." for the register-C parcels, or "" for none
    QString e;  // the same for register E

    static SheetSort read();                        // from INI/Settings.ini
    static SheetSort fromIni(const ini::IniFile& settings);
};

// Appends a column to an ORDER BY text when on: to an empty text as "Order by <column>",
// otherwise as ",<column>".
QString appendOrderBy(const QString& orderBy, bool on, const QString& column);

inline constexpr const char* kSheetSortSection = "tlacListVlastnictva";

} // namespace prints
