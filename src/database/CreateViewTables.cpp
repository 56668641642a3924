#include "database/CreateViewTables.h"

#include "core/Error.h"
#include "database/CControlFields.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Functions.h"
#include "platform/db/Savepoint.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/os/FileErrors.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>
#include <QFileInfo>
#include <QLocale>
#include <QThread>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <limits>
#include <optional>
#include <thread>
#include <vector>


namespace viewtables {

void attachViews(db::Connection& conn, const QString& path)
{
    // An attached file opens with the connection's own flags, which may not create files: an
    // empty file is an empty database.
    if (!QFileInfo::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            throw os::FileError(os::FileAction::Create, file);
    }
    db::Statement attach(conn, QStringLiteral("ATTACH DATABASE ? AS %1").arg(QLatin1String(kViewsSchema)));
    attach.bind(1, path);
    attach.exec();
    // A scratch file: a build writes a new file that takes the old one's place only when it is
    // whole, and a load builds anew whatever it cannot check (loadViewTables), so the file needs
    // no journal on the disk.
    try {
        conn.exec(QStringLiteral("PRAGMA %1.journal_mode=MEMORY; PRAGMA %1.synchronous=OFF")
                      .arg(QLatin1String(kViewsSchema)));
    } catch (const std::exception&) {
        detachViews(conn);  // not a database: nothing stays attached
        throw;
    }
}

QString buildingFilePath(const QString& viewsPath)
{
    return viewsPath + QStringLiteral(".new");
}

namespace {

// Removes the database file at path and the journal files beside it; the first of them that
// stays, or an empty string.
QString removeDatabaseFiles(const QString& path)
{
    QString stays;
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        const QString file = path + QLatin1String(suffix);
        if (!QFile::remove(file) && stays.isEmpty() && QFileInfo::exists(file))
            stays = file;
    }
    return stays;
}

} // namespace

bool removeDatabaseFile(const QString& path)
{
    return removeDatabaseFiles(path).isEmpty();
}

void removeDatabaseFileOrThrow(const QString& path)
{
    const QString stays = removeDatabaseFiles(path);
    if (!stays.isEmpty())
        throw os::FileError(os::FileAction::Remove, stays, os::classifyPath(stays, os::FileAction::Remove));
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

QList<View> builtViews(db::Connection& conn)
{
    QList<View> built;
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

Routines routines(View number)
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

// The owners' places in the Slovak order of their names, for kSlovakPlaceFunction on the build's
// connection while the object lives: the owners' rows sorted by place come in the order of a sort
// by the collation (both sorts keep the scan order of equal names). Each name is decoded once and
// the names are sorted with the collation's own comparison, in pieces on a few threads, instead of
// every comparison of the rows' sort decoding two names. Equal names (to the collation) share a
// place; a missing name has none (NULL, first, as in the collation sort). The collator is set as
// the connection's collation is. A name that is not text leaves the places unusable: the plain
// statement runs. A stop (the flag of the build's feedback) ends the reading and every sort at
// once (core::SilentAbort).
class SlovakPlaces
{
public:
    SlovakPlaces(db::Connection& conn, const std::atomic<bool>& stop) : mConn(conn), mStop(stop)
    {
        std::vector<QString> names;     // the present names, in key order
        std::vector<size_t> rowOfName;  // their rows in mKeys
        if (!readNames(names, rowOfName))
            return;
        // Sorted in up to four pieces side by side, each with a collator of its own, then merged.
        std::vector<quint32> order(names.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = quint32(i);
        const auto less = [&names, &stop](const QCollator& collator) {
            return [&names, &collator, &stop](quint32 a, quint32 b) {
                if (stop.load(std::memory_order_relaxed))
                    throw core::SilentAbort();
                return collator.compare(names[a], names[b]) < 0;
            };
        };
        const size_t pieces = names.size() < 4096 ? 1 : size_t(qBound(1, QThread::idealThreadCount(), 4));
        std::vector<size_t> bounds;
        for (size_t p = 0; p <= pieces; ++p)
            bounds.push_back(names.size() * p / pieces);
        std::vector<std::thread> helpers;
        {
            // The helpers end before anything leaves this block, a stop included.
            struct Join {
                std::vector<std::thread>& threads;
                ~Join()
                {
                    for (std::thread& t : threads)
                        t.join();
                }
            } join{helpers};
            for (size_t p = 1; p < pieces; ++p) {
                helpers.emplace_back([&, p] {
                    try {
                        const QCollator collator = db::slovakCollator();
                        std::sort(order.begin() + qsizetype(bounds[p]), order.begin() + qsizetype(bounds[p + 1]),
                                  less(collator));
                    } catch (const core::SilentAbort&) {
                        // The flag stays set: the build's thread raises it below.
                    }
                });
            }
            const QCollator collator = db::slovakCollator();
            std::sort(order.begin(), order.begin() + qsizetype(bounds[1]), less(collator));
        }
        if (stop.load())
            throw core::SilentAbort();
        const QCollator collator = db::slovakCollator();
        for (size_t p = 1; p < pieces; ++p)
            std::inplace_merge(order.begin(), order.begin() + qsizetype(bounds[p]),
                               order.begin() + qsizetype(bounds[p + 1]), less(collator));
        mPlaces.assign(mKeys.size(), -1);
        qint64 place = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && collator.compare(names[order[i - 1]], names[order[i]]) != 0)
                ++place;
            mPlaces[rowOfName[order[i]]] = place;
        }
        mUsable = sqlite3_create_function_v2(conn.handle(), kSlovakPlaceFunction, 1,
                                             SQLITE_UTF8 | SQLITE_DETERMINISTIC, this, &SlovakPlaces::placeOf,
                                             nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~SlovakPlaces()
    {
        if (mUsable)
            sqlite3_create_function_v2(mConn.handle(), kSlovakPlaceFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC,
                                       nullptr, nullptr, nullptr, nullptr, nullptr);
    }
    SlovakPlaces(const SlovakPlaces&) = delete;
    SlovakPlaces& operator=(const SlovakPlaces&) = delete;

    bool usable() const { return mUsable; }

private:
    // Every owner's key in key order (mKeys), and the present names with their rows.
    bool readNames(std::vector<QString>& names, std::vector<size_t>& rowOfName)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(mConn.handle(), "SELECT ID_PK, VLA FROM KN_VL ORDER BY ID_PK", -1, &st, nullptr)
            != SQLITE_OK) {
            sqlite3_finalize(st);
            return false;  // the plain statement reports it
        }
        bool ok = true;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (mStop.load(std::memory_order_relaxed)) {
                sqlite3_finalize(st);
                throw core::SilentAbort();
            }
            mKeys.push_back(sqlite3_column_int64(st, 0));
            const int type = sqlite3_column_type(st, 1);
            if (type == SQLITE_NULL)
                continue;
            if (type != SQLITE_TEXT) {
                ok = false;
                break;
            }
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
            names.push_back(QString::fromUtf8(text, sqlite3_column_bytes(st, 1)));
            rowOfName.push_back(mKeys.size() - 1);
        }
        sqlite3_finalize(st);
        return ok && rc == SQLITE_DONE && names.size() < std::numeric_limits<quint32>::max();
    }

    static void placeOf(sqlite3_context* ctx, int, sqlite3_value** argv)
    {
        const auto* self = static_cast<const SlovakPlaces*>(sqlite3_user_data(ctx));
        const qint64 key = sqlite3_value_int64(argv[0]);
        const auto it = std::lower_bound(self->mKeys.begin(), self->mKeys.end(), key);
        if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER || it == self->mKeys.end() || *it != key) {
            sqlite3_result_error(ctx, "owner without a place in the order of names", -1);
            return;
        }
        const qint64 place = self->mPlaces[size_t(it - self->mKeys.begin())];
        if (place < 0)
            sqlite3_result_null(ctx);
        else
            sqlite3_result_int64(ctx, place);
    }

    db::Connection& mConn;
    const std::atomic<bool>& mStop;
    std::vector<qint64> mKeys;
    std::vector<qint64> mPlaces;
    bool mUsable = false;
};

// The stems (CPA_Kmen) of a parcel table of the scratch file in row order; false when one is
// not a whole number or they are not in ascending order.
bool readStems(db::Connection& conn, View number, std::vector<qint64>& rowids, std::vector<qint64>& stems)
{
    const QByteArray sql = QStringLiteral("SELECT rowid, CPA_Kmen FROM %1 ORDER BY rowid").arg(qualifiedName(number)).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(conn.handle(), sql.constData(), int(sql.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    bool ok = true;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const qint64 stem = sqlite3_column_int64(st, 1);
        if (sqlite3_column_type(st, 1) != SQLITE_INTEGER || (!stems.empty() && stem < stems.back())) {
            ok = false;
            break;
        }
        rowids.push_back(sqlite3_column_int64(st, 0));
        stems.push_back(stem);
    }
    sqlite3_finalize(st);
    return ok && rc == SQLITE_DONE;
}

// The all-parcels rows (sorted by stem, then the parcels C before the parcels E, each in its
// table's order) copied from the two parcel tables without a sort, when both tables hold their
// rows in stem order: the parcels E always do (their statement sorts by stem), the parcels C do
// when their parcel keys follow the stems, as the cadastre's numbers do. The sorted rows are then
// runs of consecutive rows of one table, each copied by a range statement. False, with nothing
// written, when a stem is not a whole number or a table is out of stem order, or when a copy
// fails (the sorting statement then runs and reports it); an interrupt is raised.
bool mergeAllParcels(db::Connection& conn, const QString& table)
{
    std::vector<qint64> rowidsC, stemsC, rowidsE, stemsE;
    if (!readStems(conn, ParcelyC, rowidsC, stemsC) || !readStems(conn, ParcelyE, rowidsE, stemsE))
        return false;
    try {
        db::Savepoint sp(conn);
        const QString columns = allParcelsColumns();
        const QString copy = QStringLiteral("INSERT INTO %1 (%2, PR) SELECT %2, '%3' FROM %4 "
                                            "WHERE rowid BETWEEN ? AND ? ORDER BY rowid");
        db::Statement fromC(conn, copy.arg(table, columns, QStringLiteral("C"), qualifiedName(ParcelyC)));
        db::Statement fromE(conn, copy.arg(table, columns, QStringLiteral("E"), qualifiedName(ParcelyE)));
        size_t i = 0;
        size_t j = 0;
        while (i < stemsC.size() || j < stemsE.size()) {
            if (j == stemsE.size() || (i < stemsC.size() && stemsC[i] <= stemsE[j])) {
                const size_t from = i;
                while (i < stemsC.size() && (j == stemsE.size() || stemsC[i] <= stemsE[j]))
                    ++i;
                fromC.bind(1, rowidsC[from]).bind(2, rowidsC[i - 1]);
                fromC.exec();
            } else {
                const size_t from = j;
                while (j < stemsE.size() && (i == stemsC.size() || stemsE[j] < stemsC[i]))
                    ++j;
                fromE.bind(1, rowidsE[from]).bind(2, rowidsE[j - 1]);
                fromE.exec();
            }
        }
        sp.release();
        return true;
    } catch (const db::Error& e) {
        if (e.code() == SQLITE_INTERRUPT)
            throw;
        return false;
    }
}

} // namespace

void buildView(db::Connection& conn, View number, Order order, Plan plan, const core::Feedback* feedback)
{
    static const std::atomic<bool> never{false};
    const ViewDef& view = viewTable(number);
    try {
        const QString table = qualifiedName(number);
        // The previous table goes first (and stays gone when the rest fails).
        conn.exec(QStringLiteral("DROP TABLE IF EXISTS ") + table);
        // The build statement is prepared before the table is made, so a statement the area
        // cannot run leaves no empty table behind.
        for (const QString& statement : preparationSql(number, plan))
            conn.exec(statement);
        std::optional<SlovakPlaces> places;
        if (number == Vlastnici && order == Order::Slovak && plan != Plan::Plain) {
            places.emplace(conn, feedback ? feedback->flag() : never);
            if (!places->usable())
                plan = Plan::Plain;
        }
        QString sql = buildSelectSql(number, order, plan);
        try {
            db::Statement query(conn, sql);
        } catch (const db::Error&) {
            // A build statement the area cannot run (an index of its own missing): the plain
            // statement runs, or reports why it cannot.
            if (plan == Plan::Plain)
                throw;
            sql = buildSelectSql(number, order, Plan::Plain);
            db::Statement query(conn, sql);
        }
        // The table is made and filled in one transaction: it appears with all its rows or not
        // at all.
        db::Transaction tx(conn);
        const Routines r = routines(number);
        r.create(conn, table);
        if (!(number == VsetkyParcely && plan == Plan::UniqueKeys && mergeAllParcels(conn, table)))
            r.copy(conn, sql, table);
        tx.commit();
    } catch (const core::SilentAbort&) {
        throw;
    } catch (const std::exception& e) {
        throw core::Error(core::errorMessage(e) + u' ' + core::errorClassName(e) + QStringLiteral(" - TFZavo.")
                          + QLatin1String(view.builderName) + QStringLiteral(">> "));
    }
}

QString firstRowsTable(const QString& schema)
{
    return QStringLiteral("%1.\"%2\"").arg(schema, QLatin1String(kFirstRowsTable));
}

namespace {

// The rowids of the first kFirstRowsKept rows of the view in the order it opens in; none when SQL
// does not sort them as the window does.
std::vector<qint64> firstRowIds(db::Connection& conn, View number, const QString& schema)
{
    const QString table = qualifiedName(number, schema);
    const QStringList keys = openingKeys(number);
    std::vector<qint64> ids;
    if (keys.isEmpty() || !keysSortInSql(conn, table, keys))
        return ids;
    db::Statement st(conn, QStringLiteral("SELECT rowid FROM %1 ORDER BY %2, rowid LIMIT ?").arg(table, keyOrder(keys)));
    st.bind(1, kFirstRowsKept);
    while (st.step())
        ids.push_back(st.int64(0));
    return ids;
}

// The file attached to conn under schema.
QString attachedFile(db::Connection& conn, const QString& schema)
{
    db::Statement list(conn, QStringLiteral("PRAGMA database_list"));
    while (list.step())
        if (list.text(1) == schema)
            return list.text(2);
    return {};
}

} // namespace

void writeFirstRows(db::Connection& conn, const QList<View>& views, const core::Feedback* feedback)
{
    // Each view's list is read on a connection of its own, all at once: a whole scan and a sort of
    // each table, which one connection would do one after the other.
    const QString path = attachedFile(conn, QLatin1String(kViewsSchema));
    std::vector<std::future<std::vector<qint64>>> lists;
    for (View view : views)
        lists.push_back(std::async(std::launch::async, [path, view, feedback] {
            db::Connection read(path, db::Connection::OpenMode::ReadOnly);
            std::optional<core::Feedback::Poll> poll;
            if (feedback)
                poll.emplace(*feedback, read);
            return firstRowIds(read, view, QStringLiteral("main"));
        }));
    std::vector<std::vector<qint64>> ids;
    for (auto& list : lists)
        ids.push_back(list.get());
    if (feedback && feedback->isCancelled())
        throw core::SilentAbort();
    db::Transaction tx(conn);
    conn.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (Position INTEGER PRIMARY KEY, View INTEGER NOT NULL, "
                             "ViewRow INTEGER NOT NULL)")
                  .arg(firstRowsTable()));
    db::Statement drop(conn, QStringLiteral("DELETE FROM %1 WHERE View = ?").arg(firstRowsTable()));
    // In their order: the positions are given as the rows come.
    db::Statement add(conn, QStringLiteral("INSERT INTO %1 (View, ViewRow) VALUES (?, ?)").arg(firstRowsTable()));
    for (size_t i = 0; i < ids.size(); ++i) {
        drop.bind(1, int(views[qsizetype(i)])).exec();
        for (qint64 id : ids[i])
            add.bind(1, int(views[qsizetype(i)])).bind(2, id).exec();
    }
    tx.commit();
}

QStringList keyColumns(View number, const QStringList& fields)
{
    const QList<Field> columns = viewtables::fields(number);
    QStringList names;
    for (const QString& name : fields) {
        const auto field = std::find_if(columns.begin(), columns.end(), [&](const Field& f) {
            return name.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0;
        });
        if (field == columns.end())
            return {};
        names << u'"' + QLatin1String(field->name) + u'"';
    }
    return names;
}

QStringList openingKeys(View number)
{
    return keyColumns(number, QString::fromLatin1(viewTable(number).firstOrder).split(u'/'));
}

QString keyOrder(const QStringList& columns)
{
    QStringList keys;
    // NULLIF: an empty text sorts with the nulls, and equal to them.
    for (const QString& c : columns)
        keys << QStringLiteral("NULLIF(%1, '')").arg(c);
    return keys.join(QStringLiteral(", "));
}

bool keysSortInSql(db::Connection& conn, const QString& table, const QStringList& columns)
{
    auto any = [&](const QString& condition) {
        db::Statement st(conn, QStringLiteral("SELECT EXISTS (SELECT 1 FROM %1 WHERE %2)").arg(table, condition));
        return st.step() && st.int64(0) != 0;
    };
    // Texts and blobs sort after every number: a column without a value >= '' holds numbers and
    // nulls alone. Otherwise it must hold nulls and texts of digits alone (numbers sort below '',
    // blobs from x'' up).
    QStringList texts;
    for (const QString& c : columns)
        texts << c + QStringLiteral(" >= ''");
    if (!columns.isEmpty() && any(texts.join(QStringLiteral(" OR "))))
        for (const QString& c : columns)
            if (any(c + QStringLiteral(" >= ''"))
                && any(QStringLiteral("%1 < '' OR %1 >= x'' OR %1 GLOB '*[^0-9]*'").arg(c)))
                return false;
    return true;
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
            throw core::SilentAbort();
        feedback.viewStarted(view.number);
        try {
            buildView(conn, view.number, order, plan, &feedback);
        } catch (const std::exception&) {
            // An interrupted statement after a stop request is the stop, not an error.
            if (feedback.isCancelled())
                throw core::SilentAbort();
            throw;
        }
        feedback.viewFinished(view.number);
    }
    QList<View> views;
    for (const ViewDef& view : viewTables())
        views << view.number;
    writeFirstRows(conn, views, &feedback);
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
    hash.addData(QByteArray::number(kFirstRowsKept));
    for (const ViewDef& v : viewTables()) {
        hash.addData(QByteArrayView(v.firstOrder));
        hash.addData(createTableSql(v.number).toUtf8());
        for (Plan plan : {Plan::Plain, Plan::UniqueKeys, Plan::AnyKeys}) {
            hash.addData(preparationSql(v.number, plan).join(u';').toUtf8());
            hash.addData(buildSelectSql(v.number, order, plan).toUtf8());
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

QString rowCounts(db::Connection& conn, const QString& schema = QLatin1String(kViewsSchema))
{
    QStringList counts;
    for (const ViewDef& v : viewTables()) {
        db::Statement count(conn, QStringLiteral("SELECT count(*) FROM ") + qualifiedName(v.number, schema));
        count.step();
        counts << QString::number(count.int64(0));
    }
    return counts.join(u',');
}

// Detaches "views" from conn whatever state the file is in.
void letGoOfViews(db::Connection& conn)
{
    try {
        detachViews(conn);
    } catch (const std::exception&) {
        // Not attached, or the file is past reading: nothing of it is kept.
    }
}

// Puts the whole file `from` in the place of `to`: written to the disk first, then renamed over
// it in one step, so `to` holds the old file or the new one, never a part of either.
void putInPlace(const QString& from, const QString& to)
{
    const QByteArray fromName = QFile::encodeName(from);
    const QByteArray toName = QFile::encodeName(to);
    const int fd = ::open(fromName.constData(), O_RDONLY | O_CLOEXEC);
    const bool written = fd >= 0 && os::syncToDisk(fd) == 0;
    if (fd >= 0)
        ::close(fd);
    // A journal left beside the name would be played back into the new file.
    for (const char* suffix : {"-journal", "-wal", "-shm"})
        QFile::remove(to + QLatin1String(suffix));
    if (!written || ::rename(fromName.constData(), toName.constData()) != 0)
        throw os::FileError(os::FileAction::Write, to, os::classifyPath(to, os::FileAction::Write));
    const int dir = ::open(QFile::encodeName(QFileInfo(to).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

void recordSource(db::Connection& conn, const QString& source)
{
    const QString counts = rowCounts(conn);
    db::Transaction tx(conn);
    conn.exec(QStringLiteral("CREATE TABLE %1 (Source TEXT, Counts TEXT)").arg(sourceTable()));
    db::Statement ins(conn, QStringLiteral("INSERT INTO %1 (Source, Counts) VALUES (?, ?)").arg(sourceTable()));
    ins.bind(1, source).bind(2, counts);
    ins.exec();
    tx.commit();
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
    return viewsRecordIsOf(conn, source) && viewsAreSound(conn);
}

bool viewsRecordIsOf(db::Connection& conn, const QString& source)
{
    try {
        if (!conn.tableExists(QLatin1String(kSourceTable), QLatin1String(kViewsSchema)))
            return false;
        db::Statement st(conn, QStringLiteral("SELECT Source FROM ") + sourceTable());
        return st.step() && st.text(0) == source && builtViews(conn).size() == kViewCount;
    } catch (const std::exception&) {
        return false;  // a scratch file that cannot be checked is built anew
    }
}

bool viewsAreSound(db::Connection& conn, const QString& schema, const core::Feedback* stop)
{
    try {
        if (!conn.tableExists(QLatin1String(kSourceTable), schema))
            return false;
        QString counts;
        {
            db::Statement st(conn, QStringLiteral("SELECT Counts FROM %1.\"%2\"").arg(schema, QLatin1String(kSourceTable)));
            if (!st.step())
                return false;
            counts = st.text(0);
        }
        // Every table holds the rows it was built with,
        if (rowCounts(conn, schema) != counts)
            return false;
        // and no page was overwritten or cut off where the counts do not look: a table with its
        // indexes at a time, so a stop waits for one table at the most.
        QStringList tables{QLatin1String(kSourceTable)};
        if (conn.tableExists(QLatin1String(kFirstRowsTable), schema))
            tables << QLatin1String(kFirstRowsTable);
        for (const ViewDef& v : viewTables())
            tables << QLatin1String(v.tableName);
        for (const QString& table : tables) {
            if (stop && stop->isCancelled())
                return false;
            db::Statement check(conn, QStringLiteral("PRAGMA \"%1\".quick_check(\"%2\")").arg(schema, table));
            if (!check.step() || check.text(0) != QLatin1String("ok"))
                return false;
        }
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void loadViewTables(db::Connection& conn, Feedback& feedback, const QString& areaPath, const QString& viewsPath,
                    Order order)
{
    letGoOfViews(conn);
    const QString source = viewsSource(conn, areaPath, order);
    bool current = false;
    if (QFileInfo::exists(viewsPath)) {
        try {
            attachViews(conn, viewsPath);
            current = viewsAreCurrent(conn, source);
        } catch (const std::exception&) {
            // Not even attachable: built anew below.
        }
    }
    if (current) {
        // A new file that a build left beside it is of no use.
        removeDatabaseFile(buildingFilePath(viewsPath));
        for (const ViewDef& view : viewTables()) {
            if (feedback.isCancelled())
                throw core::SilentAbort();
            feedback.viewStarted(view.number);
            feedback.viewFinished(view.number);
        }
        return;
    }

    // Nothing of the old file is kept: it goes before the build, so not even a build that never
    // ends leaves its rows to be shown.
    // A file that cannot be removed cannot be replaced either: the build is not started.
    letGoOfViews(conn);
    removeDatabaseFileOrThrow(viewsPath);
    const QString building = buildingFilePath(viewsPath);
    removeDatabaseFileOrThrow(building);
    attachViews(conn, building);
    try {
        createViewTables(conn, feedback, order);
        recordSource(conn, source);
    } catch (const core::SilentAbort&) {
        letGoOfViews(conn);
        removeDatabaseFile(building);
        throw;
    } catch (const std::exception&) {
        // The views built before the failure are shown; the file has no record, so the next
        // load builds it anew.
        letGoOfViews(conn);
        try {
            putInPlace(building, viewsPath);
        } catch (const std::exception&) {
            removeDatabaseFile(building);
        }
        throw;
    }
    detachViews(conn);
    try {
        putInPlace(building, viewsPath);
    } catch (const std::exception&) {
        removeDatabaseFile(building);
        throw;
    }
    attachViews(conn, viewsPath);
}

} // namespace viewtables
