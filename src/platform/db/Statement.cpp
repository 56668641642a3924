/*
 * Wraps one prepared SQLite statement from preparing to finalizing. The usual path is construct,
 * bind parameters from 1, then either step() with reads of columns from 0, or exec() when rows
 * don't matter. Column reads are valid only while step() has just returned true. SQLite failures
 * in preparing, binding and stepping become exceptions that carry the SQL text and the
 * connection's path.
 */
#include "platform/db/Statement.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/WriteWatch.h"

#include <sqlite3.h>

#include <cerrno>
#include <utility>

namespace db {

Statement::Statement(Connection& conn, const QString& sql)
    : mConn(&conn)
    , mSql(sql)
{
    const QByteArray u = sql.toUtf8();
    startCall();
    // The null tail argument means that only the first statement of the text is compiled.
    const int rc = sqlite3_prepare_v2(conn.handle(), u.constData(), int(u.size()), &mStmt, nullptr);
    if (rc != SQLITE_OK) {
        // errno is read first after the failure, before other calls can overwrite it.
        const int systemErrno = failedCallErrno(conn.handle(), errno);
        const QString msg = QString::fromUtf8(sqlite3_errmsg(conn.handle()));
        sqlite3_finalize(mStmt);
        mStmt = nullptr;
        throw failure(msg, rc & 0xff, sqlite3_extended_errcode(conn.handle()), sql, conn.path(), systemErrno);
    }
    // SQLite reports success without a statement when the text holds only blanks or comments.
    if (!mStmt)
        throw Error(QStringLiteral("Prázdny príkaz"), SQLITE_MISUSE, SQLITE_MISUSE, sql);
}

Statement::~Statement()
{
    sqlite3_finalize(mStmt);
}

// The source is left with a null statement, which its destructor may finalize without effect;
// otherwise both objects would finalize the same one.
Statement::Statement(Statement&& other) noexcept
    : mConn(other.mConn)
    , mStmt(std::exchange(other.mStmt, nullptr))
    , mSql(std::move(other.mSql))
{
}

// The message belongs to the connection's latest call, so this must run right after the call that
// gave rc.
void Statement::check(int rc) const
{
    if (rc != SQLITE_OK)
        throw failure(QString::fromUtf8(sqlite3_errmsg(mConn->handle())), rc & 0xff,
                      sqlite3_extended_errcode(mConn->handle()), mSql, mConn->path());
}

Statement& Statement::bind(int index, qint64 value)
{
    check(sqlite3_bind_int64(mStmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    check(sqlite3_bind_double(mStmt, index, value));
    return *this;
}

// A null QString binds NULL, while an empty one binds empty text.
Statement& Statement::bind(int index, const QString& value)
{
    if (value.isNull())
        return bindNull(index);
    const QByteArray u = value.toUtf8();
    // SQLite copies the bytes, as u ends with this call.
    check(sqlite3_bind_text(mStmt, index, u.constData(), int(u.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& blob)
{
    check(sqlite3_bind_blob(mStmt, index, blob.constData(), int(blob.size()), SQLITE_TRANSIENT));
    return *this;
}

// Picks the overload by the stored type. Types not listed, dates among them, are bound as their
// text; a null QString inside the variant still ends as NULL through the QString overload.
Statement& Statement::bind(int index, const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return bindNull(index);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bind(index, qint64(value.toBool() ? 1 : 0));
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray:
        return bind(index, value.toByteArray());
    default:
        return bind(index, value.toString());
    }
}

Statement& Statement::bindNull(int index)
{
    check(sqlite3_bind_null(mStmt, index));
    return *this;
}

// The name must include its prefix, as in ":name"; SQLite gives index 0 for a name the statement
// lacks.
Statement& Statement::bind(const QString& name, const QVariant& value)
{
    const int index = sqlite3_bind_parameter_index(mStmt, name.toUtf8().constData());
    if (index == 0)
        throw Error(QStringLiteral("Neznámy parameter %1").arg(name), SQLITE_RANGE, SQLITE_RANGE, mSql);
    return bind(index, value);
}

// The list counts from 0 and SQLite from 1, so values.at(0) goes to parameter 1. Surplus values
// throw; parameters beyond the list keep what they had, NULL on a fresh statement.
Statement& Statement::bindAll(const QVariantList& values)
{
    for (int i = 0; i < values.size(); ++i)
        bind(i + 1, values.at(i));
    return *this;
}

// True means a row is ready to read, false that the statement has finished.
bool Statement::step()
{
    startCall();
    const int rc = sqlite3_step(mStmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    const int systemErrno = failedCallErrno(mConn->handle(), errno);
    // Message and extended code are taken before the reset, which is itself a call on the
    // connection and may change them.
    const QString msg = QString::fromUtf8(sqlite3_errmsg(mConn->handle()));
    const int ext = sqlite3_extended_errcode(mConn->handle());
    sqlite3_reset(mStmt);
    throw failure(msg, rc & 0xff, ext, mSql, mConn->path(), systemErrno);
}

// Rows are stepped over and dropped. When step() throws it has already reset the statement, so the
// reset here serves the normal end.
void Statement::exec()
{
    while (step()) {
    }
    sqlite3_reset(mStmt);
}

// Makes the statement ready to run again and keeps its bindings. The result code is ignored
// because it only repeats the error of the last step.
void Statement::reset()
{
    sqlite3_reset(mStmt);
}

int Statement::columnCount() const
{
    return sqlite3_column_count(mStmt);
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(mStmt, column));
}

QStringList Statement::columnNames() const
{
    QStringList names;
    for (int i = 0; i < columnCount(); ++i)
        names << columnName(i);
    return names;
}

// The first of several equal names wins.
int Statement::columnIndex(const QString& name) const
{
    for (int i = 0; i < columnCount(); ++i)
        if (columnName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(mStmt, column) == SQLITE_NULL;
}

// Follows the type of the stored value, not the column's declared type, so one column may give
// different variant types from row to row.
QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(mStmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qint64(sqlite3_column_int64(mStmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(mStmt, column));
    case SQLITE_BLOB: {
        // The pointer is fetched before the size. For a blob of length zero it is null, which
        // gives an empty QByteArray.
        const auto* p = static_cast<const char*>(sqlite3_column_blob(mStmt, column));
        return QVariant(QByteArray(p, sqlite3_column_bytes(mStmt, column)));
    }
    case SQLITE_NULL:
        return QVariant();
    default:
        return QVariant(text(column));
    }
}

QVariant Statement::value(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Stĺpec %1 neexistuje").arg(name), SQLITE_RANGE, SQLITE_RANGE, mSql);
    return value(i);
}

// Numbers are converted to text by SQLite; NULL gives a null QString.
QString Statement::text(int column) const
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(mStmt, column));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(mStmt, column)) : QString();
}

// NULL reads as 0, so use isNull() first where the two must differ.
qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(mStmt, column);
}

} // namespace db
