/*
 * Builds the catalogue queries as SQL text plus bound values and runs none of them. Values from
 * callers travel as named parameters, while the column lists and the sort field come from the
 * fixed lists here. The two organisation queries share one prefix condition and its binding. A row
 * read by getRow can go back through restoreRow because both take their columns from rowColumns().
 */
#include "database/CatalogueStatements.h"

#include "platform/db/Connection.h"

#include <stdexcept>

namespace catalogue {

namespace {

// The prefix is cut with substr and compared with =, so '%' or '_' in the ICO has no special
// meaning. With "12345678" the first eight characters of dbName must equal it.
const QString kOrganisation = QStringLiteral("(:ico = '' OR substr(dbName, 1, length(:ico)) = :ico)");

SqlCommand withIco(const QString& sql, const QString& ico)
{
    SqlCommand c{sql, {}};
    // A null text would bind as NULL and match nothing; "every row" is the empty text.
    c.bind(QStringLiteral(":ico"), ico.isEmpty() ? QStringLiteral("") : ico);
    return c;
}

} // namespace

const QStringList& rowColumns()
{
    static const QStringList columns{"ID",       "CkuMenoSuboru", "Rok",    "Mesiac", "CKU",
                                     "Nazov",    "selected",      "dbName", "dbObec", "dbOkres"};
    return columns;
}

const QStringList& sortFields()
{
    static const QStringList fields{"CkuMenoSuboru", "CKU", "Rok", "Mesiac", "Nazov", "dbObec", "dbOkres"};
    return fields;
}

// A column name cannot be bound, so the text receives the list's own spelling and never the
// caller's string: "rok" sorts by Rok.
SqlCommand getOrganisationRows(const QString& ico, const QString& orderField)
{
    QString field = sortFields().first();
    for (const QString& f : sortFields())
        if (orderField.compare(f, Qt::CaseInsensitive) == 0)
            field = f;
    return withIco(QStringLiteral("SELECT %1 FROM databases WHERE %2 ORDER BY %3 COLLATE %4, ID")
                       .arg(rowColumns().join(QStringLiteral(", ")), kOrganisation, field,
                            QLatin1String(db::Connection::kSlovakCollation)),
                   ico);
}

// Case and outer spaces are ignored on both sides, so " ab1" equals "AB1". Leaving out exceptId
// keeps a row from counting as its own duplicate.
SqlCommand countOtherRowsWithCku(const QString& ico, const QString& cku, qint64 exceptId)
{
    SqlCommand c = withIco(
        QStringLiteral("SELECT COUNT(*) AS numOfValue FROM databases WHERE %1 AND upper(trim(CKU)) = upper(trim(:cku))"
                       " AND ID <> :id")
            .arg(kOrganisation),
        ico);
    c.bind(QStringLiteral(":cku"), cku);
    c.bind(QStringLiteral(":id"), exceptId);
    return c;
}

SqlCommand getRow(qint64 id)
{
    SqlCommand c{QStringLiteral("SELECT %1 FROM databases WHERE ID = :id").arg(rowColumns().join(QStringLiteral(", "))), {}};
    c.bind(QStringLiteral(":id"), id);
    return c;
}

SqlCommand restoreRow(const QVariantList& values)
{
    const QStringList& columns = rowColumns();
    // Checked first because the binding loop below indexes values by column position.
    if (values.size() != columns.size())
        throw std::invalid_argument("restoreRow: one value for each column of the catalogue row");
    QStringList names;
    for (const QString& column : columns)
        names << u':' + column;
    SqlCommand c{QStringLiteral("INSERT INTO databases (%1) VALUES (%2)")
                     .arg(columns.join(QStringLiteral(", ")), names.join(QStringLiteral(", "))),
                 {}};
    for (qsizetype i = 0; i < columns.size(); ++i)
        c.bind(names[i], values[i]);
    return c;
}

// The '%' is appended after escapeLike, so it stays a wildcard.
SqlCommand getAreaRow(const QString& dbName)
{
    SqlCommand c{QStringLiteral("SELECT CKU, Rok FROM databases WHERE dbName LIKE :name ESCAPE '\\' ORDER BY ID LIMIT 1"), {}};
    c.bind(QStringLiteral(":name"), escapeLike(dbName) + u'%');
    return c;
}

// Only the first eight characters of areaCode count. An empty ICO leaves the pattern "%", which
// still drops rows whose dbName is null.
SqlCommand getAreaPeriods(const QString& areaCode, const QString& ico)
{
    SqlCommand c{QStringLiteral("SELECT dbName, Mesiac, Rok FROM databases WHERE CKU LIKE :code ESCAPE '\\'"
                                " AND dbName LIKE :ico ESCAPE '\\' ORDER BY ID"),
                 {}};
    c.bind(QStringLiteral(":code"), escapeLike(areaCode.left(8)) + u'%');
    c.bind(QStringLiteral(":ico"), escapeLike(ico) + u'%');
    return c;
}

SqlCommand getAreaPeriod(const QString& dbName)
{
    SqlCommand c{QStringLiteral("SELECT Mesiac, Rok FROM databases WHERE dbName = :name ORDER BY ID LIMIT 1"), {}};
    c.bind(QStringLiteral(":name"), dbName);
    return c;
}

} // namespace catalogue
