#include "ownerchange/TMyThread.h"

#include "core/Error.h"
#include "database/AreaPaths.h"
#include "database/CSQLCommand.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QFileInfo>

namespace ZmenaVlastnikov {

namespace {

const QString kNewer = QStringLiteral("zmenaNew");
const QString kOlder = QStringLiteral("zmenaOld");

// Copies the rows of a statement, asking cancelled now and then.
db::Rows fetch(db::Statement& st, const std::function<bool()>& cancelled)
{
    db::Rows rows;
    rows.columns = st.columnNames();
    const int n = st.columnCount();
    while (st.step()) {
        if (cancelled && (rows.rowCount() & 1023) == 0 && cancelled())
            break;
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row.append(st.value(c));
        rows.rows.append(std::move(row));
    }
    st.reset();
    return rows;
}

} // namespace

TMyThread::TMyThread(QString dbNameNewer, QString dbNameOlder, zmena::YearRange years, QObject* parent)
    : QThread(parent), mNewer(std::move(dbNameNewer)), mOlder(std::move(dbNameOlder)), mYears(years)
{
}

TMyThread::~TMyThread()
{
    if (isRunning()) {
        stop();
        wait();
    }
}

void TMyThread::stop()
{
    mStop = true;
    mInterrupter.interrupt();
}

db::Rows TMyThread::compare(db::Connection& conn, const QString& dbNameNewer, const QString& dbNameOlder,
                            zmena::YearRange years, const std::function<bool()>& cancelled, Counts* counts)
{
    // ATTACH would create a missing file: a period whose database is gone is an error.
    for (const QString& name : {dbNameNewer, dbNameOlder})
        if (area::isValidDbName(name) && !QFileInfo::exists(area::databaseFile(name)))
            throw core::Error(QStringLiteral("Databáza neexistuje: %1").arg(area::databaseFile(name)));
    CSQLCommand::attachAreaDatabaseByName(dbNameNewer, kNewer).exec(conn);
    struct Detach {
        db::Connection& conn;
        QString schema;
        ~Detach()
        {
            try {
                CSQLCommand::detachAreaDatabase(schema).exec(conn);
            } catch (...) {
            }
        }
    } detachNewer{conn, kNewer};
    CSQLCommand::attachAreaDatabaseByName(dbNameOlder, kOlder).exec(conn);
    Detach detachOlder{conn, kOlder};

    db::Rows newer, older;
    {
        db::Statement st = CSQLCommand::getZmenaFromVlastnikov(kNewer, years.yearFrom, years.yearTo).prepare(conn);
        newer = fetch(st, cancelled);
    }
    if (cancelled && cancelled())
        return {};
    {
        db::Statement st = CSQLCommand::getZmenaToVlastnikov(kOlder).prepare(conn);
        older = fetch(st, cancelled);
    }
    if (cancelled && cancelled())
        return {};
    if (counts)
        *counts = {newer.rowCount(), older.rowCount()};
    return zmena::compareOwners(newer, older, cancelled);
}

void TMyThread::run()
{
    try {
        db::Connection conn(QStringLiteral(":memory:"));
        // The two sorted owner lists are sorted in memory, not in temporary files.
        conn.exec(QStringLiteral("PRAGMA temp_store=MEMORY"));
        const db::Interrupter::Scope published(mInterrupter, conn);
        if (mStop)
            return;
        db::Rows rows = compare(conn, mNewer, mOlder, mYears, [this] { return mStop.load(); }, &mCounts);
        if (!mStop)
            emit compared(rows);
    } catch (const std::exception& e) {
        // A stop the owner asked for interrupts the statement: nothing to report.
        if (!mStop)
            emit failed(core::errorMessage(e));
    }
}

} // namespace ZmenaVlastnikov
