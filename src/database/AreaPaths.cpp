/*
 * Builds the paths of area databases and of the catalogue from fixed name parts, and tests area
 * codes.
 */
#include "database/AreaPaths.h"

#include "core/FileNames.h"
#include "platform/os/ProgramFolder.h"

namespace area {

bool isAreaCode(const QString& code)
{
    if (code.size() != 6)
        return false;
    // Compared by code unit, because QChar::isDigit would also accept the digits of other scripts.
    for (QChar c : code)
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
    return true;
}

QString folder(const QString& dbName)
{
    return os::ProgramFolder::file(QString(files::DatabaseFolder) + u'/' + dbName);
}

QString databaseFile(const QString& dbName)
{
    return folder(dbName) + u'/' + dbName + QString(files::DictionaryExtension);
}

QString cataloguePath()
{
    return os::ProgramFolder::file(files::DefaultCatalogue);
}

} // namespace area
