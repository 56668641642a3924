#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The seven view tables behind the main window's data views: their names, captions, fields and
// the fixed statements that fill them. The tables live in a scratch SQLite file per area and
// user (Database/<dbName>/<user>_views.db) that the view-table worker writes on its own
// connection and the main connection attaches under the schema name kViewsSchema. Pure data and
// text builders: no connection, no GUI; any thread.
namespace viewtables {

inline constexpr int kViewCount = 7;
inline constexpr const char* kViewsSchema = "views";

// Numbers of the views (1-based, build order).
enum View { Uzivatelia = 1, Byty, Vlastnici, ParcelyC, ParcelyE, VsetkyParcely, StavbyNaPozemku };

// One view table.
struct ViewDef {
    View number;
    const char* tableName;      // table in the scratch file
    const char* caption;        // check box caption of the loading window
    const char* builderName;    // name used in error context ("createAdsTableByty")
    const char* firstOrder;     // the key fields the window opens the view in, joined with '/'
};

// The seven views in build order: users, flats, owners, parcels C, parcels E, all parcels,
// buildings.
const std::array<ViewDef, kViewCount>& viewTables();
const ViewDef& viewTable(View number);

// The seven data views of an area in the order of the main window's view buttons (their glyphs
// and hotkeys), each with its one code and the view table that holds its rows. The tables are
// built, and a remembered view is restored, in the order of View.
enum class DataView { Users, Owners, Flats, ParcelsC, ParcelsE, AllParcels, Buildings };
// Parcels C, parcels E and all parcels: the views of one layout, popup menu and print menu.
constexpr bool isParcelView(DataView view)
{
    return view == DataView::ParcelsC || view == DataView::ParcelsE || view == DataView::AllParcels;
}
struct DataViewIdentity
{
    DataView view;
    const char* code;  // "NJ", "VL", "BP", "DT1" parcels C, "DT2" parcels E, "DT3" all parcels, "DT4" buildings
    View table;
};
// The seven in button order: dataViewIdentities()[int(view)] is view's.
const std::array<DataViewIdentity, kViewCount>& dataViewIdentities();
const DataViewIdentity& identityOf(DataView view);
// The data view whose rows the view table holds.
DataView dataViewOf(View table);
QString codeOfView(DataView view);
// The view with the given code; none for an unknown code.
std::optional<DataView> viewOfCode(const QString& code);

// One T per data view, reached by the view; iterated in button order.
template <class T>
class PerDataView
{
public:
    T& operator[](DataView view) { return mItems[std::size_t(view)]; }
    const T& operator[](DataView view) const { return mItems[std::size_t(view)]; }
    auto begin() { return mItems.begin(); }
    auto end() { return mItems.end(); }
    auto begin() const { return mItems.begin(); }
    auto end() const { return mItems.end(); }

private:
    std::array<T, kViewCount> mItems{};
};

// Field of a view table: name and SQLite type ("INTEGER", "REAL", "TEXT").
struct Field {
    const char* name;
    const char* type;
};
// The fields of view `number` in table order.
QList<Field> fields(View number);
// <schema>."<table>" of view `number`.
QString qualifiedName(View number, const QString& schema = QLatin1String(kViewsSchema));
// Every row of view `number` in the table's own order (the order its statement wrote them).
QString rowsSql(View number, const QString& schema = QLatin1String(kViewsSchema));
// "CREATE TABLE <schema>."<table>" (...)".
QString createTableSql(View number, const QString& schema = QLatin1String(kViewsSchema));
// "CREATE TABLE <qualifiedName> (...)" for any field list.
QString createTableSql(const QString& qualifiedName, const QList<Field>& fields);

// Sort of the statements: Slovak collation on text sort keys (the program), or SQLite's binary
// order (benchmark comparison with the sqlite3 tool).
enum class Order { Slovak, Binary };
// The view's fixed query over the KN_ tables, with its sort.
QString selectSql(View number, Order order = Order::Slovak);

// How the build reaches a view's rows. The plain statement is the view's query as written (a
// reference; the build falls back to it). The build's own statements give the same rows in the
// same order with fewer sorts: the owners are sorted by their names' places in the Slovak order
// (kSlovakPlaceFunction, made once per build), the parcels C are joined to their sheets' owners grouped once
// (temp table TOwnerGroups, keyed by sheet), the parcels E skip a DISTINCT that the row keys make
// void, and the all-parcels view is made from the two parcel tables built before it.
enum class Plan {
    Plain,       // the view's query as written
    UniqueKeys,  // KN_PA.CPA_PK and KN_NJ.CEL_PK hold no value twice
    AnyKeys,     // some of those keys repeat: only what holds for any data is used
};
// The function of the build's connection that gives an owner (by ID_PK) the place of its name in
// the Slovak order: equal places for names the collation holds equal, NULL for a missing name.
inline constexpr const char* kSlovakPlaceFunction = "ordavin_slovak_place";
// "SELECT 1 when one of the keys the build relies on repeats": the choice between UniqueKeys and
// AnyKeys.
QString repeatedKeysSql();
// Statements run before the view's select under plan (for the parcels C: the owner groups).
QStringList preparationSql(View number, Plan plan);
// The select of view `number` under plan; for the all-parcels view under a plan other than Plain
// it reads the parcels C and E tables of the scratch file, which must be built first.
QString buildSelectSql(View number, Order order, Plan plan);
// The columns of the all-parcels view but its register ("PR"), in its order.
QString allParcelsColumns();
// The temp tables the preparations make, dropped after the build.
QStringList preparationTables();

// "INSERT INTO <qualifiedName> ("c1", ...) <selectSql>": the query's rows copied into the table,
// each column into the field of the same name.
QString insertSql(const QString& qualifiedName, const QStringList& columns, const QString& selectSql);

// The user name reduced to letters, digits, '-' and '_' ("user" when nothing is left).
QString sanitizedUserName(const QString& userName);
// File name of the scratch file: "<user>_views.db".
QString viewsFileName(const QString& userName);
// Database/<dbName>/<user>_views.db below the program folder; empty when dbName is not a valid
// area database name (so no path is ever built from it).
QString viewsFilePath(const QString& dbName, const QString& userName);

} // namespace viewtables
