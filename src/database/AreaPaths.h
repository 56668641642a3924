#pragma once

#include "core/DbName.h"

#include <QString>

// Where an area database and the catalogue live under the program folder, and the checks of a
// dbName and an area code before they become part of a path. Pure functions; any thread.
namespace area {

// Whether code is exactly six ASCII digits (the only form of a cadastral area's code that may
// become part of a file name: the import's tables, the map files).
bool isAreaCode(const QString& code);

// The rule for a dbName before it becomes part of a path, shared with the update tool.
using files::isValidDbName;

// <program folder>/Database/<dbName> (no check).
QString folder(const QString& dbName);
// <program folder>/Database/<dbName>/<dbName>.add (no check).
QString databaseFile(const QString& dbName);
// <program folder>/Database/Default/Default.add.
QString cataloguePath();

} // namespace area
