#include "database/ViewTable.h"

#include "database/CreateViewTables.h"
#include "database/ViewTables.h"
#include "core/CGlobalVar.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QThread>

#include <algorithm>
#include <future>
#include <vector>

ViewTable::ViewTable(int number, QString indexFileName)
    : mNumber(number), mIndexFileName(std::move(indexFileName))
{
}

QString ViewTable::tableName() const
{
    return QLatin1String(viewtables::viewTables().at(mNumber - 1).tableName);
}

QString ViewTable::qualifiedName() const
{
    return viewtables::qualifiedName(mNumber);
}

db::Rows ViewTable::readRows() const
{
    constexpr qint64 kRowsPerPart = 8192;
    constexpr int kMaxParts = 4;
    const QString table = viewtables::qualifiedName(mNumber, QStringLiteral("main"));
    const QString path = mIndexFileName;
    db::Connection conn(path, db::Connection::OpenMode::ReadOnly);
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
    if (parts <= 1)
        return db::fetchAll(conn, viewtables::rowsSql(mNumber, QStringLiteral("main")));
    const QString sql = QStringLiteral("SELECT * FROM %1 WHERE rowid >= ? AND rowid < ? ORDER BY rowid").arg(table);
    const qint64 step = (span + parts - 1) / parts;
    std::vector<std::future<db::Rows>> rest;
    for (int p = 1; p < parts; ++p) {
        const qint64 from = first + p * step;
        const qint64 to = std::min(last + 1, from + step);
        rest.push_back(std::async(std::launch::async, [path, sql, from, to] {
            db::Connection part(path, db::Connection::OpenMode::ReadOnly);
            return db::fetchAll(part, sql, {from, to});
        }));
    }
    db::Rows rows = db::fetchAll(conn, sql, {first, first + step});
    for (std::future<db::Rows>& part : rest)
        rows.rows.append(part.get().rows);
    return rows;
}

ViewTable::RecordedRows ViewTable::readRecordedRows(const QString& source) const
{
    // No lock is held across the parts (a writer waiting for it would keep the parts out): the
    // record read again afterwards tells whether a build ran in between.
    auto record = [this] {
        db::Connection conn(mIndexFileName, db::Connection::OpenMode::ReadOnly);
        return viewtables::builtFrom(conn, QStringLiteral("main"));
    };
    RecordedRows out;
    const QString before = record();
    // The record: the source on its first line, the seven tables' row counts on its second.
    if (before.section(u'\n', 0, 0) != source)
        return out;
    out.rows = readRows();
    const QString recordedCount = before.section(u'\n', 1).split(u',').value(mNumber - 1);
    if (record() == before && recordedCount == QString::number(out.rows.rowCount()))
        out.builtFrom = before;
    return out;
}

std::shared_ptr<ViewTable> getGlobalViewTable(int number)
{
    const CGlobalVar& g = CGlobalVar::instance();
    switch (number) {
    case viewtables::Uzivatelia: return g.getAdsTableUzivatelia();
    case viewtables::Byty: return g.getAdsTableByty();
    case viewtables::Vlastnici: return g.getAdsTableVlastnici();
    case viewtables::ParcelyC: return g.getAdsTableParcelyC();
    case viewtables::ParcelyE: return g.getAdsTableParcelyE();
    case viewtables::VsetkyParcely: return g.getAdsTableVsetkyParcely();
    case viewtables::StavbyNaPozemku: return g.getAdsTableStavbyNaPozemku();
    }
    return nullptr;
}

void setGlobalViewTable(int number, std::shared_ptr<ViewTable> table)
{
    CGlobalVar& g = CGlobalVar::instance();
    switch (number) {
    case viewtables::Uzivatelia: g.setAdsTableUzivatelia(std::move(table)); break;
    case viewtables::Byty: g.setAdsTableByty(std::move(table)); break;
    case viewtables::Vlastnici: g.setAdsTableVlastnici(std::move(table)); break;
    case viewtables::ParcelyC: g.setAdsTableParcelyC(std::move(table)); break;
    case viewtables::ParcelyE: g.setAdsTableParcelyE(std::move(table)); break;
    case viewtables::VsetkyParcely: g.setAdsTableVsetkyParcely(std::move(table)); break;
    case viewtables::StavbyNaPozemku: g.setAdsTableStavbyNaPozemku(std::move(table)); break;
    }
}
