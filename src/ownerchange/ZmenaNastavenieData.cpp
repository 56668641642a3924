/*
 * Finds the data periods of an area that can be offered for a comparison and words the reason for
 * those that cannot. dataDates reads the catalogue rows, then opens each existing area database
 * read-only: one that yields its data date goes into the list kept newest first, one that cannot
 * be read becomes a text in the damaged list. periodProblem makes a similar check for a single
 * database, but against the tables the comparison reads. No state is kept between calls, and the
 * catalogue connection stays the caller's.
 */
#include "ownerchange/ZmenaNastavenieData.h"

#include "database/AreaPaths.h"
#include "database/AreaStatements.h"
#include "database/CatalogueStatements.h"
#include "ownerchange/OwnerComparison.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Rows.h"
#include "platform/db/Statement.h"
#include "platform/os/FileErrors.h"

#include <QFileInfo>

namespace zmenanastavenie {

QDateTime sortDate(const QString& headerMeno, const QDateTime& now)
{
    const auto date = zmena::parseDataDate(headerMeno);
    // A readable date counts from midnight, so an entry that falls back to now sorts ahead of past
    // periods and even ahead of one dated today.
    return date ? QDateTime(*date, QTime(0, 0)) : now;
}

void insertNewestFirst(QList<TDBudaje>& list, const TDBudaje& entry, const QDateTime& now)
{
    const QDateTime date = sortDate(entry.headerMeno, now);
    for (int i = 0; i < list.size(); ++i) {
        // The strict comparison puts an equal date behind those already listed, so ties keep their
        // order of arrival. With 2018 and 2016 in the list, 2017 passes 2018 and goes in at index
        // 1. Callers pass the same now for the whole list, otherwise undated entries would not
        // compare equal.
        if (sortDate(list.at(i).headerMeno, now) < date) {
            list.insert(i, entry);
            return;
        }
    }
    list.append(entry);
}

namespace {

// The tables of names that db lacks.
QStringList missingTables(db::Connection& db, const QStringList& names)
{
    QStringList missing;
    for (const QString& name : names)
        if (!db.tableExists(name))
            missing << name;
    return missing;
}

// Why a period's database cannot be read, by the kind of the failure.
QString databaseProblem(const db::Error& e, const QString& path)
{
    // A recognised file fault gets a worded text with the path; for the rest the database's own
    // message is the only detail there is.
    return e.fault() == os::FileFault::Other ? e.message() : os::faultText(e.fault(), path);
}

QString missingTablesText(const QStringList& missing)
{
    return missing.size() == 1 ? QStringLiteral("v databáze chýba tabuľka %1").arg(missing.first())
                               : QStringLiteral("v databáze chýbajú tabuľky %1").arg(missing.join(QStringLiteral(", ")));
}

} // namespace

AreaPeriods dataDates(db::Connection& catalogue, const QString& areaCode, const QString& ico, const QDateTime& now)
{
    struct Row {
        QString dbName;
        QString period;  // month and year of the catalogue row, "mm.yyyy" as a data date ends
    };
    // The rows are copied out first, so the catalogue statement ends with its block before the
    // area files are opened one after another.
    QList<Row> rows;
    {
        db::Statement st = catalogue::getAreaPeriods(areaCode, ico).prepare(catalogue);
        while (st.step())
            rows.append({st.text(0), st.text(1).trimmed() + u'.' + st.text(2).trimmed()});
    }
    AreaPeriods periods;
    for (const Row& row : rows) {
        // The name is checked before it is used to build a path, and the file's existence before
        // the connection is opened.
        if (!area::isValidDbName(row.dbName) || !QFileInfo::exists(area::databaseFile(row.dbName)))
            continue;
        QString reason;
        try {
            db::Connection conn(area::databaseFile(row.dbName), db::Connection::OpenMode::ReadOnly);
            const QStringList missing = missingTables(conn, {QStringLiteral("KN_KatUdaje")});
            if (missing.isEmpty()) {
                db::Statement st = areasql::getDataDate().prepare(conn);
                // A table without a row still offers the period, with an empty date text.
                const QString date = st.step() ? st.text(0) : QString();
                insertNewestFirst(periods.dates, {date, row.dbName}, now);
                continue;
            }
            reason = missingTablesText(missing);
        } catch (const db::Error& e) {
            reason = databaseProblem(e, area::databaseFile(row.dbName));
        }
        // Reached when the table is missing or a db::Error was caught, for example "Obdobie
        // 01.2016 (súbor ...) sa nedá ponúknuť: v databáze chýba tabuľka KN_KatUdaje."
        periods.damaged << periodText(row.period, row.dbName) + QStringLiteral(" sa nedá ponúknuť: ") + reason + u'.';
    }
    return periods;
}

QString periodText(const QString& date, const QString& dbName)
{
    return QStringLiteral("Obdobie %1 (súbor %2)").arg(date, area::databaseFile(dbName));
}

QString cataloguePeriod(db::Connection& catalogue, const QString& dbName)
{
    db::Statement st = catalogue::getAreaPeriod(dbName).prepare(catalogue);
    return st.step() ? st.text(0).trimmed() + u'.' + st.text(1).trimmed() : QString();
}

QString periodProblem(const QString& dbName)
{
    if (!area::isValidDbName(dbName) || !QFileInfo::exists(area::databaseFile(dbName)))
        return QStringLiteral("súbor databázy chýba");
    try {
        db::Connection conn(area::databaseFile(dbName), db::Connection::OpenMode::ReadOnly);
        // The tables the comparison reads.
        const QStringList missing =
            missingTables(conn, {QStringLiteral("KN_VL"), QStringLiteral("KN_PA"), QStringLiteral("KN_EP")});
        return missing.isEmpty() ? QString() : missingTablesText(missing);
    } catch (const db::Error& e) {
        return databaseProblem(e, area::databaseFile(dbName));
    }
}

QString rememberedKey(db::Connection& catalogue, const QString& dbName)
{
    db::Statement st = catalogue::getAreaRow(dbName).prepare(catalogue);
    if (!st.step())
        return {};
    return st.text(0) + st.text(1);
}

} // namespace zmenanastavenie
