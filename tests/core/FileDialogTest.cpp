/*
 * Drives the modal file dialogs of WidgetUi from within their own event loop. Each test queues a
 * zero-delay timer before the blocking call, so the lambda runs while the dialog is open, reads
 * its widgets and then closes or accepts it. What it sees goes into locals captured by reference,
 * which are checked after the call has returned. The widgets are found by the object names that
 * Qt's own dialog gives them, so a native system dialog would leave nothing to read.
 */
#include "core/WidgetUi.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

TEST(FileDialog, ListsFoldersAndFilesInSlovakWords)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Podklady")));
    {
        QFile f(dir.filePath(QStringLiteral("vlastnici.csv")));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // 3000 bytes divided by 1024 is 2.93, which the dialog has to show as "2,93 KiB" with a
        // decimal comma.
        f.write(QByteArray(3000, 'x'));
        f.flush();
        // The time is set after the flush, since a later write would replace it with the present
        // time.
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2026, 12, 17), QTime(15, 4)), QFileDevice::FileModificationTime));
    }

    QStringList titles;
    bool typeAndDateFit = false;
    QMap<QString, QStringList> rows;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        if (view) {
            const QAbstractItemModel* model = view->model();
            typeAndDateFit = view->header()->sectionSize(3)
                           > view->fontMetrics().horizontalAdvance(QStringLiteral("17.12.2026 15:04"))
                       && view->header()->sectionSize(2) > view->fontMetrics().horizontalAdvance(QStringLiteral("Priečinok"));
            (void)QTest::qWaitFor([&] { return model->rowCount(view->rootIndex()) == 2; }, 60000);
            // The folder is read in the background, so cells are copied once both entries are
            // there; after a timeout the check of two rows fails.
            for (int c = 0; c < 4; ++c)
                titles << model->headerData(c, Qt::Horizontal).toString();
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                QStringList row;
                for (int c = 0; c < 4; ++c)
                    row << model->index(r, c, view->rootIndex()).data().toString();
                // Rows are keyed by name, which makes the checks independent of the order in which
                // the model lists them.
                rows.insert(row.first(), row);
            }
        }
        // Closing happens even when the tree view was not found, otherwise the blocking call would
        // never return.
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    WidgetUi ui;
    EXPECT_EQ(ui.saveFileName(QStringLiteral("Uložiť ako"), dir.path(), QStringLiteral("CSV súbor (*.csv)")), QString());

    EXPECT_EQ(titles, (QStringList{"Názov", "Veľkosť", "Typ", "Dátum zmeny"}));
    EXPECT_TRUE(typeAndDateFit);
    ASSERT_EQ(rows.size(), 2);
    const QStringList folder = rows.value(QStringLiteral("Podklady"));
    ASSERT_EQ(folder.size(), 4);
    // A folder shows no size, and its time is that of the test run, so just the pattern of the
    // date is checked.
    EXPECT_EQ(folder.mid(1, 2), (QStringList{"", "Priečinok"}));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d$")).match(folder[3]).hasMatch())
        << folder[3].toStdString();
    EXPECT_EQ(rows.value(QStringLiteral("vlastnici.csv")),
              (QStringList{"vlastnici.csv", "2,93 KiB", "Súbor CSV", "17.12.2026 15:04"}));
}

// The choice of several files (the map window's open command) is the same Slovak dialog and
// gives back every file chosen.
TEST(FileDialog, ChoosesSeveralFiles)
{
    QTemporaryDir dir;
    for (const char* name : {"KN111111.vgi", "KN222222.vgi"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QString firstTitle;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        auto* view = dialog ? dialog->findChild<QTreeView*>(QStringLiteral("treeView")) : nullptr;
        auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
        if (view)
            firstTitle = view->model()->headerData(0, Qt::Horizontal).toString();
        if (name) {
            // Several names are given to Qt's dialog in quotes with a blank between them.
            name->setText(QStringLiteral("\"KN111111.vgi\" \"KN222222.vgi\""));
            // QFileDialog makes accept() protected, but it is public in QDialog, and the virtual
            // call still reaches the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();  // the Open button
        } else if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->close();
        }
    });
    WidgetUi ui;
    QStringList chosen = ui.openFileNames(QString(), dir.path(), QStringLiteral("Subory (*.vgi *.VGI)"));
    chosen.sort();
    EXPECT_EQ(chosen, (QStringList{dir.filePath("KN111111.vgi"), dir.filePath("KN222222.vgi")}));
    EXPECT_EQ(firstTitle, "Názov");
}
