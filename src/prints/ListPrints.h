#pragma once

#include "database/AreaSession.h"
#include "database/UCreateTable.h"
#include "database/ViewTables.h"
#include "prints/OwnershipSheetBuilder.h"
#include "report/Composite.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace db {
class Connection;
}

// The prints of the data views: what each one lays out, or the notice shown instead. Pure of
// windows: the main window passes the connection, the header values and the current row and
// previews (or shows the notice).
namespace prints {

struct PrintJob
{
    report::Composite composite;  // empty when nothing is printed
    int previewTop = 20;          // the preview's top edge
    QString notice;               // a notice shown instead of the print

    bool printable() const { return notice.isEmpty() && !composite.isEmpty(); }
    static PrintJob withNotice(const QString& text)
    {
        PrintJob job;
        job.notice = text;
        return job;
    }
};

// A whole number from a row's value: an integer, or text of digits with an optional sign and
// blanks around; nothing for anything else (empty, "12a", "1.5").
std::optional<qint64> wholeNumber(const QVariant& value);

// The sheets of the owners and flats views; an empty view (no current row) gives notice 10.
PrintJob printOwnerSheet(db::Connection& conn, const SheetHeader& header, const ViewRecord& owner);
PrintJob printFlatSheet(db::Connection& conn, const SheetHeader& header, const ViewRecord& flat);

// The user sheet of the users view's row (Rep2): notice 10 for an empty view, notice 4 when the
// user has no parcel with a known land kind.
PrintJob printUserSheet(db::Connection& conn, const SheetHeader& header, const ViewRecord& user);
// The ownership sheets of the owner row (Rep32): by ICO and birth number, or by name when both
// are "0" (or empty).
PrintJob listOfSheets(db::Connection& conn, const SheetHeader& header, const ViewRecord& owner);
// The owner's parcels by land kind (Rep33); a share that ends in "/0" gives the warning
// "Deliť s nulou sa nedá!!!".
PrintJob parcelsByLandKind(db::Connection& conn, const SheetHeader& header, const ViewRecord& owner);

// The parcel views: parcels C, parcels E and all parcels.
// The captions of the eight items of the parcel print menu for the row (empty: hidden).
QStringList parcelMenuItems(db::Connection& conn, viewtables::DataView view, const ViewRecord& parcel);
// Item k (1..8) of the parcel print menu.
PrintJob printParcel(db::Connection& conn, const SheetHeader& header, viewtables::DataView view, int k,
                     const ViewRecord& parcel);
// The land-kind summary of register C (Rep17) or E (Rep18).
PrintJob landKindSummary(db::Connection& conn, const SheetHeader& header, UCreateTable::Register parcelRegister);

// The captions of the eight items of the buildings print menu for the row.
QStringList buildingMenuItems(const ViewRecord& building);
// Item k of the buildings print menu; indexName is the buildings view's current order ("CLV",
// "CPA_Kmen" or "PEC") for the list of buildings.
PrintJob printBuilding(db::Connection& conn, const SheetHeader& header, int k, const ViewRecord& building,
                       const QString& indexName);
// The list of buildings in the order of indexName (Rep25 + Rep26).
PrintJob buildingsList(db::Connection& conn, const SheetHeader& header, const QString& indexName);

// The statements of these prints with sample values, named (for checks on the schema).
QList<QPair<QString, SqlCommand>> listStatements();

inline constexpr const char* kDivisionByZero = "Deliť s nulou sa nedá!!!";

} // namespace prints
