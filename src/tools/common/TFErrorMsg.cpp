#include "tools/common/TFErrorMsg.h"

#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/os/ProgramFolder.h"

#include <cstdio>

namespace tools {

bool appendErrorLog(const QString& msg, const QDateTime& when)
{
    try {
        CKiszolgalo::WriteFile(when.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss - ")) + msg,
                               os::ProgramFolder::file(files::ErrorLogFile));
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", core::errorMessage(e).toLocal8Bit().constData());
        return false;
    }
}

void TFErrorMsg::setLabelErrorMsg(const QString& msg, const QString& msgCode)
{
    if (msgCode == QLatin1String("???"))
        appendErrorLog(msg);
    ::TFErrorMsg::setLabelErrorMsg(msg, msgCode);
}

} // namespace tools
