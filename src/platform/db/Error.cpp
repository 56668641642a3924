#include "platform/db/Error.h"
#include "platform/os/FileErrors.h"

#include <QFile>
#include <QList>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

Error::Error(const QString& message, int code, int extendedCode, const QString& sql)
    : std::runtime_error(message.toStdString())
    , mMessage(message)
    , mCode(code)
    , mExtendedCode(extendedCode)
    , mSql(sql)
{
}

Error failure(const QString& sqliteMessage, int code, int extendedCode, const QString& sql, const QString& path)
{
    const os::FileFault fault = os::classifySqlite(extendedCode);
    if (fault == os::FileFault::Other)
        return Error(sqliteMessage, code, extendedCode, sql);
    if (path.isEmpty() || path == QLatin1String(":memory:")) {
        return Error(fault == os::FileFault::DiskFull ? os::temporaryFolderErrorText(temporaryFolder(), fault)
                                                      : os::attachedDatabaseErrorText(fault),
                     code, extendedCode, sql);
    }
    return Error(os::databaseErrorText(path, fault), code, extendedCode, sql);
}

QString temporaryFolder()
{
    QList<QByteArray> candidates;
    if (sqlite3_temp_directory)
        candidates << QByteArray(sqlite3_temp_directory);
    candidates << qgetenv("SQLITE_TMPDIR") << qgetenv("TMPDIR") << QByteArrayLiteral("/var/tmp")
               << QByteArrayLiteral("/usr/tmp") << QByteArrayLiteral("/tmp") << QByteArrayLiteral(".");
    for (const QByteArray& folder : candidates) {
        struct stat st;
        if (!folder.isEmpty() && ::stat(folder.constData(), &st) == 0 && S_ISDIR(st.st_mode)
            && ::access(folder.constData(), W_OK | X_OK) == 0)
            return QFile::decodeName(folder);
    }
    return QStringLiteral(".");
}

} // namespace db
