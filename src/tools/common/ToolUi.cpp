/*
 * Routes the tools' errors either to a modal window or to standard error, following the platform
 * Qt actually started on.
 */
#include "tools/common/ToolUi.h"

#include "tools/common/TFErrorMsg.h"

#include <QApplication>
#include <QLabel>

#include <cstdio>

namespace tools {

namespace {
void printError(const QString& text)
{
    std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}
} // namespace

void chooseDisplayPlatform()
{
    // Empty counts the same as unset here, and a QT_QPA_PLATFORM already in the environment is
    // overwritten.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool isHeadless()
{
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("offscreen") || platform == QLatin1String("minimal");
}

void ToolUi::error(const QString& message, const QString& code)
{
    // Built and filled before the platform is checked, so both paths pass through
    // setLabelErrorMsg; only exec is skipped when headless, where nobody could close it.
    TFErrorMsg FErrorMsg(QApplication::activeWindow());
    FErrorMsg.setLabelErrorMsg(message, code);
    if (isHeadless()) {
        // The window runs the code on after the message; a terminal gets a line for each.
        printError(message);
        printError(TFErrorMsg::composeMessage(QString(), code));
    } else {
        FErrorMsg.exec();
    }
}

void ToolUi::exceptionBox(const QString& message)
{
    if (isHeadless())
        printError(message);
    else
        WidgetUi::exceptionBox(message);
}

} // namespace tools
