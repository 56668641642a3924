/*
 * A print dialog that lays out and previews the owner-change report. setParametre hands over the
 * indicator, data and parameters and has to run before the dialog is shown, because showEvent
 * reads the indicator to decide whether to start the preview. The preview takes the report's name
 * from an ini file through reportFile, joins it with the rows in composite and passes the result
 * to the report library. Failures on the way end in one error box.
 */
#include "ownerchange/TFTlacoveZostavy.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "ownerchange/OwnerComparison.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/FileErrors.h"
#include "platform/os/ProgramFolder.h"
#include "report/Composite.h"
#include "report/Output.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>

namespace {

// A plain file name of a report: no folder, no "..", the template suffix.
bool isPlainReportName(const QString& name)
{
    // The name is appended to a folder path, so separators and ".." are refused to keep it inside
    // that folder. The size test rejects a name that is nothing but the suffix, and the last one
    // rejects blanks at either end.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."))
        && name.endsWith(files::ReportTemplateExtension) && name.size() > int(files::ReportTemplateExtension.size())
        && name.trimmed() == name;
}

} // namespace

TFTlacoveZostavy::TFTlacoveZostavy(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Tlač"));
    resize(837, 627);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize s = screen->availableGeometry().size();
        // The minimum nearly fills the screen and outweighs the size set above: an available area
        // of 1920 x 1040 gives at least 1900 x 990. qMax keeps a very small screen from giving a
        // negative size.
        setMinimumSize(qMax(0, s.width() - 20), qMax(0, s.height() - 50));
    }
    Panel_Menu = new QFrame(this);
    Panel_Menu->setObjectName(QStringLiteral("Panel_Menu"));
    Panel_Menu->setFrameShape(QFrame::StyledPanel);
    Button_Preview = new QPushButton(QStringLiteral("Prehľad"), Panel_Menu);
    Button_Preview->setObjectName(QStringLiteral("Button_Preview"));
    Button_Preview->setGeometry(8, 8, 177, 28);
    PageControl1 = new QTabWidget(Panel_Menu);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Panel_Zostava = new QFrame(this);
    Panel_Zostava->setObjectName(QStringLiteral("Panel_Zostava"));
    connect(Button_Preview, &QPushButton::clicked, this, &TFTlacoveZostavy::Button_PreviewClick);
}

void TFTlacoveZostavy::setParametre(const QString& indicator, const QString& captionPart, const db::Rows& dataset,
                                   const QStringList& parameters)
{
    setWindowTitle(windowTitle() + u'_' + captionPart);
    iniFileIndicator = indicator;
    mDataset = dataset;
    params = parameters;
}

// Looks the name up, checks it and makes sure the template is in ReportFolder. Returns the bare
// file name, not a path, and throws core::Error when any step fails.
QString TFTlacoveZostavy::reportFile(const QString& indicator)
{
    const ini::IniFile ini(os::ProgramFolder::file(files::FastReportIni));
    // The indicator serves as both section and key, as the message below shows with [%2] %2=.
    const QString name = ini.value(indicator, indicator);
    if (name.isEmpty())
        throw core::Error(QStringLiteral("V súbore %1 chýba názov zostavy [%2] %2=.").arg(files::FastReportIni, indicator));
    if (!isPlainReportName(name))
        throw core::Error(QStringLiteral("Názov zostavy '%1' v súbore %2 nie je názov súboru *%3.")
                              .arg(name, files::FastReportIni, files::ReportTemplateExtension));
    const QString target = os::ProgramFolder::file(QString(files::ReportFolder) + u'/' + name);
    // The default is copied only when the target is missing, so a template already in ReportFolder
    // is never overwritten.
    if (!QFileInfo::exists(target)) {
        const QString source = os::ProgramFolder::file(QString(files::DefReportFolder) + u'/' + name);
        if (!QFileInfo::exists(source))
            throw core::Error(QStringLiteral("Zostava %1 neexistuje ani v priečinku %2, ani v %3.")
                                  .arg(name, files::ReportFolder, files::DefReportFolder));
        try {
            os::copyFile(source, target);
        } catch (const os::FileError& e) {
            // Turns the file error into one that names the report and the folder.
            throw core::Error(QStringLiteral("Zostavu %1 sa nepodarilo skopírovať do priečinka %2: %3.")
                                  .arg(name, files::ReportFolder, os::faultText(e.fault(), e.path())));
        }
    }
    return name;
}

report::Composite TFTlacoveZostavy::composite(const QString& reportName, const db::Rows& rows, const QStringList& parameters)
{
    // The owner lists keep their "\n\r" separators; the print shows each as one line break.
    db::Rows shown = rows;
    // Works on the copy, so mDataset keeps its separators and a further preview starts from the
    // same data. Only string values are touched; numbers and nulls keep their types.
    for (QVariantList& row : shown.rows)
        for (QVariant& value : row)
            if (value.typeId() == QMetaType::QString && value.toString().contains(zmena::kLineSeparator))
                value = value.toString().replace(zmena::kLineSeparator, QStringLiteral("\n"));
    report::Composite composite;
    report::Component& part = composite.add(reportName, std::move(shown));
    // Parameters are known to the report by position, so the order given to setParametre matters.
    for (int i = 0; i < parameters.size(); ++i)
        part.params.set(i, parameters.at(i));
    return composite;
}

void TFTlacoveZostavy::Button_PreviewClick()
{
    // For any other indicator the button does nothing.
    if (iniFileIndicator != QLatin1String(kZmenaVlastnikov))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        std::optional<report::Document> doc;
        try {
            doc = report::layoutResponsive(composite(reportFile(iniFileIndicator), mDataset, params), this);
        } catch (const std::exception& e) {
            // Adds the class of the error and the step it came from; the outer handler then shows
            // the message.
            throw core::Error(core::errorMessage(e) + QStringLiteral("  -  ") + core::errorClassName(e)
                              + QStringLiteral("TFTlacoveZostavy.tlacZmenaVlastnikovFastRep"));
        }
        // Restored before the preview opens, so that the user does not work in it under a wait
        // cursor.
        QApplication::restoreOverrideCursor();
        if (doc)
            report::preview(*doc, report::previewAt(30), this);
    } catch (const std::exception& e) {
        // An error from the layout arrives with the wait cursor still set, one from the preview
        // after it was restored, hence the test.
        if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        dialogs::ui().error(QStringLiteral("TFTlacoveZostavy.showSestava>> ") + core::errorClassName(e) + QStringLiteral(" - ")
                                + core::errorMessage(e),
                            QStringLiteral("???"));
    }
}

void TFTlacoveZostavy::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The first activation of the owner-change print starts the preview by itself.
    if (!onlyOneProcess && iniFileIndicator == QLatin1String(kZmenaVlastnikov)) {
        // Set before the click is queued, so hiding and showing the dialog again does not start a
        // second preview.
        onlyOneProcess = true;
        // The zero timer lets showEvent finish and the event loop run first; a direct click would
        // do the layout inside the show event.
        QTimer::singleShot(0, this, [this] { Button_Preview->click(); });
    }
}

void TFTlacoveZostavy::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Panel_Menu->setGeometry(0, 0, 193, height());
    Panel_Zostava->setGeometry(193, 0, width() - 193, height());
    // The button ends at pixel row 35 (8 + 28 - 1), so the tabs begin at 45. In a panel 627 high
    // they are 571 high and leave a small margin at the bottom.
    PageControl1->setGeometry(0, Button_Preview->geometry().bottom() + 10, 193, Panel_Menu->height() - 10 - 46);
}

void TFTlacoveZostavy::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // With Shift held the keys below skip the focus handling and go to QDialog.
    const bool plain = !(event->modifiers() & Qt::ShiftModifier);
    if (plain && focusWidget() && focusWidget()->inherits("QLineEdit")) {
        // In a line edit Enter moves on like Down. Returning here keeps the key from QDialog,
        // where Enter could press a default button.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Down) {
            focusNextChild();
            return;
        }
        if (event->key() == Qt::Key_Up) {
            focusPreviousChild();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}
