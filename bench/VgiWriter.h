#pragma once

#include <QString>
#include <QtGlobal>
#include <vector>

namespace bench {

// One parcel of a generated area: its number and area (as the area generator makes them).
struct VgiParcel
{
    qint64 kmen = 0;
    qint64 podl = 0;
    qint64 diel = 0;
    qint64 vym = 0;
};

// Writes the map <prefix><areaCode>.vgi (KN: register C or both, UO: register E) of the parcels
// into folder and returns its path: one object
// per parcel with its boundary (a closed ring of 9 points on a grid), an inner ring on every
// seventh parcel, a land-kind symbol on every third, the parcel-number text, and a street text
// with CP852 letters on every fiftieth. Fields are separated by one blank, continuation lines
// start with three blanks before "L" and two before "NL", and "&B AKTUAL=" carries its value
// over two tokens.
QString writeVgi(const QString& folder, const QString& areaCode, const std::vector<VgiParcel>& parcels,
                 const QString& prefix = QStringLiteral("KN"));

} // namespace bench
