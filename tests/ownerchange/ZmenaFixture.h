#pragma once

#include "support/TempProgramFolder.h"

#include <QString>
#include <QStringList>

// Two periods of one area in a temporary program folder: the older one of 15.01.2015 and the
// newer one of 20.06.2017 (change years 16 and 17 count), each an area database with its
// catalogue row, and an organisation 12345678 whose open area is the newer period. The cases:
//  10      C  owner "Novák Ján" again, in lower case with blanks (unchanged); "Kováč Peter"'s
//             share 1/2 -> 1/3 (changed)
//  11/2    C  "Horváth Eva" (first and surname) and "Kráľ Milan" removed, "Baláž Ivan" new
//  12      C  only in the newer period
//  14      C  a change in year 15 (the older period's own year: not counted)
//  20      E  "Šimko Ján" -> "ŠIMKO JÁN" (accents differ in case: changed)
//  21      E  three older owners, one with a name over 154 characters, none left
struct ZmenaFixture
{
    ZmenaFixture();

    // Adds an area database with its catalogue row; returns its dbName.
    QString addArea(const QString& dbName, const QString& date, const QString& cku, const QString& inserts,
                    bool selected = false);

    TempProgramFolder folder;
    QString older;
    QString newer;
    static QString longName();
};

// The rows of a comparison as "CisloParcely|Parcela|VYM|CIT/MEN|CLV|VLA|VLA_1" (VLA_1's "\n\r" as
// " / ").
namespace db {
struct Rows;
}
QStringList describe(const db::Rows& rows);
