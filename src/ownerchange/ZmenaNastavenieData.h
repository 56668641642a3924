#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

// One data period of an area: its data date as the import kept it (FileCreateDatum) and its
// database.
struct TDBudaje
{
    QString headerMeno;
    QString dbName;
};

// The chosen pair: the newer date and its database, then the older date and its database.
struct TDBGridudaje
{
    QString headerMeno1;
    QString dbName1;
    QString headerMeno2;
    QString dbName2;
};

// The data behind the year choice, without windows: the catalogue rows of the open area, the
// data dates of its periods and the remembered choice in INI/Settings.ini [PorovRok]. GUI thread
// (the catalogue's connection), except the date order, which is pure.
namespace zmenanastavenie {

// The date an entry sorts by: its parsed data date, or now for a text that is not a date.
QDateTime sortDate(const QString& headerMeno, const QDateTime& now);
// Inserts the entry before the first entry whose date is earlier than its own, else appends it.
void insertNewestFirst(QList<TDBudaje>& list, const TDBudaje& entry, const QDateTime& now);

// The periods of an area that can be offered, and those that cannot.
struct AreaPeriods
{
    QList<TDBudaje> dates;  // newest first
    QStringList damaged;    // one text per period whose database cannot be read, naming it
};

// The data dates of the area's periods, newest first. Rows whose database file is missing, or
// whose dbName is not a valid area name, are skipped. A period whose database cannot be read (no
// database, no KN_KatUdaje) is not offered either: its text in damaged names it by the catalogue
// row's month and year ("01.2016": its data date cannot be read) and its file, with the reason,
// and ends with a full stop.
AreaPeriods dataDates(db::Connection& catalogue, const QString& areaCode, const QString& ico,
                      const QDateTime& now = QDateTime::currentDateTime());

// A period as the messages name it: "Obdobie <date> (súbor <database file>)".
QString periodText(const QString& date, const QString& dbName);
// The month and year of a period's catalogue row, "mm.yyyy" as a data date ends: the name of a
// period whose own data date may not be readable; "" without the row.
QString cataloguePeriod(db::Connection& catalogue, const QString& dbName);
// Why the comparison cannot read a period's database, in words the user reads: the file is
// missing, it is no database, or tables the comparison reads are missing; "" when none of these.
QString periodProblem(const QString& dbName);

// The [PorovRok] keys of the open area's catalogue row: CKU + Rok; "" without the row.
QString rememberedKey(db::Connection& catalogue, const QString& dbName);

} // namespace zmenanastavenie
