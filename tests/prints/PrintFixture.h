#pragma once

#include <QString>
#include <QStringList>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace db {
class Connection;
}

// A small area for the prints, in a program folder with the shipped files:
// - sheet 100 with everything: parcels C 9, 10, 10/1, 10/2, 100 (entered out of order) with land
//   use, legal relations and locations, parcels E, buildings on land of this sheet, of sheet 500
//   and unregistered land, two owners (one with a title), a title of the whole sheet, a note;
// - sheet 200 whose parcels E have a land kind missing from KN_DRP and a known location;
// - sheet 300 with flats only; sheet 400 with non-residential spaces;
// - user 15 with parcels on sheet 100, user 16 whose parcels' land kinds are all unknown;
// - owners with ICO and RCI "0", with an apostrophe in the name, with the share 1/0.
void fillPrintFixture(db::Connection& conn);

// Adds sheet 700 to the print fixture: two people of one name, "KOVÁČOVÁ Žofia" (PCS 1, without a
// title; PCS 2 with one), and "BALÁŽ Igor" (PCS 3); each namesake holds a flat (the two
// flats share the use code 0) and a space (number 1 in entrances 1 and 2); parcels C and E with
// the land kind 2 in both registers, parcels of location code 0 only in register E.
void addNamesakesSheet(db::Connection& conn);
