/*
 * Turns the selected row of an owner, flat, user, parcel or building view into a PrintJob: a
 * composite of report templates with their rows and parameters, or a notice when the row cannot be
 * printed. The small functions at the top only build SQL commands with bound values; the print
 * functions check the row, run the commands through OwnershipSheetBuilder and then fill in the
 * heading of the first part. The menu functions return eight slots whose position, counted from
 * one, is the k that the matching print function takes, so the two must change together. No state
 * is kept between calls.
 */
#include "prints/ListPrints.h"

#include "core/Error.h"
#include "core/MessageTexts.h"
#include "database/CSQLCommand.h"
#include "database/UCreateTable.h"
#include "platform/db/Connection.h"

namespace prints {

namespace {

using Builder = OwnershipSheetBuilder;

// Values travel as bound parameters beside the text, so the SQL of a statement stays the same
// whatever row is printed.
SqlCommand command(const QString& sql, std::initializer_list<QPair<QString, QVariant>> params = {})
{
    SqlCommand c{sql, {}};
    for (const auto& p : params)
        c.bind(p.first, p.second);
    return c;
}

// The user sheet's parcels U(S), with a known land kind, in the order of their keys.
SqlCommand userParcels(qint64 userSheet)
{
    return command(QStringLiteral("SELECT DISTINCT %1 AS CPA_Kmen, KN_PA.VYM, KN_DRP.DRP AS KNDRP, KN_PA.PKK, KN_PA.DRV,"
                                  " KN_PA.CLM, KN_PA.CLV, KN_PA.PVZC, KN_PA.PVZR FROM KN_PA, KN_DRP"
                                  " WHERE KN_PA.CEL_FK = :s AND KN_DRP.DRP_ID = KN_PA.DRP ORDER BY KN_PA.CPA_PK")
                       .arg(parcelNumberSql(QStringLiteral("KN_PA"))),
                   {{QStringLiteral(":s"), userSheet}});
}

// Uses the same join and filter as userParcels, so zero here means that list would be empty too.
// Without DISTINCT the number can be higher than the rows printed; only its being zero or not
// matters to addUserSheet.
SqlCommand userParcelsCount(qint64 userSheet)
{
    return command(QStringLiteral("SELECT count(*) AS NumberOfValues FROM KN_PA, KN_DRP"
                                  " WHERE KN_PA.CEL_FK = :s AND KN_DRP.DRP_ID = KN_PA.DRP"),
                   {{QStringLiteral(":s"), userSheet}});
}

// LIMIT 1 because the tenant fills three parameters of the sheet's part, not a list of rows.
SqlCommand tenant(qint64 userSheet)
{
    return command(QStringLiteral("SELECT NAJ, ICO, SEK FROM KN_NJ WHERE CEL_PK = :s LIMIT 1"),
                   {{QStringLiteral(":s"), userSheet}});
}

// The count behind the menu's "Evidenční list": the user's parcels joined to the users table.
SqlCommand userSheetMenuCount(qint64 userSheet)
{
    // Land kinds are not joined here, so an item offered on this count can still end in notice 4
    // at printing, when none of the user's parcels has a known land kind.
    return command(QStringLiteral("SELECT count(KN_PA.CLV) AS NumberOfValues FROM KN_PA, KN_NJ"
                                  " WHERE KN_PA.CEL_FK = :s AND KN_PA.CEL_FK = KN_NJ.CEL_PK"),
                   {{QStringLiteral(":s"), userSheet}});
}

// parcelMenuItems asks this before it offers the ownership sheet: a sheet without owner rows gets
// no menu item.
SqlCommand sheetOwnersCount(qint64 sheet)
{
    return command(QStringLiteral("SELECT count(*) AS numOfValue FROM KN_VL WHERE KN_VL.CLV = :clv"),
                   {{QStringLiteral(":clv"), sheet}});
}

// Gives one row for each land kind in use in the register. Three parcels of one kind with areas
// 100, 200 and 400 give Pocet 3, Celkova 700, Priemerna 233, Najmensia 100 and Najvatsia 400. A
// kind code absent from KN_DRP drops out through the join, and its parcels with it.
SqlCommand landKinds(UCreateTable::Register parcelRegister)
{
    const QString t = parcelRegister == UCreateTable::Register::E ? QStringLiteral("KN_EP") : QStringLiteral("KN_PA");
    return command(QStringLiteral("SELECT KN_DRP.DRP AS DruhPozemkov, %1.DRP AS Kod, count(%1.DRP) AS Pocet,"
                                  " sum(%1.VYM) AS Celkova, ROUND(AVG(%1.VYM), 0) AS Priemerna, MIN(%1.VYM) AS Najmensia,"
                                  " MAX(%1.VYM) AS Najvatsia FROM %1, KN_DRP"
                                  " WHERE %1.DRP IN (SELECT DISTINCT DRP FROM %1) AND KN_DRP.DRP_ID = %1.DRP"
                                  " GROUP BY %1.DRP, KN_DRP.DRP ORDER BY %1.DRP")
                       .arg(t));
}

// The land parcel of a building: the parcel C with its codes (none when a code is unknown or the
// parcel lies on no sheet), its user and the owners of its sheet.
SqlCommand buildingLand(qint64 parcelKey)
{
    // The inner joins inside c decide whether there is a land parcel at all; the left joins
    // outside keep it when it has no user or its sheet has no owners. With three owners the
    // parcel's columns repeat on three rows, in PCS order. CIT and MEN are constant zeros, not
    // shares read from KN_VL. NOT CLV = 0 also drops a parcel whose CLV is null, since the
    // comparison is then not true.
    return command(
        QStringLiteral(
            "SELECT c.PVZC, c.PVZR, c.CPA_Kmen, c.VYM, c.CLV, c.CLM, c.DRP, c.PAUMP, c.PADON, c.PADRV, c.PR, vl.VLA,"
            " 0 AS CIT, 0 AS MEN, nj.CEL_PK, nj.ICO, nj.NAJ, c.DRP_DRP, c.DON, c.UMP, c.DRV"
            " FROM (SELECT KN_PA.PVZC, KN_PA.PVZR, %1 AS CPA_Kmen, KN_PA.VYM, KN_PA.CLV, KN_PA.CLM, KN_PA.DRP,"
            " KN_PA.CEL_FK, KN_PA.UMP AS PAUMP, KN_PA.DON AS PADON, KN_PA.DRV AS PADRV, 'C' AS PR,"
            " KN_DRP.DRP AS DRP_DRP, KN_DON.DON, KN_UMP.UMP, KN_DRV.DRV"
            " FROM KN_PA, KN_DRP, KN_DON, KN_UMP, KN_DRV"
            " WHERE KN_PA.CPA_PK = :idpa AND NOT KN_PA.CLV = 0 AND KN_PA.DRP = KN_DRP.DRP_ID"
            " AND KN_PA.DON = KN_DON.DON_ID AND KN_PA.UMP = KN_UMP.UMP_ID AND KN_PA.DRV = KN_DRV.DRV_ID) AS c"
            " LEFT JOIN KN_NJ AS nj ON c.CEL_FK = nj.CEL_PK"
            " LEFT JOIN KN_VL AS vl ON vl.CLV = c.CLV"
            " ORDER BY vl.PCS")
            .arg(parcelNumberSql(QStringLiteral("KN_PA"))),
        {{QStringLiteral(":idpa"), parcelKey}});
}

// A null or missing column and one holding only spaces all come back as an empty string, so
// callers need just one test for "nothing there".
QString text(const ViewRecord& r, const char* column)
{
    const QVariant v = r.value(QString::fromLatin1(column));
    return v.isNull() ? QString() : v.toString().trimmed();
}

// A missing ICO or birth number counts as "0": the owner has none.
bool hasId(const QString& v)
{
    // The comparison is on text, which is why callers pass values already trimmed by text().
    return !v.isEmpty() && v != QLatin1String("0");
}

// Adds a list over the area's rows, headed by its district, municipality and cadastral area.
report::Component& addAreaList(PrintJob& job, db::Connection& conn, const SheetHeader& header, const QString& tpl,
                               const SqlCommand& command)
{
    // The reference points to the part inside job.composite, so parameters that the caller sets on
    // it later reach the print. Indexes 0 to 2 are taken here; parcelsByLandKind goes on from 3.
    report::Component& part = job.composite.add(tpl, Builder::rows(conn, command));
    part.params.set(0, header.dbOkres);
    part.params.set(1, header.dbObec);
    part.params.set(2, header.katNazov);
    return part;
}

// The user sheet part of a composite, or nothing when the user has no parcel with a known land
// kind.
bool addUserSheet(db::Connection& conn, report::Composite& out, qint64 userSheet)
{
    // Counting comes before adding, so on false the composite is untouched and the caller can
    // return a notice instead.
    if (Builder::count(conn, userParcelsCount(userSheet)) < 1)
        return false;
    report::Component& c = out.add(QStringLiteral("Rep2.pts"), Builder::rows(conn, userParcels(userSheet)));
    const db::Rows t = Builder::rows(conn, tenant(userSheet));
    // A user without a tenant row still gets the sheet; parameters 0 to 2 are then simply not set.
    if (!t.isEmpty()) {
        c.params.set(0, t.value(0, QStringLiteral("SEK")).toString());
        c.params.set(1, t.value(0, QStringLiteral("ICO")).toString());
        c.params.set(2, t.value(0, QStringLiteral("NAJ")).toString());
    }
    return true;
}

// Shared by the owner and flat prints, which differ only in the sheet variant and the preview
// position they pass.
PrintJob sheetOf(db::Connection& conn, const SheetHeader& header, const ViewRecord& row, SheetVariant v, int top)
{
    const std::optional<qint64> sheet = wholeNumber(row.value(QStringLiteral("CLV")));
    // An empty row and a CLV that is not a whole number both end in notice 10, before any
    // statement runs.
    if (row.isEmpty() || !sheet)
        return PrintJob::withNotice(getWarnText(10));
    // The caller's header is const and describes the area; the copy adds the number of this sheet
    // for the builder.
    SheetHeader h = header;
    h.sheet = QString::number(*sheet);
    PrintJob job;
    job.composite = Builder::build(conn, *sheet, h, v);
    job.previewTop = top;
    return job;
}

} // namespace

// Reads a key or sheet number out of a view cell, whose type depends on where the row came from.
// The result is empty for null, for fractions and for text that is not a whole number, so callers
// can tell "no number" from a real 0.
std::optional<qint64> wholeNumber(const QVariant& value)
{
    if (value.isNull())
        return std::nullopt;
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
        return value.toLongLong();
    if (value.typeId() == QMetaType::Double) {
        const double d = value.toDouble();
        // The round trip through qint64 detects a fraction: 12.0 gives 12, while 12.5 becomes 12,
        // differs and gives no number.
        if (d == double(qint64(d)))
            return qint64(d);
        return std::nullopt;
    }
    bool ok = false;
    // Other types go through their text: " 15 " gives 15, while "" and "15a" leave ok false.
    const qint64 v = value.toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

PrintJob printOwnerSheet(db::Connection& conn, const SheetHeader& header, const ViewRecord& owner)
{
    return sheetOf(conn, header, owner, SheetVariant::Owner, 30);
}

PrintJob printFlatSheet(db::Connection& conn, const SheetHeader& header, const ViewRecord& flat)
{
    return sheetOf(conn, header, flat, SheetVariant::Flat, 20);
}

PrintJob printUserSheet(db::Connection& conn, const SheetHeader& header, const ViewRecord& user)
{
    // For users the number that selects and heads the sheet is CEL_PK, not the CLV that sheetOf
    // reads.
    const std::optional<qint64> s = wholeNumber(user.value(QStringLiteral("CEL_PK")));
    if (user.isEmpty() || !s)
        return PrintJob::withNotice(getWarnText(10));
    PrintJob job;
    job.previewTop = 30;
    // Only a true result guarantees that the composite has a first part, which the at(0) below
    // relies on.
    if (!addUserSheet(conn, job.composite, *s))
        return PrintJob::withNotice(getWarnText(4));
    setSheetHeader(job.composite.at(0), QString::number(*s), header);
    return job;
}

PrintJob listOfSheets(db::Connection& conn, const SheetHeader& header, const ViewRecord& owner)
{
    if (owner.isEmpty())
        return PrintJob::withNotice(getWarnText(10));
    const QString ico = text(owner, "ICO");
    const QString rci = text(owner, "RCI");
    // One usable identifier is enough to search by ICO and RCI; the name is used only when both
    // are empty or "0". An owner with ICO "0" and a filled RCI is therefore searched by
    // identifiers, and the "0" is passed along with the RCI.
    const SqlCommand c = hasId(ico) || hasId(rci) ? CSQLCommand::getTlacZoznamListovVlastnikov(ico, rci)
                                                  : CSQLCommand::getTlacZoznamListovVlastnikovByVLA(text(owner, "VLA"));
    PrintJob job;
    job.previewTop = 30;
    addAreaList(job, conn, header, QStringLiteral("Rep32.pts"), c);
    return job;
}

PrintJob parcelsByLandKind(db::Connection& conn, const SheetHeader& header, const ViewRecord& owner)
{
    if (owner.isEmpty())
        return PrintJob::withNotice(getWarnText(10));
    // CITMEN is a share written as text. "1/0" ends in "/0" and stops here with the division
    // notice, before any statement runs; "1/10" passes, because its last two characters are "10".
    if (text(owner, "CITMEN").endsWith(QLatin1String("/0")))
        return PrintJob::withNotice(QString::fromUtf8(kDivisionByZero));
    const QString vla = text(owner, "VLA");
    const QString ico = text(owner, "ICO");
    const QString rci = text(owner, "RCI");
    // The identifiers are chosen over the name by the same rule as in listOfSheets, so both lists
    // pick an owner in the same way.
    const SqlCommand c = hasId(ico) || hasId(rci) ? CSQLCommand::getTlacPozemkovDRP(ico, rci)
                                                  : CSQLCommand::getTlacPozemkovDRPByVLA(vla);
    PrintJob job;
    job.previewTop = 30;
    report::Component& part = addAreaList(job, conn, header, QStringLiteral("Rep33.pts"), c);
    // The owner's name and identifiers go into the heading as they stand in the row, whichever of
    // them the search used.
    part.params.set(3, vla);
    part.params.set(4, ico);
    part.params.set(5, rci);
    return job;
}

// Slot i holds the caption for printParcel's k = i + 1; a slot left empty is an item not offered.
// Captions must keep their places even when an earlier one is missing, so nothing is appended or
// removed.
QStringList parcelMenuItems(db::Connection& conn, viewtables::DataView view, const ViewRecord& parcel)
{
    const bool all = view == viewtables::DataView::AllParcels;
    QStringList items(8);
    items[0] = QStringLiteral("Parcela");
    const std::optional<qint64> sheet = wholeNumber(parcel.value(QStringLiteral("CLV")));
    // The number is tested first, so a parcel without a sheet number costs no query.
    if (sheet && Builder::count(conn, sheetOwnersCount(*sheet)) >= 1)
        items[1] = QStringLiteral("List vlastníctva");
    const QVariant celPk = parcel.value(QStringLiteral("CEL_PK"));
    const std::optional<qint64> user = wholeNumber(celPk);
    // The C view accepts any whole user number, 0 included, while the all-parcels view needs one
    // above 0. The E view never offers the user sheet, and printParcel refuses k = 3 there as
    // well.
    const bool userShown = (view == viewtables::DataView::ParcelsC && user) || (all && user && *user > 0);
    if (userShown && Builder::count(conn, userSheetMenuCount(*user)) >= 1)
        items[2] = QStringLiteral("Evidenční list");
    items[3] = all ? QStringLiteral("Prehľad UHDP parcely C") : QStringLiteral("Prehľad UHDP");
    if (all)
        items[4] = QStringLiteral("Prehľad UHDP parcely E");
    return items;
}

// Summarises the whole register rather than one parcel, so it needs no row. The cadastral area's
// name goes to parameter 4 here, not to 2 as in addAreaList.
PrintJob landKindSummary(db::Connection& conn, const SheetHeader& header, UCreateTable::Register parcelRegister)
{
    PrintJob job;
    const QString templateName =
        parcelRegister == UCreateTable::Register::E ? QStringLiteral("Rep18.pts") : QStringLiteral("Rep17.pts");
    report::Component& c = job.composite.add(templateName, Builder::rows(conn, landKinds(parcelRegister)));
    c.params.set(4, header.katNazov);
    return job;
}

// k is the position in parcelMenuItems counted from one. Each branch either fills job with at
// least one part or returns, because the heading at the end is written to part 0.
PrintJob printParcel(db::Connection& conn, const SheetHeader& header, viewtables::DataView view, int k,
                     const ViewRecord& parcel)
{
    if (parcel.isEmpty())
        return PrintJob::withNotice(getWarnText(10));
    const bool parcelsC = view == viewtables::DataView::ParcelsC;
    const bool parcelsE = view == viewtables::DataView::ParcelsE;
    const bool allParcels = view == viewtables::DataView::AllParcels;
    const std::optional<qint64> sheet = wholeNumber(parcel.value(QStringLiteral("CLV")));
    const std::optional<qint64> user = wholeNumber(parcel.value(QStringLiteral("CEL_PK")));
    PrintJob job;
    if (k == 1) {
        const std::optional<qint64> key = wholeNumber(parcel.value(QStringLiteral("IDEP")));
        if (!key)
            return PrintJob::withNotice(getWarnText(10));
        // The all-parcels view says each row's register; the other views hold one register.
        const UCreateTable::Register reg = allParcels ? UCreateTable::registerOf(text(parcel, "PR"))
                                           : parcelsE ? UCreateTable::Register::E
                                                      : UCreateTable::Register::C;
        // The key is required, but IDVL is handed over as an optional: a parcel row without it is
        // still printed.
        job.composite.add(QStringLiteral("Rep11.pts"),
                          Builder::rows(conn, UCreateTable::getTlacParcela(*key, wholeNumber(parcel.value(QStringLiteral("IDVL"))), reg)));
    } else if (k == 2) {
        if (!sheet)
            return PrintJob::withNotice(getWarnText(10));
        job.composite = Builder::build(conn, *sheet, header, SheetVariant::Parcel);
    } else if (k == 3 && (parcelsC || allParcels)) {
        // Without parcels of a known land kind the user sheet is not printed (notice 4), as the
        // users view's print does.
        if (!user || !addUserSheet(conn, job.composite, *user))
            return PrintJob::withNotice(getWarnText(4));
    } else if (k == 4) {
        // The all-parcels view takes the C register here and reaches the E register through k = 5.
        job = landKindSummary(conn, header, parcelsE ? UCreateTable::Register::E : UCreateTable::Register::C);
    } else if (k == 5 && allParcels) {
        job = landKindSummary(conn, header, UCreateTable::Register::E);
    } else {
        // Reached by a k that the view does not have, such as 3 in the E view or 5 outside the
        // all-parcels view. Falling through instead would ask an empty composite for its part 0.
        return {};
    }
    // The user sheet is headed by the user's number, the other prints by the ownership sheet's
    // number.
    const QVariant shown = k == 3 ? parcel.value(QStringLiteral("CEL_PK")) : parcel.value(QStringLiteral("CLV"));
    const std::optional<qint64> shownNumber = wholeNumber(shown);
    // A whole number is written without decimals, so 12.0 shows as "12"; anything else is shown as
    // the cell's own text.
    setSheetHeader(job.composite.at(0), shownNumber ? QString::number(*shownNumber) : shown.toString(), header);
    // Set after the branches because k = 4 and k = 5 replace the whole job, which would discard an
    // earlier value.
    job.previewTop = 20;
    return job;
}

// Works from the row alone, without the database. The slots match k = 1 to 4 of printBuilding.
QStringList buildingMenuItems(const ViewRecord& building)
{
    const qint64 sheet = wholeNumber(building.value(QStringLiteral("CLV"))).value_or(0);
    const qint64 landSheet = wholeNumber(building.value(QStringLiteral("PACLV"))).value_or(0);
    QStringList items(8);
    items[0] = QStringLiteral("Parcela");
    items[1] = QStringLiteral("List vlastníctva");
    // A missing number counts as 0. With sheet 120 and land sheet 120 the item is left out, as it
    // would repeat the one above; with no building sheet and land sheet 350 it is offered.
    if (landSheet != 0 && landSheet != sheet)
        items[2] = QStringLiteral("List vlastníctva poz");
    items[3] = QStringLiteral("Zoznam stavieb");
    return items;
}

PrintJob buildingsList(db::Connection& conn, const SheetHeader& header, const QString& indexName)
{
    return core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFZavo.tlacZoznamStavieb"), [&] {
        PrintJob job;
        // The one-row part comes first, so the heading set on part 0 lands on it and not on the
        // list that follows.
        job.composite.add(QStringLiteral("Rep25.pts"), report::oneRow());
        // Only two index names pass through to the statement; any other, an empty one included,
        // sorts by CLV. The caller's text thus never reaches the ORDER BY unless it is one of
        // these known columns.
        const QString order = indexName == QLatin1String("CPA_Kmen") || indexName == QLatin1String("PEC")
                                  ? indexName
                                  : QStringLiteral("CLV");
        job.composite.add(QStringLiteral("Rep26.pts"), Builder::rows(conn, UCreateTable::getZoznamStavieb(order)));
        setSheetHeader(job.composite.at(0), QString(), header);
        return job;
    });
}

// k follows buildingMenuItems counted from one. A k whose sheet number is missing falls to the
// last branch and gives an empty job, not a notice; only an empty row or a missing land key gives
// notice 10.
PrintJob printBuilding(db::Connection& conn, const SheetHeader& header, int k, const ViewRecord& building,
                       const QString& indexName)
{
    if (building.isEmpty())
        return PrintJob::withNotice(getWarnText(10));
    const std::optional<qint64> sheet = wholeNumber(building.value(QStringLiteral("CLV")));
    const std::optional<qint64> landSheet = wholeNumber(building.value(QStringLiteral("PACLV")));
    PrintJob job;
    // Starts as the building's own sheet and is changed only by k = 3, so the heading names the
    // sheet that is really printed.
    QString shownSheet = sheet ? QString::number(*sheet) : QString();
    if (k == 1) {
        const std::optional<qint64> land = wholeNumber(building.value(QStringLiteral("IDPA")));
        if (!land)
            return PrintJob::withNotice(getWarnText(10));
        // The owners listed are those of the land's sheet with no share of their own in this
        // print: its template has no share column.
        job.composite.add(QStringLiteral("Rep27.pts"), Builder::rows(conn, buildingLand(*land)));
    } else if (k == 2 && sheet) {
        job.composite = Builder::build(conn, *sheet, header, SheetVariant::Building);
    } else if (k == 3 && landSheet && *landSheet != 0) {
        // The land's sheet is printed in the building variant too; here it only has to be nonzero,
        // as the comparison with the building's sheet belongs to the menu.
        job.composite = Builder::build(conn, *landSheet, header, SheetVariant::Building);
        shownSheet = QString::number(*landSheet);
    } else if (k == 4) {
        // buildingsList has already written a heading with an empty sheet number; the call after
        // the branches writes it again with the building's sheet.
        job = buildingsList(conn, header, indexName);
    } else {
        // Returns before the heading is set, since no part exists in this case.
        return {};
    }
    setSheetHeader(job.composite.at(0), shownSheet, header);
    job.previewTop = 20;
    return job;
}

// Builds the statements used above under short names, with sample values, and runs none of them.
// The list is kept by hand: a statement added to this code appears here only when it is entered.
// Both registers and the three building orders have their own entries, because their SQL text
// differs.
QList<QPair<QString, SqlCommand>> listStatements()
{
    // The sample name holds an apostrophe, a character that would end a quoted SQL string, and the
    // "0" beside a filled identifier is the mixed case that hasId lets through.
    return {
        {QStringLiteral("userParcels"), userParcels(15)},
        {QStringLiteral("userParcelsCount"), userParcelsCount(15)},
        {QStringLiteral("tenant"), tenant(15)},
        {QStringLiteral("userSheetMenuCount"), userSheetMenuCount(15)},
        {QStringLiteral("sheetOwnersCount"), sheetOwnersCount(100)},
        {QStringLiteral("landKindsC"), landKinds(UCreateTable::Register::C)},
        {QStringLiteral("landKindsE"), landKinds(UCreateTable::Register::E)},
        {QStringLiteral("buildingLand"), buildingLand(4)},
        {QStringLiteral("parcel"), UCreateTable::getTlacParcela(1, 1, UCreateTable::Register::C)},
        {QStringLiteral("sheetsByIds"), CSQLCommand::getTlacZoznamListovVlastnikov(QStringLiteral("0"), QStringLiteral("6501011234"))},
        {QStringLiteral("sheetsByName"), CSQLCommand::getTlacZoznamListovVlastnikovByVLA(QStringLiteral("O'Neill Dušan"))},
        {QStringLiteral("landKindsByIds"), CSQLCommand::getTlacPozemkovDRP(QStringLiteral("0"), QStringLiteral("6501011234"))},
        {QStringLiteral("landKindsByName"), CSQLCommand::getTlacPozemkovDRPByVLA(QStringLiteral("O'Neill Dušan"))},
        {QStringLiteral("buildingsByCLV"), UCreateTable::getZoznamStavieb(QStringLiteral("CLV"))},
        {QStringLiteral("buildingsByNumber"), UCreateTable::getZoznamStavieb(QStringLiteral("CPA_Kmen"))},
        {QStringLiteral("buildingsByPEC"), UCreateTable::getZoznamStavieb(QStringLiteral("PEC"))},
    };
}

} // namespace prints
