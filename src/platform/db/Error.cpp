#include "platform/db/Error.h"
#include "platform/os/FileErrors.h"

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
    return Error(os::databaseErrorText(path, fault), code, extendedCode, sql);
}

} // namespace db
