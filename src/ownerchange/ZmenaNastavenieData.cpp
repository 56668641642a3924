#include "ownerchange/ZmenaNastavenieData.h"

#include "database/AreaPaths.h"
#include "ownerchange/OwnerComparison.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/db/Statement.h"

#include <QFileInfo>

namespace zmenanastavenie {

SqlCommand catalogueRowOf(const QString& dbName)
{
    SqlCommand c{QStringLiteral("SELECT CKU, Rok FROM databases WHERE dbName LIKE :name ESCAPE '\\' ORDER BY ID LIMIT 1"), {}};
    c.bind(QStringLiteral(":name"), escapeLike(dbName) + u'%');
    return c;
}

SqlCommand rowsOfArea(const QString& areaCode, const QString& ico)
{
    SqlCommand c{QStringLiteral("SELECT dbName FROM databases WHERE CKU LIKE :code ESCAPE '\\'"
                                " AND dbName LIKE :ico ESCAPE '\\' ORDER BY ID"),
                 {}};
    c.bind(QStringLiteral(":code"), escapeLike(areaCode.left(8)) + u'%');
    c.bind(QStringLiteral(":ico"), escapeLike(ico) + u'%');
    return c;
}

QDateTime sortDate(const QString& headerMeno, const QDateTime& now)
{
    const auto date = zmena::parseDataDate(headerMeno);
    return date ? QDateTime(*date, QTime(0, 0)) : now;
}

void insertNewestFirst(QList<TDBudaje>& list, const TDBudaje& entry, const QDateTime& now)
{
    const QDateTime date = sortDate(entry.headerMeno, now);
    for (int i = 0; i < list.size(); ++i) {
        if (sortDate(list.at(i).headerMeno, now) < date) {
            list.insert(i, entry);
            return;
        }
    }
    list.append(entry);
}

QList<TDBudaje> dataDates(db::Connection& catalogue, const QString& areaCode, const QString& ico, const QDateTime& now)
{
    QStringList names;
    {
        db::Statement st = rowsOfArea(areaCode, ico).prepare(catalogue);
        while (st.step())
            names << st.text(0);
    }
    QList<TDBudaje> list;
    for (const QString& name : names) {
        if (!area::isValidDbName(name) || !QFileInfo::exists(area::databaseFile(name)))
            continue;
        db::Connection conn(area::databaseFile(name), db::Connection::OpenMode::ReadOnly);
        db::Statement st(conn, QStringLiteral("SELECT FileCreateDatum FROM KN_KatUdaje LIMIT 1"));
        const QString date = st.step() ? st.text(0) : QString();
        insertNewestFirst(list, {date, name}, now);
    }
    return list;
}

QString rememberedKey(db::Connection& catalogue, const QString& dbName)
{
    db::Statement st = catalogueRowOf(dbName).prepare(catalogue);
    if (!st.step())
        return {};
    return st.text(0) + st.text(1);
}

} // namespace zmenanastavenie
