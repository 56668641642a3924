/*
 * Carries a source field's text from an import job into a database row, and wraps the whole job in
 * one transaction. runInTransaction drops the indexes, empties the tables, runs the job, then
 * rebuilds the indexes, fills the code tables and commits. Inside the job a RowWriter treats and
 * parses each field in setColumn, holds the results in mValues and sends them to SQLite through
 * flush. A RowWriter cannot throw while it is being destroyed, so a failure there waits in
 * tEndingWriteFailure, a per-thread slot that runInTransaction checks right after the job. Writers
 * therefore have to be created and destroyed inside the job, on the thread that runs the
 * transaction.
 */
#include "import/ImportCommon.h"

#include "import/TextConversions.h"

#include "database/AreaStatements.h"
#include "database/CodeTables.h"
#include "database/TDM.h"

#include "core/Error.h"
#include "core/MessageTexts.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/WriteWatch.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "database/CreateViewTables.h"

#include <sqlite3.h>

#include <cerrno>
#include <exception>

namespace importing {

qint64 remainingSeconds(qint64 elapsedMs, qint64 total, qint64 processed)
{
    // Covers the division by zero before the first row, and a total that is unknown (0) or already
    // reached, where no time can remain.
    if (processed <= 0 || total <= processed)
        return 0;
    // Scales the elapsed time to the whole total and takes off what has passed: 10000 ms for 100
    // of 400 rows gives 40000 - 10000 = 30000 ms, so 30 seconds. Doubles keep the product from
    // overflowing qint64.
    const double remainingMs = double(elapsedMs) * double(total) / double(processed) - double(elapsedMs);
    return remainingMs <= 0 ? 0 : qint64(remainingMs / 1000.0);
}

QString formatRemainingTime(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    // Whole days are dropped: 90061 seconds is 25 h 1 min 1 s and shows as "01:01:01".
    const qint64 h = (seconds / 3600) % 24;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    return QStringLiteral("%1:%2:%3").arg(h, 2, 10, QChar('0')).arg(m, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0'));
}

QVariant parseNumber(QStringView text)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == QChar(' '))
        ++i;
    while (end > i && text[end - 1] == QChar(' '))
        --end;
    if (i == end)
        return {};
    bool negative = false;
    if (text[i] == QChar('-') || text[i] == QChar('+')) {
        negative = text[i] == QChar('-');
        ++i;
    }
    qsizetype digits = 0;
    qsizetype point = -1;
    quint64 whole = 0;
    bool overflow = false;
    for (qsizetype k = i; k < end; ++k) {
        const char16_t c = text[k].unicode();
        if (c >= '0' && c <= '9') {
            ++digits;
            if (point < 0) {
                // Tested before the multiplication: with whole at or below this bound, whole * 10
                // + 9 still fits qint64. Past it the number goes through the double branch and
                // whole is no longer used, so its unsigned wraparound does no harm.
                if (whole > (quint64(std::numeric_limits<qint64>::max()) - 9) / 10)
                    overflow = true;
                whole = whole * 10 + (c - '0');
            }
        } else if (c == '.' && point < 0) {
            point = k;
        } else {
            return {};
        }
    }
    // A lone sign, a lone point or both together hold no digit and are no number.
    if (digits == 0)
        return {};
    // The point decides the type, not the value: "12" gives a qint64 and "12.0" a double.
    // setNumber and the lenient test in setColumn rely on this difference.
    if (point < 0 && !overflow)
        return negative ? -qint64(whole) : qint64(whole);
    bool ok = false;
    const double d = text.mid(i, end - i).toString().toDouble(&ok);
    if (!ok)
        return {};
    return negative ? -d : d;
}

QString groupCaption(const QString& group)
{
    static const QHash<QString, QString> captions = {
        {"KN-PA", QStringLiteral(" Parcely C")},
        {"KN-EP", QStringLiteral(" Parcely E")},
        {"KN-CS", QStringLiteral(" Stavby")},
        {"KN-BP", QStringLiteral(" Byty")},
        {"KN-NJ", QStringLiteral(" Užívaťelia")},
        {"KN-VL", QStringLiteral(" Vlastníci")},
        {"KN-PV", QStringLiteral(" Práva pre osoby k nehnuteľnostiam")},
    };
    // An unknown group gives a null string. The captions begin with a blank because they follow
    // the colon of the caption text.
    return captions.value(group);
}

// Placeholders stand in the order of mapping.columns, which is what lets flush bind by position.
// RowWriter::prepare looks for " VALUES " in this text to repeat the row group, so that spelling
// and its blanks have to stay.
QString insertSql(const TableMapping& mapping)
{
    QStringList cols;
    QStringList params;
    for (const Column& c : mapping.columns) {
        cols << QString::fromLatin1(c.column);
        params << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QString::fromLatin1(mapping.table), cols.join(','), params.join(','));
}

QString treatText(Text treatment, QStringView value, bool latin2)
{
    using textconv::latin2ConversionBlanked;
    const QString crlf = QStringLiteral("\r\n");
    const QString blank = QStringLiteral(" ");
    switch (treatment) {
    case Text::None:
    case Text::AsRead:
        return value.toString();
    case Text::Converted:
        return latin2ConversionBlanked(value);
    case Text::Latin2ElseBlanked:
    case Text::TableOnlyLatin2ElseBlanked:  // the table-only conversion is the same decoding
        return latin2 ? latin2ConversionBlanked(value) : textconv::apostrophesToBlanks(value.toString());
    case Text::Latin2ElseAsRead:
    case Text::TableOnlyLatin2ElseAsRead:
        return latin2 ? latin2ConversionBlanked(value) : value.toString();
    case Text::Blanked:
        return textconv::apostrophesToBlanks(value.toString());
    case Text::PozFpu:
        // With "Latin2": converted, cut to 999, CR LF pairs and apostrophes made blanks.
        if (!latin2)
            return textconv::apostrophesToBlanks(value.toString());
        // The cut comes before the replacement, so the result may be shorter than 999, and a pair
        // split by the cut keeps its lone CR.
        return latin2ConversionBlanked(value).left(999).replace(crlf, blank);
    case Text::PozDbf:
        // Cut to 999, then apostrophes made blanks, converted, CR LF pairs made blanks.
        return latin2ConversionBlanked(value.left(999)).replace(crlf, blank);
    }
    return value.toString();
}

namespace {

// A failure of the rows a writer wrote as it ended (see RowWriter), for runInTransaction.
thread_local std::exception_ptr tEndingWriteFailure;

// The slot is emptied before the throw, so the same failure cannot be raised a second time by a
// later import on this thread.
void rethrowEndingWriteFailure()
{
    if (tEndingWriteFailure) {
        std::exception_ptr failure;
        std::swap(failure, tEndingWriteFailure);
        std::rethrow_exception(failure);
    }
}

} // namespace

// Keeps references to conn and mapping, so both have to outlive the writer. mValues gets its full
// size here, one slot per column for kBatchRows rows, and is reused for every batch.
RowWriter::RowWriter(db::Connection& conn, const TableMapping& mapping, bool latin2, bool requiredMustHaveValue)
    : mConn(conn)
    , mMapping(mapping)
    , mSql(insertSql(mapping))
    , mValues(kBatchRows * mapping.columns.size())
    , mUncaught(std::uncaught_exceptions())
    , mLatin2(latin2)
    , mRequiredMustHaveValue(requiredMustHaveValue)
{
    mInsert = prepare(1);
}

RowWriter::~RowWriter()
{
    // More uncaught exceptions than at construction mean that this writer is being unwound by an
    // error, and the held rows are then dropped. Comparing with the stored count, not with zero,
    // still lets a writer work that was created while another exception was already on its way.
    if (mHeld > 0 && std::uncaught_exceptions() <= mUncaught) {
        try {
            flush();
        } catch (...) {
            // Only the first failure is kept, as later ones may just follow from it.
            if (!tEndingWriteFailure)
                tEndingWriteFailure = std::current_exception();
        }
    }
    sqlite3_finalize(mBatchInsert);
    sqlite3_finalize(mInsert);
}

// For more than one row the "(?,?)" group is repeated: three rows of two columns end in "VALUES
// (?,?),(?,?),(?,?)". A batch needs kBatchRows times the column count in parameters, which has to
// stay within SQLite's variable limit.
sqlite3_stmt* RowWriter::prepare(size_t rows)
{
    QString sql = mSql;
    if (rows > 1) {
        const QString one = sql.mid(sql.lastIndexOf(QStringLiteral(" VALUES ")) + 8);
        for (size_t r = 1; r < rows; ++r)
            sql += u',' + one;
    }
    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    db::startCall();
    const int rc = sqlite3_prepare_v3(mConn.handle(), utf8.constData(), int(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &statement, nullptr);
    if (rc != SQLITE_OK) {
        // The error details are read before sqlite3_finalize, as further calls on the connection
        // can replace them.
        const int systemErrno = db::failedCallErrno(mConn.handle(), errno);
        const QString message = QString::fromUtf8(sqlite3_errmsg(mConn.handle()));
        sqlite3_finalize(statement);
        throw db::failure(message, rc & 0xff, sqlite3_extended_errcode(mConn.handle()), mSql, mConn.path(), systemErrno);
    }
    return statement;
}

void RowWriter::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw db::failure(QString::fromUtf8(sqlite3_errmsg(mConn.handle())), rc & 0xff,
                          sqlite3_extended_errcode(mConn.handle()), mSql, mConn.path());
}

void RowWriter::setText(size_t column, const QString& value)
{
    // Slot of the row being filled: with 10 columns, 3 rows held and column 2 it is 3 * 10 + 2 =
    // 32. mHeld grows only in finishRow, so a row whose setColumn throws is not counted and its
    // slots are overwritten by the next one.
    Value& v = mValues[mHeld * mMapping.columns.size() + column];
    // A null string becomes SQL NULL, while an empty one that is not null is stored as empty text.
    if (value.isNull()) {
        v.kind = Value::Null;
        return;
    }
    v.kind = Value::Text;
    v.text = value.toUtf8();
}

void RowWriter::setInteger(size_t column, qint64 value)
{
    Value& v = mValues[mHeld * mMapping.columns.size() + column];
    v.kind = Value::Integer;
    v.integer = value;
}

void RowWriter::setNumber(size_t column, const QVariant& number)
{
    // parseNumber gives whole numbers as qint64 and the others as double.
    if (number.typeId() == QMetaType::LongLong) {
        setInteger(column, number.toLongLong());
        return;
    }
    Value& v = mValues[mHeld * mMapping.columns.size() + column];
    v.kind = Value::Real;
    v.real = number.toDouble();
}

// Turns one raw field into a held value. Text is treated, then cut; a number passes through text
// treatment, decimal comma, choice of the piece and parsing, in that order. Absent and empty
// fields count as the same, but a field of blanks is present: in an untreated whole number column
// it parses to nothing and raises the error below, or gives 0 when the column is lenient.
void RowWriter::setColumn(size_t column, QStringView raw)
{
    const Column& c = mMapping.columns[column];
    const bool present = !raw.isEmpty();
    if (!present && c.required && mRequiredMustHaveValue)
        throw ImportError(mMissingRequired ? mMissingRequired(c) : QString::fromLatin1(c.field));
    if (!c.number) {
        QString value;
        if (present)
            value = treatText(c.text, raw, mLatin2);
        else if (c.text == Text::PozDbf)  // the rights text of the DBF road is treated also as its default
            value = treatText(c.text, QString::fromUtf8(c.defaultValue), mLatin2);
        else
            value = QString::fromUtf8(c.defaultValue);
        if (c.cut > 0)
            value.truncate(c.cut);
        setText(column, value);
        return;
    }
    if (!present) {
        setInteger(column, 0);  // every number column defaults to 0
        return;
    }
    // Declared outside the branches because v may look into it until the number is parsed.
    QString storage;
    QStringView v = raw;
    if (c.text != Text::None) {
        storage = treatText(c.text, v, mLatin2);
        v = storage;
    }
    if (c.comma && v.contains(QChar(','))) {
        // The replacement is built in a string of its own, since v may still view storage; with it
        // "12,5" becomes "12.5" and parses as a double.
        QString replaced = v.toString();
        replaced.replace(QChar(','), QChar('.'));
        storage = std::move(replaced);
        v = storage;
    }
    switch (c.part) {
    case Part::Whole: break;
    case Part::Kmen: v = textconv::parcelNumberPieces(v)[0]; break;
    case Part::Podl: v = textconv::parcelNumberPieces(v)[1]; break;
    case Part::Diel: v = textconv::parcelNumberPieces(v)[2]; break;
    case Part::PvzC: v = textconv::pvzPieces(v)[0]; break;
    case Part::PvzR: v = textconv::pvzPieces(v)[1]; break;
    }
    if (v.isEmpty()) {
        setInteger(column, 0);  // an empty piece of a split is 0
        return;
    }
    const QVariant n = parseNumber(v);
    // Catches both invalid text and numbers with a point, so "7a" and "7.0" each give 0 here
    // instead of an error.
    if (c.lenient && n.typeId() != QMetaType::LongLong) {
        setInteger(column, 0);  // not a whole number
        return;
    }
    if (!n.isValid()) {
        throw ImportError(QStringLiteral("Hodnota \"%1\" stĺpca %2.%3 nie je číslo.")
                              .arg(raw.toString(), QString::fromLatin1(mMapping.table), QString::fromLatin1(c.column)));
    }
    setNumber(column, n);
}

void RowWriter::run(sqlite3_stmt* statement)
{
    db::startCall();
    const int rc = sqlite3_step(statement);
    if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        const int systemErrno = db::failedCallErrno(mConn.handle(), errno);
        const QString message = QString::fromUtf8(sqlite3_errmsg(mConn.handle()));
        const int extended = sqlite3_extended_errcode(mConn.handle());
        // Reset comes after the message and codes are saved, and leaves the statement ready for
        // another use.
        sqlite3_reset(statement);
        throw db::failure(message, rc & 0xff, extended, mSql, mConn.path(), systemErrno);
    }
    sqlite3_reset(statement);
}

// Writes the held rows in the order they were taken: a full batch with one statement, a smaller
// rest row by row with the single insert. With nothing held it does nothing.
void RowWriter::flush()
{
    const size_t n = mMapping.columns.size();
    const size_t held = mHeld;
    mHeld = 0;  // a failed write is not tried again
    auto bindRows = [&](sqlite3_stmt* statement, size_t first, size_t count) {
        for (size_t i = 0; i < count * n; ++i) {
            const Value& v = mValues[first * n + i];
            // SQLite counts parameters from 1, and they run on across the rows: in a batch of 10
            // columns, row 2 and column 3, both from 0, is parameter 24. For the single insert
            // they start again at 1 while first moves along mValues.
            const int param = int(i) + 1;
            switch (v.kind) {
            case Value::Null: check(sqlite3_bind_null(statement, param)); break;
            case Value::Integer: check(sqlite3_bind_int64(statement, param, v.integer)); break;
            case Value::Real: check(sqlite3_bind_double(statement, param, v.real)); break;
            case Value::Text:
                // SQLITE_STATIC makes SQLite read the bytes straight from mValues, so these must
                // stay unchanged until the statement has run. Bindings survive a reset, but all
                // parameters are bound anew before the next run.
                check(sqlite3_bind_text(statement, param, v.text.constData(), int(v.text.size()), SQLITE_STATIC));
                break;
            }
        }
    };
    if (held == kBatchRows) {
        if (!mBatchInsert)
            mBatchInsert = prepare(kBatchRows);
        bindRows(mBatchInsert, 0, kBatchRows);
        run(mBatchInsert);
        return;
    }
    for (size_t r = 0; r < held; ++r) {
        bindRows(mInsert, r, 1);
        run(mInsert);
    }
}

// Flushing as soon as the batch is full keeps mHeld below kBatchRows, so the setters stay inside
// mValues. A constraint error can thus surface up to 31 rows after the row that caused it; mRows
// counts rows taken, not rows written.
void RowWriter::finishRow()
{
    ++mHeld;
    ++mRows;
    if (mHeld == kBatchRows)
        flush();
}

void fillCodeTables(db::Connection& conn, ImportProgress& progress)
{
    static const char* const kCaptions[] = {
        "Načitanie tabulku: Druh pozemkov",
        "Načitanie tabulku: Druh priestoru",
        "Načitanie tabulku: Druh nebytového priestoru",
        "Načitanie tabulku: Druh chránenej nehnuťelnosti",
        "Načitanie tabulku: Druh vlasťníkov",
        "Načitanie tabulku: Spôsob využívania pozemku",
        "Načitanie tabulku: Umiestnenie pozemku",
    };
    const auto tables = UCreateTable::codeTables();
    // Captions and tables are paired by index alone, so kCaptions has to follow the order of
    // codeTables(); the loop ends with the shorter list.
    for (size_t i = 0; i < tables.size() && i < std::size(kCaptions); ++i) {
        progress.throwIfCancelled();
        progress.caption(QString::fromUtf8(kCaptions[i]));
        progress.barFull(i >= 2 && i <= 5);
        UCreateTable::insertCodeTable(conn, tables[i]);
    }
    progress.barFull(true);
}

void insertKatUdaje(db::Connection& conn, const QString& cku, const QString& katNazov, const QString& fileDate)
{
    areasql::insertAreaData(cku, katNazov, fileDate).exec(conn);
}

namespace {

// The indexes of the area tables as their statements stand in the schema, in schema order.
struct TableIndexes
{
    QStringList names;
    QStringList statements;
};

// Reads the whole list before anything is dropped, because SQLite refuses to drop an index while a
// query on the connection is still being stepped. Table names are compared without case, as SQLite
// itself does.
TableIndexes tableIndexes(db::Connection& conn)
{
    TableIndexes indexes;
    const QStringList& tables = TDM::tableNames();
    db::Statement list = areasql::getTableIndexes().prepare(conn);
    while (list.step()) {
        if (!tables.contains(list.text(1), Qt::CaseInsensitive))
            continue;
        indexes.names << list.text(0);
        indexes.statements << list.text(2);
    }
    return indexes;
}

} // namespace

ImportResult runInTransaction(db::Connection& conn, ImportProgress& progress, const QString& tablesScript,
                              const std::function<qint64()>& job)
{
    ImportResult result;
    try {
        // Declared inside the try, so an exception ends the transaction before a handler below
        // sets the status.
        db::Transaction tx(conn);
        // An area that lacks some of its tables gets the whole set anew, in this transaction too:
        // a failed or cancelled import leaves it with the tables and rows it had.
        if (!TDM::missingTables(conn).isEmpty()) {
            if (tablesScript.trimmed().isEmpty())
                throw ImportError(getErrorText(6));
            TDM::runCreateTablesScript(conn, tablesScript);
            progress.throwIfCancelled();
        }
        // The indexes of the area tables are made again once the rows are in, each in one sorted
        // pass, within the same transaction: a failed, cancelled or killed import leaves them as
        // they were.
        const TableIndexes indexes = tableIndexes(conn);
        for (const QString& name : indexes.names)
            areasql::dropIndex(name).exec(conn);
        // Emptied once the indexes are gone, which spares the deletes their upkeep.
        TDM::DelAllTables(conn);
        // Clears what an earlier job on this thread may have left when it threw before its own
        // check.
        tEndingWriteFailure = nullptr;
        // The count stays in the result even if a later step fails and the rows are rolled back,
        // so the status has to be read first.
        result.processed = job();
        // Has to come before the commit, or rows lost at the end of a writer would go unnoticed.
        rethrowEndingWriteFailure();
        for (const QString& statement : indexes.statements) {
            progress.throwIfCancelled();
            conn.exec(statement);
        }
        fillCodeTables(conn, progress);
        progress.throwIfCancelled();
        viewtables::writeImportStamp(conn);  // the view tables built before no longer match
        tx.commit();
        result.status = ImportStatus::Ok;
    } catch (const core::SilentAbort&) {
        result.status = ImportStatus::Cancelled;
    } catch (const db::Error& e) {
        // An interrupt the user asked for is a cancel, not an error.
        if (progress.isCancelled() && e.code() == SQLITE_INTERRUPT) {
            // Only an interrupt counts as the cancel here; another database error is reported as a
            // failure even when a cancel was asked for. The handler below differs: there a
            // requested cancel outweighs the exception.
            result.status = ImportStatus::Cancelled;
        } else {
            result.status = ImportStatus::Failed;
            result.message = core::errorMessage(e);
        }
    } catch (const std::exception& e) {
        result.status = progress.isCancelled() ? ImportStatus::Cancelled : ImportStatus::Failed;
        if (result.status == ImportStatus::Failed)
            result.message = core::errorMessage(e);
    }
    return result;
}

void RowCounter::add()
{
    // Counted first, so the estimate has at least one row to divide by. Without a total it stays
    // 0.
    ++mCount;
    mProgress.processed(mCount, remainingSeconds(mTimer.elapsed(), mTotal, mCount));
}

} // namespace importing
