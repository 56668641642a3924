#pragma once

#include "database/SqlCommand.h"
#include "database/UCreateTable.h"

// The statements on an area database's own data that neither a view, a detail window nor a print
// runs: the area-data row KN_KatUdaje (written by the imports, read by the map and the owner
// change's year choice), the parcel areas the map reads for its parcel labels, and the indexes
// of the schema that an import makes again. Pure builders: no connection, no window; values
// bound, table names from a fixed choice.
namespace areasql {

// Inserts the area-data row: KatNazov, FileCreateDatum (the data date) and CKU as given,
// DatabCreateDatum the local time now ("yyyy-MM-dd hh:mm:ss").
SqlCommand insertAreaData(const QString& cku, const QString& katNazov, const QString& fileDate);
// The area code CKU of the first area-data row (no row in an area never imported).
SqlCommand getAreaCode();
// The data date FileCreateDatum of the first area-data row.
SqlCommand getDataDate();

// The number of rows of the register's parcel table (KN_PA for C, KN_EP for E): one row.
SqlCommand countParcels(UCreateTable::Register reg);
// The parcels of the register whose stem and subdivision are whole numbers: CPA_Kmen, CPA_Podl,
// CPA_Diel, whether CPA_Diel is a whole number (1 or 0), VYM; ordered by stem, subdivision and
// part (null parts first), then by row key ID_PK, so the first row of a number is its first in
// the index order.
SqlCommand getParcelAreas(UCreateTable::Register reg);

// The indexes of the main database that have a statement (not those of a UNIQUE or PRIMARY KEY
// constraint): name, tbl_name, sql; in schema order, so running the statements again in that
// order makes them as they were.
SqlCommand getTableIndexes();
// Drops the index of the main database with that name (as getTableIndexes gives it).
SqlCommand dropIndex(const QString& name);

} // namespace areasql
