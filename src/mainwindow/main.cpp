#include "core/WidgetUi.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    WidgetUi widgetUi;
    dialogs::setUi(&widgetUi);
    QMainWindow w;
    w.setWindowTitle(QStringLiteral("Ordavin"));
    w.show();
    const int rc = app.exec();
    dialogs::setUi(nullptr);
    return rc;
}
