/*
 * Creates the view tables and fills them from queries, on the connection given. The public
 * routines mostly choose a view and pass their own name to createTable or copyTable, which do the
 * work and put that name in front of a database error. A table has to exist before its copy
 * routine runs, since copying only inserts. Parcels E have a copy routine of their own, which also
 * writes a log line on failure.
 */
#include "database/CControlFields.h"

#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "database/ViewTables.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

using viewtables::Field;

namespace {

// The view routines keep the caught message behind their own name, so the cause is not lost.
[[noreturn]] void raiseRoutineError(const char* routine, const std::exception& e)
{
    // A failure in setAdsTableByty, for example, reads "CControlFields.setAdsTableByty " followed
    // by the caught message. The new error is thrown from inside the caller's catch block.
    throw core::Error(QStringLiteral("CControlFields.") + QLatin1String(routine) + u' ' + core::errorMessage(e));
}

void createTable(db::Connection& conn, const QString& tableName, viewtables::View view, const char* routine)
{
    try {
        // The fields come from the view's definition in viewtables, so a change there changes the
        // table made here.
        conn.exec(viewtables::createTableSql(tableName, viewtables::fields(view)));
    } catch (const std::exception& e) {
        raiseRoutineError(routine, e);
    }
}

// INSERT INTO table (<the query's columns>) <query>: every field from the query's column of the
// same name, in one statement (values keep their type; nulls stay null).
void copyRows(db::Connection& conn, const QString& selectSql, const QString& tableName)
{
    // The query is prepared once here for its column names alone and is never stepped. The inner
    // block ends that statement before the insert runs.
    QStringList columns;
    {
        db::Statement query(conn, selectSql);
        columns = query.columnNames();
    }
    // The same column names, in the query's order, become the insert's target list, so the query
    // may order its columns differently from the table. A column the table does not have makes the
    // insert fail, so expressions in the query need an alias equal to the field name.
    conn.exec(viewtables::insertSql(tableName, columns, selectSql));
}

void copyTable(db::Connection& conn, const QString& selectSql, const QString& tableName, const char* routine)
{
    try {
        // Rows are added to what the table already holds; nothing here empties it, so copying the
        // same query twice would store its rows twice or fail on a unique key.
        copyRows(conn, selectSql, tableName);
    } catch (const std::exception& e) {
        raiseRoutineError(routine, e);
    }
}

} // namespace

void CControlFields::CreateAdsTableUzivatelia(db::Connection& conn, const QString& tableName)
{
    createTable(conn, tableName, viewtables::Uzivatelia, "CreateAdsTableUzivatelia");
}

void CControlFields::CreateAdsTableByty(db::Connection& conn, const QString& tableName)
{
    createTable(conn, tableName, viewtables::Byty, "CreateAdsTableByty");
}

void CControlFields::CreateAdsTableVlastnici(db::Connection& conn, const QString& tableName)
{
    createTable(conn, tableName, viewtables::Vlastnici, "CreateAdsTableVlastnici");
}

void CControlFields::CreateAdsTableParcelyC(db::Connection& conn, const QString& tableName)
{
    createTable(conn, tableName, viewtables::ParcelyC, "CreateAdsTableParcelyC");
}

void CControlFields::CreateAdsTableParcelyE(db::Connection& conn, const QString& tableName)
{
    createTable(conn, tableName, viewtables::ParcelyE, "CreateAdsTableParcelyE");
}

void CControlFields::CreateAdsTableVsetkyParcely(db::Connection& conn, const QString& tableName)
{
    // This table has its own view definition because its rows carry the register as well.
    createTable(conn, tableName, viewtables::VsetkyParcely, "CreateAdsTableParcelyE");
}

void CControlFields::CreateAdsTableStavbyNaPozemku(db::Connection& conn, const QString& tableName)
{
    createTable(conn, tableName, viewtables::StavbyNaPozemku, "CreateAdsTableStavbyNaPozemku");
}

void CControlFields::CreateAdsTableBasedConfig(db::Connection& conn, const QString& tableName)
{
    try {
        // The name is put in quotes behind "temp.", so it must come without a schema here, unlike
        // the names of the view tables. A temporary table belongs to this connection: others do
        // not see it, and it goes when the connection closes.
        conn.exec(viewtables::createTableSql(
            QStringLiteral("temp.\"%1\"").arg(tableName),
            {{"ID", "INTEGER"}, {"Hladat", "INTEGER"}, {"ukazatMiesto", "INTEGER"}, {"VyznacitParcelu", "INTEGER"}}));
    } catch (const std::exception& e) {
        throw core::Error(core::withContext(core::Context::MessageFirst, e,
                                            QStringLiteral("CControlFields.CreateAdsTableBasedConfig ")));
    }
}

void CControlFields::setAdsTableUzivatelia(db::Connection& conn, const QString& selectSql, const QString& tableName)
{
    copyTable(conn, selectSql, tableName, "setAdsTableUzivatelia");
}

void CControlFields::setAdsTableByty(db::Connection& conn, const QString& selectSql, const QString& tableName)
{
    copyTable(conn, selectSql, tableName, "setAdsTableByty");
}

void CControlFields::setAdsTableVlastnici(db::Connection& conn, const QString& selectSql, const QString& tableName)
{
    copyTable(conn, selectSql, tableName, "setAdsTableVlastnici");
}

void CControlFields::setAdsTableParcelyC(db::Connection& conn, const QString& selectSql, const QString& tableName)
{
    copyTable(conn, selectSql, tableName, "setAdsTableParcelyC");
}

void CControlFields::setAdsTableParcelyE(db::Connection& conn, const QString& selectSql, const QString& tableName)
{
    // This does not go through copyTable, because its catch block needs the query and the table
    // name for the diagnostic before it throws.
    try {
        copyRows(conn, selectSql, tableName);
    } catch (const std::exception& e) {
        // The rows are copied in one statement, which copies all or nothing: the copy stopped
        // at the query's first row not in the table.
        QString idep;
        // This lookup runs the query again and may fail for the same reason as the copy. Its
        // exception must end here, or it would replace e and hide the first cause.
        try {
            db::Statement row(conn, QStringLiteral("SELECT IDEP FROM (%1) LIMIT 1 OFFSET (SELECT COUNT(*) FROM %2)")
                                        .arg(selectSql, tableName));
            if (row.step())
                idep = row.text(0);
        } catch (const std::exception&) {
            // The key stays unknown; the line is still written.
        }
        try {
            // Without a key the line is just "IDEP=", which still records that a copy failed.
            CKiszolgalo::WriteFile(QStringLiteral("IDEP=") + idep, QString(files::ParcelyELog));
        } catch (const std::exception&) {
            // The log line is a diagnostic; the copy's own failure is what is reported.
        }
        // Thrown last, after both diagnostic steps, and built from e, the copy's own exception.
        throw core::Error(core::withContext(core::Context::MessageFirst, e,
                                            QStringLiteral("CControlFields.setAdsTableParcelyE ")));
    }
}

void CControlFields::setAdsTableStavbyNaPozemku(db::Connection& conn, const QString& selectSql,
                                                const QString& tableName)
{
    // A query without rows is no failure: the table stays as it was and nothing is thrown.
    copyTable(conn, selectSql, tableName, "setAdsTableStavbyNaPozemku");
}
