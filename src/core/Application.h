#pragma once

#include <QApplication>
#include <QString>

namespace core {

// The program's application object, and its one net for failures: Qt cannot carry an exception
// through its event loop, so every event (input, paint, timer, a queued or invoked call, a
// deferred delete) is delivered inside a catch. A failure that no handler caught is shown in the
// exception box and the program goes on with its next event; a stop that was asked for
// (core::SilentAbort) ends its handler without a message. An event of another thread's loop has
// its failure shown on the GUI thread. The programs with windows and the tests create it in place
// of a plain QApplication.
class Application : public QApplication
{
public:
    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // Shows the text of a failure that reached the event loop, in the exception box; from another
    // thread it is queued to the GUI thread. Never throws.
    static void showEscapedFailure(const QString& message);
};

} // namespace core
