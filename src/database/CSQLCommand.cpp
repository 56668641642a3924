#include "database/CSQLCommand.h"
#include "database/AreaPaths.h"

#include <QRegularExpression>
#include <stdexcept>

const CSQLCommand cSQLCommand;

namespace {

// A plain identifier of ours (table or schema name); anything else is refused.
QString checkedIdentifier(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!plain.match(name).hasMatch())
        throw std::invalid_argument("not a plain identifier: " + name.toStdString());
    return name;
}

QString attachedSchema(const QString& schema)
{
    const QString s = checkedIdentifier(schema);
    if (s.compare(QLatin1String("main"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
        throw std::invalid_argument("reserved schema name: " + schema.toStdString());
    return s;
}

// Parcel number as the owner lists compose it: a part is left out only when it is null (a
// number always converts to a non-empty text), so 12 with parts 0 and 0 reads "12/0/0".
QString numberLeavingOutNullParts(const QString& t)
{
    return QStringLiteral(
               "CASE WHEN LENGTH(CAST(%1.CPA_Podl AS TEXT)) > 0 AND LENGTH(CAST(%1.CPA_Diel AS TEXT)) > 0"
               " THEN CAST(%1.CPA_Kmen AS TEXT) || '/' || CAST(%1.CPA_Podl AS TEXT) || '/' || CAST(%1.CPA_Diel AS TEXT)"
               " WHEN LENGTH(CAST(%1.CPA_Podl AS TEXT)) > 0 THEN CAST(%1.CPA_Kmen AS TEXT) || '/' || CAST(%1.CPA_Podl AS TEXT)"
               " ELSE CAST(%1.CPA_Kmen AS TEXT) END")
        .arg(t);
}

// cit * vym / men: a whole number when the division is exact, else the fraction (never the
// truncated integer quotient); null when men is 0.
QString weighted(const QString& cit, const QString& vym, const QString& men)
{
    return QStringLiteral("(CASE WHEN (%1 * %2) % %3 = 0 THEN (%1 * %2) / %3 ELSE CAST(%1 AS REAL) * %2 / %3 END)")
        .arg(cit, vym, men);
}

enum class Owner { ByIcoRci, ByName };

QString ownerCondition(Owner owner)
{
    return owner == Owner::ByIcoRci
        ? QStringLiteral("KN_VL.ICO = :ico AND KN_VL.RCI = :rci")
        : QStringLiteral("KN_VL.ICO = '0' AND KN_VL.RCI = '0' AND TRIM(KN_VL.VLA) LIKE :meno ESCAPE '\\'");
}

SqlCommand bindOwner(SqlCommand c, Owner owner, const QString& a, const QString& b)
{
    if (owner == Owner::ByIcoRci) {
        c.bind(QStringLiteral(":ico"), a);
        c.bind(QStringLiteral(":rci"), b);
    } else {
        c.bind(QStringLiteral(":meno"), escapeLike(a.trimmed()));
    }
    return c;
}

SqlCommand sheetsOfOwner(Owner owner, const QString& a, const QString& b)
{
    const QString cond = ownerCondition(owner);
    const QString sql = QStringLiteral(
        "SELECT d.CLV, d.PCS, d.podiel, %2 AS VYMC, %3 AS VYME, dddd.stavby AS stabvy, f.byty AS byty,"
        " d.ICO, d.RCI, d.VLA"
        " FROM (SELECT DISTINCT KN_VL.CLV, KN_VL.PCS, CAST(KN_VL.CIT AS TEXT) || '/' || CAST(KN_VL.MEN AS TEXT) AS podiel,"
        " KN_VL.CIT, KN_VL.MEN, KN_VL.VLA, KN_VL.ICO, KN_VL.RCI FROM KN_VL WHERE %1) AS d"
        " LEFT JOIN (SELECT p.CLV, SUM(p.VYM) AS VYM FROM (SELECT DISTINCT KN_PA.CPA_PK, KN_PA.CLV, KN_PA.VYM"
        " FROM KN_PA, KN_VL WHERE KN_PA.CLV = KN_VL.CLV AND %1) AS p GROUP BY p.CLV) AS dd ON dd.CLV = d.CLV"
        " LEFT JOIN (SELECT p.CLV, SUM(p.VYM) AS VYM FROM (SELECT DISTINCT KN_EP.CPA, KN_EP.CLV, KN_EP.VYM"
        " FROM KN_EP, KN_VL WHERE KN_EP.CLV = KN_VL.CLV AND %1) AS p GROUP BY p.CLV) AS ddd ON ddd.CLV = d.CLV"
        " LEFT JOIN (SELECT KN_CS.CLV, COUNT(DISTINCT KN_CS.ID_PK) AS stavby FROM KN_CS, KN_VL"
        " WHERE KN_CS.CLV = KN_VL.CLV AND %1 GROUP BY KN_CS.CLV) AS dddd ON dddd.CLV = d.CLV"
        " LEFT JOIN (SELECT KN_BP.CLV, COUNT(DISTINCT KN_BP.ID_PK) AS byty FROM KN_BP, KN_VL"
        " WHERE KN_BP.CLV = KN_VL.CLV AND %1 GROUP BY KN_BP.CLV) AS f ON f.CLV = d.CLV"
        " ORDER BY d.ICO, d.RCI")
        .arg(cond, weighted(QStringLiteral("d.CIT"), QStringLiteral("dd.VYM"), QStringLiteral("d.MEN")),
             weighted(QStringLiteral("d.CIT"), QStringLiteral("ddd.VYM"), QStringLiteral("d.MEN")));
    return bindOwner(SqlCommand{sql, {}}, owner, a, b);
}

SqlCommand areasByLandKind(Owner owner, const QString& a, const QString& b)
{
    const QString cond = ownerCondition(owner);
    const QString share = weighted(QStringLiteral("KN_VL.CIT"), QStringLiteral("%1.VYM"), QStringLiteral("KN_VL.MEN"));
    auto sumC = [&](int ump) {
        return QStringLiteral("SELECT KN_PA.DRP, SUM(%1) AS VYM FROM KN_PA, KN_VL"
                              " WHERE KN_PA.CLV = KN_VL.CLV AND KN_PA.UMP = %2 AND %3 GROUP BY KN_PA.DRP")
            .arg(share.arg(QLatin1String("KN_PA")))
            .arg(ump)
            .arg(cond);
    };
    // Each land kind once, whether the owner has it in register C, E or both.
    const QString sql = QStringLiteral(
        "SELECT d.DRP, d.PopisDRP, dd.VYM AS VymNeur, ddd.VYM AS VymIntra, dddd.VYM AS VymExtr, f.VYM AS VymE"
        " FROM (SELECT DISTINCT KN_PA.DRP, KN_DRP.DRP AS PopisDRP FROM KN_PA, KN_VL, KN_DRP"
        " WHERE KN_PA.CLV = KN_VL.CLV AND KN_PA.DRP = KN_DRP.DRP_ID AND %1"
        " UNION"
        " SELECT DISTINCT KN_EP.DRP, KN_DRP.DRP AS PopisDRP FROM KN_EP, KN_VL, KN_DRP"
        " WHERE KN_EP.CLV = KN_VL.CLV AND KN_EP.DRP = KN_DRP.DRP_ID AND %1) AS d"
        " LEFT JOIN (%2) AS dd ON dd.DRP = d.DRP"
        " LEFT JOIN (%3) AS ddd ON ddd.DRP = d.DRP"
        " LEFT JOIN (%4) AS dddd ON dddd.DRP = d.DRP"
        " LEFT JOIN (SELECT KN_EP.DRP, SUM(%5) AS VYM FROM KN_EP, KN_VL"
        " WHERE KN_EP.CLV = KN_VL.CLV AND %1 GROUP BY KN_EP.DRP) AS f ON f.DRP = d.DRP"
        " ORDER BY d.DRP")
        .arg(cond, sumC(0), sumC(1), sumC(2), share.arg(QLatin1String("KN_EP")));
    return bindOwner(SqlCommand{sql, {}}, owner, a, b);
}

enum class Years { All, Range, RangeAcrossCentury };

QString ownerChangePart(const QString& schema, const QString& parcels, const QString& letter, Years years,
                        bool distinct)
{
    return QStringLiteral(
               "SELECT %6%1 AS CisloParcely, pr.CPA_Kmen, pr.CPA_Podl, pr.CPA_Diel, '%2' AS parcela,"
               " vl.CIT, vl.MEN, vl.RCI, pr.VYM, vl.VLA, pr.CLV, vl.PRI, vl.MNO, vl.ICO"
               " FROM %3.KN_VL AS vl, %3.%4 AS pr"
               " WHERE vl.CLV = pr.CLV%5")
        .arg(numberLeavingOutNullParts(QStringLiteral("pr")), letter, schema, parcels,
             years == Years::All     ? QString()
             : years == Years::Range ? QStringLiteral(" AND vl.PVZR <= :yearFrom AND vl.PVZR > :yearTo")
                                     : QStringLiteral(" AND (vl.PVZR <= :yearFrom OR vl.PVZR > :yearTo)"),
             distinct ? QStringLiteral("DISTINCT ") : QString());
}

QString ownerChange(const QString& schema, Years years, bool distinct)
{
    const QString s = attachedSchema(schema);
    // Each part is distinct and the parts differ in parcela, so their union needs no DISTINCT. The
    // key first; the other columns only break ties, so equal keys always come in one order.
    return QStringLiteral("SELECT * FROM (%1 UNION ALL %2) AS d"
                          " ORDER BY CAST(CPA_Kmen AS INTEGER), CAST(CPA_Podl AS INTEGER), CAST(CPA_Diel AS INTEGER),"
                          " CPA_Kmen, CPA_Podl, CPA_Diel, parcela, CLV, VLA, ICO, RCI, CIT, MEN, PRI, MNO, VYM, CisloParcely")
        .arg(ownerChangePart(s, QStringLiteral("KN_PA"), QStringLiteral("C"), years, distinct),
             ownerChangePart(s, QStringLiteral("KN_EP"), QStringLiteral("E"), years, distinct));
}

QVariant selectedValue(const QString& selected)
{
    const QString s = selected.trimmed();
    if (s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || s == QLatin1String("1"))
        return qint64(1);
    if (s.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || s == QLatin1String("0"))
        return qint64(0);
    throw std::invalid_argument("selected must be True or False: " + selected.toStdString());
}

} // namespace

SqlCommand CSQLCommand::DrobTable(const QString& tableName)
{
    if (tableName.startsWith(u'#'))
        return SqlCommand{QStringLiteral("DROP TABLE IF EXISTS temp.\"%1\"").arg(checkedIdentifier(tableName.mid(1))), {}};
    return SqlCommand{QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(checkedIdentifier(tableName)), {}};
}

SqlCommand CSQLCommand::getVymeryVlastnikov()
{
    // Each part drops its repeated rows with the sheet number first: its rows come in sheet
    // order, so the temporary index of the DISTINCT grows at its end instead of taking every row
    // at a random place by name, which slows down more than the rows grow once the index no
    // longer fits the cache. The outer select puts the columns back in their order. No row of
    // one part equals a row of the other (their "parcela" differs), so the union needs no
    // DISTINCT of its own: the sort gets the same rows in the same order.
    auto part = [](const QString& parcels, const QString& letter) {
        return QStringLiteral("SELECT VLA, CLV, VYM, CisloParcely, parcela, DRP FROM"
                              " (SELECT DISTINCT KN_VL.CLV, KN_VL.VLA, %1.VYM, %2 AS CisloParcely, '%3' AS parcela,"
                              " KN_DRP.DRP AS DRP FROM KN_VL, %1, KN_DRP"
                              " WHERE KN_VL.CLV = %1.CLV AND %1.DRP = KN_DRP.DRP_ID)")
            .arg(parcels, numberLeavingOutNullParts(parcels), letter);
    };
    return SqlCommand{QStringLiteral("SELECT * FROM (%1 UNION ALL %2) AS d ORDER BY d.VLA COLLATE SK")
                          .arg(part(QStringLiteral("KN_PA"), QStringLiteral("C")),
                               part(QStringLiteral("KN_EP"), QStringLiteral("E"))),
                      {}};
}

SqlCommand CSQLCommand::getTlacZoznamListovVlastnikov(const QString& ICO, const QString& RCI)
{
    return sheetsOfOwner(Owner::ByIcoRci, ICO, RCI);
}

SqlCommand CSQLCommand::getTlacZoznamListovVlastnikovByVLA(const QString& VLA)
{
    return sheetsOfOwner(Owner::ByName, VLA, QString());
}

SqlCommand CSQLCommand::getTlacPozemkovDRP(const QString& ICO, const QString& RCI)
{
    return areasByLandKind(Owner::ByIcoRci, ICO, RCI);
}

SqlCommand CSQLCommand::getTlacPozemkovDRPByVLA(const QString& VLA)
{
    return areasByLandKind(Owner::ByName, VLA, QString());
}

SqlCommand CSQLCommand::attachAreaDatabase(const QString& path, const QString& schema)
{
    SqlCommand c{QStringLiteral("ATTACH DATABASE :path AS %1").arg(attachedSchema(schema)), {}};
    c.bind(QStringLiteral(":path"), path);
    return c;
}

SqlCommand CSQLCommand::attachAreaDatabaseByName(const QString& dbName, const QString& schema)
{
    if (!area::isValidDbName(dbName))
        throw std::invalid_argument("not a valid area database name: " + dbName.toStdString());
    return attachAreaDatabase(area::databaseFile(dbName), schema);
}

SqlCommand CSQLCommand::detachAreaDatabase(const QString& schema)
{
    return SqlCommand{QStringLiteral("DETACH DATABASE %1").arg(attachedSchema(schema)), {}};
}

SqlCommand CSQLCommand::getZmenaFromVlastnikov(const QString& schema, int yearFrom, int yearTo, Rows rows)
{
    SqlCommand c{ownerChange(schema, yearFrom < yearTo ? Years::RangeAcrossCentury : Years::Range, rows == Rows::Distinct),
                 {}};
    c.bind(QStringLiteral(":yearFrom"), qint64(yearFrom));
    c.bind(QStringLiteral(":yearTo"), qint64(yearTo));
    return c;
}

SqlCommand CSQLCommand::getZmenaToVlastnikov(const QString& schema, Rows rows)
{
    return SqlCommand{ownerChange(schema, Years::All, rows == Rows::Distinct), {}};
}

SqlCommand CSQLCommand::getInsertIntoDatabases(const DatabasesRow& row, bool rowExists)
{
    const QPair<QString, QString> fields[] = {
        {QStringLiteral("CKU"), row.CKU},
        {QStringLiteral("Nazov"), row.Nazov},
        {QStringLiteral("selected"), row.selected},
        {QStringLiteral("dbName"), row.dbName},
        {QStringLiteral("dbObec"), row.dbObec},
        {QStringLiteral("dbOkres"), row.dbOkres},
        {QStringLiteral("Rok"), row.Rok},
        {QStringLiteral("CkuMenoSuboru"), row.CkuMenoSuboru},
        {QStringLiteral("Mesiac"), row.Mesiac},
    };
    SqlCommand c;
    QStringList columns, values, assignments;
    for (const auto& [name, value] : fields) {
        if (value.isEmpty()) {
            assignments << name + QStringLiteral(" = NULL");
            continue;
        }
        const QString param = QLatin1Char(':') + name;
        columns << name;
        values << param;
        assignments << name + QStringLiteral(" = ") + param;
        c.bind(param, name == QLatin1String("selected") ? selectedValue(value) : QVariant(value));
    }
    if (rowExists) {
        c.sql = QStringLiteral("UPDATE databases SET %1 WHERE ID = :ID").arg(assignments.join(QStringLiteral(", ")));
        c.bind(QStringLiteral(":ID"), row.ID);
    } else if (columns.isEmpty()) {
        c.sql = QStringLiteral("INSERT INTO databases DEFAULT VALUES");
    } else {
        // The catalogue numbers the row itself: ID is never written.
        c.sql = QStringLiteral("INSERT INTO databases (%1) VALUES (%2)")
                    .arg(columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")));
    }
    return c;
}

SqlCommand CSQLCommand::getAllColumnFromDatabasesByMapaNameKU(const QString& parMapaNameKU, const QString& ICO)
{
    // The area's own rows only: its file name's code "KU" and six digits, compared whole (a
    // code contained in another CKU, such as a month and year "012015", never matches). Several
    // periods of one area: the newest one, so a map always binds to the same database.
    SqlCommand c{QStringLiteral(
                     "SELECT MAX(Rok) AS MAXRok, dbName, CKU, Rok, Nazov, selected, dbName AS dbName_1, dbObec, dbOkres"
                     " FROM databases"
                     " WHERE CkuMenoSuboru = :name AND dbName LIKE :ico ESCAPE '\\'"
                     " GROUP BY dbName, CKU, Rok, Mesiac, Nazov, selected, dbObec, dbOkres"
                     " ORDER BY CAST(Rok AS INTEGER) DESC, CAST(Mesiac AS INTEGER) DESC, ID DESC"
                     " LIMIT 1"),
                 {}};
    const QString name = parMapaNameKU.trimmed().toUpper();
    static const QRegularExpression areaName(QStringLiteral("^KU[0-9]{6}$"));
    // Anything else than an area's name finds no row.
    c.bind(QStringLiteral(":name"), areaName.match(name).hasMatch() ? QVariant(name) : QVariant());
    c.bind(QStringLiteral(":ico"), escapeLike(ICO.trimmed()) + QLatin1Char('%'));
    return c;
}

SqlCommand CSQLCommand::getSelectedAreaPeriod(const QString& dbName)
{
    SqlCommand c{QStringLiteral("SELECT CKU, Rok, Mesiac FROM databases WHERE selected = 1 AND dbName = :dbName"), {}};
    return c.bind(QStringLiteral(":dbName"), dbName);
}

SqlCommand CSQLCommand::releaseSelectedAreas(const QString& ICO)
{
    SqlCommand c{QStringLiteral("UPDATE databases SET selected = 0 WHERE substr(dbName, 1, 8) = :ico"), {}};
    return c.bind(QStringLiteral(":ico"), ICO);
}
