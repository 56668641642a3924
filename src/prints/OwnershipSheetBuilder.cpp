/*
 * Builds the printed sheet of one ownership sheet number as a sequence of report parts, each
 * pairing a template with the rows of a query. The small functions at the top compose the SQL for
 * a sheet and a SheetVariant; build runs them, mostly in pairs where a count decides whether the
 * part is added at all. Two tests on the variant shape the result: the owner sheet has its own
 * queries and templates, and the flat sheet replaces register E and the owner list with flats and
 * spaces. The statements function returns the same commands by name without running them, and the
 * last functions fill the header texts.
 */
#include "prints/OwnershipSheetBuilder.h"

#include "database/UCreateTable.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/db/Statement.h"

namespace prints {

QString parcelNumberSql(const QString& table)
{
    return UCreateTable::composedParcelNumber(table);
}

QString parcelNumberOrder(const QString& table)
{
    // Gives the bare column list without ORDER BY, so that buildings can put it after KN_CS.PEC.
    // The columns carry the table name because the queries join several tables.
    return QStringLiteral("%1.CPA_Kmen, %1.CPA_Podl, %1.CPA_Diel").arg(table);
}

namespace {

// The sql must contain the placeholder :clv, which is bound here by name; further placeholders are
// bound by the caller, as unitsCount does with :bnp.
SqlCommand sheetSql(const QString& sql, qint64 sheet)
{
    SqlCommand c{sql, {}};
    c.bind(QStringLiteral(":clv"), sheet);
    return c;
}

bool isOwner(SheetVariant v) { return v == SheetVariant::Owner; }
bool isFlat(SheetVariant v) { return v == SheetVariant::Flat; }
// The parcel, building and map sheets share their statements.
bool isParcelLike(SheetVariant v) { return !isOwner(v) && !isFlat(v); }

// The order of a parcels part: the sort settings, or the number order for the flat and map sheets.
QString parcelOrder(SheetVariant v, const QString& sortText, const QString& table)
{
    // These two variants ignore the sort settings altogether.
    if (isFlat(v) || v == SheetVariant::MapParcel)
        return QStringLiteral(" ORDER BY ") + parcelNumberOrder(table);
    // The sort text has to be a whole clause with its own ORDER BY, since just a space is put
    // before it. With an empty text no clause is added and the row order is left to the database.
    return sortText.isEmpty() ? QString() : u' ' + sortText;
}

// The building's sheet lists every row of a register, the others each parcel once.
QString distinctUnlessBuilding(SheetVariant v)
{
    // The trailing space matters, because the queries join this piece directly to the number
    // expression ("SELECT %1%2"). DISTINCT compares the whole selected row, so rows merge only
    // when all their selected columns are equal.
    return v == SheetVariant::Building ? QString() : QStringLiteral("DISTINCT ");
}

// The legends of the locations of a register's parcels (KN_PA or KN_EP) leave out the code 0
// with its empty text: it has nothing to say.
SqlCommand locationCount(const QString& table, qint64 s)
{
    // Counts different texts, not codes: two codes with the same text count as 1. That is enough
    // here, since build only asks whether the count is at least 1.
    return sheetSql(QStringLiteral("SELECT count(DISTINCT KN_UMP.UMP) AS NumberOfValues FROM %1, KN_UMP"
                                   " WHERE %1.CLV = :clv AND %1.UMP = KN_UMP.UMP_ID"
                                   " AND NOT (%1.UMP = 0 AND KN_UMP.UMP = '')")
                        .arg(table),
                    s);
}

SqlCommand location(const QString& table, qint64 s, bool withoutZero)
{
    // The condition gets its table name before it is inserted as %2, because the arg call below
    // replaces its markers in one pass and would not look inside inserted text. With withoutZero,
    // code 0 is dropped whatever its text; otherwise a code 0 that has a text stays in the legend.
    const QString zero = withoutZero ? QStringLiteral(" AND NOT %1.UMP = 0").arg(table) : QString();
    return sheetSql(QStringLiteral("SELECT DISTINCT %1.UMP, KN_UMP.UMP AS UMP_1 FROM %1, KN_UMP"
                                   " WHERE %1.CLV = :clv AND %1.UMP = KN_UMP.UMP_ID"
                                   " AND NOT (%1.UMP = 0 AND KN_UMP.UMP = '')%2 ORDER BY %1.UMP")
                        .arg(table, zero),
                    s);
}

// --- register C --------------------------------------------------------------------------------

SqlCommand cCount(SheetVariant v, qint64 s)
{
    // Joins the same lookup tables as the owner form of cParcels, so a parcel whose land kind or
    // location code has no match is neither counted nor listed.
    if (isOwner(v))
        return sheetSql(QStringLiteral("SELECT count(*) AS NumberOfValues FROM KN_PA, KN_DRP, KN_UMP"
                                       " WHERE KN_PA.CLV = :clv AND KN_DRP.DRP_ID = KN_PA.DRP AND KN_PA.UMP = KN_UMP.UMP_ID"),
                        s);
    return sheetSql(QStringLiteral("SELECT count(*) AS NumberOfValues FROM KN_PA WHERE KN_PA.CLV = :clv"), s);
}

SqlCommand cParcels(SheetVariant v, qint64 s, const SheetSort& sort)
{
    // The two forms name their columns differently: the owner form returns the land kind text as
    // KNDRP, the other returns the code as DRP and the text as DRPDRP. They feed different
    // templates in build (Rep3.pts and Rep12.pts), so a renamed column has to be changed in its
    // template as well. The composed number takes the name CPA_Kmen, while the sort clause can
    // still use the qualified table columns.
    if (isOwner(v))
        return sheetSql(QStringLiteral("SELECT DISTINCT %1 AS CPA_Kmen, KN_PA.VYM, KN_DRP.DRP AS KNDRP, KN_PA.PKK, KN_PA.DRV,"
                                       " KN_PA.UMP, KN_PA.CEL_FK, KN_PA.PVZC, KN_PA.PVZR, KN_UMP.UMP AS UMP_1"
                                       " FROM KN_PA, KN_DRP, KN_UMP"
                                       " WHERE KN_PA.CLV = :clv AND KN_DRP.DRP_ID = KN_PA.DRP AND KN_PA.UMP = KN_UMP.UMP_ID%2")
                            .arg(parcelNumberSql(QStringLiteral("KN_PA")),
                                 parcelOrder(v, sort.c, QStringLiteral("KN_PA"))),
                        s);
    return sheetSql(QStringLiteral("SELECT %1%2 AS CPA_Kmen, KN_PA.VYM, KN_PA.DRP, KN_PA.PKK, KN_PA.DRV, KN_PA.UMP,"
                                   " KN_PA.CEL_FK, KN_PA.PVZC, KN_PA.PVZR, KN_UMP.UMP AS UMP_1, KN_DRP.DRP AS DRPDRP"
                                   " FROM KN_PA, KN_UMP, KN_DRP"
                                   " WHERE KN_PA.CLV = :clv AND KN_PA.UMP = KN_UMP.UMP_ID AND KN_DRP.DRP_ID = KN_PA.DRP%3")
                        .arg(distinctUnlessBuilding(v),
                             parcelNumberSql(QStringLiteral("KN_PA")), parcelOrder(v, sort.c, QStringLiteral("KN_PA"))),
                    s);
}

SqlCommand landUseCount(qint64 s)
{
    return sheetSql(QStringLiteral("SELECT count(DISTINCT KN_PKK.PKK) AS NumberOfValues FROM KN_PA, KN_PKK"
                                   " WHERE KN_PA.CLV = :clv AND KN_PA.PKK = KN_PKK.PKK_ID"),
                    s);
}

SqlCommand landUse(qint64 s)
{
    return sheetSql(QStringLiteral("SELECT DISTINCT KN_PA.PKK, KN_PKK.PKK AS PKK_1 FROM KN_PA, KN_PKK"
                                   " WHERE KN_PA.CLV = :clv AND KN_PA.PKK = KN_PKK.PKK_ID AND NOT KN_PA.PKK = 0"
                                   " ORDER BY KN_PA.PKK"),
                    s);
}

SqlCommand legalRelationsCount(qint64 s)
{
    // Uses the same joins and the same exclusion of code 0 as legalRelations, so a count of at
    // least 1 means that the list has a row.
    return sheetSql(QStringLiteral("SELECT count(DISTINCT KN_DRV.DRV) AS NumberOfValues FROM KN_PA, KN_DRV"
                                   " WHERE KN_PA.CLV = :clv AND KN_PA.DRV = KN_DRV.DRV_ID AND NOT KN_PA.DRV = 0"),
                    s);
}

SqlCommand legalRelations(qint64 s)
{
    return sheetSql(QStringLiteral("SELECT DISTINCT KN_PA.DRV, KN_DRV.DRV AS DRV_1 FROM KN_PA, KN_DRV"
                                   " WHERE KN_PA.CLV = :clv AND KN_PA.DRV = KN_DRV.DRV_ID AND NOT KN_PA.DRV = 0"
                                   " ORDER BY KN_PA.DRV"),
                    s);
}

SqlCommand cLocationCount(qint64 s)
{
    return locationCount(QStringLiteral("KN_PA"), s);
}

SqlCommand cLocation(SheetVariant v, qint64 s)
{
    // The parcel, flat and map sheets leave out the location code 0.
    const bool withoutZero = v == SheetVariant::Parcel || v == SheetVariant::Flat || v == SheetVariant::MapParcel;
    return location(QStringLiteral("KN_PA"), s, withoutZero);
}

// --- register E --------------------------------------------------------------------------------

SqlCommand eCount(SheetVariant v, qint64 s)
{
    // The owner form also joins KN_UMP, as the owner form of eParcels does; the other form needs a
    // matching land kind only.
    if (isOwner(v))
        return sheetSql(QStringLiteral("SELECT count(*) AS NumberOfValues FROM KN_EP, KN_DRP, KN_UMP"
                                       " WHERE KN_EP.CLV = :clv AND KN_DRP.DRP_ID = KN_EP.DRP AND KN_UMP.UMP_ID = KN_EP.UMP"),
                        s);
    // Counting a column instead of * skips rows in which CPA_Kmen is null.
    return sheetSql(QStringLiteral("SELECT count(KN_EP.CPA_Kmen) AS NumberOfValues FROM KN_EP, KN_DRP"
                                   " WHERE KN_EP.CLV = :clv AND KN_DRP.DRP_ID = KN_EP.DRP"),
                    s);
}

SqlCommand eParcels(SheetVariant v, qint64 s, const SheetSort& sort)
{
    // The owner form returns the location text and therefore drops a parcel whose UMP code is not
    // in KN_UMP. The other form does not join KN_UMP, so it keeps such a parcel with its bare
    // code, and it adds CPU. As with register C, each form belongs to its own template.
    if (isOwner(v))
        return sheetSql(QStringLiteral("SELECT DISTINCT %1 AS CPA_Kmen, KN_EP.VYM, KN_DRP.DRP, KN_EP.PRP, KN_EP.NDP, KN_EP.PCP,"
                                       " KN_EP.UMP, KN_EP.PVZC, KN_EP.PVZR, KN_UMP.UMP AS KNUMP"
                                       " FROM KN_EP, KN_DRP, KN_UMP"
                                       " WHERE KN_EP.CLV = :clv AND KN_DRP.DRP_ID = KN_EP.DRP AND KN_UMP.UMP_ID = KN_EP.UMP%2")
                            .arg(parcelNumberSql(QStringLiteral("KN_EP")),
                                 parcelOrder(v, sort.e, QStringLiteral("KN_EP"))),
                        s);
    return sheetSql(QStringLiteral("SELECT %1%2 AS CPA_Kmen, KN_EP.VYM, KN_DRP.DRP AS KNDRP, KN_EP.NDP, KN_EP.PCP,"
                                   " KN_EP.UMP, KN_EP.PVZC, KN_EP.PVZR, KN_EP.CPU"
                                   " FROM KN_EP, KN_DRP WHERE KN_EP.CLV = :clv AND KN_DRP.DRP_ID = KN_EP.DRP%3")
                        .arg(distinctUnlessBuilding(v),
                             parcelNumberSql(QStringLiteral("KN_EP")), parcelOrder(v, sort.e, QStringLiteral("KN_EP"))),
                    s);
}

SqlCommand eLocationCount(qint64 s)
{
    return locationCount(QStringLiteral("KN_EP"), s);
}

SqlCommand eLocation(qint64 s)
{
    // Unlike register C, the legend treats code 0 alike for all variants: it stays when it has a
    // text.
    return location(QStringLiteral("KN_EP"), s, false);
}

// --- buildings, owners, titles, other data -----------------------------------------------------

SqlCommand buildingsCount(SheetVariant v, qint64 s)
{
    if (isFlat(v))
        return sheetSql(QStringLiteral("SELECT count(*) AS NumberOfValues FROM KN_CS WHERE KN_CS.CLV = :clv"), s);
    // The join pairs each building with each owner row of the sheet, so 2 buildings and 3 owner
    // rows give 6. The value serves as a test for at least 1 and must not be printed as a number
    // of buildings.
    return sheetSql(QStringLiteral("SELECT count(*) AS NumberOfValues FROM KN_CS, KN_VL"
                                   " WHERE KN_VL.CLV = :clv AND KN_CS.CLV = KN_VL.CLV"),
                    s);
}

// The join to KN_VL repeats a building for each owner row; no KN_VL column is selected, so
// DISTINCT folds the repeats together. A building whose CPA_FK matches no parcel is left out. For
// sheet 12, a parcel with CLV 0 gives 'pozemok neusporiadany', CLV 12 gives an empty text and CLV
// 57 gives 'parcela na LV 57'.
SqlCommand buildings(qint64 s)
{
    // P tells where the building's land lies: unregistered, on this sheet, or on another sheet.
    return sheetSql(QStringLiteral("SELECT DISTINCT KN_CS.PEC, %1 AS CPA_Kmen, KN_CS.DRS, KN_CS.PKK, KN_CS.PVZC, KN_CS.PVZR,"
                                   " CASE KN_PA.CLV WHEN 0 THEN 'pozemok neusporiadany' WHEN KN_CS.CLV THEN ''"
                                   " ELSE 'parcela na LV ' || CAST(KN_PA.CLV AS TEXT) END AS P,"
                                   " KN_PA.CLV AS PACLV, KN_CS.CLV"
                                   " FROM KN_CS, KN_VL, KN_PA"
                                   " WHERE KN_VL.CLV = :clv AND KN_CS.CLV = KN_VL.CLV AND KN_CS.CPA_FK = KN_PA.CPA_PK"
                                   " ORDER BY KN_CS.PEC, %2")
                        .arg(parcelNumberSql(QStringLiteral("KN_CS")), parcelNumberOrder(QStringLiteral("KN_CS"))),
                    s);
}

// The number of owners printed above Časť B and in the flats' summary: the sheet's owners by
// order number, so two people of one name count as two.
SqlCommand ownersOfSheet(qint64 s)
{
    return sheetSql(QStringLiteral("SELECT count(DISTINCT KN_VL.PCS) AS NumberOfValues FROM KN_VL WHERE KN_VL.CLV = :clv"), s);
}

// Decides just whether the owner part is added. The number printed in that part comes from
// ownersOfSheet for all variants, so the two can differ on an owner sheet with repeated order
// numbers.
SqlCommand ownersCount(SheetVariant v, qint64 s)
{
    if (isOwner(v))
        return sheetSql(QStringLiteral("SELECT count(*) AS NumberOfValues FROM KN_VL WHERE KN_VL.CLV = :clv"), s);
    return ownersOfSheet(s);
}

// The column set differs by variant, yet build feeds all of them to the same template, Rep4.pts.
// The flat sheet does not get there, as its branch has no owner part.
SqlCommand owners(SheetVariant v, qint64 s)
{
    if (isOwner(v))
        return UCreateTable::getVlastniciTitulky2(s);
    if (v == SheetVariant::Building)
        return UCreateTable::getVlastniciTitulky3(s);
    return UCreateTable::getVlastniciTitulky(s);
}

SqlCommand otherDataCount(qint64 s)
{
    // The join to KN_VL counts each entry once per owner row, so this too is a test for presence
    // and not a total. A row with a null CDE is not counted, because the negated comparison is
    // then null as well.
    return sheetSql(QStringLiteral("SELECT count(*) AS NumberOfValues FROM KN_VL, KN_PV"
                                   " WHERE KN_PV.CLV = :clv AND KN_PV.CLV = KN_VL.CLV AND NOT (KN_PV.CDE = 3)"),
                    s);
}

// --- flats and spaces --------------------------------------------------------------------------

// Flats (BNP 1) or spaces (BNP 2) of the sheet, each KN_BP row once: flats that share a use
// code or spaces that share a number in different entrances are still counted one by one.
SqlCommand unitsCount(qint64 s, int kind)
{
    // Owners and units are joined by the sheet alone, which pairs each unit with each owner row:
    // 10 flats and 12 owner rows give 120 joined rows. Counting the distinct ID_PK brings this
    // back to 10, which matters because the result is printed.
    SqlCommand c = sheetSql(QStringLiteral("SELECT count(DISTINCT KN_BP.ID_PK) AS NumberOfValues FROM KN_VL, KN_BP"
                                           " WHERE KN_VL.CLV = :clv AND KN_BP.CLV = KN_VL.CLV AND KN_BP.BNP = :bnp"),
                            s);
    c.bind(QStringLiteral(":bnp"), qint64(kind));
    return c;
}

SqlCommand flatsCount(qint64 s) { return unitsCount(s, 1); }
SqlCommand spacesCount(qint64 s) { return unitsCount(s, 2); }

// Here the owner is matched by order number (PCS) as well as by sheet, so a space stands beside
// its own owner and not beside all of them. The joins are inner, so a space also needs a KN_PV row
// with the same sheet and order number to be listed. Columns of KN_BP and KN_PV that share a name
// with another table get an alias, which keeps the CIT and MEN of the owner apart from those of
// the space.
SqlCommand spacesAndOwners(qint64 s)
{
    return sheetSql(QStringLiteral("SELECT DISTINCT KN_VL.VLA, KN_BP.CIB, KN_BP.CNP, KN_VL.ICO, KN_CIB.CIB AS CIB_1, KN_VL.CIT,"
                                   " KN_VL.MEN, KN_BP.MEN AS MEN_1, KN_BP.CIT AS CIT_1, KN_BP.PVZC, KN_BP.PVZR, KN_BP.CIV,"
                                   " KN_BP.PCS, KN_PV.POZ, KN_PV.PVZC AS PVPVZC, KN_PV.PVZR AS PVPVZR"
                                   " FROM KN_VL, KN_BP, KN_BNP, KN_CIB, KN_PV"
                                   " WHERE KN_VL.CLV = :clv AND KN_VL.CLV = KN_BP.CLV AND KN_VL.PCS = KN_BP.PCS"
                                   " AND KN_BP.BNP = KN_BNP.BNP_ID AND KN_BP.BNP = 2 AND KN_BP.CIB = KN_CIB.CIB_ID"
                                   " AND KN_PV.CLV = KN_VL.CLV AND KN_PV.PCS = KN_BP.PCS ORDER BY KN_BP.CIB"),
                    s);
}

// Adds a part when its count is at least 1.
struct Assembler
{
    db::Connection& conn;
    report::Composite& out;

    bool has(const SqlCommand& countCommand) { return OwnershipSheetBuilder::count(conn, countCommand) >= 1; }
    // The part is added without any check, even when the query gives no rows; callers test with
    // has first where an empty part is unwanted. The returned reference lets build set the
    // parameters of the part, which it does before adding the next one.
    report::Component& add(const char* tpl, const SqlCommand& command)
    {
        return out.add(QString::fromLatin1(tpl), OwnershipSheetBuilder::rows(conn, command));
    }
};

} // namespace

// Reads the first column of the first row. No row and a null value both give 0, so that has then
// answers false and the part is left out.
qint64 OwnershipSheetBuilder::count(db::Connection& conn, const SqlCommand& command)
{
    db::Statement st = command.prepare(conn);
    if (!st.step())
        return 0;
    const QVariant v = st.value(0);
    return v.isNull() ? 0 : v.toLongLong();
}

db::Rows OwnershipSheetBuilder::rows(db::Connection& conn, const SqlCommand& command)
{
    db::Statement st = command.prepare(conn);
    return db::Rows::fromStatement(st);
}

report::Composite OwnershipSheetBuilder::build(db::Connection& conn, qint64 s, const SheetHeader& header,
                                                SheetVariant v, const SheetSort& sort)
{
    // Parts are appended in the order of the add calls below, so moving a block moves its place in
    // the sheet. The number s selects the rows, while header.sheet is just the text put in the
    // heading; the caller has to pass both for the same sheet.
    report::Composite out;
    Assembler a{conn, out};
    // The header is one constant row: it prints also when the area has no parcel of register C.
    setSheetHeader(out.add(isFlat(v) ? QStringLiteral("Rep1.pts") : QStringLiteral("Rep21.pts"), report::oneRow()),
                   header.sheet, header);

    // Register C with its land use, legal relations and location.
    if (a.has(cCount(v, s))) {
        // The template and the query are chosen by the same test on the variant and have to stay
        // matched. The legends below are nested in this block because they explain codes of the C
        // parcels and have no use without them.
        a.add(isOwner(v) ? "Rep3.pts" : "Rep12.pts", cParcels(v, s, sort));
        if (a.has(landUseCount(s)))
            a.add("Rep23.pts", landUse(s));
        if (a.has(legalRelationsCount(s)))
            a.add("Rep22.pts", legalRelations(s));
        if (a.has(cLocationCount(s)))
            a.add("Rep14.pts", cLocation(v, s));
    }

    // The flat sheet has neither register E nor the Rep4.pts owner list; its owners appear in the
    // parts for flats and spaces.
    if (isFlat(v)) {
        if (a.has(buildingsCount(v, s)))
            a.add("Rep7.pts", buildings(s));
        // Both counts are kept because they are used twice: to decide on the parts below and as
        // printed totals in Rep20.pts.
        const qint64 flats = count(conn, flatsCount(s));
        const qint64 spaces = count(conn, spacesCount(s));
        if (flats >= 1)
            a.add("Rep9.pts", UCreateTable::getBytyTitulky(s));
        if (spaces >= 1)
            a.add("Rep10.pts", UCreateTable::getNebytPriestoryTitulky(s));
        // Added without a count test, so the summary is there also for a sheet without spaces.
        // With 10 flats and no space its parameters are "10", "0" and the number of owners.
        report::Component& rep20 = a.add("Rep20.pts", spacesAndOwners(s));
        rep20.params.set(0, QString::number(flats));
        rep20.params.set(1, QString::number(spaces));
        rep20.params.set(2, QString::number(count(conn, ownersOfSheet(s))));
    } else {
        // Register E: the owner's sheet adds its location only with the E parcels; the other
        // sheets test the location on its own.
        const bool eParcelsPresent = a.has(eCount(v, s));
        if (eParcelsPresent)
            a.add(isOwner(v) ? "Rep6.pts" : "Rep13.pts", eParcels(v, s, sort));
        // For example, if no E parcel of the sheet has a known land kind, eCount is 0 and
        // Rep13.pts is left out, but a parcel sheet still gets Rep15.pts when a location text
        // exists. The owner sheet gets neither.
        if ((eParcelsPresent || isParcelLike(v)) && a.has(eLocationCount(s)))
            a.add("Rep15.pts", eLocation(s));
        if (a.has(buildingsCount(v, s)))
            a.add("Rep7.pts", buildings(s));
        if (a.has(ownersCount(v, s))) {
            report::Component& rep4 = a.add("Rep4.pts", owners(v, s));
            // The number of different owners is set apart from the rows, which may name one owner
            // several times.
            rep4.params.set(0, QString::number(count(conn, ownersOfSheet(s))));
        }
    }

    // Titles and other data close the sheet for all variants, the flat sheet included.
    if (a.has(UCreateTable::getPocetTitulkovLV(s)))
        a.add("Rep24.pts", UCreateTable::getTitulkyNadob(s));
    if (a.has(otherDataCount(s)))
        a.add("Rep5.pts", UCreateTable::getPoznIneUdaje(s));
    return out;
}

// Takes no connection, so it only composes the commands. The list is written by hand beside build:
// a query added or replaced there has to be entered here too, or it will be missing from the
// result.
QList<QPair<QString, SqlCommand>> OwnershipSheetBuilder::statements(SheetVariant v, qint64 s, const SheetSort& sort)
{
    QList<QPair<QString, SqlCommand>> list{
        {QStringLiteral("cCount"), cCount(v, s)},
        {QStringLiteral("cParcels"), cParcels(v, s, sort)},
        {QStringLiteral("landUseCount"), landUseCount(s)},
        {QStringLiteral("landUse"), landUse(s)},
        {QStringLiteral("legalRelationsCount"), legalRelationsCount(s)},
        {QStringLiteral("legalRelations"), legalRelations(s)},
        {QStringLiteral("cLocationCount"), cLocationCount(s)},
        {QStringLiteral("cLocation"), cLocation(v, s)},
        {QStringLiteral("buildingsCount"), buildingsCount(v, s)},
        {QStringLiteral("buildings"), buildings(s)},
        {QStringLiteral("titlesCount"), UCreateTable::getPocetTitulkovLV(s)},
        {QStringLiteral("titles"), UCreateTable::getTitulkyNadob(s)},
        {QStringLiteral("otherDataCount"), otherDataCount(s)},
        {QStringLiteral("otherData"), UCreateTable::getPoznIneUdaje(s)},
    };
    // Follows the same split as build, so a variant lists just the commands it can use.
    // ownersOfSheet is in both halves because both print the number of owners.
    if (isFlat(v)) {
        list += {{QStringLiteral("flatsCount"), flatsCount(s)},
                 {QStringLiteral("spacesCount"), spacesCount(s)},
                 {QStringLiteral("flats"), UCreateTable::getBytyTitulky(s)},
                 {QStringLiteral("spaces"), UCreateTable::getNebytPriestoryTitulky(s)},
                 {QStringLiteral("spacesAndOwners"), spacesAndOwners(s)},
                 {QStringLiteral("ownersOfSheet"), ownersOfSheet(s)}};
    } else {
        list += {{QStringLiteral("eCount"), eCount(v, s)},
                 {QStringLiteral("eParcels"), eParcels(v, s, sort)},
                 {QStringLiteral("eLocationCount"), eLocationCount(s)},
                 {QStringLiteral("eLocation"), eLocation(s)},
                 {QStringLiteral("ownersCount"), ownersCount(v, s)},
                 {QStringLiteral("owners"), owners(v, s)},
                 {QStringLiteral("ownersOfSheet"), ownersOfSheet(s)}};
    }
    return list;
}

// Changes the given part in place. The positions 3 to 6 are those its template reads for the sheet
// number and the three place names; they lie apart from 0 to 2, which build uses for totals in
// other parts.
void setSheetHeader(report::Component& part, const QString& sheet, const SheetHeader& header)
{
    part.params.set(3, sheet);
    part.params.set(4, header.katNazov);
    part.params.set(5, header.dbObec);
    part.params.set(6, header.dbOkres);
}

QString readKatNazov(db::Connection& area)
{
    const db::Rows kat = db::fetchAll(area, QStringLiteral("SELECT KatNazov FROM KN_KatUdaje LIMIT 1"));
    // An area without a row in KN_KatUdaje gives an empty name and not an error.
    return kat.isEmpty() ? QString() : kat.value(0, 0).toString();
}

// Combines two databases: KatNazov comes from the area itself, the other two names from the
// catalogue row for dbName. The sheet number is not set here, so the caller fills it in before
// build uses the header.
SheetHeader readSheetHeader(db::Connection& area, db::Connection& catalogue, const QString& dbName)
{
    SheetHeader h;
    h.katNazov = readKatNazov(area);
    // If the catalogue holds the same dbName more than once, the row with the lowest ID is taken.
    // Without a match the two names keep their initial values and the header is still returned.
    const db::Rows cat = db::fetchAll(
        catalogue, QStringLiteral("SELECT dbObec, dbOkres FROM databases WHERE dbName = ? ORDER BY ID LIMIT 1"), {dbName});
    if (!cat.isEmpty()) {
        h.dbObec = cat.value(0, 0).toString();
        h.dbOkres = cat.value(0, 1).toString();
    }
    return h;
}

} // namespace prints
