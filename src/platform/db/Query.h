#pragma once

#include "platform/db/Rows.h"

#include <QMap>

namespace db {

class Connection;

// A query with a current record, on copied rows: SQL text, bound parameters (positional or named,
// ":name"), open (runs a select and copies its whole result), exec (runs a statement without
// rows), close, and a current record moved by first/next with eof, fieldByName and recordCount.
// No statement stays open after open() or exec() returns, so a query may be kept across the
// event loop and a worker's writes are never blocked by it. Used by one thread at a time.
class Query
{
public:
    Query() = default;
    explicit Query(const QString& sql) : mSql(sql) {}

    void setSql(const QString& sql) { mSql = sql; }
    QString sql() const { return mSql; }
    // Positional values for parameters 1..n (replaces the named ones).
    void setParams(const QVariantList& values);
    // A named parameter with its prefix (":name", "@name", "$name").
    void setParam(const QString& name, const QVariant& value);
    void clearParams();

    // Runs the select and copies its rows; the current record is the first one.
    void open(Connection& conn);
    // Runs a statement that yields no rows; returns the number of rows it changed.
    int exec(Connection& conn);
    void close();
    bool isActive() const { return mActive; }

    int recordCount() const { return mRows.rowCount(); }
    void first();
    // Moves to the next record; on the last one it sets eof and the record stays current.
    void next();
    // True after next() on the last record, and at once when there are no rows.
    bool eof() const { return mEof; }
    // The current record's value; null when there are no rows. Throws db::Error when the column
    // is absent.
    QVariant fieldByName(const QString& name) const;
    const Rows& rows() const { return mRows; }

private:
    QString mSql;
    QVariantList mPositional;
    QMap<QString, QVariant> mNamed;
    Rows mRows;
    int mCurrent = 0;
    bool mEof = true;
    bool mActive = false;
};

} // namespace db
