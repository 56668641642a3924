// Closing the map window started from the main window saves its three files (the nested-object
// cache, the marked-object cache and the opened-maps list) each on its own: one that cannot be
// written (a full or read-only disk, else a refused folder) keeps its earlier file, skips none of
// the others, and is told in one exception box; the map window closes and the main window goes on.

#include "MainWindowWidgets.h"

#include "VGI/CDlznyVrstvy.h"
#include "VGI/COpenVgiSubor.h"
#include "VGI/CVrstvaVrstve.h"
#include "VGI/VgiObjects.h"
#include "core/FileNames.h"
#include "core/WidgetUi.h"
#include "map/TFVGI.h"
#include "mainwindow/TFZavo.h"
#include "support/FileSizeLimit.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <tuple>

namespace {

QByteArray squareMap()
{
    return "&V KN111111\n&R 10 0 100 100 1000\n&O KLADPAR 1\n&L P 90 10 K=1\n   L 10 10\n   L 10 90\n"
           "   L 90 90\n   L 90 10\n&T 50 50 '1' D=2 H=2.5 U=0\n&K\n";
}

const QByteArray kEarlierVrstvaVrstve = "A;1;2\r\n";
const QByteArray kEarlierDlzneVrstvy = "A;5-255\r\n";
const QByteArray kEarlierOpened = "/earlier/KN000000.vgi\r\n";

QByteArray earlierOf(const QString& relative)
{
    return relative == files::VrstvaVrstveFileName ? kEarlierVrstvaVrstve
           : relative == files::DlzneVrstvyFileName ? kEarlierDlzneVrstvy
                                                     : kEarlierOpened;
}

struct Case {
    const char* name;
    bool vrstvaVrstveFails;
    bool dlzneVrstvyFails;
    bool openedFails;
};

// How the small disk refuses the writes, with the reason the box gives.
struct Disk {
    const char* name;
    bool readOnly;  // mounted again read-only, else filled
    const char* reason;
};

} // namespace

class MapClosing : public ::testing::TestWithParam<std::tuple<Case, Disk>>
{
protected:
    void SetUp() override { previousUi = dialogs::setUi(&widgetUi); }
    void TearDown() override { dialogs::setUi(previousUi); }

    // Puts the file (relative to the program folder) with its earlier bytes on the failing disk,
    // the program folder keeping a link to it.
    void onFailingDisk(const QString& relative, const QByteArray& earlier, const QString& disk)
    {
        const QString target = disk + QLatin1Char('/') + QFileInfo(relative).fileName();
        writeFileWithFolders(target, earlier);
        writeFileWithFolders(folder.file(relative), "");
        QFile::remove(folder.file(relative));
        ASSERT_TRUE(QFile::link(target, folder.file(relative)));
        failing.append({relative, target});
    }

    WidgetUi widgetUi;
    dialogs::Ui* previousUi = nullptr;
    TempProgramFolder folder;
    struct Failing {
        QString relative;
        QString target;
    };
    QList<Failing> failing;
};

TEST_P(MapClosing, AFailedSaveIsToldOnceKeepsItsFileAndSkipsNoOther)
{
    const Case c = std::get<0>(GetParam());
    const Disk how = std::get<1>(GetParam());
    // The failing disk: a small one that is full or read-only, else a folder in which nothing can
    // be made.
    SmallDisk smallDisk(1024 * 1024);
    QTemporaryDir plainDir;
    const QString disk = smallDisk.mounted() ? smallDisk.path() : plainDir.path();

    folder.write("in/KN111111.vgi", squareMap());
    folder.write(files::VrstvaVrstveFileName, kEarlierVrstvaVrstve);
    folder.write(files::DlzneVrstvyFileName, kEarlierDlzneVrstvy);
    folder.write(files::OpenedFileTxt, kEarlierOpened);
    if (c.vrstvaVrstveFails)
        onFailingDisk(files::VrstvaVrstveFileName, kEarlierVrstvaVrstve, disk);
    if (c.dlzneVrstvyFails)
        onFailingDisk(files::DlzneVrstvyFileName, kEarlierDlzneVrstvy, disk);
    if (c.openedFails)
        onFailingDisk(files::OpenedFileTxt, kEarlierOpened, disk);

    std::optional<ReadOnlyFolder> refused;
    if (smallDisk.mounted()) {
        ASSERT_TRUE(how.readOnly ? smallDisk.setReadOnly(true) : smallDisk.fill(0));
    } else {
        refused.emplace(disk);
        if (!refused->holds())
            GTEST_SKIP() << "neither a small disk could be mounted nor a folder made read-only";
    }

    auto objects = std::make_unique<VgiObjects>();
    MapObjects = objects.get();
    struct Release {
        ~Release() { MapObjects = nullptr; }
    } release;
    // What this run changed in the caches (as the window's mark command and a read map do).
    objects->vrstvaVrstve().setLista(3, 4, QStringLiteral("A"));
    objects->dlznyVrstvy().setLista(7, QStringLiteral("A"), 100);
    objects->openVgiSubor().setFileChooser([&] { return QStringList{folder.file("in/KN111111.vgi")}; });

    {
        TFZavo w;
        MainWindowWidgets v(w);
        w.show();
        // The user's steps in the modal windows: add a map in the map window (the first time),
        // close it through "Súbor > Zatvoriť", and answer any box that opens then.
        QStringList boxes;
        bool firstRound = true, opened = false, closing = false;
        QTimer steps;
        QObject::connect(&steps, &QTimer::timeout, [&] {
            for (QWidget* top : QApplication::topLevelWidgets()) {
                if (auto* box = qobject_cast<QMessageBox*>(top); box && box->isVisible()) {
                    boxes << box->text();
                    box->button(QMessageBox::Ok)->click();
                    return;
                }
            }
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* map = qobject_cast<TFVGI*>(modal); map && map->isVisible() && !closing) {
                if (firstRound && !opened) {
                    opened = true;
                    // "Vložiť k súčastnému projektu": the caches keep what they hold
                    QTimer::singleShot(0, map->Zatvoriprojekt1, &QAction::trigger);  // out of this tick
                } else if (!firstRound || map->isPainted()) {
                    closing = true;
                    QTimer::singleShot(0, map->Exit1, &QAction::trigger);
                }
            }
        });
        steps.start(20);
        v.VGISbor1->trigger();  // returns once the map window has closed
        steps.stop();
        refused.reset();
        if (smallDisk.mounted() && how.readOnly) {
            ASSERT_TRUE(smallDisk.setReadOnly(false));
        }

        EXPECT_TRUE(closing) << "the map window was not closed by its menu";
        ASSERT_EQ(boxes.size(), 1) << boxes.join(" | ").toStdString();
        const QString message = boxes.front();
        for (const Failing& f : failing) {
            EXPECT_TRUE(message.contains(QFileInfo(f.relative).fileName())) << message.toStdString();
            EXPECT_EQ(fileBytes(f.target), earlierOf(f.relative)) << f.relative.toStdString() << " lost its earlier bytes";
            EXPECT_EQ(folderEntries(QFileInfo(f.target).path()).filter(QFileInfo(f.target).fileName()),
                      QStringList{QFileInfo(f.target).fileName()})
                << "a temporary file was left beside " << f.target.toStdString();
        }
        EXPECT_EQ(message.contains(" >>CVrstvaVrstve.saveListToTxt"), c.vrstvaVrstveFails) << message.toStdString();
        EXPECT_EQ(message.contains(" >>CDlznyVrstvy.saveListToTxt"), c.dlzneVrstvyFails) << message.toStdString();
        EXPECT_EQ(message.contains(" >>TFVGI.FormClose"), c.openedFails) << message.toStdString();
        if (smallDisk.mounted()) {
            EXPECT_TRUE(message.contains(QString::fromUtf8(how.reason))) << message.toStdString();
        }
        // The writes that could be made were made.
        if (!c.vrstvaVrstveFails) {
            EXPECT_TRUE(fileBytes(folder.file(files::VrstvaVrstveFileName)).startsWith("A;1;2\r\nA;3;4\r\n"))
                << fileBytes(folder.file(files::VrstvaVrstveFileName)).toStdString();
        }
        if (!c.dlzneVrstvyFails) {
            EXPECT_EQ(fileBytes(folder.file(files::DlzneVrstvyFileName)), "A;7-100;5-255\r\n");
        }
        if (!c.openedFails) {
            const QStringList paths = objects->openVgiSubor().getListVGIFilePath();
            ASSERT_EQ(paths.size(), 1);
            EXPECT_EQ(fileBytes(folder.file(files::OpenedFileTxt)), paths.front().toUtf8() + "\r\n");
        }

        // The main window goes on: it is shown, takes its next event and opens the map again.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_TRUE(w.isVisible());
        bool later = false;
        QTimer::singleShot(0, &w, [&later] { later = true; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return later; }, 60000));
        // With room on the disk again, the map window opens and closes as before, without a box.
        smallDisk.release();
        boxes.clear();
        firstRound = false;
        closing = false;
        steps.start(20);
        v.VGISbor1->trigger();
        steps.stop();
        EXPECT_TRUE(closing);
        EXPECT_TRUE(boxes.isEmpty()) << boxes.join(" | ").toStdString();
        for (const Failing& f : failing)
            EXPECT_NE(fileBytes(f.target), earlierOf(f.relative)) << f.relative.toStdString() << " was not written once there was room";
    }
}

INSTANTIATE_TEST_SUITE_P(Saves, MapClosing,
                         ::testing::Combine(::testing::Values(Case{"MarkedObjectCache", false, true, false},
                                                              Case{"BothCaches", true, true, false},
                                                              Case{"EveryFile", true, true, true}),
                                            ::testing::Values(Disk{"FullDisk", false, "na disku nie je dosť miesta"},
                                                              Disk{"ReadOnlyDisk", true,
                                                                   "disk je prístupný len na čítanie"})),
                         [](const ::testing::TestParamInfo<std::tuple<Case, Disk>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });
