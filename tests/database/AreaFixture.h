#pragma once

#include "database/SqlCommand.h"

#include <QStringList>
#include <ostream>

namespace db {
class Connection;
}

// A small area: parcels C and E, owners with shares, titles and notes, users, buildings,
// flats and spaces. Creates the tables from the shipped script and fills the code tables.
// Needs a TempProgramFolder with the shipped files.
void fillAreaFixture(db::Connection& conn);

// Runs cmd and renders each row as its values joined by '|' (null as "NULL", reals with up to
// ten significant digits).
QStringList rowsOf(db::Connection& conn, const SqlCommand& cmd);
// The column names of cmd's result.
QStringList columnsOf(db::Connection& conn, const SqlCommand& cmd);

// The rows as one text, one row a line, for readable comparisons in tests.
inline std::string lines(const QStringList& rows)
{
    return rows.join(QLatin1Char('\n')).toStdString();
}
