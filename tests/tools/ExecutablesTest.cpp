#include "ToolFixtures.h"

#include "platform/db/Connection.h"
#include "support/FileSizeLimit.h"
#include "support/ImmutableFile.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// Copies the built tool beside the fixture's InstallPath.ini unless it is there; returns the
// copy's path, or nothing when it could not be copied.
QString placeTool(const ToolInstall& t, const QString& name)
{
    const QString copy = t.tool() + u'/' + name;
    if (QFile::exists(copy) || QFile::copy(qEnvironmentVariable("ORDAVIN_BUILD_DIR") + QStringLiteral("/Ordavin/") + name, copy))
        return copy;
    return {};
}

// Starts the tool from beside the fixture's InstallPath.ini as an installer would, without a
// display, with the variables of env added to the environment; with fileSizeLimit, as a shell does
// under "ulimit -f": no file it writes may grow beyond that many bytes. False when the tool could
// not be copied.
bool startTool(QProcess& p, const ToolInstall& t, const QString& name, std::optional<rlim_t> fileSizeLimit = std::nullopt,
               const QProcessEnvironment& env = {})
{
    const QString copy = placeTool(t, name);
    if (copy.isEmpty())
        return false;
    QProcessEnvironment all = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        all.remove(QLatin1String(var));
    all.insert(env);
    p.setProcessEnvironment(all);
    p.setWorkingDirectory(t.root());
    if (fileSizeLimit) {
        p.setChildProcessModifier([limit = *fileSizeLimit] {
            rlimit l{};
            getrlimit(RLIMIT_FSIZE, &l);
            l.rlim_cur = limit;
            setrlimit(RLIMIT_FSIZE, &l);
            std::signal(SIGXFSZ, SIG_DFL);
        });
    }
    p.start(copy, {});
    return true;
}

// Waits for a started tool to end. A run ended by a signal has exit code -1.
ToolRun finishTool(QProcess& p)
{
    if (!p.waitForFinished(60000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

// Runs the tool as startTool starts it and waits for it to end.
ToolRun runTool(const ToolInstall& t, const QString& name, std::optional<rlim_t> fileSizeLimit = std::nullopt)
{
    QProcess p;
    if (!startTool(p, t, name, fileSizeLimit))
        return {};
    return finishTool(p);
}

} // namespace

TEST(ToolExecutables, VelmorMigratesAnOldInstallationAndFailsOnACatalogueThatIsNoDatabase)
{
    {
        ToolInstall t;
        t.write(QStringLiteral("ordvin"), "program");
        makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")),
                         {{QStringLiteral("KU123456"), QStringLiteral("A1")}});
        makeArea(t.file(QStringLiteral("Database/A1/A1.add")));
        const ToolRun run = runTool(t, QStringLiteral("velmor"));
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(t.result(), QStringLiteral("True"));
        EXPECT_EQ(queryText(t.file(QStringLiteral("Database/A1/A1.add")), QStringLiteral("SELECT CKU FROM KN_KatUdaje")),
                  QStringLiteral("KU123456"));
        EXPECT_TRUE(t.toolLog(QStringLiteral("Error.txt")).isEmpty());
    }
    {
        ToolInstall t;
        t.write(QStringLiteral("ordvin"), "program");
        t.write(QStringLiteral("Database/Default/Default.add"), QByteArray("no database here ").repeated(64));
        const ToolRun run = runTool(t, QStringLiteral("velmor"));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Kód riešenia:???"))) << run.errors.toStdString();
        EXPECT_EQ(t.result(), QString());
        EXPECT_EQ(t.toolLog(QStringLiteral("Error.txt")).size(), 1);
        EXPECT_EQ(t.toolLog(QStringLiteral("ErrorLogFile.log")).size(), 1);
    }
}

TEST(ToolExecutables, DravekCopiesTheStagedProgramOrWritesFalseWithoutIt)
{
    for (bool staged : {true, false}) {
        ToolInstall t;
        t.write(QStringLiteral("ordvin"), "old");
        t.write(QStringLiteral("tempDir/Database/Default/CreateTables.sql"), "new tables");
        if (staged)
            t.write(QStringLiteral("tempDir/ordvin"), "new");
        const ToolRun run = runTool(t, QStringLiteral("dravek"));
        EXPECT_EQ(run.exitCode, staged ? 0 : 1) << run.errors.toStdString();
        EXPECT_EQ(t.result(), staged ? QStringLiteral("True") : QStringLiteral("false"));
        EXPECT_EQ(t.read(QStringLiteral("ordvin")), staged ? QByteArray("new") : QByteArray("old"));
        // The log holds a line for each optional item the staging folder lacks, and the failure.
        EXPECT_EQ(t.toolLog(QStringLiteral("ErrorLogFile.log")).filter(QStringLiteral("povinný")).size(), staged ? 0 : 1);
    }
}

TEST(ToolExecutables, BothToolsRefuseAnInstallPathThatIsNoInstallationAndTouchNothing)
{
    struct Case { const char* name; QString value; bool writeIni; } cases[] = {
        {"missing", QString(), false},
        {"empty", QString(), true},
        {"root", QStringLiteral("/"), true},
        {"relative", QStringLiteral("inst"), true},
        {"no tempDir", QStringLiteral("<inst>"), true},
    };
    for (const char* tool : {"velmor", "dravek"}) {
        for (const Case& c : cases) {
            ToolInstall t;
            t.write(QStringLiteral("ordvin"), "program");
            t.write(QStringLiteral("Database/Default/CreateTables.sql"), "tables");
            if (QString(c.value) == QStringLiteral("<inst>"))
                QDir(t.file(QStringLiteral("tempDir"))).removeRecursively();
            if (c.writeIni)
                t.setInstallPath(c.value == QStringLiteral("<inst>") ? t.inst() : c.value);
            else
                QFile::remove(t.tool() + QStringLiteral("/InstallPath.ini"));
            placeTool(t, QLatin1String(tool));
            const QStringList before = t.snapshot();

            const ToolRun run = runTool(t, QLatin1String(tool));
            EXPECT_EQ(run.exitCode, 2) << tool << ' ' << c.name;
            EXPECT_EQ(t.snapshot({QStringLiteral("tool/ErrorLogFile.log")}), before) << tool << ' ' << c.name;
            EXPECT_EQ(t.toolLog(QStringLiteral("ErrorLogFile.log")).size(), 1) << tool << ' ' << c.name;
            EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tempDir/UpdateDB/InstallPath.ini")));
            EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Database/Default/Default.add")));
        }
    }
}

// Run as an installer runs them: a run that cannot complete ends with exit code 1, its reason in
// the log (and on standard error, the message and the code each on a line), no "True", and every
// file of the installation as it was apart from the result file and the logs.
TEST(ToolExecutables, ARunThatCannotCompleteChangesNothingButTheResultAndTheLogs)
{
    struct Case {
        const char* name;
        const char* tool;
        std::function<void(const ToolInstall&)> setUp;
        const char* named;  // below the install folder, in the reason
    };
    const auto installed = [](const ToolInstall& t) {
        t.write(QStringLiteral("ordvin"), "old program");
        t.write(QStringLiteral("Help/index.html"), "old help");
        t.write(QStringLiteral("Database/Default/CreateTables.sql"), "old tables");
        t.write(QStringLiteral("tempDir/ordvin"), "new program");
        t.write(QStringLiteral("tempDir/Help/index.html"), "new help");
        t.write(QStringLiteral("tempDir/Database/Default/CreateTables.sql"), "new tables");
        makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")),
                         {{QStringLiteral("KU111111"), QStringLiteral("A")}, {QStringLiteral("KU222222"), QStringLiteral("B")}});
        makeArea(t.file(QStringLiteral("Database/A/A.add")));
        makeArea(t.file(QStringLiteral("Database/B/B.add")));
        t.write(QStringLiteral("outside.html"), "not ours");
        t.folder().writeResult(QStringLiteral("True"));  // left by an earlier run
    };
    // Another program (the sqlite3 tool) holding a write transaction on an area database for as
    // long as a case runs. It runs in a process of its own: the snapshots read every file, and a
    // file closed in this process would drop this process's own locks on it.
    QProcess otherProgram;
    const Case cases[] = {
        {"missing staged table script", "dravek",
         [](const ToolInstall& t) { QFile::remove(t.file(QStringLiteral("tempDir/Database/Default/CreateTables.sql"))); },
         "tempDir/Database/Default/CreateTables.sql"},
        {"dangling staged link", "dravek",
         [](const ToolInstall& t) {
             QFile::remove(t.file(QStringLiteral("tempDir/ordvin")));
             QFile::link(t.root() + QStringLiteral("/gone"), t.file(QStringLiteral("tempDir/ordvin")));
         },
         "tempDir/ordvin"},
        {"relative link inside a staged folder", "dravek",
         [](const ToolInstall& t) {
             QFile::link(QStringLiteral("../../outside.html"), t.file(QStringLiteral("tempDir/Help/x.html")));
         },
         "tempDir/Help/x.html"},
        {"absolute link deep inside a staged folder", "dravek",
         [](const ToolInstall& t) {
             QDir().mkpath(t.file(QStringLiteral("tempDir/Help/a/b")));
             QFile::link(t.file(QStringLiteral("outside.html")), t.file(QStringLiteral("tempDir/Help/a/b/x.html")));
         },
         "tempDir/Help/a/b/x.html"},
        {"area database locked by another program", "velmor",
         [&](const ToolInstall& t) {
             const QString path = t.file(QStringLiteral("Database/B/B.add"));
             // It waits while the probe below holds the lock for a moment, and stops at an error.
             otherProgram.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), path});
             otherProgram.write(".timeout 60000\nBEGIN IMMEDIATE;\nUPDATE KN_VL SET VLA = 'Iny program';\n");
             ASSERT_TRUE(QTest::qWaitFor([&] { return !canBeginWriting(path); }, 60000));
         },
         "Database/B/B.add"},
        {"read-only area database", "velmor",
         [](const ToolInstall& t) { QFile(t.file(QStringLiteral("Database/B/B.add"))).setPermissions(QFile::ReadOwner); },
         "Database/B/B.add"},
        {"dangling area link", "velmor",
         [](const ToolInstall& t) {
             QFile::remove(t.file(QStringLiteral("Database/B/B.add")));
             QFile::link(t.root() + QStringLiteral("/gone.add"), t.file(QStringLiteral("Database/B/B.add")));
         },
         "Database/B/B.add"},
    };
    // The shared-memory index of a database that another program holds open changes with every
    // reader; it holds no data.
    const QStringList changeable = {QStringLiteral("inst/tempDir/UpdateDB"), QStringLiteral("inst/tempDir/UpdateDB/InstallPath.ini"),
                                    QStringLiteral("tool/Error.txt"), QStringLiteral("tool/ErrorLogFile.log"),
                                    QStringLiteral("inst/Database/B/B.add-shm")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolInstall t;
        installed(t);
        c.setUp(t);
        const QString tool = QLatin1String(c.tool);
        placeTool(t, tool);
        const QStringList before = t.snapshot(changeable);

        const ToolRun run = runTool(t, tool);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_EQ(t.snapshot(changeable).join(u'\n').toStdString(), before.join(u'\n').toStdString());
        EXPECT_NE(t.result(), QStringLiteral("True"));
        const QStringList log = t.toolLog(QStringLiteral("ErrorLogFile.log"));
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(t.file(QLatin1String(c.named)))) << log[0].toStdString();
        const QStringList lines = run.errors.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_TRUE(lines.contains(QStringLiteral("Kód riešenia:???"))) << run.errors.toStdString();
        EXPECT_TRUE(lines.filter(t.file(QLatin1String(c.named))).size() == 1) << run.errors.toStdString();
        otherProgram.closeWriteChannel();  // the tool ends, its transaction rolled back
        otherProgram.waitForFinished();
    }
}

// velmor through a Database folder that the administrator linked to another disk: the catalogue
// and the areas there are migrated, an area never imported is skipped, and the run succeeds.
TEST(ToolExecutables, VelmorMigratesALinkedDatabaseFolderAndSkipsAnAreaWithoutDatabase)
{
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "program");
    const QString data = t.root() + QStringLiteral("/data");
    makeOldCatalogue(data + QStringLiteral("/Default/Default.add"),
                     {{QStringLiteral("KU111111"), QStringLiteral("A")}, {QStringLiteral("KU222222"), QStringLiteral("B")}});
    makeArea(data + QStringLiteral("/A/A.add"));
    QFile::link(data, t.file(QStringLiteral("Database")));
    const ToolRun run = runTool(t, QStringLiteral("velmor"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(t.result(), QStringLiteral("True"));
    EXPECT_EQ(queryText(data + QStringLiteral("/A/A.add"), QStringLiteral("SELECT CKU FROM KN_KatUdaje")), QStringLiteral("KU111111"));
    EXPECT_EQ(queryText(data + QStringLiteral("/Default/Default.add"), QStringLiteral("SELECT group_concat(CkuMenoSuboru) FROM databases")),
              QStringLiteral("KU111111,KU222222"));
    EXPECT_TRUE(QFileInfo(t.file(QStringLiteral("Database"))).isSymLink());
    EXPECT_EQ(t.toolLog(QStringLiteral("ErrorLogFile.log")).filter(QStringLiteral("Database/B/B.add")).size(), 1);
}

// Under a file-size limit that the files they write outgrow (the staged program, the migrated
// catalogue), both tools fail as on a full disk, with exit code 1, the reason in the log (velmor's
// saying the installation did not change), no "True" and the installation as it was: never ended
// by the signal (SIGXFSZ) of such a write.
TEST(ToolExecutables, AFileThatOutgrowsTheFileSizeLimitFailsTheRunWithoutEndingIt)
{
    constexpr rlim_t kLimit = 64 * 1024;
    struct Case {
        const char* tool;
        std::function<void(const ToolInstall&)> setUp;
        const char* reason;
    };
    const Case cases[] = {
        {"dravek",
         [](const ToolInstall& t) {
             t.write(QStringLiteral("ordvin"), "old program");
             t.write(QStringLiteral("tempDir/Database/Default/CreateTables.sql"), "new tables");
             t.write(QStringLiteral("tempDir/ordvin"), QByteArray(4 * kLimit, 'p'));
         },
         "na disku nie je dosť miesta"},
        {"velmor",
         [](const ToolInstall& t) {
             t.write(QStringLiteral("ordvin"), "program");
             QList<OldRow> rows;
             for (int i = 0; i < 2000; ++i)
                 rows.append({QStringLiteral("KU%1").arg(100000 + i), QStringLiteral("A%1").arg(i)});
             makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")), rows);
         },
         // The catalogue's own migration fails: nothing committed.
         "na disku nie je dosť miesta. Inštalácia sa nezmenila."},
    };
    const QStringList changeable = {QStringLiteral("inst/tempDir/UpdateDB"), QStringLiteral("inst/tempDir/UpdateDB/InstallPath.ini"),
                                    QStringLiteral("tool/Error.txt"), QStringLiteral("tool/ErrorLogFile.log")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        ToolInstall t;
        c.setUp(t);
        placeTool(t, QLatin1String(c.tool));
        const QStringList before = t.snapshot(changeable);
        const ToolRun run = runTool(t, QLatin1String(c.tool), kLimit);
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_NE(t.result(), QStringLiteral("True"));
        const QStringList log = t.toolLog(QStringLiteral("ErrorLogFile.log"));
        ASSERT_EQ(log.size(), 1) << run.errors.toStdString();
        EXPECT_TRUE(log[0].contains(QString::fromUtf8(c.reason))) << log[0].toStdString();
        EXPECT_EQ(t.snapshot(changeable).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    }
}

// A copy that runs out of room, on a full disk or at the file-size limit where no disk can be
// mounted, fails the run with the reason and the file the user knows: the installed file the copy
// was to replace, not the hidden temporary file beside it. The installed files keep their bytes
// and no temporary file is left. dravek copies the program, velmor the catalogue of a first
// installation (and whatever else its staged folder holds).
TEST(ToolExecutables, ACopyThatRunsOutOfRoomNamesTheTargetAndKeepsItsBytes)
{
    constexpr qint64 kBig = 1024 * 1024;
    constexpr qint64 kRoom = 256 * 1024;
    struct Case {
        const char* tool;
        QList<QPair<QString, QByteArray>> files;  // below the install folder
        QStringList targets;                      // the file the reason may name (the copy order is the folder's)
        const char* folder;                       // where the targets lie: nothing new may stay there
    };
    const Case cases[] = {
        {"dravek",
         {{"ordvin", "old program"},
          {"tempDir/ordvin", QByteArray(kBig, 'p')},
          {"tempDir/Database/Default/CreateTables.sql", "new tables"}},
         {"ordvin"},
         ""},
        {"velmor",
         {{"ordvin", "program"},
          {"Database/Default/CreateTables.sql", "old tables"},
          {"tempDir/Database/Default/Default.add", QByteArray(kBig, 'c')},
          {"tempDir/Database/Default/CreateTables.sql", QByteArray(kBig, 't')}},
         {"Database/Default/Default.add", "Database/Default/CreateTables.sql"},
         "Database/Default"},
    };
    for (const bool onSmallDisk : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.tool) + (onSmallDisk ? " on a full disk" : " at the file-size limit"));
            ToolInstall t;
            SmallDisk disk(4 * kBig);
            if (onSmallDisk && !disk.mounted()) {
                std::printf("[ NOTE     ] no tmpfs can be mounted here: %s's full-disk case left to the file-size limit\n",
                            c.tool);
                continue;
            }
            const QString inst = onSmallDisk ? disk.path() + QStringLiteral("/inst") : t.inst();
            for (const auto& [relative, bytes] : c.files)
                writeFileWithFolders(inst + u'/' + relative, bytes);
            if (onSmallDisk) {
                t.setInstallPath(inst);
                ASSERT_TRUE(disk.fill(kRoom));
            }
            const QString folder = inst + u'/' + QLatin1String(c.folder);
            const QStringList entriesBefore = folderEntries(folder);
            placeTool(t, QLatin1String(c.tool));
            const ToolRun run = runTool(t, QLatin1String(c.tool), onSmallDisk ? std::nullopt : std::optional<rlim_t>(64 * 1024));

            EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
            EXPECT_NE(tools::InstallFolder::validate(inst).readResult(), QStringLiteral("True"));
            const QString log = t.toolLog(QStringLiteral("ErrorLogFile.log")).join(u'\n');
            bool named = false;
            for (const QString& target : c.targets)
                named = named || log.contains(diskFullText(inst + u'/' + target));
            EXPECT_TRUE(named) << log.toStdString();
            EXPECT_FALSE(log.contains(QStringLiteral("/."))) << log.toStdString();  // no hidden temporary file named
            for (const auto& [relative, bytes] : c.files)
                EXPECT_EQ(fileBytes(inst + u'/' + relative), bytes) << relative.toStdString();
            EXPECT_EQ(folderEntries(folder), entriesBefore);
        }
    }
}

namespace {

// Bytes 18 and 19 of a database's header: 1 and 1 for a rollback journal, 2 and 2 for WAL.
QByteArray journalFormat(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.seek(18) ? f.read(2) : QByteArray();
}

} // namespace

// An installation of an older version keeps its databases with a rollback journal. velmor refused
// by an area that another program writes, or only reads (a reader keeps the lock a commit needs),
// leaves every byte of every database as it was and no journal, -wal or -shm beside them; once the
// area is free, the run migrates them all and leaves each in WAL mode, as the program keeps its
// databases.
TEST(ToolExecutables, VelmorRefusedByAnotherProgramOnAnAreaLeavesRollbackJournalDatabasesAsTheyWere)
{
    struct Case {
        const char* name;
        const char* statements;  // the other program's, ended by a transaction it keeps open
        bool holdsAgainstExclusive;  // what its lock keeps: the exclusive lock only, or any writer
    };
    const Case cases[] = {
        {"writer", "BEGIN IMMEDIATE;\nUPDATE KN_VL SET VLA = 'Iny program';\n", false},
        {"reader", "BEGIN;\nSELECT count(*) FROM KN_VL;\n", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolInstall t;
        t.write(QStringLiteral("ordvin"), "program");
        const QString catalogue = t.file(QStringLiteral("Database/Default/Default.add"));
        makeOldCatalogue(catalogue, {{QStringLiteral("KU111111"), QStringLiteral("A")},
                                     {QStringLiteral("KU222222"), QStringLiteral("B")},
                                     {QStringLiteral("KU333333"), QStringLiteral("C")}});
        QStringList databases{catalogue};
        for (const char* name : {"A", "B", "C"}) {
            databases << t.file(QStringLiteral("Database/%1/%1.add").arg(QLatin1String(name)));
            makeArea(databases.last());
        }
        for (const QString& path : databases) {
            useRollbackJournal(path);
            ASSERT_EQ(journalFormat(path), QByteArray("\1\1", 2)) << path.toStdString();
        }
        const QString locked = databases[2];
        placeTool(t, QStringLiteral("velmor"));
        const QStringList changeable = {QStringLiteral("inst/tempDir/UpdateDB"), QStringLiteral("inst/tempDir/UpdateDB/InstallPath.ini"),
                                        QStringLiteral("tool/Error.txt"), QStringLiteral("tool/ErrorLogFile.log")};
        const QStringList before = t.snapshot(changeable);

        // Another program (the sqlite3 tool, in a process of its own so that the snapshots drop
        // none of its locks) holds its transaction on area B while velmor runs, until the test
        // ends it; it waits while the probe holds the lock for a moment, and stops at an error.
        QProcess otherProgram;
        otherProgram.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), locked});
        otherProgram.write(QByteArray(".timeout 60000\n") + c.statements);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !canBeginWriting(locked, c.holdsAgainstExclusive); }, 60000));
        const ToolRun refused = runTool(t, QStringLiteral("velmor"));
        otherProgram.closeWriteChannel();  // the tool ends, its transaction rolled back
        otherProgram.waitForFinished();

        EXPECT_EQ(refused.exitCode, 1) << refused.errors.toStdString();
        const QStringList log = t.toolLog(QStringLiteral("ErrorLogFile.log"));
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].contains(locked + QStringLiteral(": súbor je uzamknutý iným programom. Inštalácia sa nezmenila.")))
            << log[0].toStdString();
        EXPECT_NE(t.result(), QStringLiteral("True"));
        EXPECT_EQ(t.snapshot(changeable).join(u'\n').toStdString(), before.join(u'\n').toStdString());

        const ToolRun run = runTool(t, QStringLiteral("velmor"));
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(t.result(), QStringLiteral("True"));
        for (const QString& path : databases) {
            EXPECT_EQ(journalFormat(path), QByteArray("\2\2", 2)) << path.toStdString();
            for (const char* beside : {"-journal", "-wal", "-shm"})
                EXPECT_FALSE(QFileInfo::exists(path + QLatin1String(beside))) << path.toStdString() << beside;
        }
        EXPECT_EQ(queryText(catalogue, QStringLiteral("SELECT group_concat(CKU) FROM databases")),
                  QStringLiteral("KU111111-012015,KU222222-012015,KU333333-012015"));
        for (int i = 1; i <= 3; ++i)
            EXPECT_EQ(queryText(databases[i], QStringLiteral("SELECT CKU || ' ' || (SELECT VLA FROM KN_VL) FROM KN_KatUdaje")),
                      QStringLiteral("KU%1 Novák Ján").arg(QString(6, QChar(u'0' + i))));
    }
}

// velmor removes the -wal and -shm that its refused run created beside an area only under the
// area's exclusive lock: another program that opened the area and committed into that -wal just
// before their removal keeps its -wal, its -shm and its commit, which a third program reads while
// the second is still open. velmor's clean-up is held between its look at the files and their
// removal (its test hook waits on a named pipe) while the other program commits.
TEST(ToolExecutables, VelmorKeepsTheFilesBesideAnAreaThatAnotherProgramOpenedBeforeTheirRemoval)
{
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "program");
    const QString catalogue = t.file(QStringLiteral("Database/Default/Default.add"));
    makeOldCatalogue(catalogue, {{QStringLiteral("KU111111"), QStringLiteral("A")}, {QStringLiteral("KU222222"), QStringLiteral("B")}});
    useRollbackJournal(catalogue);  // so that area A's files are the first the clean-up removes
    const QString a = t.file(QStringLiteral("Database/A/A.add"));
    makeArea(a);
    makeArea(t.file(QStringLiteral("Database/B/B.add")));
    // B refuses the run once A is locked, its -wal and -shm created by velmor.
    db::Connection(t.file(QStringLiteral("Database/B/B.add"))).exec(QStringLiteral("DROP TABLE KN_KatUdaje"));
    const QString wal = a + QStringLiteral("-wal");
    const QString shm = a + QStringLiteral("-shm");
    ASSERT_FALSE(QFileInfo::exists(wal) || QFileInfo::exists(shm));

    const QString fifo = t.root() + QStringLiteral("/hold-cleanup");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcess velmor;
    QProcessEnvironment env;
    env.insert(QStringLiteral("ORDAVIN_VELMOR_HOLD_CLEANUP"), fifo);
    ASSERT_TRUE(startTool(velmor, t, QStringLiteral("velmor"), std::nullopt, env));
    // The pipe opens for writing once velmor's clean-up waits on it; closing it lets velmor go on.
    struct Release {
        int fd = -1;
        ~Release() { close(); }
        void close()
        {
            if (fd >= 0)
                ::close(std::exchange(fd, -1));
        }
    } release;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            release.fd = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return release.fd >= 0 || velmor.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_GE(release.fd, 0) << "velmor ended without cleaning up: " << velmor.readAllStandardError().toStdString();
    EXPECT_TRUE(QFileInfo(wal).isFile() && QFileInfo(wal).size() == 0);
    EXPECT_TRUE(QFileInfo(shm).isFile());

    // Another program (the sqlite3 tool) opens area A and commits a row, and stays open.
    QProcess otherProgram;
    otherProgram.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), a});
    otherProgram.write(".timeout 60000\nINSERT INTO KN_VL (CLV, VLA) VALUES (99, 'Iny program');\nSELECT 'committed';\n");
    QByteArray said;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            said += otherProgram.readAllStandardOutput();
            return said.contains("committed") || otherProgram.state() == QProcess::NotRunning;
        },
        60000));
    ASSERT_TRUE(said.contains("committed")) << otherProgram.readAllStandardError().toStdString();
    ASSERT_GT(QFileInfo(wal).size(), 0);

    release.close();
    const ToolRun run = finishTool(velmor);
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_TRUE(run.errors.contains(QStringLiteral("chýba v nej tabuľka KN_KatUdaje"))) << run.errors.toStdString();
    EXPECT_TRUE(QFileInfo(wal).isFile() && QFileInfo(wal).size() > 0);
    EXPECT_TRUE(QFileInfo(shm).isFile());
    EXPECT_EQ(otherProgram.state(), QProcess::Running);
    EXPECT_EQ(queryText(a, QStringLiteral("SELECT VLA FROM KN_VL WHERE CLV = 99")), QStringLiteral("Iny program"));
    otherProgram.closeWriteChannel();
    otherProgram.waitForFinished();
}

namespace {

// An installation of every item of dravek's copy list, with the new version of each staged.
void installEveryItem(const ToolInstall& t)
{
    for (const char* item : {"ordvin", "velmor", "dravek", "Reporty/Rep1.pts", "Help/Ordvin.html",
                             "Database/Default/CreateTables.sql", "Images/openbook.bmp", "DefReporty/FastReport.ini"}) {
        t.write(QLatin1String(item), "old " + QByteArray(item));
        t.write(QStringLiteral("tempDir/") + QLatin1String(item), "new " + QByteArray(item));
    }
}

bool allNew(const ToolInstall& t)
{
    for (const char* item : {"ordvin", "velmor", "dravek", "Reporty/Rep1.pts", "Help/Ordvin.html",
                             "Database/Default/CreateTables.sql", "Images/openbook.bmp", "DefReporty/FastReport.ini"})
        if (t.read(QLatin1String(item)) != "new " + QByteArray(item))
            return false;
    return true;
}

const QStringList kResultAndLogs = {QStringLiteral("inst/tempDir/UpdateDB"), QStringLiteral("inst/tempDir/UpdateDB/InstallPath.ini"),
                                    QStringLiteral("tool/Error.txt"), QStringLiteral("tool/ErrorLogFile.log")};

} // namespace

// An installed file that no one may replace (immutable) is found by dravek's check: the run is
// refused before any change, naming the file and the kind, and not a byte of the installation
// changes (the programs and the folders before it in the copy list included).
TEST(ToolExecutables, DravekRefusesAnImmutableInstalledFileBeforeAnyChange)
{
    ToolInstall t;
    installEveryItem(t);
    const QString tables = t.file(QStringLiteral("Database/Default/CreateTables.sql"));
    ImmutableFile immutable(tables);
    if (!immutable.holds())
        GTEST_SKIP() << "the file system keeps no immutable flag, or the tests do not run as root";
    placeTool(t, QStringLiteral("dravek"));
    const QStringList before = t.snapshot(kResultAndLogs);

    const ToolRun run = runTool(t, QStringLiteral("dravek"));
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    EXPECT_EQ(t.snapshot(kResultAndLogs).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    EXPECT_EQ(t.result(), QStringLiteral("false"));
    const QStringList log = t.toolLog(QStringLiteral("ErrorLogFile.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" - Súbor %1 sa nedá zapísať: chýba oprávnenie na prístup. "
                                               "Inštalácia sa nezmenila.")
                                    .arg(tables)))
        << log[0].toStdString();
}

// A file inside the installed Help that no one may remove does not stop dravek: Help is swapped
// for the new one, the old copy (Help.old) that cannot be removed is named in the log as left
// behind, every later step is done and the result is True. A new run that still cannot remove it
// names it again and completes; once the file may be removed, the next run removes it.
TEST(ToolExecutables, DravekLeavesAnOldFolderItCannotRemoveBehindAndCompletes)
{
    ToolInstall t;
    installEveryItem(t);
    const QString old = t.file(QStringLiteral("Help.old"));
    const auto namingOld = [&] { return t.toolLog(QStringLiteral("ErrorLogFile.log")).filter(old).size(); };
    {
        ImmutableFile immutable(t.file(QStringLiteral("Help/Ordvin.html")));
        if (!immutable.holds())
            GTEST_SKIP() << "the file system keeps no immutable flag, or the tests do not run as root";
        immutable.movedTo(old + QStringLiteral("/Ordvin.html"));  // where the run puts it
        for (int run = 1; run <= 2; ++run) {
            SCOPED_TRACE(run);
            const ToolRun done = runTool(t, QStringLiteral("dravek"));
            EXPECT_EQ(done.exitCode, 0) << done.errors.toStdString();
            EXPECT_EQ(t.result(), QStringLiteral("True"));
            EXPECT_TRUE(allNew(t));
            EXPECT_EQ(t.read(QStringLiteral("Help.old/Ordvin.html")), QByteArray("old Help/Ordvin.html"));
            EXPECT_EQ(namingOld(), run) << t.toolLog(QStringLiteral("ErrorLogFile.log")).join(u'\n').toStdString();
            QStringList left = QDir(t.inst()).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
            left.sort();
            EXPECT_EQ(left.join(u' '), QStringLiteral("Database DefReporty Help Help.old Images Reporty tempDir"));
        }
    }
    const ToolRun run = runTool(t, QStringLiteral("dravek"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(t.result(), QStringLiteral("True"));
    EXPECT_TRUE(allNew(t));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_EQ(namingOld(), 2);
}

namespace {

// The names of a folder in the order readdir lists them, which is the order a copy meets them in.
QStringList listingOrder(const QString& folder)
{
    QStringList names;
    if (DIR* dir = ::opendir(QFile::encodeName(folder).constData())) {
        while (const dirent* entry = ::readdir(dir))
            if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, ".."))
                names << QFile::decodeName(entry->d_name);
        ::closedir(dir);
    }
    return names;
}

} // namespace

// A first installation that a filling disk cuts short must not read as an installation: a copy
// file by file in the order the staged folder lists its files would place the catalogue, then stop
// at a file that does not fit. The next run, with room, is a first installation again and places
// the whole folder (whatever it holds, the table scripts included) in place of the
// Database/Default that the copy tool left with the table script alone.
TEST(ToolExecutables, AFirstVelmorInstallationCutShortIsPlacedWholeByTheNextRun)
{
    constexpr rlim_t kLimit = 64 * 1024;
    ToolInstall t;
    t.write(QStringLiteral("tempDir/ordvin"), "program");
    t.write(QStringLiteral("Database/Default/CreateTables.sql"), "placed by dravek");
    const QString staged = t.file(QStringLiteral("tempDir/Database/Default"));
    const QStringList scripts = {QStringLiteral("CreateTables.sql"), QStringLiteral("Default.sql"), QStringLiteral("Zostavy.sql"),
                                 QStringLiteral("Ciselniky.sql"), QStringLiteral("Obce.sql"), QStringLiteral("Okresy.sql")};
    // The file system lists the files in the order they were made, in reverse, or by a hash of
    // their names: one of the two orders of making them lists a script after the catalogue.
    QStringList order;
    for (bool catalogueMadeLast : {true, false}) {
        QDir(staged).removeRecursively();
        QDir().mkpath(staged);
        if (!catalogueMadeLast)
            makeOldCatalogue(staged + QStringLiteral("/Default.add"), {});
        for (const QString& name : scripts)
            writeFileWithFolders(staged + u'/' + name, "small");
        if (catalogueMadeLast)
            makeOldCatalogue(staged + QStringLiteral("/Default.add"), {});
        order = listingOrder(staged);
        ASSERT_EQ(order.size(), scripts.size() + 1) << order.join(u' ').toStdString();
        if (order.indexOf(QStringLiteral("Default.add")) < order.size() - 1)
            break;
    }
    const qsizetype catalogue = order.indexOf(QStringLiteral("Default.add"));
    if (catalogue == order.size() - 1)
        GTEST_SKIP() << "the file system lists the catalogue after every other staged file";
    // The scripts listed after the catalogue outgrow the limit; rewriting them keeps the listing.
    for (const QString& name : order.mid(catalogue + 1))
        writeFileWithFolders(staged + u'/' + name, QByteArray(2 * kLimit, 's'));
    ASSERT_EQ(listingOrder(staged), order);
    ASSERT_LT(QFileInfo(staged + QStringLiteral("/Default.add")).size(), qint64(kLimit));

    const ToolRun cut = runTool(t, QStringLiteral("velmor"), kLimit);
    EXPECT_EQ(cut.exitCode, 1) << cut.errors.toStdString();
    EXPECT_NE(t.result(), QStringLiteral("True"));
    EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("Database/Default/Default.add"))));

    const ToolRun run = runTool(t, QStringLiteral("velmor"));
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(t.result(), QStringLiteral("True"));
    QStringList placed = QDir(t.file(QStringLiteral("Database/Default"))).entryList(QDir::Files | QDir::Hidden);
    placed.sort();
    order.sort();
    EXPECT_EQ(placed, order);
    for (const QString& name : order)
        EXPECT_EQ(fileBytes(t.file(QStringLiteral("Database/Default/") + name)), fileBytes(staged + u'/' + name))
            << name.toStdString();
    EXPECT_EQ(QDir(t.file(QStringLiteral("Database"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("Default")});
}
