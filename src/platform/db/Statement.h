#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

struct sqlite3_stmt;

namespace db {

class Connection;

// A prepared statement, finalized in its destructor. Prepared once and reused in row loops:
// bind, step, reset (bindings stay until bound anew). Parameter indexes are 1-based, column
// indexes 0-based. Whole numbers bind as 64-bit integers, so they never turn into "15.0".
class Statement
{
public:
    Statement(Connection& conn, const QString& sql);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, qint64(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, const QString& value);
    Statement& bind(int index, const char* value) { return bind(index, QString::fromUtf8(value)); }
    Statement& bind(int index, const QByteArray& blob);
    // QVariant: null, integer types, double, bool (as 0/1), strings, byte arrays.
    Statement& bind(int index, const QVariant& value);
    Statement& bindNull(int index);
    // Named parameter (":name", "@name" or "$name", with its prefix).
    Statement& bind(const QString& name, const QVariant& value);
    // Binds all values in order to parameters 1..n.
    Statement& bindAll(const QVariantList& values);

    // Steps once; true when a row is ready.
    bool step();
    // Runs a statement that yields no rows to its end.
    void exec();
    void reset();

    int columnCount() const;
    QString columnName(int column) const;
    QStringList columnNames() const;
    int columnIndex(const QString& name) const;  // -1 when absent (case-insensitive)
    bool isNull(int column) const;
    QVariant value(int column) const;            // qint64, double, QString, QByteArray or null
    QVariant value(const QString& name) const;   // throws when the column is absent
    QString text(int column) const;
    qint64 int64(int column) const;

    QString sql() const { return mSql; }

private:
    void check(int rc) const;
    Connection* mConn;
    sqlite3_stmt* mStmt = nullptr;
    QString mSql;
};

} // namespace db
