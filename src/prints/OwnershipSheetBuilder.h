#pragma once

#include "database/SqlCommand.h"
#include "prints/SheetSort.h"
#include "report/Composite.h"

#include <QList>
#include <QPair>
#include <QString>

namespace db {
class Connection;
}

namespace prints {

// The kinds of ownership sheet (list vlastníctva) the program prints. They share one layout and
// differ in the parts they add, the conditions and a few statements:
// - Owner: the sheet of an owner row (owners view);
// - Parcel: the sheet printed from a parcel row;
// - Building: the sheet printed from a building row (its own or its land's sheet);
// - Flat: the sheet of a flat row, with its flats, spaces and their owners;
// - MapParcel: the sheet of a parcel picked on the map (the Parcel sheet with the parcels in
//   number order whatever the sort settings say).
enum class SheetVariant { Owner, Parcel, Building, Flat, MapParcel };

// The values of the sheet's header part, written to its parameters 3 to 6.
struct SheetHeader
{
    QString sheet;     // 3: the sheet number as printed (or the number a caller shows instead)
    QString katNazov;  // 4: the cadastral area
    QString dbObec;    // 5: the municipality
    QString dbOkres;   // 6: the district
};

// Writes a header part's parameters 3 to 6: the sheet number given, then the area's values.
void setSheetHeader(report::Component& part, const QString& sheet, const SheetHeader& header);

// Reads the header values of the open area: KatNazov from KN_KatUdaje of the area database,
// dbObec and dbOkres from the catalogue row of that area (by its dbName). Missing values are "".
SheetHeader readSheetHeader(db::Connection& area, db::Connection& catalogue, const QString& dbName);
// The cadastral area's name of the header (KatNazov from KN_KatUdaje); "" when none.
QString readKatNazov(db::Connection& area);

// Builds the composite of one ownership sheet. The sheet number is bound into every statement;
// each part after the header is added only when its count says the sheet has data for it, in the
// fixed order of the sheet. Rows are copied, so nothing stays open on the connection.
class OwnershipSheetBuilder
{
public:
    static report::Composite build(db::Connection& conn, qint64 sheet, const SheetHeader& header,
                                   SheetVariant variant, const SheetSort& sort = SheetSort::read());

    // Every statement the builder can run for a variant, named (for checks on the schema).
    static QList<QPair<QString, SqlCommand>> statements(SheetVariant variant, qint64 sheet, const SheetSort& sort);

    // The number a count statement gives (its first row's first column; 0 for no row).
    static qint64 count(db::Connection& conn, const SqlCommand& command);
    // The rows of a statement, copied.
    static db::Rows rows(db::Connection& conn, const SqlCommand& command);
};

// The sheet's parcel-number text of a table (stem, stem/part, stem/subdivision,
// stem/subdivision/part; zero parts left out) as SQL.
QString parcelNumberSql(const QString& table);
// Numeric order of the parcel number of a table: "stem, subdivision, part".
QString parcelNumberOrder(const QString& table);

} // namespace prints
