/*
 * Builds the SQL texts for an area database's own data and hands them back as SqlCommand values
 * for the caller to run. Values travel as bound parameters, while table and index names, which SQL
 * cannot bind, come from parcelTable or pass through quotedName.
 */
#include "database/AreaStatements.h"

namespace areasql {

namespace {

QString parcelTable(UCreateTable::Register reg)
{
    return reg == UCreateTable::Register::C ? QStringLiteral("KN_PA") : QStringLiteral("KN_EP");
}

// An identifier in double quotes, inner quotes doubled.
QString quotedName(const QString& name)
{
    // The name a"b becomes "a""b", so a quote inside it cannot end the identifier early.
    return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"';
}

} // namespace

SqlCommand insertAreaData(const QString& cku, const QString& katNazov, const QString& fileDate)
{
    // The creation time is computed by SQLite when the statement runs, not when it is built here.
    SqlCommand c{QStringLiteral("INSERT INTO KN_KatUdaje (KatNazov, DatabCreateDatum, FileCreateDatum, CKU) "
                                "VALUES (:katNazov, datetime('now','localtime'), :fileDate, :cku)"),
                 {}};
    c.bind(QStringLiteral(":katNazov"), katNazov);
    c.bind(QStringLiteral(":fileDate"), fileDate);
    c.bind(QStringLiteral(":cku"), cku);
    return c;
}

SqlCommand getAreaCode()
{
    return {QStringLiteral("SELECT CKU FROM KN_KatUdaje LIMIT 1"), {}};
}

SqlCommand getDataDate()
{
    return {QStringLiteral("SELECT FileCreateDatum FROM KN_KatUdaje LIMIT 1"), {}};
}

SqlCommand countParcels(UCreateTable::Register reg)
{
    return {QStringLiteral("SELECT count(*) FROM %1").arg(parcelTable(reg)), {}};
}

SqlCommand getParcelAreas(UCreateTable::Register reg)
{
    // typeof looks at the stored value, so rows whose stem or subdivision is null or text are left
    // out. The part may be null, which is why its type is returned as a column of its own.
    return {QStringLiteral("SELECT CPA_Kmen, CPA_Podl, CPA_Diel, typeof(CPA_Diel) = 'integer', VYM "
                           "FROM %1 WHERE typeof(CPA_Kmen) = 'integer' AND typeof(CPA_Podl) = 'integer' "
                           "ORDER BY CPA_Kmen, CPA_Podl, CPA_Diel, ID_PK")
                .arg(parcelTable(reg)),
            {}};
}

SqlCommand getTableIndexes()
{
    return {QStringLiteral("SELECT name, tbl_name, sql FROM main.sqlite_master "
                           "WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid"),
            {}};
}

SqlCommand dropIndex(const QString& name)
{
    return {QStringLiteral("DROP INDEX main.") + quotedName(name), {}};
}

} // namespace areasql
