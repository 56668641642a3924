#include "ownerchange/TMyThread.h"

#include "core/Error.h"
#include "database/AreaPaths.h"
#include "database/CSQLCommand.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/os/FileErrors.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace ZmenaVlastnikov {

namespace {

const QString kNewer = QStringLiteral("zmenaNew");
const QString kOlder = QStringLiteral("zmenaOld");

// Equal as DISTINCT holds two values equal: both null, numbers of equal value, equal texts or
// equal bytes.
bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() && b.isNull();
    const int ta = a.typeId();
    const int tb = b.typeId();
    if (ta == QMetaType::LongLong && tb == QMetaType::LongLong)
        return a.toLongLong() == b.toLongLong();
    const bool numberA = ta == QMetaType::LongLong || ta == QMetaType::Double;
    const bool numberB = tb == QMetaType::LongLong || tb == QMetaType::Double;
    if (numberA || numberB) {
        if (!(numberA && numberB))
            return false;
        if (ta == QMetaType::Double && tb == QMetaType::Double)
            return a.toDouble() == b.toDouble();
        // An integer and a real: equal when the real is that whole number.
        const qint64 i = ta == QMetaType::LongLong ? a.toLongLong() : b.toLongLong();
        const double d = ta == QMetaType::Double ? a.toDouble() : b.toDouble();
        return d >= -9.2e18 && d <= 9.2e18 && d == double(qint64(d)) && qint64(d) == i;
    }
    if (ta != tb)
        return false;
    return ta == QMetaType::QByteArray ? a.toByteArray() == b.toByteArray() : a.toString() == b.toString();
}

// Steps a statement of rows that repeat only one after another (the owner-change statements
// without their DISTINCT) to its end, handing each row once to take, asking cancelled now and
// then; the number of rows handed.
int eachDistinctRow(db::Statement& st, const std::function<bool()>& cancelled,
                    const std::function<void(const QVariantList&)>& take)
{
    const int n = st.columnCount();
    QVariantList row(n);
    QVariantList previous;
    int count = 0;
    int stepped = 0;
    while (st.step()) {
        if (cancelled && (stepped++ & 1023) == 0 && cancelled())
            break;
        for (int c = 0; c < n; ++c)
            row[c] = st.value(c);
        bool repeated = !previous.isEmpty();
        for (int c = 0; repeated && c < n; ++c)
            repeated = sameValue(row.at(c), previous.at(c));
        if (repeated)
            continue;
        take(row);
        previous = row;
        ++count;
    }
    st.reset();
    return count;
}

// Runs f, which reads the period's database (dbName) alone; a fault of that file is raised as the
// period's, judged by the file too (on a read-only disk SQLite's last try tells a missing file). A
// full disk is the temporary folder's, already named so.
template <class F>
auto readingPeriod(Period period, const QString& dbName, F&& f)
{
    try {
        return f();
    } catch (const db::Error& e) {
        const os::FileFault fault =
            db::databaseFault(e.extendedCode(), e.systemErrno(), area::databaseFile(dbName), os::FileAction::Open);
        const bool unopened = (e.extendedCode() & 0xff) == SQLITE_CANTOPEN;
        if ((fault == os::FileFault::Other && !unopened) || fault == os::FileFault::DiskFull)
            throw;
        throw PeriodError(period, os::faultText(fault, QString()));
    }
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

db::Rows TMyThread::compare(db::Connection& conn, const QString& dbNameNewer, const QString& dbNameOlder,
                            zmena::YearRange years, const std::function<bool()>& cancelled, Counts* counts)
{
    // ATTACH would create a missing file: a period whose database is gone is an error.
    for (const QString& name : {dbNameNewer, dbNameOlder})
        if (area::isValidDbName(name) && !QFileInfo::exists(area::databaseFile(name)))
            throw core::Error(QStringLiteral("Databáza neexistuje: %1").arg(area::databaseFile(name)));
    readingPeriod(Period::Newer, dbNameNewer, [&] { CSQLCommand::attachAreaDatabaseByName(dbNameNewer, kNewer).exec(conn); });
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
    readingPeriod(Period::Older, dbNameOlder, [&] { CSQLCommand::attachAreaDatabaseByName(dbNameOlder, kOlder).exec(conn); });
    Detach detachOlder{conn, kOlder};

    // The older shares first, kept as the comparison needs them; then the newer ones compared
    // as they come: neither list is held whole.
    // The database's DISTINCT would keep every row in a temporary table of its own: the rows
    // come sorted instead, and a repeat is skipped as it follows its equal.
    using Rows = CSQLCommand::Rows;
    db::Statement olderSt = readingPeriod(
        Period::Older, dbNameOlder, [&] { return CSQLCommand::getZmenaToVlastnikov(kOlder, Rows::Repeated).prepare(conn); });
    db::Statement newerSt = readingPeriod(Period::Newer, dbNameNewer, [&] {
        return CSQLCommand::getZmenaFromVlastnikov(kNewer, years.yearFrom, years.yearTo, Rows::Repeated).prepare(conn);
    });
    zmena::OwnerComparer comparer(newerSt.columnNames(), olderSt.columnNames());
    const int older = readingPeriod(Period::Older, dbNameOlder, [&] {
        return eachDistinctRow(olderSt, cancelled, [&comparer](const QVariantList& row) { comparer.addOlder(row); });
    });
    if (cancelled && cancelled())
        return {};
    db::Rows result;
    result.columns = zmena::columnNames();
    const int newer = readingPeriod(Period::Newer, dbNameNewer, [&] {
        return eachDistinctRow(newerSt, cancelled, [&](const QVariantList& row) { comparer.compareNewer(row, result); });
    });
    if (cancelled && cancelled())
        return {};
    if (counts)
        *counts = {newer, older};
    return result;
}

void TMyThread::run()
{
    try {
        db::Connection conn(QStringLiteral(":memory:"));
        // The two owner lists are sorted in runs of 16 MB that go to temporary files: memory
        // stays bounded however large the area, and a few runs merge in one pass.
        conn.exec(QStringLiteral("PRAGMA cache_size=-16384"));
        const core::Feedback::Watch watched(mFeedback, conn);
        if (isStopped())
            return;
        db::Rows rows = compare(conn, mNewer, mOlder, mYears, [this] { return isStopped(); }, &mCounts);
        if (!isStopped())
            emit compared(rows);
    } catch (const PeriodError& e) {
        if (!isStopped())
            emit failed(e.message(), e.period());
    } catch (const std::exception& e) {
        // A stop the owner asked for interrupts the statement: nothing to report.
        if (!isStopped())
            emit failed(core::errorMessage(e), Period::Unknown);
    }
}

} // namespace ZmenaVlastnikov
