#include "database/ViewTable.h"

#include "database/ViewTables.h"

ViewTable::ViewTable(int number, QString indexFileName)
    : mNumber(number), mIndexFileName(std::move(indexFileName))
{
}

QString ViewTable::tableName() const
{
    return QLatin1String(viewtables::viewTables().at(mNumber - 1).tableName);
}

QString ViewTable::qualifiedName() const
{
    return viewtables::qualifiedName(mNumber);
}
