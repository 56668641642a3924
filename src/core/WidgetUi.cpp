/*
 * Shows the program's messages, questions and file choices as modal dialogs and turns their
 * outcome into plain return values. Each call builds its dialog on the stack, runs it with a
 * nested event loop and returns once the user has closed it, so no dialog outlives its call. The
 * file choosers all pass through prepare(), which swaps in the Slovak column proxy before the
 * dialog is run; those that return one path finish in chosenFile(). An empty result there means
 * that nothing was chosen.
 */
#include "core/WidgetUi.h"

#include "core/TFErrorMsg.h"
#include "core/TFWarnMsg.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QTreeView>

namespace {
// Null when none of the program's windows is active; the dialog then opens without a parent.
QWidget* owner()
{
    return QApplication::activeWindow();
}

QString programTitle()
{
    return QStringLiteral("Ordavin");
}

// The columns of the file dialog's list in Slovak words of ours: Qt's Slovak translation lacks
// some of them ("Folder"), and Qt writes sizes and dates in the system's locale.
class SlovakFileColumns : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    // Only the captions of the four known columns are replaced; other roles and further sections
    // come from the file model.
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        static const char* const titles[] = {"Názov", "Veľkosť", "Typ", "Dátum zmeny"};
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < 4)
            return QString::fromUtf8(titles[section]);
        return QIdentityProxyModel::headerData(section, orientation, role);
    }

    // Rewrites just the displayed text of size, type and date. The name column and other roles,
    // such as icons, pass through, as does everything when the source is not a QFileSystemModel.
    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        // The index belongs to this proxy, while fileInfo() expects one of the file model's own,
        // hence mapToSource().
        const QFileInfo info = files->fileInfo(mapToSource(index));
        const QLocale slovak(QLocale::Slovak, QLocale::Slovakia);
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : slovak.formattedDataSize(info.size());
        case 2:
            if (info.isDir())
                return QStringLiteral("Priečinok");
            // suffix() is the part after the last dot: "data.tar.gz" shows as "Súbor GZ", and a
            // name without a dot as plain "Súbor".
            return info.suffix().isEmpty() ? QStringLiteral("Súbor")
                                           : QStringLiteral("Súbor %1").arg(info.suffix().toUpper());
        case 3:
            return info.lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// Qt's own file dialog (the same on every desktop) with the Slovak columns.
void prepare(QFileDialog& dialog)
{
    // Has to come first: the proxy model and the "treeView" child looked up below exist only for
    // Qt's own dialog, not for a native one.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The dialog is the proxy's parent and deletes it.
    dialog.setProxyModel(new SlovakFileColumns(&dialog));
    // The type and the date show whole beside a narrower name column.
    if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        // Widths are measured in the list's own font, so they follow its size. The type and date
        // columns fit a sample text plus 16 pixels; the size column keeps its default width.
        const QFontMetrics metrics = list->fontMetrics();
        list->header()->resizeSection(0, metrics.horizontalAdvance(QLatin1Char('x')) * 26);
        list->header()->resizeSection(2, metrics.horizontalAdvance(QStringLiteral("Súbor XLSX")) + 16);
        list->header()->resizeSection(3, metrics.horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 16);
    }
}

// Runs the dialog and returns the first chosen path, or an empty string when it is cancelled. In
// that case selectedFilter is left untouched, so a caller must test the path before using the
// filter.
QString chosenFile(QFileDialog& dialog, QString* selectedFilter = nullptr)
{
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    if (selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    return dialog.selectedFiles().first();
}
} // namespace

QString WidgetUi::displayText(const QString& text)
{
    QString t = text;
    // The pair has to be replaced before the lone carriage return: "a\r\nb\rc" becomes "a\nb\nc",
    // while the other order would put an empty line between a and b.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

void WidgetUi::error(const QString& message, const QString& code)
{
    // A new window for each error; exec() blocks until it is closed. The text goes in as it is,
    // without displayText().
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
    // Yes is the default button, so Enter answers true; any way out other than Yes gives false.
    QMessageBox box(QMessageBox::Information, title.isEmpty() ? programTitle() : title,
                    displayText(message), QMessageBox::Yes | QMessageBox::No, owner());
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

dialogs::Ui::Answer WidgetUi::confirm(const QString& title, const QString& message)
{
    QMessageBox box(QMessageBox::Question, title.isEmpty() ? programTitle() : title, displayText(message),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Abort, owner());
    // Enter answers Yes here too, so the caller goes ahead unless the user picks something else.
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
    QFileDialog dialog(owner(), caption, dir, filter);
    prepare(dialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(dialog);
}

QStringList WidgetUi::openFileNames(const QString& caption, const QString& dir, const QString& filter)
{
    QFileDialog dialog(owner(), caption, dir, filter);
    prepare(dialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    // chosenFile() would keep only the first path, so the whole list is taken here; cancelling
    // gives an empty list.
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString WidgetUi::saveFileName(const QString& caption, const QString& dir, const QString& filter)
{
    QFileDialog dialog(owner(), caption, dir, filter);
    prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return chosenFile(dialog);
}

QString WidgetUi::saveFileNameWithFilter(const QString& caption, const QString& dir, const QString& filters,
                                         QString* selectedFilter)
{
    QFileDialog dialog(owner(), caption, dir);
    prepare(dialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // The filters arrive as one string and are cut at each ";;": "A (*.a);;B (*.b)" becomes two
    // entries. The one in force at acceptance is handed back through selectedFilter, which may be
    // null.
    dialog.setNameFilters(filters.split(QStringLiteral(";;")));
    return chosenFile(dialog, selectedFilter);
}

QString WidgetUi::existingDirectory(const QString& caption, const QString& dir)
{
    QFileDialog dialog(owner(), caption, dir);
    prepare(dialog);
    dialog.setFileMode(QFileDialog::Directory);
    // Directory mode makes the result a folder; this option also hides the files in the list.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    return chosenFile(dialog);
}
