/*
 * Looks up rows of the catalogue and collects the texts that describe one area, all through
 * db::fetchAll on the connection the caller passes in. Both row lookups select the same column
 * list, and toRows turns the result into CatalogueRow values by position. The full description of
 * an area is put together from two independent halves, the dates with the area text and the parcel
 * figures, so a caller can also take either half alone. Nothing is kept between calls.
 */
#include "database/AreaInformation.h"

#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/db/Statement.h"

#include <QDateTime>

namespace areainfo {

namespace {

// The order is a contract with toRows, which reads by index: ID is 0 and selected is 7. A column
// added in the middle would shift every value after it into the wrong field.
const QString kColumns = QStringLiteral("ID, CKU, Nazov, Rok, dbName, dbObec, dbOkres, selected");

QList<CatalogueRow> toRows(const db::Rows& rows)
{
    QList<CatalogueRow> out;
    for (const QVariantList& r : rows.rows) {
        CatalogueRow c;
        c.ID = r.at(0).toLongLong();
        c.CKU = r.at(1).toString();
        c.Nazov = r.at(2).toString();
        c.Rok = r.at(3).toString();
        c.dbName = r.at(4).toString();
        c.dbObec = r.at(5).toString();
        c.dbOkres = r.at(6).toString();
        // Only the exact texts "1" and "True" count as selected; null, "0" or "true" give false.
        c.selected = r.at(7).toString() == QLatin1String("1") || r.at(7).toString() == QLatin1String("True");
        out << c;
    }
    return out;
}

// The organisation's rows: dbName begins with the ICO (compared as a prefix, no pattern).
const QString kOrganisation = QStringLiteral("(? = '' OR substr(dbName, 1, length(?)) = ?)");

QVariantList orgParams(const QString& ico)
{
    // A null text would bind as NULL and match nothing; "no organisation" is the empty text.
    const QString v = ico.isEmpty() ? QStringLiteral("") : ico;
    // One value for each of the three question marks in kOrganisation, in their order.
    return {v, v, v};
}

// A value as the panel shows it: null as "".
QString text(const QVariantList& r, int i)
{
    return i < r.size() && !r.at(i).isNull() ? r.at(i).toString() : QString();
}

} // namespace

std::optional<CatalogueRow> selectedRow(db::Connection& catalogue, const QString& ico)
{
    // The organisation condition comes last in the WHERE, so its three parameters are the only
    // ones to bind. Of several selected rows the one with the lowest ID wins.
    const auto rows = toRows(db::fetchAll(
        catalogue,
        QStringLiteral("SELECT %1 FROM databases WHERE selected = 1 AND %2 ORDER BY ID LIMIT 1").arg(kColumns, kOrganisation),
        orgParams(ico)));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

std::optional<CatalogueRow> rowByDbName(db::Connection& catalogue, const QString& dbName)
{
    const auto rows = toRows(db::fetchAll(
        catalogue, QStringLiteral("SELECT %1 FROM databases WHERE dbName = ? ORDER BY ID LIMIT 1").arg(kColumns),
        {dbName}));
    if (rows.isEmpty())
        return std::nullopt;
    return rows.first();
}

QString cutAreaCode(const QString& cku)
{
    // For "KU123456-012015" the loop stops at i = 2 and returns "123456-012015", so the later dash
    // and digits stay in.
    for (int i = 0; i < cku.size(); ++i)
        if (cku.at(i) >= u'0' && cku.at(i) <= u'9')
            return cku.mid(i);
    return {};
}

AreaInfo parcelFigures(db::Connection& areaDb)
{
    AreaInfo info;
    auto figures = [&areaDb](const QString& table, QString& count, QString& sum) {
        // An aggregate without GROUP BY gives one row even for an empty table: the count is then
        // "0", while SUM is null and becomes "".
        const db::Rows rows = db::fetchAll(areaDb, QStringLiteral("SELECT COUNT(*) AS f, SUM(VYM) AS g FROM ") + table);
        const QVariantList r = rows.isEmpty() ? QVariantList() : rows.rows.first();
        count = text(r, 0);
        sum = text(r, 1);
    };
    figures(QStringLiteral("KN_PA"), info.countC, info.sumC);
    figures(QStringLiteral("KN_EP"), info.countE, info.sumE);
    return info;
}

AreaInfo areaInformation(db::Connection& areaDb, const CatalogueRow& row)
{
    AreaInfo info = areaDescription(areaDb, row);
    const AreaInfo figures = parcelFigures(areaDb);
    // Only these four fields are taken over; the dates and the area text in figures are empty and
    // would wipe those already in info.
    info.countC = figures.countC;
    info.sumC = figures.sumC;
    info.countE = figures.countE;
    info.sumE = figures.sumE;
    return info;
}

AreaInfo areaDescription(db::Connection& areaDb, const CatalogueRow& row)
{
    AreaInfo info;
    const db::Rows dates = db::fetchAll(areaDb, QStringLiteral("SELECT DatabCreateDatum, FileCreateDatum FROM KN_KatUdaje"));
    // An area without a KN_KatUdaje row gives an empty list here, which text() turns into empty
    // dates.
    const QVariantList k = dates.isEmpty() ? QVariantList() : dates.rows.first();
    info.databCreateDatum = text(k, 0);
    // "2015-01-31 08:05:00" becomes "31.01.2015 08:05:00". A text in another form does not parse
    // and is shown as stored.
    const QDateTime stamp = QDateTime::fromString(info.databCreateDatum, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (stamp.isValid())
        info.databCreateDatum = stamp.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    info.fileCreateDatum = text(k, 1);
    info.areaText = cutAreaCode(row.CKU) + u' ' + row.Nazov;
    return info;
}

} // namespace areainfo
