#pragma once

#include <QString>

namespace files {

// Whether dbName, the name of an area database in the catalogue, may become a folder and a file
// name under Database/: not empty, at most 50 characters, only the ASCII letters and digits, '_'
// and '-', and not the catalogue's folder "Default" in any case. Rejects "", ".", "..", "a/b",
// "a\b", names with blanks or accented letters and the like. The program opens only the areas
// whose name passes, and the update tool migrates only those. Pure; any thread.
bool isValidDbName(const QString& dbName);

} // namespace files
