#include "database/ViewTables.h"

#include "database/AreaPaths.h"
#include "platform/db/Connection.h"


namespace viewtables {

const std::array<ViewDef, kViewCount>& viewTables()
{
    static const std::array<ViewDef, kViewCount> tables{{
        {Uzivatelia, "TTempUzivateliaView", "Užívaťelia", "createAdsTableUzivatelia", "CEL_PK"},
        {Byty, "TTempBytyView", "Byty a nebytové priestory", "createAdsTableByty", "CLV"},
        {Vlastnici, "TTempVlastniciView", "Vlastníci", "createAdsTableVlastnici", "CLV"},
        {ParcelyC, "TTempParcelyCView", "Parcely C", "createAdsTableparcelyC", "CPA_Kmen/CPA_Podl/CPA_Diel"},
        {ParcelyE, "TTempParcelyEView", "Parcely E", "createAdsTableparcelyE", "CPA_Kmen/CPA_Podl/CPA_Diel"},
        {VsetkyParcely, "TTempVsetkyParcelyView", "Všetky Parcely", "createAdsTableVsetkyParcely", "CPA_Kmen/CPA_Podl/CPA_Diel"},
        {StavbyNaPozemku, "TTempStavbyNaPozemkuView", "Stavby na pozemku", "createAdsTablestavbyNaPozemku", "CPA_Kmen"},
    }};
    return tables;
}

const ViewDef& viewTable(View number)
{
    return viewTables().at(std::size_t(number) - 1);
}

const std::array<DataViewIdentity, kViewCount>& dataViewIdentities()
{
    static const std::array<DataViewIdentity, kViewCount> views{{
        {DataView::Users, "NJ", Uzivatelia},
        {DataView::Owners, "VL", Vlastnici},
        {DataView::Flats, "BP", Byty},
        {DataView::ParcelsC, "DT1", ParcelyC},
        {DataView::ParcelsE, "DT2", ParcelyE},
        {DataView::AllParcels, "DT3", VsetkyParcely},
        {DataView::Buildings, "DT4", StavbyNaPozemku},
    }};
    return views;
}

const DataViewIdentity& identityOf(DataView view)
{
    return dataViewIdentities().at(size_t(view));
}

DataView dataViewOf(View table)
{
    for (const DataViewIdentity& v : dataViewIdentities())
        if (v.table == table)
            return v.view;
    return DataView::Users;  // not reached: every view table has its view
}

QString codeOfView(DataView view)
{
    return QLatin1String(identityOf(view).code);
}

std::optional<DataView> viewOfCode(const QString& code)
{
    for (const DataViewIdentity& v : dataViewIdentities())
        if (code == QLatin1String(v.code))
            return v.view;
    return std::nullopt;
}

QList<Field> fields(View number)
{
    // Integer -> INTEGER, Float -> REAL, String -> TEXT (no width: owner names are not cut).
    switch (number) {
    case Uzivatelia:
        return {{"CEL_PK", "INTEGER"}, {"ICO", "TEXT"}, {"NAJ", "TEXT"}};
    case Byty:
        return {{"CLV", "INTEGER"}, {"PCS", "INTEGER"}, {"PVZC", "INTEGER"}, {"PVZR", "INTEGER"},
                {"CITMEN", "TEXT"},  {"VLA", "TEXT"},     {"BNP", "TEXT"},      {"BPCIB", "INTEGER"},
                {"CIB", "TEXT"},     {"CNP", "TEXT"},     {"CIP", "REAL"},      {"PEC", "INTEGER"},
                {"VYM", "REAL"},     {"CIV", "TEXT"}};
    case Vlastnici:
        return {{"ID_PK", "INTEGER"}, {"CLV", "TEXT"}, {"VLA", "TEXT"}, {"PVZC", "INTEGER"},
                {"PVZR", "INTEGER"},  {"PCS", "INTEGER"}, {"ICO", "TEXT"}, {"RCI", "TEXT"},
                {"CITMEN", "TEXT"}};
    case ParcelyC:
        return {{"PEC", "INTEGER"},      {"IDEP", "INTEGER"},     {"IDVL", "INTEGER"},
                {"PVZC", "INTEGER"},     {"PVZR", "INTEGER"},     {"CPA_Kmen", "INTEGER"},
                {"CPA_Podl", "INTEGER"}, {"CPA_Diel", "INTEGER"}, {"VYM", "REAL"},
                {"CLV", "INTEGER"},      {"CLM", "INTEGER"},      {"CITMEN", "TEXT"},
                {"CEL_PK", "INTEGER"},   {"ICO", "TEXT"},         {"NAJ", "TEXT"},
                {"VLA", "TEXT"}};
    case ParcelyE:
    case VsetkyParcely: {
        QList<Field> list{{"PEC", "INTEGER"},      {"IDEP", "INTEGER"},     {"IDVL", "INTEGER"},
                          {"CPA_Kmen", "INTEGER"}, {"CPA_Podl", "INTEGER"}, {"CPA_Diel", "INTEGER"},
                          {"VYM", "REAL"},         {"CLV", "INTEGER"},      {"CLM", "INTEGER"},
                          {"CITMEN", "TEXT"},      {"CEL_PK", "INTEGER"},   {"ICO", "TEXT"},
                          {"NAJ", "TEXT"},         {"VLA", "TEXT"}};
        // All parcels: the register of the row ("C" or "E"), since IDEP alone is the key of
        // either table.
        if (number == VsetkyParcely)
            list.append(Field{"PR", "TEXT"});
        return list;
    }
    case StavbyNaPozemku:
        return {{"IDPA", "INTEGER"},     {"CPA_FK", "INTEGER"}, {"CPA_Kmen", "INTEGER"},
                {"CPA_Podl", "INTEGER"}, {"CPA_Diel", "REAL"},  {"PEC", "INTEGER"},
                {"VYM", "REAL"},         {"PKK", "TEXT"},       {"PACLV", "INTEGER"},
                {"CLV", "INTEGER"},      {"IDVL", "INTEGER"},   {"VLA", "TEXT"},
                {"CPAALL", "TEXT"}};
    }
    return {};
}

QString createTableSql(const QString& qualifiedName, const QList<Field>& fieldList)
{
    QStringList cols;
    for (const Field& f : fieldList)
        cols << QStringLiteral("\"%1\" %2").arg(QLatin1String(f.name), QLatin1String(f.type));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(qualifiedName, cols.join(QStringLiteral(", ")));
}

QString rowsSql(View number, const QString& schema)
{
    return QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(qualifiedName(number, schema));
}

QString createTableSql(View number, const QString& schema)
{
    return createTableSql(qualifiedName(number, schema), fields(number));
}

QString qualifiedName(View number, const QString& schema)
{
    return QStringLiteral("%1.\"%2\"").arg(schema, QLatin1String(viewTable(number).tableName));
}

namespace {

// "CIT/MEN" of an owner row as text; a null part gives a null share.
QString share(const QString& cit, const QString& men)
{
    return QStringLiteral("CAST(%1 AS TEXT) || '/' || CAST(%2 AS TEXT)").arg(cit, men);
}

// Rows of the register-C parcels with one row per distinct owner of the parcel's sheet (the
// smallest owner key as IDVL) and the user of the parcel's user sheet; a parcel without owners
// gives one row with the share "0/0".
QString parcelsCSelect()
{
    return QStringLiteral(
               "SELECT DISTINCT KN_PA.PEC, KN_PA.CPA_PK AS IDEP, MIN(d.ID_PK) AS IDVL, KN_PA.PVZC, KN_PA.PVZR, "
               "KN_PA.CPA_Kmen, KN_PA.CPA_Podl, KN_PA.CPA_Diel, KN_PA.VYM, KN_PA.CLV, KN_PA.CLM, "
               "%1 AS CITMEN, dd.CEL_PK, dd.ICO, dd.NAJ, d.VLA "
               "FROM KN_PA LEFT JOIN KN_VL AS d ON d.CLV = KN_PA.CLV "
               "LEFT JOIN KN_NJ AS dd ON KN_PA.CEL_FK = dd.CEL_PK "
               "GROUP BY KN_PA.CPA_PK, KN_PA.CLV, KN_PA.PEC, KN_PA.PVZC, KN_PA.PVZR, KN_PA.CPA_Kmen, "
               "KN_PA.CPA_Podl, KN_PA.CPA_Diel, KN_PA.VYM, KN_PA.CLM, CITMEN, dd.CEL_PK, dd.ICO, dd.NAJ, d.VLA")
        .arg(share(QStringLiteral("COALESCE(d.CIT, 0)"), QStringLiteral("COALESCE(d.MEN, 0)")));
}

QString text(const char* column)
{
    return QStringLiteral("CAST(%1 AS TEXT)").arg(QLatin1String(column));
}

} // namespace

namespace {

const char* const kOwnerGroups = "temp.TOwnerGroups";

// The parcel-E rows as view 5 lists them; DISTINCT only where the keys may repeat.
QString parcelsESelect(bool distinct)
{
    return QStringLiteral(
               "SELECT %1KN_VL.ID_PK AS IDVL, KN_EP.ID_PK AS IDEP, KN_EP.CPA_Kmen, KN_EP.CPA_Podl, "
               "KN_EP.CPA_Diel, KN_EP.VYM, KN_EP.CLV, KN_EP.CLM, KN_VL.VLA, %2 AS CITMEN, "
               "'00000' AS CEL_PK, '' AS ICO, '' AS NAJ, 0 AS PEC FROM KN_EP, KN_VL "
               "WHERE KN_EP.CLV = KN_VL.CLV ORDER BY CPA_Kmen")
        .arg(distinct ? QStringLiteral("DISTINCT ") : QString(),
             share(QStringLiteral("KN_VL.CIT"), QStringLiteral("KN_VL.MEN")));
}

// The buildings' rows from the given joins of KN_CS, KN_PA and KN_VL, without repeats, by stem.
QString buildingsSelect(const QString& joins)
{
    const QString podl = text("KN_CS.CPA_Podl");
    const QString diel = text("KN_CS.CPA_Diel");
    const QString kmen = text("KN_CS.CPA_Kmen");
    return QStringLiteral(
               "SELECT DISTINCT KN_CS.CPA_FK AS IDPA, KN_CS.CPA_FK, KN_CS.CPA_Kmen, KN_CS.CPA_Podl, "
               "KN_CS.CPA_Diel, KN_CS.PEC, KN_CS.VYM, KN_CS.PKK, KN_PA.CLV AS PACLV, KN_CS.CLV, "
               "KN_VL.ID_PK AS IDVL, KN_VL.VLA, "
               "CASE WHEN LENGTH(%1) > 0 AND LENGTH(%2) > 0 THEN %3 || '/' || %1 || '/' || %2 "
               "WHEN LENGTH(%1) > 0 AND NOT LENGTH(%2) > 0 THEN %3 || '/' || %1 "
               "ELSE %3 END AS CPAALL %4 ORDER BY KN_CS.CPA_Kmen")
        .arg(podl, diel, kmen, joins);
}

const char* const kAllParcelsColumns =
    "PEC, IDVL, IDEP, CPA_Kmen, CPA_Podl, CPA_Diel, VYM, CLV, CLM, CITMEN, CEL_PK, ICO, NAJ, VLA";

} // namespace

QString selectSql(View number, Order order)
{
    const QString textOrder = order == Order::Slovak
        ? QStringLiteral(" COLLATE ") + QLatin1String(db::Connection::kSlovakCollation) : QString();
    switch (number) {
    case Uzivatelia:
        return QStringLiteral("SELECT DISTINCT CEL_PK, ICO, NAJ FROM KN_NJ ORDER BY CEL_PK");
    case Byty:
        return QStringLiteral(
                   "SELECT DISTINCT KN_BP.CLV, KN_BP.PCS, KN_BP.PVZC, KN_BP.PVZR, %1 AS CITMEN, KN_VL.VLA, "
                   "KN_BNP.BNP, KN_BP.CIB AS BPCIB, KN_CIB.CIB, KN_BP.CNP, KN_BP.CIP, KN_BP.PEC, KN_BP.VYM, "
                   "KN_BP.CIV FROM KN_VL, KN_BP, KN_BNP, KN_CIB "
                   "WHERE KN_VL.CLV = KN_BP.CLV AND KN_VL.PCS = KN_BP.PCS AND KN_BP.BNP = KN_BNP.BNP_ID "
                   "AND KN_CIB.CIB_ID = KN_BP.CIB ORDER BY KN_BP.CLV")
            .arg(share(QStringLiteral("KN_BP.CIT"), QStringLiteral("KN_BP.MEN")));
    case Vlastnici:
        return QStringLiteral("SELECT DISTINCT ID_PK, CLV, VLA, PVZC, PVZR, PCS, ICO, RCI, %1 AS CITMEN "
                              "FROM KN_VL ORDER BY VLA%2")
            .arg(share(QStringLiteral("CIT"), QStringLiteral("MEN")), textOrder);
    case ParcelyC:
        return parcelsCSelect() + QStringLiteral(" ORDER BY IDEP");
    case ParcelyE:
        return parcelsESelect(true);
    case VsetkyParcely:
        // The first branch lists PEC, IDVL, IDEP in this order; the union follows its names.
        return QStringLiteral(
                   "SELECT DISTINCT KN_PA.PEC, MIN(d.ID_PK) AS IDVL, KN_PA.CPA_PK AS IDEP, KN_PA.CPA_Kmen, "
                   "KN_PA.CPA_Podl, KN_PA.CPA_Diel, KN_PA.VYM, KN_PA.CLV, KN_PA.CLM, %1 AS CITMEN, "
                   "dd.CEL_PK, dd.ICO, dd.NAJ, d.VLA, 'C' AS PR "
                   "FROM KN_PA LEFT JOIN KN_VL AS d ON d.CLV = KN_PA.CLV "
                   "LEFT JOIN KN_NJ AS dd ON KN_PA.CEL_FK = dd.CEL_PK "
                   "GROUP BY KN_PA.CPA_PK, KN_PA.CLV, KN_PA.PEC, KN_PA.PVZC, KN_PA.PVZR, KN_PA.CPA_Kmen, "
                   "KN_PA.CPA_Podl, KN_PA.CPA_Diel, KN_PA.VYM, KN_PA.CLM, CITMEN, dd.CEL_PK, dd.ICO, dd.NAJ, "
                   "d.VLA "
                   "UNION ALL "
                   "SELECT DISTINCT 0 AS PEC, KN_VL.ID_PK AS IDVL, KN_EP.ID_PK AS IDEP, KN_EP.CPA_Kmen, "
                   "KN_EP.CPA_Podl, KN_EP.CPA_Diel, KN_EP.VYM, KN_EP.CLV, KN_EP.CLM, %2 AS CITMEN, "
                   "0 AS CEL_PK, '' AS ICO, '' AS NAJ, KN_VL.VLA, 'E' AS PR FROM KN_EP, KN_VL "
                   "WHERE KN_EP.CLV = KN_VL.CLV ORDER BY CPA_Kmen")
            .arg(share(QStringLiteral("COALESCE(d.CIT, 0)"), QStringLiteral("COALESCE(d.MEN, 0)")),
                 share(QStringLiteral("KN_VL.CIT"), QStringLiteral("KN_VL.MEN")));
    case StavbyNaPozemku:
        return buildingsSelect(QStringLiteral(
            "FROM KN_CS, KN_PA, KN_VL WHERE KN_CS.CPA_FK = KN_PA.CPA_PK "
            "AND KN_CS.CLV IN (SELECT CLV FROM KN_VL) AND KN_VL.CLV = KN_CS.CLV"));
    }
    return {};
}

QString repeatedKeysSql()
{
    // Each look-up walks the key's index and stops at the first repeat. (ID_PK is every table's
    // row key: it never repeats.)
    return QStringLiteral(
        "SELECT EXISTS (SELECT 1 FROM KN_PA GROUP BY CPA_PK HAVING count(*) > 1) "
        "OR EXISTS (SELECT 1 FROM KN_NJ GROUP BY CEL_PK HAVING count(*) > 1)");
}

QStringList preparationTables()
{
    return {QLatin1String(kOwnerGroups)};
}

QStringList preparationSql(View number, Plan plan)
{
    if (number != ParcelyC || plan != Plan::UniqueKeys)
        return {};
    // The owners of each sheet grouped as the parcels' query groups them (share and name), with
    // the smallest owner key; in sheet, share and name order.
    return {QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(kOwnerGroups)),
            QStringLiteral("CREATE TABLE %1 AS SELECT CLV, %2 AS CITMEN, VLA, MIN(ID_PK) AS IDVL FROM KN_VL "
                           "WHERE CLV IS NOT NULL GROUP BY CLV, CITMEN, VLA ORDER BY CLV, CITMEN, VLA")
                .arg(QLatin1String(kOwnerGroups),
                     share(QStringLiteral("COALESCE(CIT, 0)"), QStringLiteral("COALESCE(MEN, 0)"))),
            QStringLiteral("CREATE INDEX temp.TOwnerGroups_CLV ON TOwnerGroups (CLV)")};
}

QString buildSelectSql(View number, Order order, Plan plan)
{
    if (plan == Plan::Plain)
        return selectSql(number, order);
    switch (number) {
    case Vlastnici:
        if (order != Order::Slovak)
            break;
        return QStringLiteral("SELECT DISTINCT ID_PK, CLV, VLA, PVZC, PVZR, PCS, ICO, RCI, %1 AS CITMEN "
                              "FROM KN_VL ORDER BY %2(ID_PK)")
            .arg(share(QStringLiteral("CIT"), QStringLiteral("MEN")), QLatin1String(kSlovakPlaceFunction));
    case ParcelyC:
        if (plan != Plan::UniqueKeys)
            break;
        // With each parcel key once and each user key once, the query's groups are the pairs of
        // a parcel and an owner group of its sheet: no grouping of the joined rows is left. The
        // parcel index gives the order; an owner group's rows follow in share and name order.
        return QStringLiteral(
            "SELECT KN_PA.PEC, KN_PA.CPA_PK AS IDEP, og.IDVL, KN_PA.PVZC, KN_PA.PVZR, KN_PA.CPA_Kmen, "
            "KN_PA.CPA_Podl, KN_PA.CPA_Diel, KN_PA.VYM, KN_PA.CLV, KN_PA.CLM, "
            "COALESCE(og.CITMEN, '0/0') AS CITMEN, dd.CEL_PK, dd.ICO, dd.NAJ, og.VLA "
            "FROM KN_PA LEFT JOIN TOwnerGroups AS og ON og.CLV = KN_PA.CLV "
            "LEFT JOIN KN_NJ AS dd ON KN_PA.CEL_FK = dd.CEL_PK "
            "ORDER BY KN_PA.CPA_PK, KN_PA.rowid, og.rowid");
    case ParcelyE:
        // Each row pairs a parcel E with an owner by their row keys (ID_PK): no row repeats.
        return parcelsESelect(false);
    case VsetkyParcely: {
        // The rows of the parcels C (their PVZC and PVZR dropped) and of the parcels E, each with
        // its register, sorted
        // together by stem: on one stem the parcels C first, each part in its own table's order.
        // Without unique parcel keys two parcel-C rows may differ only in PVZC and PVZR: they
        // become one, at the place of the first.
        const QString columns = QLatin1String(kAllParcelsColumns);
        const QString parcelsC = plan == Plan::UniqueKeys
            ? QStringLiteral("SELECT %1, 'C' AS PR, 0 AS src, rowid AS r FROM %2").arg(columns, qualifiedName(ParcelyC))
            : QStringLiteral("SELECT %1, 'C' AS PR, 0 AS src, MIN(rowid) AS r FROM %2 GROUP BY %1")
                  .arg(columns, qualifiedName(ParcelyC));
        return QStringLiteral("SELECT %1, PR FROM (%2 UNION ALL SELECT %1, 'E', 1, rowid FROM %3) "
                              "ORDER BY CPA_Kmen, src, r")
            .arg(columns, parcelsC, qualifiedName(ParcelyE));
    }
    case StavbyNaPozemku:
        // The plain statement's rows reach its sort in this order: the owners by sheet in the
        // sheet index's order (its IN list walks that index), each with the buildings of its
        // sheet, each with its parcel. The join gives that order itself; a building's sheet that
        // has an owner is in the list anyway, so the list is left out.
        return buildingsSelect(QStringLiteral(
            "FROM KN_VL INDEXED BY KN_VL_CLV CROSS JOIN KN_CS CROSS JOIN KN_PA "
            "WHERE KN_VL.CLV IS NOT NULL AND KN_CS.CLV = KN_VL.CLV AND KN_CS.CPA_FK = KN_PA.CPA_PK"));
    default:
        break;
    }
    return selectSql(number, order);
}

QString allParcelsColumns()
{
    return QLatin1String(kAllParcelsColumns);
}

QString insertSql(const QString& qualifiedName, const QStringList& columns, const QString& selectSql)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << u'"' + c + u'"';
    return QStringLiteral("INSERT INTO %1 (%2) %3").arg(qualifiedName, quoted.join(QStringLiteral(", ")), selectSql);
}

QString sanitizedUserName(const QString& userName)
{
    QString out;
    for (const QChar c : userName)
        if (c.isLetterOrNumber() || c == u'-' || c == u'_')
            out += c;
    return out.isEmpty() ? QStringLiteral("user") : out;
}

QString viewsFileName(const QString& userName)
{
    return sanitizedUserName(userName) + QStringLiteral("_views.db");
}

QString viewsFilePath(const QString& dbName, const QString& userName)
{
    if (!area::isValidDbName(dbName))
        return {};
    return area::folder(dbName) + u'/' + viewsFileName(userName);
}

} // namespace viewtables
