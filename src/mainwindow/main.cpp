#include "core/Application.h"
#include "core/WidgetUi.h"
#include "mainwindow/Ordvin.h"
#include "platform/os/FileErrors.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/QtTranslation.h"
#include "platform/os/SingleInstance.h"

// ordvin: one running copy per user. It takes no arguments.
int main(int argc, char** argv)
{
    os::ignoreFileSizeSignal();  // a write beyond the file-size limit fails and is told, not fatal
    core::Application app(argc, argv);  // a failure no window caught is shown, and the program goes on
    os::SingleInstance singleCopy;
    if (!singleCopy.tryAcquire())
        return 0;  // another copy runs: end silently, no window, no message

    QApplication::setApplicationName(QStringLiteral("ordvin"));
    // No display name: the desktop would append it to the main window's caption, which shows
    // "Zavo-Ordavin_Verzia:..." as it stands.
    os::ProgramFolder::makeCurrent();  // logs under bare names land in the program folder
    os::installQtTranslation();        // Qt's own dialogs and buttons in Slovak, as the program

    WidgetUi widgetUi;
    dialogs::setUi(&widgetUi);
    const int rc = runOrdvin();
    dialogs::setUi(nullptr);
    return rc;
}
