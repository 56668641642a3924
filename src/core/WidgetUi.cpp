#include "core/WidgetUi.h"

#include "core/TFErrorMsg.h"
#include "core/TFWarnMsg.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace {
QWidget* owner()
{
    return QApplication::activeWindow();
}

QString programTitle()
{
    return QStringLiteral("Ordavin");
}
} // namespace

QString WidgetUi::displayText(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void WidgetUi::error(const QString& message, const QString& code)
{
    TFErrorMsg FErrorMsg(owner());
    FErrorMsg.setLabelErrorMsg(message, code);
    FErrorMsg.exec();
}

void WidgetUi::warning(const QString& message)
{
    TFWarnMsg FWarnMsg(owner());
    FWarnMsg.setLabelErrorMsg(message);
    FWarnMsg.exec();
}

void WidgetUi::information(const QString& title, const QString& message)
{
    QMessageBox::information(owner(), title.isEmpty() ? programTitle() : title, displayText(message));
}

void WidgetUi::exceptionBox(const QString& message)
{
    QMessageBox::critical(owner(), programTitle(), displayText(message));
}

bool WidgetUi::question(const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Information, title.isEmpty() ? programTitle() : title,
                    displayText(message), QMessageBox::Yes | QMessageBox::No, owner());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

dialogs::Ui::Answer WidgetUi::confirm(const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? programTitle() : title, displayText(message),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort, owner());
    box.setDefaultButton(QMessageBox::Yes);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    default:
        return Answer::Abort;  // Abort, Esc and the close box keep the window open
    }
}

QString WidgetUi::openFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getOpenFileName(owner(), caption, dir, filter);
}

QString WidgetUi::saveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    return QFileDialog::getSaveFileName(owner(), caption, dir, filter);
}

QString WidgetUi::saveFileNameWithFilter(const QString& caption, const QString& dir, const QString& filters,
                                         QString* selectedFilter)
{
    QFileDialog dialog(owner(), caption, dir);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}

QString WidgetUi::existingDirectory(const QString& caption, const QString& dir)
{
    return QFileDialog::getExistingDirectory(owner(), caption, dir);
}
