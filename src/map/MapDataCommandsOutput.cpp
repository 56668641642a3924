/*
 * Sends the window's map picture to a printer or a BMP file, and runs the settings dialog.
 * Printing and saving both start from the current bitmap and return quietly when there is none.
 * Print and write failures end in a message box.
 */
#include "map/MapDataCommands.h"

#include "map/MapPrint.h"
#include "map/TFBaseConfig.h"
#include "map/TFVGI.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/FileErrors.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPrinter>
#include <QSaveFile>

void MapDataCommands::print(TFVGI& w)
{
    if (!w.isPainted())
        return;
    const COnePXHowMuchCM& t = w.vgi().onePXHowMuchCM();
    const QImage picture = w.bitmap();
    if (picture.isNull())
        return;
    // The place texts are looked up for the area from pixel 10 to 80 short of the far edge: 10 to
    // 920 across a picture 1000 wide.
    const double left = t.getPointY(10), top = t.getPointX(10);
    const double right = t.getPointY(picture.width() - 80), bottom = t.getPointX(picture.height() - 80);
    MapPrintTexts texts;
    texts.obec = w.vgi().imageCanvas().getObecByDomain(left, top, right, bottom);
    texts.okres = w.vgi().imageCanvas().getOkresByDomain(left, top, right, bottom);
    texts.mapa = w.ComboBox_DetailParcel->currentText();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(false);
    printer.setFromTo(1, 1);
    if (!choosePrinter(printer))
        return;
    // Taken after the printer dialog, so time spent there doesn't age the printed date.
    texts.date = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        printMapPicture(printer, picture, t.getYmax() - t.getYmin(), texts);
    } catch (const std::exception& e) {
        // Qt stacks override cursors, so each path pops once, here before the box waits for the
        // user.
        QApplication::restoreOverrideCursor();
        dialogs::ui().exceptionBox(core::errorMessage(e));
        return;
    }
    QApplication::restoreOverrideCursor();
}

void MapDataCommands::saveAs(TFVGI& w)
{
    if (w.bitmap().isNull())
        return;
    QString path = dialogs::ui().saveFileName(QStringLiteral("Uložiť ako ..."), QDir::currentPath(),
                                              QStringLiteral("bmp file (*.bmp)"));
    if (path.isEmpty())
        return;
    // "plan" becomes "plan.bmp"; "plan.png" keeps its name and still receives BMP data.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    // QSaveFile writes to a temporary file, so a throw before the commit leaves an existing file
    // as it was.
    QSaveFile file(path);
    try {
        if (!file.open(QIODevice::WriteOnly) || !w.bitmap().convertToFormat(QImage::Format_RGB888).save(&file, "BMP"))
            throw os::FileError(os::FileAction::Write, file);
        os::commitSaveFile(file);
    } catch (const os::FileError& e) {
        dialogs::ui().warning(e.message());
    }
}

void MapDataCommands::configure(TFVGI& w)
{
    TFBaseConfig dialog(&w);
    runModal(dialog);
    // Read back however the dialog was closed.
    w.Vynaiparcelu1->setEnabled(CGlobalVar::instance().GetSettingVyznacitParcelu());
}
