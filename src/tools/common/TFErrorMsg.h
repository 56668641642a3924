#pragma once

#include "core/TFErrorMsg.h"

#include <QDateTime>

namespace tools {

// Appends "dd.MM.yyyy hh:mm:ss - " + msg to ErrorLogFile.log beside the tool (UTF-8). A failed
// write is reported on standard error and returns false; it never raises, so the error being
// logged is still shown.
bool appendErrorLog(const QString& msg, const QDateTime& when = QDateTime::currentDateTime());

// The tools' error window: the main program's TFErrorMsg whose label setter first logs every
// message with the code "???" in ErrorLogFile.log. GUI thread only.
class TFErrorMsg : public ::TFErrorMsg
{
    Q_OBJECT
public:
    using ::TFErrorMsg::TFErrorMsg;
    void setLabelErrorMsg(const QString& msg, const QString& msgCode);
};

} // namespace tools
