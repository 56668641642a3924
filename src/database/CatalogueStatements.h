#pragma once

#include "database/SqlCommand.h"

#include <QStringList>
#include <QVariantList>

// The statements of the catalogue windows over the table databases: the organisation's rows in a
// chosen order and the duplicate check of an area code; and those of the owner change's year
// choice: an area's row and its periods. The organisation's rows are those whose dbName begins
// with its ICO (compared as a prefix, never as a pattern); an empty ICO stands for every row.
// Pure builders; values bound, the order field from a fixed list.
namespace catalogue {

// The ten columns of a catalogue row in table order.
const QStringList& rowColumns();
// The fields the lists sort by: CkuMenoSuboru, CKU, Rok, Mesiac, Nazov, dbObec, dbOkres.
const QStringList& sortFields();
// The organisation's rows (the ten columns) ordered by orderField (one of sortFields(), matched
// without regard to case, text in Slovak order; any other name orders by CkuMenoSuboru), then ID.
SqlCommand getOrganisationRows(const QString& ico, const QString& orderField);
// The number (numOfValue) of the organisation's rows other than exceptId with the area code cku.
SqlCommand countOtherRowsWithCku(const QString& ico, const QString& cku, qint64 exceptId);

// The whole catalogue row ID: the ten columns of rowColumns(), in that order.
SqlCommand getRow(qint64 id);
// Puts a row back as getRow read it: values are the ten columns of rowColumns() in that order, its
// ID included. Throws std::invalid_argument for another number of values.
SqlCommand restoreRow(const QVariantList& values);

// The catalogue row of an area: CKU, Rok of the first row (by ID) whose dbName begins with
// dbName.
SqlCommand getAreaRow(const QString& dbName);
// The periods of one area of one organisation: dbName, Mesiac, Rok of the rows whose CKU begins
// with the 8-character area code and whose dbName begins with the ICO; by ID.
SqlCommand getAreaPeriods(const QString& areaCode, const QString& ico);
// The month and year of an area database's catalogue row: Mesiac, Rok of the first row (by ID)
// whose dbName is dbName.
SqlCommand getAreaPeriod(const QString& dbName);

} // namespace catalogue
