#include "platform/db/Error.h"

namespace db {

Error::Error(const QString& message, int code, int extendedCode, const QString& sql)
    : std::runtime_error(message.toStdString())
    , mMessage(message)
    , mCode(code)
    , mExtendedCode(extendedCode)
    , mSql(sql)
{
}

} // namespace db
