#include "database/CreateViewTables.h"

#include "core/Error.h"
#include "database/CControlFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QFileInfo>


namespace viewtables {

void attachViews(db::Connection& conn, const QString& path)
{
    // An attached file opens with the connection's own flags, which may not create files: an
    // empty file is an empty database.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw core::Error(QStringLiteral("Nepodarilo sa vytvoriť súbor ") + path);
    }
    db::Statement attach(conn, QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(kViewsSchema)));
    attach.bind(1, path);
    attach.exec();
    // A scratch file: rebuilt by every load and deleted with the area, so it needs no durability.
    conn.exec(QStringLiteral("PRAGMA %1.journal_mode=MEMORY; PRAGMA %1.synchronous=OFF")
                  .arg(QLatin1String(kViewsSchema)));
}

bool isViewsAttached(db::Connection& conn)
{
    db::Statement list(conn, QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = ?"));
    list.bind(1, QString::fromLatin1(kViewsSchema));
    return list.step();
}

void detachViews(db::Connection& conn)
{
    if (isViewsAttached(conn))
        conn.exec(QStringLiteral("DETACH DATABASE %1").arg(QLatin1String(kViewsSchema)));
}

QList<int> builtViews(db::Connection& conn)
{
    QList<int> built;
    if (!isViewsAttached(conn))
        return built;
    for (const ViewDef& v : viewTables())
        if (conn.tableExists(QLatin1String(v.tableName), QLatin1String(kViewsSchema)))
            built << v.number;
    return built;
}

namespace {

using CreateRoutine = void (*)(db::Connection&, const QString&);
using CopyRoutine = void (*)(db::Connection&, const QString&, const QString&);

struct Routines {
    CreateRoutine create;
    CopyRoutine copy;
};

Routines routines(int number)
{
    switch (number) {
    case Uzivatelia:
        return {&CControlFields::CreateAdsTableUzivatelia, &CControlFields::setAdsTableUzivatelia};
    case Byty:
        return {&CControlFields::CreateAdsTableByty, &CControlFields::setAdsTableByty};
    case Vlastnici:
        return {&CControlFields::CreateAdsTableVlastnici, &CControlFields::setAdsTableVlastnici};
    case ParcelyC:
        return {&CControlFields::CreateAdsTableParcelyC, &CControlFields::setAdsTableParcelyC};
    case ParcelyE:
        return {&CControlFields::CreateAdsTableParcelyE, &CControlFields::setAdsTableParcelyE};
    case VsetkyParcely:
        return {&CControlFields::CreateAdsTableVsetkyParcely, &CControlFields::setAdsTableParcelyE};
    default:
        return {&CControlFields::CreateAdsTableStavbyNaPozemku, &CControlFields::setAdsTableStavbyNaPozemku};
    }
}

} // namespace

void buildView(db::Connection& conn, int number, Order order, Plan plan)
{
    const ViewDef& view = viewTables().at(number - 1);
    try {
        const QString table = qualifiedName(number);
        // 1. The previous table goes first (and stays gone when the rest fails).
        conn.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        // 2. The query is opened (prepared) before the table is made.
        for (const QString& statement : preparationSql(number, plan))
            conn.exec(statement);
        const QString sql = buildSelectSql(number, order, plan);
        { db::Statement query(conn, sql); }
        // 3.-4. Table and rows together.
        db::Transaction tx(conn);
        const Routines r = routines(number);
        r.create(conn, table);
        r.copy(conn, sql, table);
        tx.commit();
    } catch (const std::exception& e) {
        throw core::Error(core::errorMessage(e) + u' ' + core::errorClassName(e) + QStringLiteral(" - TFZavo.")
                          + QLatin1String(view.builderName) + QStringLiteral(">> "));
    }
}

Plan buildPlan(db::Connection& conn)
{
    try {
        db::Statement repeated(conn, repeatedKeysSql());
        return repeated.step() && repeated.int64(0) == 0 ? Plan::UniqueKeys : Plan::AnyKeys;
    } catch (const std::exception&) {
        // A table that cannot be read fails its own view, with that view's name.
        return Plan::AnyKeys;
    }
}

void createViewTables(db::Connection& conn, Feedback& feedback, Order order)
{
    // 128 MB of pages and sorts in memory: the joins and sorts of a large area stay off the disk.
    conn.exec(QStringLiteral("PRAGMA cache_size=-131072; PRAGMA temp_store=MEMORY"));
    struct DropPreparations {
        db::Connection& conn;
        ~DropPreparations()
        {
            for (const QString& table : preparationTables()) {
                try {
                    conn.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
                } catch (const std::exception&) {
                    // A temp table goes with the connection anyway.
                }
            }
        }
    } dropPreparations{conn};
    const Plan plan = buildPlan(conn);
    for (const ViewDef& view : viewTables()) {
        if (feedback.isCancelled())
            throw SilentAbort();
        feedback.viewStarted(view.number);
        try {
            buildView(conn, view.number, order, plan);
        } catch (const std::exception&) {
            // An interrupted statement after a stop request is the stop, not an error.
            if (feedback.isCancelled())
                throw SilentAbort();
            throw;
        }
        feedback.viewFinished(view.number);
    }
}

} // namespace viewtables
