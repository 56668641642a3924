#include "core/Application.h"

#include "core/Error.h"
#include "core/Feedback.h"
#include "platform/dialogs/Ui.h"

#include <QThread>

namespace core {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const SilentAbort&) {
        // the stop the user or a closing window asked for: nothing to tell
    } catch (const std::exception& e) {
        QString message;
        try {
            message = errorMessage(e);
        } catch (...) {
            message = QStringLiteral("Neznáma chyba.");
        }
        showEscapedFailure(message);
    } catch (...) {
        showEscapedFailure(QStringLiteral("Neznáma chyba."));
    }
    return false;
}

void Application::showEscapedFailure(const QString& message)
{
    try {
        QCoreApplication* app = QCoreApplication::instance();
        if (app && QThread::currentThread() != app->thread()) {
            QMetaObject::invokeMethod(app, [message] { showEscapedFailure(message); }, Qt::QueuedConnection);
            return;
        }
        qWarning("%s", qUtf8Printable(message));
        dialogs::ui().exceptionBox(message);
    } catch (...) {
        // the box itself failed (no memory): the program still goes on
    }
}

} // namespace core
