/*
 * Copies a statement's whole result into plain lists, so that nothing read later touches SQLite.
 * fetchAll() prepares, binds and copies in one call; fromStatement() does the copying for any
 * bound statement.
 */
#include "platform/db/Rows.h"

#include "platform/db/Error.h"
#include "platform/db/Statement.h"

namespace db {

// When two columns share a name, the first one wins.
int Rows::columnIndex(const QString& name) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// The row must lie in 0..rowCount()-1; only the column name is checked.
QVariant Rows::value(int row, const QString& column) const
{
    const int c = columnIndex(column);
    if (c < 0)
        throw Error(QStringLiteral("Stĺpec %1 neexistuje").arg(column));
    return value(row, c);
}

Rows Rows::fromStatement(Statement& statement)
{
    Rows out;
    // Taken before the first step, so a result without rows still has its column names.
    out.columns = statement.columnNames();
    const int n = int(out.columns.size());
    try {
        while (statement.step()) {
            QVariantList row;
            row.reserve(n);
            for (int c = 0; c < n; ++c)
                row.append(statement.value(c));
            out.rows.append(std::move(row));
        }
    } catch (...) {
        // A failed step or copy must not leave the statement active for the caller who owns it.
        statement.reset();
        throw;
    }
    statement.reset();
    return out;
}

Rows fetchAll(Connection& conn, const QString& sql, const QVariantList& params)
{
    Statement st(conn, sql);
    st.bindAll(params);
    return Rows::fromStatement(st);
}

} // namespace db
