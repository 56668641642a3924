#pragma once

#include "database/SqlCommand.h"

// A row of the catalogue table databases as the catalogue editor saves it. Empty texts stand for
// "no value". selected is "True" or "False" (or empty).
struct DatabasesRow
{
    qint64 ID = -1;  // -1 for a new row
    QString CKU;
    QString Nazov;
    QString selected;
    QString dbName;
    QString dbObec;
    QString dbOkres;
    QString Rok;
    QString CkuMenoSuboru;
    QString Mesiac;
};

// Builders of the statements that windows of several subsystems run: the catalogue upsert, the
// safe drop of a temporary table, the selected area's period and the release of an organisation's
// selection, the owner summaries and prints, the owner lists of two area
// databases for the owner-change comparison and the catalogue row of a map. Stateless pure
// functions (one process-wide instance, cSQLCommand, for callers that like it that way); values
// are bound, never written into the SQL text.
class CSQLCommand
{
public:
    // Drops a table when it exists; "#name" is the temporary table name. Throws
    // std::invalid_argument for a name that is not a plain identifier.
    static SqlCommand DrobTable(const QString& tableName);

    // Owners' areas per parcel, C then E, ordered by the owner's name: VLA, CLV, VYM,
    // CisloParcely, parcela, DRP. Only null parts are left out of CisloParcely, so a parcel
    // with subdivision and part 0 reads "12/0/0".
    static SqlCommand getVymeryVlastnikov();

    // Ownership sheets of the owner with this ICO and RCI: CLV, PCS, podiel, VYMC, VYME, stabvy,
    // byty, ICO, RCI, VLA; ordered by ICO, RCI.
    static SqlCommand getTlacZoznamListovVlastnikov(const QString& ICO, const QString& RCI);
    // The same for an owner without ICO and RCI ("0"), chosen by the trimmed name (matched
    // without regard to case; '%' and '_' in the name match only themselves).
    static SqlCommand getTlacZoznamListovVlastnikovByVLA(const QString& VLA);
    // An owner's areas by land kind, one row per land kind of the owner's parcels C and E: DRP,
    // PopisDRP, VymNeur, VymIntra, VymExtr, VymE; ordered by DRP.
    static SqlCommand getTlacPozemkovDRP(const QString& ICO, const QString& RCI);
    static SqlCommand getTlacPozemkovDRPByVLA(const QString& VLA);

    // Attaches an area database file under a schema name (path bound) and detaches it again.
    // ATTACH and DETACH run outside a transaction, with no statement of the connection active.
    static SqlCommand attachAreaDatabase(const QString& path, const QString& schema);
    static SqlCommand detachAreaDatabase(const QString& schema);
    // Attaches the area database of a catalogue row by its dbName; throws std::invalid_argument
    // when dbName is not a valid area name, so no other path can be reached.
    static SqlCommand attachAreaDatabaseByName(const QString& dbName, const QString& schema);
    // Owners and their parcels in the area database attached as schema whose change year PVZR
    // lies after yearTo and not after yearFrom: CisloParcely, CPA_Kmen, CPA_Podl, CPA_Diel,
    // parcela, CIT, MEN, RCI, VYM, VLA, CLV, PRI, MNO, ICO; ordered by stem, subdivision and part
    // as integers, then by the other columns, so rows of one parcel always come in one order.
    // The years are two-digit (PVZR has two digits): yearFrom is the newer data's, yearTo the
    // older data's. When the range crosses a century (yearFrom below yearTo, as 98 to 03) it is
    // PVZR after yearTo or not after yearFrom; equal years give no rows.
    // Rows::Repeated leaves out the DISTINCT: a row that DISTINCT drops then follows its equal
    // at once (every column is a sort key), for a reader that skips it itself without the
    // database's temporary table.
    enum class Rows { Distinct, Repeated };
    static SqlCommand getZmenaFromVlastnikov(const QString& schema, int yearFrom, int yearTo,
                                             Rows rows = Rows::Distinct);
    // All owners and their parcels of the area database attached as schema; same columns.
    static SqlCommand getZmenaToVlastnikov(const QString& schema, Rows rows = Rows::Distinct);

    // The catalogue upsert: an insert of the non-empty fields when the row does not exist yet
    // (the ID comes from the insert), else an update that sets every field, empty ones to null.
    static SqlCommand getInsertIntoDatabases(const DatabasesRow& row, bool rowExists);

    // The data period of the open area for its update: CKU, Rok, Mesiac of the row with this
    // dbName, only while that row is the selected one (else no row).
    static SqlCommand getSelectedAreaPeriod(const QString& dbName);
    // Releases the selection of every area of the organisation with this ICO (the first eight
    // characters of dbName).
    static SqlCommand releaseSelectedAreas(const QString& ICO);

    // The catalogue row of a map's area: the newest data period of the organisation whose
    // dbName begins with ICO, among the rows whose CkuMenoSuboru is the area name "KU" and six
    // digits (upper-cased; any other text finds no row). Columns MAXRok,
    // dbName, CKU, Rok, Nazov, selected, dbName_1, dbObec, dbOkres; at most one row. An empty
    // ICO looks through every organisation's rows.
    static SqlCommand getAllColumnFromDatabasesByMapaNameKU(const QString& parMapaNameKU, const QString& ICO);
};

extern const CSQLCommand cSQLCommand;
