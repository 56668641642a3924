#include "core/WidgetUi.h"
#include "mainwindow/TFZavo.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/SingleInstance.h"

#include <QApplication>
#include <QTimer>

// ordvin: one running copy per user; the data modules, then the main window; the start-up
// sequence once the window is shown. A failed start-up ends the program with exit code 1.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    os::SingleInstance singleCopy;
    if (!singleCopy.tryAcquire())
        return 0;  // another copy runs: end silently, no window, no message

    QApplication::setApplicationName(QStringLiteral("ordvin"));
    QApplication::setApplicationDisplayName(QStringLiteral("Ordavin"));

    os::ProgramFolder::makeCurrent();  // logs under bare names land in the program folder

    WidgetUi widgetUi;
    dialogs::setUi(&widgetUi);

    // The data modules are created here, in this order, before the main window:
    // TDM (the area database), TDM_VectorGraf (the map's), TDMDefault (the catalogue).

    int rc = 0;
    {
        TFZavo FZavo;
        FZavo.show();
        QTimer::singleShot(0, &FZavo, [&FZavo] {
            if (!FZavo.startUp())
                QCoreApplication::exit(1);
        });
        rc = app.exec();
    }
    dialogs::setUi(nullptr);
    return rc;
}
