#include "database/ViewTable.h"

#include "database/CreateViewTables.h"
#include "database/ViewTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QMutex>
#include <QThread>

#include <algorithm>
#include <array>
#include <future>
#include <optional>
#include <vector>

ViewTable::ViewTable(viewtables::View number, QString indexFileName)
    : mNumber(number), mIndexFileName(std::move(indexFileName))
{
}

QString ViewTable::tableName() const
{
    return QLatin1String(viewtables::viewTable(mNumber).tableName);
}

QString ViewTable::qualifiedName() const
{
    return viewtables::qualifiedName(mNumber);
}

db::Rows ViewTable::readRows(const core::Feedback* stop) const
{
    constexpr qint64 kRowsPerPart = 8192;
    constexpr int kMaxParts = 4;
    const QString table = viewtables::qualifiedName(mNumber, QStringLiteral("main"));
    const QString path = mIndexFileName;
    db::Connection conn(path, db::Connection::OpenMode::ReadOnly);
    // A stop ends the statement under way too, on every part's connection.
    std::optional<core::Feedback::Poll> poll;
    if (stop)
        poll.emplace(*stop, conn);
    qint64 first = 0;
    qint64 last = -1;
    {
        db::Statement bounds(conn, QStringLiteral("SELECT min(rowid), max(rowid) FROM ") + table);
        if (bounds.step() && !bounds.isNull(0)) {
            first = bounds.int64(0);
            last = bounds.int64(1);
        }
    }
    const qint64 span = last - first + 1;
    const int parts = int(std::clamp<qint64>((span + kRowsPerPart - 1) / kRowsPerPart, 1,
                                             std::min(kMaxParts, std::max(1, QThread::idealThreadCount()))));
    if (span <= kRowsPerPart)
        return db::fetchAll(conn, viewtables::rowsSql(mNumber, QStringLiteral("main")));
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE rowid >= ? AND rowid < ? ORDER BY rowid").arg(table);
    // The rows of [from, to) in steps of kRowsPerPart, stop looked at before each.
    auto readRange = [sql, stop](db::Connection& c, qint64 from, qint64 to) {
        db::Rows rows;
        for (qint64 at = from; at < to; at += kRowsPerPart) {
            if (stop && stop->isCancelled())
                break;
            db::Rows step = db::fetchAll(c, sql, {at, std::min(to, at + kRowsPerPart)});
            if (rows.columns.isEmpty())
                rows.columns = std::move(step.columns);
            rows.rows.append(std::move(step.rows));
        }
        return rows;
    };
    const qint64 step = (span + parts - 1) / parts;
    std::vector<std::future<db::Rows>> rest;
    for (int p = 1; p < parts; ++p) {
        const qint64 from = first + p * step;
        const qint64 to = std::min(last + 1, from + step);
        rest.push_back(std::async(std::launch::async, [path, readRange, from, to, stop] {
            db::Connection part(path, db::Connection::OpenMode::ReadOnly);
            std::optional<core::Feedback::Poll> poll;
            if (stop)
                poll.emplace(*stop, part);
            return readRange(part, from, to);
        }));
    }
    db::Rows rows = readRange(conn, first, first + step);
    for (std::future<db::Rows>& part : rest)
        rows.rows.append(part.get().rows);
    return rows;
}

std::optional<db::Rows> ViewTable::readFirstRows(const QStringList& keyFields, int count) const
{
    const QStringList columns = viewtables::keyColumns(mNumber, keyFields);
    if (columns.isEmpty())
        return std::nullopt;
    const QString table = viewtables::qualifiedName(mNumber, QStringLiteral("main"));
    db::Connection conn(mIndexFileName, db::Connection::OpenMode::ReadOnly);
    // The order the view opens in has its first rows listed when SQL sorts it as the window does:
    // they come straight from the list while it holds enough of them (or all the table has). Any
    // other order is looked at here, and sorted over the whole table.
    const QString list = viewtables::firstRowsTable(QStringLiteral("main"));
    if (columns == viewtables::openingKeys(mNumber) && conn.tableExists(QLatin1String(viewtables::kFirstRowsTable))) {
        db::Statement listed(conn, QStringLiteral("SELECT count(*) FROM %1 WHERE View = ?").arg(list));
        listed.bind(1, int(mNumber));
        const qint64 kept = listed.step() ? listed.int64(0) : 0;
        if (kept > 0 && (kept >= count || kept < viewtables::kFirstRowsKept))
            return db::fetchAll(conn,
                                QStringLiteral("SELECT t.* FROM %1 AS f CROSS JOIN %2 AS t ON t.rowid = f.ViewRow "
                                               "WHERE f.View = ? ORDER BY f.Position LIMIT ?")
                                    .arg(list, table),
                                {int(mNumber), std::max(0, count)});
    }
    if (!viewtables::keysSortInSql(conn, table, columns))
        return std::nullopt;
    return db::fetchAll(conn, QStringLiteral("SELECT * FROM %1 ORDER BY %2, rowid LIMIT ?").arg(table, viewtables::keyOrder(columns)),
                        {std::max(0, count)});
}

namespace {

// The current view tables, one slot per view in build order. The GUI thread replaces them when an
// area is opened, switched or closed; workers may read them meanwhile, hence the lock.
struct CurrentViewTables
{
    QMutex mutex;
    std::array<std::shared_ptr<ViewTable>, viewtables::kViewCount> tables;
};

CurrentViewTables& currentViewTables()
{
    static CurrentViewTables current;
    return current;
}

} // namespace

std::shared_ptr<ViewTable> getGlobalViewTable(viewtables::View number)
{
    if (number < 1 || number > viewtables::kViewCount)
        return nullptr;
    CurrentViewTables& current = currentViewTables();
    QMutexLocker l(&current.mutex);
    return current.tables[std::size_t(number) - 1];
}

void setGlobalViewTable(viewtables::View number, std::shared_ptr<ViewTable> table)
{
    if (number < 1 || number > viewtables::kViewCount)
        return;
    CurrentViewTables& current = currentViewTables();
    QMutexLocker l(&current.mutex);
    std::swap(current.tables[std::size_t(number) - 1], table);
    l.unlock();  // the previous table, now in table, is let go outside the lock
}
