#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace db {
class Connection;
}

// What the main window reads of the catalogue (table databases) and of the open area database to
// open, switch and describe the area. Values are bound; the sort field comes from a fixed list.
// Plain functions on the caller's connections (the data modules'); GUI thread in the program.
namespace areainfo {

struct CatalogueRow {
    qint64 ID = 0;
    QString CKU;
    QString Nazov;
    QString Rok;
    QString dbName;
    QString dbObec;
    QString dbOkres;
    bool selected = false;
};

// The first row marked selected whose dbName begins with ico (any organisation's when ico is
// empty); none when there is none.
std::optional<CatalogueRow> selectedRow(db::Connection& catalogue, const QString& ico);
std::optional<CatalogueRow> rowByDbName(db::Connection& catalogue, const QString& dbName);
// The area code from its first digit on ("KU123456-012015" -> "123456-012015"; "" without one).
QString cutAreaCode(const QString& cku);

// The figures of the area panel and the information dialog.
struct AreaInfo {
    QString countC;
    QString sumC;
    QString countE;
    QString sumE;
    QString databCreateDatum;  // "dd.MM.yyyy hh:mm:ss"
    QString fileCreateDatum;
    QString areaText;          // cut area code + " " + Nazov
};
AreaInfo areaInformation(db::Connection& areaDb, const CatalogueRow& row);
// The dates and the area text alone (the figures empty): a few rows.
AreaInfo areaDescription(db::Connection& areaDb, const CatalogueRow& row);
// The parcels' counts and sums alone (countC, sumC, countE, sumE; the rest empty): the part that
// reads every parcel. Any thread, on a connection of its own.
AreaInfo parcelFigures(db::Connection& areaDb);

} // namespace areainfo
