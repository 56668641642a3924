/*
 * Builds the one shared object on the first call of instance() and serves fixed catalogue names
 * that need no object.
 */
#include "tools/common/CGlobalVar.h"

#include "core/FileNames.h"

namespace tools {

CGlobalVar& CGlobalVar::instance()
{
    static CGlobalVar globalVar;
    return globalVar;
}

QString CGlobalVar::getRootDBFolderName()
{
    return files::DatabaseFolder;
}

QString CGlobalVar::getLocalFileToDatabase()
{
    return files::DefaultDatabaseFolder;
}

QString CGlobalVar::getDefaultDbName()
{
    return QStringLiteral("Default.add");
}

} // namespace tools
