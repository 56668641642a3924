#include "database/CreateViewTables.h"

#include "core/Error.h"
#include "database/CControlFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <sys/stat.h>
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
    // A scratch file: whatever a crash leaves of it is found out and rebuilt (loadViewTables),
    // so it needs no durability.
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

namespace {

const char* const kSourceTable = "TViewsSource";

QString sourceTable()
{
    return QStringLiteral("%1.\"%2\"").arg(QLatin1String(kViewsSchema), QLatin1String(kSourceTable));
}

qint64 importStamp(db::Connection& conn)
{
    db::Statement st(conn, QStringLiteral("PRAGMA main.user_version"));
    return st.step() ? st.int64(0) : 0;
}

QString definitionHash(Order order)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(order == Order::Slovak ? QByteArrayView("slovak") : QByteArrayView("binary"));
    hash.addData(repeatedKeysSql().toUtf8());
    for (const ViewDef& v : viewTables()) {
        hash.addData(createTableSql(v.number).toUtf8());
        for (Plan plan : {Plan::Plain, Plan::UniqueKeys, Plan::AnyKeys}) {
            hash.addData(preparationSql(v.number, plan).join(u';').toUtf8());
            hash.addData(buildSelectSql(v.number, order, plan).toUtf8());
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString rowCounts(db::Connection& conn)
{
    QStringList counts;
    for (const ViewDef& v : viewTables()) {
        db::Statement count(conn, QStringLiteral("SELECT count(*) FROM ") + qualifiedName(v.number));
        count.step();
        counts << QString::number(count.int64(0));
    }
    return counts.join(u',');
}

void forgetViews(db::Connection& conn)
{
    conn.exec(QStringLiteral("DROP TABLE IF EXISTS ") + sourceTable());
    for (const ViewDef& v : viewTables())
        conn.exec(QStringLiteral("DROP TABLE IF EXISTS ") + qualifiedName(v.number));
}

} // namespace

void writeImportStamp(db::Connection& conn)
{
    // A new value, never 0 (the value of an area no import has filled) nor the one before.
    const qint64 old = importStamp(conn);
    qint64 stamp = 0;
    while (stamp == 0 || stamp == old)
        stamp = QRandomGenerator::global()->bounded(1, 0x7fffffff);
    conn.exec(QStringLiteral("PRAGMA main.user_version = %1").arg(stamp));  // a number of ours
}

QString viewsSource(db::Connection& conn, const QString& areaPath, Order order)
{
    // The file's identity: a database made anew in the same place is another file.
    QString identity = QFileInfo(areaPath).absoluteFilePath();
    struct stat st {};
    if (::stat(QFile::encodeName(areaPath).constData(), &st) == 0)
        identity += QStringLiteral("|%1:%2").arg(quint64(st.st_dev)).arg(quint64(st.st_ino));
    return QStringLiteral("%1|%2|%3").arg(identity).arg(importStamp(conn)).arg(definitionHash(order));
}

bool viewsAreCurrent(db::Connection& conn, const QString& source)
{
    try {
        if (!conn.tableExists(QLatin1String(kSourceTable), QLatin1String(kViewsSchema)))
            return false;
        db::Statement st(conn, QStringLiteral("SELECT Source, Counts FROM ") + sourceTable());
        if (!st.step() || st.text(0) != source)
            return false;
        const QString counts = st.text(1);
        // Every table is there and holds the rows it was built with.
        return builtViews(conn).size() == kViewCount && rowCounts(conn) == counts;
    } catch (const std::exception&) {
        return false;  // a damaged scratch file is built anew
    }
}

void loadViewTables(db::Connection& conn, Feedback& feedback, const QString& areaPath, Order order)
{
    const QString source = viewsSource(conn, areaPath, order);
    if (viewsAreCurrent(conn, source)) {
        for (const ViewDef& view : viewTables()) {
            if (feedback.isCancelled())
                throw SilentAbort();
            feedback.viewStarted(view.number);
            feedback.viewFinished(view.number);
        }
        return;
    }
    forgetViews(conn);
    createViewTables(conn, feedback, order);
    const QString counts = rowCounts(conn);
    db::Transaction tx(conn);
    conn.exec(QStringLiteral("CREATE TABLE %1 (Source TEXT, Counts TEXT)").arg(sourceTable()));
    db::Statement ins(conn, QStringLiteral("INSERT INTO %1 (Source, Counts) VALUES (?, ?)").arg(sourceTable()));
    ins.bind(1, source).bind(2, counts);
    ins.exec();
    tx.commit();
}

} // namespace viewtables
