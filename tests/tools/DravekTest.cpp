#include "ToolFixtures.h"

#include "core/Error.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/FileErrors.h"
#include "support/FileSizeLimit.h"
#include "support/ImmutableFile.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"
#include "tools/dravek/CopyJob.h"
#include "tools/dravek/TProgress.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include <functional>

namespace {

class RecordingSink : public dravek::CopySink
{
public:
    void labels(const QString& od, const QString& to) override { labelPairs << od + QStringLiteral(" -> ") + to; }
    void bars(int reszletes, int teljes) override { barValues << QPoint(reszletes, teljes); }
    void note(const QString& text) override { notes << text; }
    QStringList labelPairs;
    QList<QPoint> barValues;
    QStringList notes;
};

const char* const kItems[] = {"ordvin", "velmor", "dravek", "Reporty/Rep1.pts", "Help/Ordvin.html",
                              "Database/Default/CreateTables.sql", "Images/openbook.bmp", "DefReporty/FastReport.ini"};

// An installation (its install folder inst) with the old version of every item and a staging
// folder with the new one, less the items named in missing.
void makeInstallation(const QString& inst, const QStringList& missing = {})
{
    for (const char* item : kItems) {
        const QString rel = QLatin1String(item);
        writeFileWithFolders(inst + u'/' + rel, "old " + QByteArray(item));
        if (!missing.contains(rel.section(u'/', 0, 0)) && !missing.contains(rel))
            writeFileWithFolders(inst + QStringLiteral("/tempDir/") + rel, "new " + QByteArray(item));
    }
    writeFileWithFolders(inst + QStringLiteral("/Reporty/stale.pts"), "removed with the old folder");
    writeFileWithFolders(inst + QStringLiteral("/tempDir/Reporty/sub/Rep2.pts"), "nested");
}

void makeInstallation(const ToolInstall& t, const QStringList& missing = {})
{
    makeInstallation(t.inst(), missing);
}

} // namespace

TEST(Dravek, NormalRunReplacesEveryItemAndEndsWithTheWholeBarFull)
{
    ToolInstall t;
    makeInstallation(t);
    RecordingSink sink;
    dravek::copyProgramFiles(t.folder(), sink);

    for (const char* item : kItems)
        EXPECT_EQ(t.read(QLatin1String(item)), "new " + QByteArray(item)) << item;
    EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("Reporty/stale.pts"))));
    EXPECT_EQ(t.read(QStringLiteral("Reporty/sub/Rep2.pts")), QByteArray("nested"));
    EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("Reporty.old"))));
    EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("Reporty.new"))));
    EXPECT_EQ(t.result(), QStringLiteral("True"));
    EXPECT_TRUE(sink.notes.isEmpty());
    ASSERT_EQ(sink.labelPairs.size(), dravek::kStepCount);
    EXPECT_EQ(sink.labelPairs[0], t.file(QStringLiteral("tempDir/ordvin")) + QStringLiteral(" -> ") + t.file(QStringLiteral("ordvin")));
    EXPECT_EQ(sink.labelPairs[4],
              t.file(QStringLiteral("tempDir/Help/*.*")) + QStringLiteral(" -> ") + t.file(QStringLiteral("Help/*.*")));
    EXPECT_EQ(sink.barValues.mid(0, 2), (QList<QPoint>{{1, 1}, {0, 1}}));
    EXPECT_EQ(sink.barValues.last(), QPoint(1, 8));
}

TEST(Dravek, MissingOptionalItemsKeepTheInstalledOnesAndMissingRequiredOnesFail)
{
    struct Case { QStringList missing; bool ok; } cases[] = {
        {{QStringLiteral("velmor"), QStringLiteral("Help"), QStringLiteral("DefReporty")}, true},
        {{QStringLiteral("ordvin")}, false},
        {{QStringLiteral("Database/Default/CreateTables.sql")}, false},
    };
    for (const Case& c : cases) {
        ToolInstall t;
        makeInstallation(t, c.missing);
        RecordingSink sink;
        if (c.ok) {
            dravek::copyProgramFiles(t.folder(), sink);
            EXPECT_EQ(t.result(), QStringLiteral("True"));
            EXPECT_EQ(sink.notes.size(), c.missing.size());
            EXPECT_EQ(sink.barValues.last(), QPoint(1, 8));
        } else {
            // Refused before the first step: nothing of the installation changed.
            const QStringList before = t.snapshot();
            EXPECT_THROW(dravek::copyProgramFiles(t.folder(), sink), core::Error);
            EXPECT_EQ(t.snapshot().join(u'\n').toStdString(), before.join(u'\n').toStdString());
            EXPECT_TRUE(sink.labelPairs.isEmpty());
        }
        for (const char* item : kItems) {
            const QString rel = QLatin1String(item);
            if (c.missing.contains(rel.section(u'/', 0, 0)) || c.missing.contains(rel)) {
                EXPECT_EQ(t.read(rel), "old " + QByteArray(item)) << item;
            }
        }
    }
}

TEST(Dravek, ALinkInTheInstalledHelpToAFolderOutsideIsRemovedAsALinkOnly)
{
    ToolInstall t;
    makeInstallation(t);
    const QString outside = t.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QFile(outside + QStringLiteral("/precious.txt")).open(QIODevice::WriteOnly);
    QFile::link(outside, t.file(QStringLiteral("Help/ext")));
    RecordingSink sink;
    dravek::copyProgramFiles(t.folder(), sink);
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/precious.txt")));
    EXPECT_FALSE(QFileInfo(t.file(QStringLiteral("Help/ext"))).isSymLink());
    EXPECT_EQ(t.read(QStringLiteral("Help/Ordvin.html")), QByteArray("new Help/Ordvin.html"));
}

// Whatever the run would stop at is found before it changes anything: a staged item that is a
// link (never followed), a target reached through a link that leads outside the install folder, a
// folder that cannot be written, a result file that is a link. The reason names the entry.
TEST(Dravek, ARunThatCannotCompleteIsRefusedBeforeAnyChange)
{
    struct Case {
        const char* name;
        std::function<void(const ToolInstall&)> spoil;
        const char* named;  // below the root, in the reason
    };
    const auto linkTo = [](const QString& target, const QString& link) {
        QDir(link).removeRecursively();
        QFile::remove(link);
        QFile::link(target, link);
    };
    const Case cases[] = {
        {"staged program is a link",
         [&](const ToolInstall& t) { linkTo(t.file("tempDir/velmor"), t.file("tempDir/ordvin")); }, "inst/tempDir/ordvin"},
        {"staged program is a dangling link",
         [&](const ToolInstall& t) { linkTo(t.root() + "/gone", t.file("tempDir/ordvin")); }, "inst/tempDir/ordvin"},
        {"staged folder is a link",
         [&](const ToolInstall& t) { linkTo(t.file("Help"), t.file("tempDir/Help")); }, "inst/tempDir/Help"},
        // A link inside a staged folder would be installed pointing wherever the package said.
        {"relative link to a file outside, inside a staged folder",
         [&](const ToolInstall& t) {
             QFile(t.root() + "/outside.html").open(QIODevice::WriteOnly);
             linkTo("../../../outside.html", t.file("tempDir/Help/x.html"));
         },
         "inst/tempDir/Help/x.html"},
        {"absolute link to a folder outside, deep inside a staged folder",
         [&](const ToolInstall& t) {
             QDir().mkpath(t.root() + "/outside");
             QDir().mkpath(t.file("tempDir/Reporty/sub/deeper"));
             linkTo(t.root() + "/outside", t.file("tempDir/Reporty/sub/deeper/ext"));
         },
         "inst/tempDir/Reporty/sub/deeper/ext"},
        {"Database linked outside",
         [&](const ToolInstall& t) {
             QDir().mkpath(t.root() + "/data/Default");
             linkTo(t.root() + "/data", t.file("Database"));
         },
         "inst/Database"},
        {"target folder read-only",
         [](const ToolInstall& t) {
             QFile(t.file("Database/Default")).setPermissions(QFile::ReadOwner | QFile::ExeOwner);
         },
         "inst/Database/Default"},
        {"result file is a link",
         [&](const ToolInstall& t) {
             QDir().mkpath(t.file("tempDir/UpdateDB"));
             linkTo(t.file("ordvin"), t.file("tempDir/UpdateDB/InstallPath.ini"));
         },
         "inst/tempDir/UpdateDB/InstallPath.ini"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolInstall t;
        makeInstallation(t);
        c.spoil(t);
        RecordingSink sink;
        expectRefusedBeforeAnyChange(
            t, [&] { dravek::copyProgramFiles(t.folder(), sink); }, t.root() + u'/' + QLatin1String(c.named),
            t.file("Database/Default"));
        EXPECT_TRUE(sink.labelPairs.isEmpty());
    }
}

// A refusal before any change tells why a folder cannot be written, in the shared words: the
// target folder of a copy and the result's folder, each without write bits or immutable, and an
// installation on a read-only disk.
TEST(Dravek, ARefusalTellsWhyAFolderCannotBeWritten)
{
    const UnwritablePlace places[] = {
        {"Database/Default", "Do priečinka %1 sa nedá zapísať: %2. Inštalácia sa nezmenila."},
        {"tempDir/UpdateDB", "Výsledok inštalácie %1/InstallPath.ini sa nedá zapísať: %2. Inštalácia sa nezmenila."},
    };
    expectRefusalsTellWhyAFolderCannotBeWritten(
        [](const QString& inst) {
            makeInstallation(inst);
            QDir().mkpath(inst + QStringLiteral("/tempDir/UpdateDB"));
        },
        places,
        [](const tools::InstallFolder& folder) {
            RecordingSink sink;
            dravek::copyProgramFiles(folder, sink);
        },
        QStringLiteral("Do priečinka %1 sa nedá zapísať: disk je prístupný len na čítanie. Inštalácia sa nezmenila."));
}

// An entry in the way of a step that no one may change (immutable) is met by the check as the run
// would meet it and refused before any change, naming it: an installed file replaced by a rename
// over it, a folder renamed away, a file in a Reporty.new left by an interrupted run, which the
// run removes first.
TEST(Dravek, AnImmutableEntryInTheWayOfAStepIsRefusedBeforeAnyChange)
{
    struct Case {
        const char* immutable;  // below the install folder
        const char* says;       // %1 the entry
    };
    const Case cases[] = {
        {"ordvin", "Súbor %1 sa nedá zapísať: chýba oprávnenie na prístup. Inštalácia sa nezmenila."},
        {"Reporty", "Do priečinka %1 sa nedá zapísať: chýba oprávnenie na prístup. Inštalácia sa nezmenila."},
        {"Reporty.new/sub/Rep2.pts", "Súbor %1 sa nedá odstrániť: chýba oprávnenie na prístup. Inštalácia sa nezmenila."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.immutable);
        ToolInstall t;
        makeInstallation(t);
        t.write(QStringLiteral("Reporty.new/sub/Rep2.pts"), "left by an interrupted run");
        const QString entry = t.file(QLatin1String(c.immutable));
        ImmutableFile immutable(entry);
        if (!immutable.holds()) {
            GTEST_LOG_(INFO) << "skipped: the file system keeps no immutable flag, or the tests do not run as root";
            return;
        }
        RecordingSink sink;
        const QString reason = expectRefusedBeforeAnyChange(
            t, [&] { dravek::copyProgramFiles(t.folder(), sink); }, entry, QString());
        EXPECT_EQ(reason, QString::fromUtf8(c.says).arg(entry));
    }
}

// A link on the way to a target that leads into a loop of links is refused as a loop, not as a
// path outside the installation.
TEST(Dravek, ALinkLoopOnTheWayToATargetIsRefusedAsALoop)
{
    for (bool pair : {false, true}) {
        SCOPED_TRACE(pair ? "two links" : "a link to itself");
        ToolInstall t;
        makeInstallation(t);
        QDir(t.file(QStringLiteral("Database"))).removeRecursively();
        if (pair)
            QFile::link(t.file(QStringLiteral("Database")), t.file(QStringLiteral("Database2")));
        QFile::link(t.file(pair ? QStringLiteral("Database2") : QStringLiteral("Database")), t.file(QStringLiteral("Database")));
        RecordingSink sink;
        const QString reason = expectRefusedBeforeAnyChange(
            t, [&] { dravek::copyProgramFiles(t.folder(), sink); }, t.file(QStringLiteral("Database")), QString());
        EXPECT_TRUE(reason.contains(QStringLiteral("tvorí slučku odkazov"))) << reason.toStdString();
        EXPECT_FALSE(reason.contains(QStringLiteral("mimo"))) << reason.toStdString();
    }
}

// A file step and a folder step that run out of room: the reason is the full disk, naming the
// installed file, neither the temporary file beside it nor the folder's copy (<folder>.new); the
// installed item keeps its bytes and nothing of the copy stays.
TEST(Dravek, ACopyThatRunsOutOfRoomNamesTheInstalledFileAndKeepsIt)
{
    for (const char* item : {"ordvin", "Help/Ordvin.html"}) {
        SCOPED_TRACE(item);
        ToolInstall t;
        makeInstallation(t);
        const QString relative = QLatin1String(item);
        t.write(QStringLiteral("tempDir/") + relative, QByteArray(1024 * 1024, 'n'));
        const QString target = t.file(relative);
        const QString folder = QFileInfo(target).path();
        const QStringList entriesBefore = folderEntries(folder);
        RecordingSink sink;
        try {
            FileSizeLimit full(64 * 1024);
            dravek::copyProgramFiles(t.folder(), sink);
            ADD_FAILURE() << "copied beyond the limit";
        } catch (const os::FileError& e) {
            EXPECT_EQ(e.message(), diskFullText(target));
            EXPECT_EQ(e.fault(), os::FileFault::DiskFull);
        }
        EXPECT_EQ(t.read(relative), "old " + QByteArray(item));
        EXPECT_EQ(folderEntries(folder), entriesBefore);
        EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("Help.new"))));
    }
}

TEST(Dravek, WindowShowsTheStepsAndClosesWithTheExitCode)
{
    for (bool ok : {true, false}) {
        ToolInstall t;
        makeInstallation(t, ok ? QStringList() : QStringList{QStringLiteral("ordvin")});
        dialogs::RecordingUi ui;
        dialogs::RecordingUi::Scope scope(ui);
        CopyDirs::TProgress w(t.folder(), 0);
        QSignalSpy finished(&w, &CopyDirs::TProgress::finished);
        w.show();
        EXPECT_EQ(w.size(), QSize(434, 149));
        EXPECT_TRUE(w.windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(w.ProgressBar_reszletes->maximum(), 1);
        EXPECT_EQ(w.ProgressBar_teljes->maximum(), 10);
        ASSERT_TRUE(finished.wait(60000));
        EXPECT_FALSE(w.isVisible());
        if (ok) {
            EXPECT_EQ(finished[0][0].toInt(), tools::ExitOk);
            EXPECT_EQ(w.ProgressBar_teljes->value(), 8);
            EXPECT_EQ(w.ProgressBar_reszletes->value(), 1);
            EXPECT_EQ(w.Label_Do->text(), t.file(QStringLiteral("DefReporty/*.*")));
            EXPECT_TRUE(ui.shown.isEmpty());
            EXPECT_EQ(t.result(), QStringLiteral("True"));
        } else {
            EXPECT_EQ(finished[0][0].toInt(), tools::ExitFailed);
            ASSERT_EQ(ui.shown.size(), 1);
            EXPECT_EQ(ui.shown[0].code, QStringLiteral("???"));
            EXPECT_TRUE(ui.shown[0].message.contains(t.file(QStringLiteral("tempDir/ordvin"))));
            EXPECT_EQ(t.result(), QStringLiteral("false"));
            EXPECT_EQ(w.ProgressBar_teljes->value(), 0);
        }
    }
}
