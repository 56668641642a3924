#include "database/ViewTable.h"

#include "database/ViewTables.h"
#include "core/CGlobalVar.h"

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

std::shared_ptr<ViewTable> getGlobalViewTable(int number)
{
    const CGlobalVar& g = CGlobalVar::instance();
    switch (number) {
    case viewtables::Uzivatelia: return g.getAdsTableUzivatelia();
    case viewtables::Byty: return g.getAdsTableByty();
    case viewtables::Vlastnici: return g.getAdsTableVlastnici();
    case viewtables::ParcelyC: return g.getAdsTableParcelyC();
    case viewtables::ParcelyE: return g.getAdsTableParcelyE();
    case viewtables::VsetkyParcely: return g.getAdsTableVsetkyParcely();
    case viewtables::StavbyNaPozemku: return g.getAdsTableStavbyNaPozemku();
    }
    return nullptr;
}

void setGlobalViewTable(int number, std::shared_ptr<ViewTable> table)
{
    CGlobalVar& g = CGlobalVar::instance();
    switch (number) {
    case viewtables::Uzivatelia: g.setAdsTableUzivatelia(std::move(table)); break;
    case viewtables::Byty: g.setAdsTableByty(std::move(table)); break;
    case viewtables::Vlastnici: g.setAdsTableVlastnici(std::move(table)); break;
    case viewtables::ParcelyC: g.setAdsTableParcelyC(std::move(table)); break;
    case viewtables::ParcelyE: g.setAdsTableParcelyE(std::move(table)); break;
    case viewtables::VsetkyParcely: g.setAdsTableVsetkyParcely(std::move(table)); break;
    case viewtables::StavbyNaPozemku: g.setAdsTableStavbyNaPozemku(std::move(table)); break;
    }
}
