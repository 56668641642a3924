#pragma once

#include "VGI/TObjektMapa.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <ostream>

class TempProgramFolder;

// Readable failures for the program's strings.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace vgitest {

// The sample map of a few parcels, with CP852 bytes in one text.
QByteArray sampleVgi();

// A compact, readable picture of a map's objects: one line per object
// "name#num P[(y,x,k,s)...] P[...] T['text' D F H K U vym]".
QStringList dump(const TObjektMapa& map);

// A catalogue with one row per (CKU, dbName) and, for dbName, an area database from the shipped
// schema with the area code and parcels (stem, subdivision, part, area) of registers C and E.
struct Parcel { qint64 kmen, podl, diel, vym; };
void makeCatalogue(const TempProgramFolder& folder, const QList<QPair<QString, QString>>& rows);
void makeAreaDatabase(const TempProgramFolder& folder, const QString& dbName, const QString& cku,
                      const QList<Parcel>& pa, const QList<Parcel>& ep);

} // namespace vgitest
