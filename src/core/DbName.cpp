/*
 * Tests a name by length, reserved folder name and a list of allowed characters, so a separator or
 * dot fails it.
 */
#include "core/DbName.h"

namespace files {

namespace {
constexpr qsizetype kMaxDbNameLength = 50;
constexpr QLatin1String kCatalogueFolder{"Default"};
} // namespace

bool isValidDbName(const QString& dbName)
{
    if (dbName.isEmpty() || dbName.size() > kMaxDbNameLength)
        return false;
    if (dbName.compare(kCatalogueFolder, Qt::CaseInsensitive) == 0)
        return false;
    for (QChar c : dbName) {
        const char16_t u = c.unicode();
        // Compared by code because QChar::isLetterOrNumber() would also accept accented letters.
        const bool ok = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u == '-';
        if (!ok)
            return false;
    }
    return true;
}

} // namespace files
