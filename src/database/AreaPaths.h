#pragma once

#include <QString>

// Where an area database and the catalogue live under the program folder, and the one check of
// a dbName before it becomes a path. Pure functions; any thread.
namespace area {

// True for a name that can only be a single folder directly under Database/: not empty, at
// most 50 characters, only letters, digits, '_' and '-', and not the catalogue's folder
// "Default". Rejects "", ".", "..", "a/b", "a\b" and the like.
bool isValidDbName(const QString& dbName);
// <program folder>/Database/<dbName> (no check).
QString folder(const QString& dbName);
// <program folder>/Database/<dbName>/<dbName>.add (no check).
QString databaseFile(const QString& dbName);
// <program folder>/Database/Default/Default.add.
QString cataloguePath();

} // namespace area
