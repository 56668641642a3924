#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

namespace db {

class Connection;
class Statement;

// A result copied out of the database: the column names and every row's values (qint64,
// double, QString, QByteArray or null, as the statement gave them). Holds no statement, so it
// may outlive the query, cross to another thread and stay behind a grid. A plain value.
struct Rows
{
    QStringList columns;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    int columnCount() const { return int(columns.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
    // The column's index, matched without regard to case; -1 when absent.
    int columnIndex(const QString& name) const;
    QVariant value(int row, int column) const { return rows.at(row).at(column); }
    // Throws db::Error when the column is absent.
    QVariant value(int row, const QString& column) const;

    // Steps the statement to its end, copying every row, and resets it.
    static Rows fromStatement(Statement& statement);
};

// Runs a query with positional parameters (1..n) and returns its rows copied. The statement is
// finalized before the return.
Rows fetchAll(Connection& conn, const QString& sql, const QVariantList& params = {});

} // namespace db
