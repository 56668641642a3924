/*
 * Checks the file helpers the tools share, together with their error window, error log and table
 * of error texts. The tests that touch the disk each build a ToolInstall, a tree with an install
 * folder, its tempDir of staged files and a separate tool folder, then call a helper and compare
 * contents or a snapshot of the whole tree. InstallFolder yields the canonical root that the
 * replacing and copying helpers take as the border they may not cross. The error window, the log
 * and the default CErrorText take no folder, yet their files are found in the fixture's tool
 * folder, so the fixture is built before them. Refusals show as exceptions, mostly core::Error,
 * and the tree is then checked again for what stayed behind.
 */
#include "ToolFixtures.h"

#include "core/Error.h"
#include "platform/os/FileErrors.h"
#include "support/FailingSync.h"
#include "support/FileSizeLimit.h"
#include "tools/common/CGlobalVar.h"
#include "tools/common/TFErrorMsg.h"
#include "tools/common/ToolFiles.h"
#include "tools/velmor/CErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

namespace {

// Gives 0 when the path cannot be examined. stat follows links, so for a link this is the number
// of the file it leads to.
ino_t inode(const QString& path)
{
    // The keyword struct is needed here because the function stat hides the type of the same name.
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

} // namespace

// Builds one folder for each degree of completeness and runs them through validate, which either
// throws or returns the canonical path. A tempDir alone is not enough: it needs a staged ordvin
// beside it (a first installation) or an installed Database folder.
TEST(ToolsCommon, InstallFolderIsRefusedUnlessItIsAnAbsoluteExistingInstallation)
{
    ToolInstall t;
    const QString bare = t.root() + QStringLiteral("/bare");          // a folder, no tempDir
    const QString staged = t.root() + QStringLiteral("/staged");      // tempDir, nothing installed
    const QString first = t.root() + QStringLiteral("/first");        // first installation
    const QString installed = t.root() + QStringLiteral("/installed");
    QDir().mkpath(bare);
    QDir().mkpath(staged + QStringLiteral("/tempDir"));
    QDir().mkpath(first + QStringLiteral("/tempDir"));
    // The unnamed QFile creates an empty file and closes it at the end of the statement, so the
    // mere presence of ordvin is what counts, not its content.
    QFile(first + QStringLiteral("/tempDir/ordvin")).open(QIODevice::WriteOnly);
    QDir().mkpath(installed + QStringLiteral("/tempDir"));
    QDir().mkpath(installed + QStringLiteral("/Database"));
    QFile::link(installed, t.root() + QStringLiteral("/link"));
    QFile(t.root() + QStringLiteral("/plain")).open(QIODevice::WriteOnly);

    // Expected paths go through canonicalPath because validate resolves links, a trailing slash
    // and "..": both "/link" and "/installed/Database/.." must come out as the path of installed.
    struct Case { QString value; QString expected; /* canonical folder, or "" when refused */ } cases[] = {
        {QString(), QString()},
        {QStringLiteral("   "), QString()},
        {QStringLiteral("/"), QString()},
        {QStringLiteral("inst"), QString()},
        {QStringLiteral("./inst"), QString()},
        {t.root() + QStringLiteral("/missing"), QString()},
        {t.root() + QStringLiteral("/plain"), QString()},
        {bare, QString()},
        {staged, QString()},
        {t.inst(), QString()},                        // tempDir only
        {first, QDir(first).canonicalPath()},
        {installed + u'/', QDir(installed).canonicalPath()},
        {t.root() + QStringLiteral("/link"), QDir(installed).canonicalPath()},
        {installed + QStringLiteral("/Database/.."), QDir(installed).canonicalPath()},
    };
    for (const Case& c : cases) {
        if (c.expected.isEmpty()) {
            // The value is printed on failure, since the loop would otherwise not tell which case
            // broke.
            EXPECT_THROW(tools::InstallFolder::validate(c.value), core::Error) << c.value.toStdString();
        } else {
            EXPECT_EQ(tools::InstallFolder::validate(c.value).path(), c.expected) << c.value.toStdString();
        }
    }

    // Goes the way a tool does, from its own folder through InstallPath.ini to a validated install
    // folder.
    t.setInstallPath(first);
    EXPECT_EQ(tools::InstallFolder::fromToolFolder(t.tool()).path(), QDir(first).canonicalPath());
    QFile::remove(t.tool() + QStringLiteral("/InstallPath.ini"));
    // Without the ini file getInstallPath returns an empty string and does not throw. An empty
    // value is what validate refuses in the first case above, so the refusal comes from there.
    EXPECT_EQ(tools::InstallFolder::getInstallPath(t.tool()), QString());
}

// insideFolder returns an empty string for a path it refuses, and checkedInside throws instead.
// Links are resolved in the folders leading to the target but not in its last part: Help, a link
// to outside, counts as inside because it can itself be replaced, while Help/Ordvin.html would
// land outside.
TEST(ToolsCommon, TargetsMustLieInsideTheInstallFolderAfterResolvingLinks)
{
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "old");
    const QString outside = t.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    // Makes Help in the install folder a link that leads out of it; the cases for Help below
    // depend on it.
    QFile::link(outside, t.file(QStringLiteral("Help")));

    const QString root = t.folder().path();
    struct Case { QString path; bool inside; } cases[] = {
        {t.file(QStringLiteral("ordvin")), true},
        {t.file(QStringLiteral("Reporty/Rep1.pts")), true},       // need not exist
        {t.file(QStringLiteral("Help")), true},                   // the link itself
        {t.file(QStringLiteral("Help/Ordvin.html")), false},      // through the link
        {t.inst(), false},
        {t.file(QStringLiteral("../tool/x")), false},
        {t.file(QStringLiteral("Database/../../x")), false},
        {QStringLiteral("relative/x"), false},
        {QString(), false},
    };
    // The paths need not exist, so the answer must come from the folders that do.
    // "Database/../../x" is refused although Database was not made here, because its dots climb
    // above the install folder.
    for (const Case& c : cases)
        EXPECT_EQ(!tools::insideFolder(root, c.path).isEmpty(), c.inside) << c.path.toStdString();
    EXPECT_THROW(tools::checkedInside(root, t.file(QStringLiteral("Help/x"))), core::Error);

    // The result file is never written through a link, whether it leads outside or inside.
    QDir().mkpath(t.file(QStringLiteral("tempDir/UpdateDB")));
    // The link's target does not exist yet. Opening the link for writing would create it, which is
    // why the test then looks for the file outside.
    QFile::link(t.root() + QStringLiteral("/outside/result.ini"), t.file(QStringLiteral("tempDir/UpdateDB/InstallPath.ini")));
    EXPECT_THROW(t.folder().writeResult(QStringLiteral("True")), core::Error);
    EXPECT_FALSE(QFileInfo::exists(t.root() + QStringLiteral("/outside/result.ini")));
    QFile::remove(t.file(QStringLiteral("tempDir/UpdateDB/InstallPath.ini")));
    // Now the link leads to a file inside the install folder, so a check of the border alone would
    // let it pass. The bytes of ordvin show that nothing was written through it.
    QFile::link(t.file(QStringLiteral("ordvin")), t.file(QStringLiteral("tempDir/UpdateDB/InstallPath.ini")));
    EXPECT_THROW(t.folder().writeResult(QStringLiteral("True")), core::Error);
    EXPECT_EQ(t.read(QStringLiteral("ordvin")), QByteArray("old"));
}

// Replacing by rename gives the name to a new file and leaves the old one to whoever still uses
// it. Writing into the old file instead would fail or disturb the running program.
TEST(ToolsCommon, AFileIsReplacedByRenameWhileItsOldCopyRunsAndIsOpen)
{
    ToolInstall t;
    // A real binary is needed: it must keep running under the installed name, and its first bytes
    // must differ from the script that replaces it.
    const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
    ASSERT_FALSE(sleep.isEmpty());
    const QString installed = t.file(QStringLiteral("ordvin"));
    ASSERT_TRUE(QFile::copy(sleep, installed));
    QFile::setPermissions(installed, QFile::permissions(installed) | QFileDevice::ExeOwner);
    t.write(QStringLiteral("tempDir/ordvin"), "#!/bin/sh\necho new\n");
    QFile::setPermissions(t.file(QStringLiteral("tempDir/ordvin")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcess running;
    running.start(installed, {QStringLiteral("3600")});  // runs until killed below
    ASSERT_TRUE(running.waitForStarted(60000));
    // Keeps the old file open across the replacement. As long as it is held, the file system
    // cannot give its inode number to the new file, so comparing the numbers below is meaningful.
    QFile held(installed);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    const ino_t before = inode(installed);

    tools::replaceFile(t.file(QStringLiteral("tempDir/ordvin")), installed, t.folder().path());

    EXPECT_EQ(t.read(QStringLiteral("ordvin")), QByteArray("#!/bin/sh\necho new\n"));
    EXPECT_NE(inode(installed), before);
    // The literal is split because E is a hexadecimal digit and would otherwise be read as part of
    // the escape \x7f.
    EXPECT_EQ(held.read(4), QByteArray("\x7f" "ELF"));  // the old file, still readable
    EXPECT_TRUE(QFileInfo(installed).isExecutable());
    // The new file takes the permissions of the staged one, not those of the program it replaces.
    EXPECT_EQ(QFile::permissions(installed), QFile::permissions(t.file(QStringLiteral("tempDir/ordvin"))));
    // Hidden files are listed too, so a temporary file left under a dot name would show up.
    // tempDir is a folder and does not appear.
    EXPECT_EQ(QDir(t.inst()).entryList(QDir::Hidden | QDir::Files), QStringList{QStringLiteral("ordvin")});
    running.kill();
    running.waitForFinished();
}

// Prepares the awkward leftovers first: an old page, a link to outside within the installed
// folder, and a Help.new from an earlier run. After the swap just the staged content may remain
// under Help.
TEST(ToolsCommon, AFolderIsSwappedInWholeWithoutFollowingLinksAndKeptWithoutItsStagedCopy)
{
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "program");
    const QString outside = t.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    QFile(outside + QStringLiteral("/keep.txt")).open(QIODevice::WriteOnly);
    t.write(QStringLiteral("Help/old.html"), "old");
    // Removing the old Help must remove this link and not descend into its target, or keep.txt
    // outside would be lost.
    QFile::link(outside, t.file(QStringLiteral("Help/ext")));
    t.write(QStringLiteral("Help.new/stale"), "left by an interrupted run");
    t.write(QStringLiteral("tempDir/Help/Ordvin.html"), "new");
    t.write(QStringLiteral("tempDir/Help/img/a.png"), "png");
    const QString root = t.folder().path();

    QStringList leftBehind;
    EXPECT_TRUE(tools::replaceFolder(t.file(QStringLiteral("tempDir/Help")), t.file(QStringLiteral("Help")), root, leftBehind));
    EXPECT_TRUE(leftBehind.isEmpty());
    QStringList help;
    // Reduces each snapshot entry to its path and kind, dropping the further fields, and keeps the
    // rest just for links so that their target shows. The prefix inst/Help also matches
    // inst/Help.new, so a leftover of that name would break the comparison.
    for (const QString& e : t.snapshot())
        if (e.startsWith(QStringLiteral("inst/Help")) || e.startsWith(QStringLiteral("outside")))
            help << e.section(u' ', 0, 1) + (e.contains(QStringLiteral(" link ")) ? u' ' + e.section(u' ', 2) : QString());
    EXPECT_EQ(help, (QStringList{QStringLiteral("inst/Help dir"), QStringLiteral("inst/Help/Ordvin.html file"),
                                 QStringLiteral("inst/Help/img dir"), QStringLiteral("inst/Help/img/a.png file"),
                                 QStringLiteral("outside dir"), QStringLiteral("outside/keep.txt file")}));
    EXPECT_EQ(t.read(QStringLiteral("Help/Ordvin.html")), QByteArray("new"));

    // No staged copy: the installed folder stays as it is.
    const QStringList before = t.snapshot();
    // A missing staged folder is reported by returning false, not by throwing, and the target must
    // not be removed on the way.
    EXPECT_FALSE(tools::replaceFolder(t.file(QStringLiteral("tempDir/Images")), t.file(QStringLiteral("Help")), root, leftBehind));
    EXPECT_EQ(t.snapshot(), before);
}

// A copy reaches the disk before it takes the installed file's name: a sync the disk refuses (EIO)
// cancels the copy of a file and of a folder, told by its kind naming the installed file, which
// keeps its bytes, and nothing of the copy stays. A file system that keeps no sync of folders
// (EINVAL) fails no copy.
TEST(ToolsCommon, ACopyWhoseSyncTheDiskRefusesIsCancelledNamingTheInstalledFile)
{
    // foldersOnly limits the failure to syncs of folders, which lets the EINVAL case show that
    // such a refusal is tolerated, while EIO on a file is not.
    struct Case {
        const char* name;
        QStringList items;  // copied from tempDir: a file, or the folder Help
        bool foldersOnly;   // else every sync below the root fails
        int error;
        const char* named;  // below the install folder; "" when the copies succeed
    };
    const Case cases[] = {
        {"file", {QStringLiteral("ordvin")}, false, EIO, "ordvin"},
        {"file in a folder", {QStringLiteral("Help")}, false, EIO, "Help/Ordvin.html"},
        {"folders without sync", {QStringLiteral("ordvin"), QStringLiteral("Help")}, true, EINVAL, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolInstall t;
        t.write(QStringLiteral("ordvin"), "old program");
        t.write(QStringLiteral("Help/Ordvin.html"), "old help");
        t.write(QStringLiteral("tempDir/ordvin"), "new program");
        t.write(QStringLiteral("tempDir/Help/Ordvin.html"), "new help");
        const QString root = t.folder().path();
        const QStringList before = t.snapshot();
        for (const QString& item : c.items) {
            try {
                // Declared inside the try block, so it is gone before the tree is examined and
                // affects just this one copy.
                FailingSync failing(t.root(), c.error, c.foldersOnly);
                QStringList leftBehind;
                if (item == QLatin1String("Help"))
                    tools::replaceFolder(t.file(QStringLiteral("tempDir/Help")), t.file(item), root, leftBehind);
                else
                    tools::replaceFile(t.file(QStringLiteral("tempDir/") + item), t.file(item), root);
                // Reached when the copy did not throw, which is right just for the case whose
                // named is empty.
                EXPECT_FALSE(*c.named) << item.toStdString() << " copied although its sync failed";
            } catch (const os::FileError& e) {
                // The message must carry the installed path. For the folder Help the failing file
                // is a copy on its way in, yet the error names Help/Ordvin.html in the install
                // folder, a path the user can recognise.
                EXPECT_EQ(e.message(), os::fileErrorText(os::FileAction::Write, t.file(QLatin1String(c.named)),
                                                         os::FileFault::DiskError));
            }
        }
        // Compared as one joined text so that a failure prints both trees.
        if (*c.named) {
            // The installed file keeps its bytes; no temporary file, no Help.new.
            EXPECT_EQ(t.snapshot().join(u'\n').toStdString(), before.join(u'\n').toStdString());
        } else {
            EXPECT_EQ(t.read(QStringLiteral("ordvin")), QByteArray("new program"));
            EXPECT_EQ(t.read(QStringLiteral("Help/Ordvin.html")), QByteArray("new help"));
            EXPECT_EQ(folderEntries(t.inst()), QStringList{QStringLiteral("ordvin")});
        }
    }
}

// A link anywhere inside a staged folder, relative or absolute, leading inside or outside or
// nowhere, is found by the check before any change, and the copies refuse it too (were it made
// after the check): it is never installed, and the installed folder stays as it was.
TEST(ToolsCommon, ALinkAtAnyDepthOfAStagedFolderIsFoundAndNeverCopied)
{
    // An empty "to" stands for the absolute path of the folder outside, which is not known until
    // the loop has built its ToolInstall.
    struct Case { const char* name; const char* link; QString to; };
    const Case cases[] = {
        {"relative, to a file outside", "Help/x.html", QStringLiteral("../../../outside/secret.html")},
        {"relative, to a file beside it", "Help/index.html", QStringLiteral("Ordvin.html")},
        {"absolute, to a folder outside, deep", "Help/a/b/c/ext", QString()},
        {"dangling", "Help/a/gone", QStringLiteral("nowhere")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ToolInstall t;
        t.write(QStringLiteral("ordvin"), "program");
        t.write(QStringLiteral("Help/Ordvin.html"), "old");
        t.write(QStringLiteral("tempDir/Help/Ordvin.html"), "new");
        t.write(QStringLiteral("tempDir/Help/a/b/c/page.html"), "new");
        t.write(QStringLiteral("outside/secret.html"), "secret");
        const QString link = t.file(QStringLiteral("tempDir/") + QLatin1String(c.link));
        QDir().mkpath(QFileInfo(link).path());
        // The first argument is what the link points to and the second is the link itself. A
        // relative target is stored as given, so the dangling case works without its target
        // existing.
        ASSERT_TRUE(QFile::link(c.to.isEmpty() ? t.file(QStringLiteral("outside")) : c.to, link));
        const QString root = t.folder().path();

        // linkBelow returns the path of the link, not of its target, and must find it even when
        // the target is missing.
        EXPECT_EQ(tools::linkBelow(t.file(QStringLiteral("tempDir/Help"))), link);
        try {
            // checkStaged takes the name of an item below tempDir and throws an error naming the
            // link, so the user knows what to remove.
            t.folder().checkStaged(QStringLiteral("Help"));
            ADD_FAILURE() << "not refused";
        } catch (const core::Error& e) {
            EXPECT_TRUE(e.message().contains(link)) << e.message().toStdString();
        }
        // From here the copying functions are called directly, as if the link had appeared after
        // the check, so their own refusal is what is tested.
        const QStringList before = t.snapshot();
        QStringList leftBehind;
        EXPECT_THROW(tools::replaceFolder(t.file(QStringLiteral("tempDir/Help")), t.file(QStringLiteral("Help")), root,
                                          leftBehind),
                     core::Error);
        EXPECT_EQ(t.snapshot(), before);  // no Help.new left either
        EXPECT_THROW(tools::CopyDir(t.file(QStringLiteral("tempDir/Help")), t.file(QStringLiteral("Help")), root),
                     core::Error);
        // After CopyDir the tree is not compared with the earlier snapshot; what must hold is that
        // no link arrived under Help and that the secret file kept its content.
        for (const QString& entry : t.snapshot())
            EXPECT_FALSE(entry.startsWith(QStringLiteral("inst/Help")) && entry.contains(QStringLiteral(" link ")))
                << entry.toStdString();
        EXPECT_EQ(t.read(QStringLiteral("outside/secret.html")), QByteArray("secret"));
    }
    // Without links the check passes, also for a staged item that is missing.
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "program");
    t.write(QStringLiteral("tempDir/Help/a/b/page.html"), "new");
    EXPECT_EQ(tools::linkBelow(t.file(QStringLiteral("tempDir/Help"))), QString());
    EXPECT_NO_THROW(t.folder().checkStaged(QStringLiteral("Help")));
    EXPECT_NO_THROW(t.folder().checkStaged(QStringLiteral("Images")));
}

// Unlike replaceFolder, CopyDir adds to an existing folder: staged files arrive, subfolders are
// created, and an installed file without a staged counterpart stays.
TEST(ToolsCommon, CopyDirMergesSubfoldersAndRefusesToWriteThroughALinkOutside)
{
    ToolInstall t;
    t.write(QStringLiteral("tempDir/Database/Default/Default.add"), "catalogue");
    t.write(QStringLiteral("tempDir/Database/Default/sub/x.sql"), "x");
    t.write(QStringLiteral("Database/Default/CreateTables.sql"), "kept");
    const QString root = t.folder().path();
    tools::CopyDir(t.file(QStringLiteral("tempDir/Database/Default")), t.file(QStringLiteral("Database/Default")), root);
    EXPECT_EQ(t.read(QStringLiteral("Database/Default/Default.add")), QByteArray("catalogue"));
    EXPECT_EQ(t.read(QStringLiteral("Database/Default/sub/x.sql")), QByteArray("x"));
    EXPECT_EQ(t.read(QStringLiteral("Database/Default/CreateTables.sql")), QByteArray("kept"));

    const QString outside = t.root() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    // The installed subfolder gives way to a link leading outside. The staged sub/x.sql would then
    // be written through it, so the copy must throw with the folder outside still empty.
    QDir(t.file(QStringLiteral("Database/Default/sub"))).removeRecursively();
    QFile::link(outside, t.file(QStringLiteral("Database/Default/sub")));
    EXPECT_THROW(tools::CopyDir(t.file(QStringLiteral("tempDir/Database/Default")),
                                t.file(QStringLiteral("Database/Default")), root),
                 core::Error);
    EXPECT_TRUE(QDir(outside).isEmpty());
    // A missing source is an error for CopyDir, whereas replaceFolder answers it with false.
    EXPECT_THROW(tools::CopyDir(t.file(QStringLiteral("tempDir/missing")), t.file(QStringLiteral("x")), root),
                 core::Error);
}

TEST(ToolsCommon, ErrorWindowLogsOnlyTheUnknownCodeAndStillShowsWhenTheLogCannotBeWritten)
{
    ToolInstall t;
    tools::TFErrorMsg dlg;
    dlg.setLabelErrorMsg(QStringLiteral("Chyba A"), QStringLiteral("006"));
    EXPECT_TRUE(t.toolLog(QStringLiteral("ErrorLogFile.log")).isEmpty());
    dlg.setLabelErrorMsg(QStringLiteral("Chyba č. 2"), QStringLiteral("???"));
    const QStringList log = t.toolLog(QStringLiteral("ErrorLogFile.log"));
    ASSERT_EQ(log.size(), 1);
    // The time is the current one, so the pattern checks its shape alone; the call with a fixed
    // time further down checks the exact digits.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d:\\d\\d - Chyba č\\. 2$"))
                    .match(log[0]).hasMatch())
        << log[0].toStdString();
    // Message and code are joined with no separator between them, and the test holds the text to
    // that exactly.
    EXPECT_EQ(dlg.Label_ErrorMsg->text(), QStringLiteral("Chyba č. 2Kód riešenia:???"));

    // Single-digit day, month and time parts show the zero padding: 5 March 2024, 7:08:09 becomes
    // "05.03.2024 07:08:09".
    tools::appendErrorLog(QStringLiteral("x"), QDateTime(QDate(2024, 3, 5), QTime(7, 8, 9)));
    EXPECT_EQ(t.toolLog(QStringLiteral("ErrorLogFile.log")).last(), QStringLiteral("05.03.2024 07:08:09 - x"));

    // A log that cannot be written: the message is still set.
    QFile::remove(t.tool() + QStringLiteral("/ErrorLogFile.log"));
    // A folder in place of the log makes opening it for writing fail whatever rights the test runs
    // with, which removing write permission would not do for root.
    QDir().mkpath(t.tool() + QStringLiteral("/ErrorLogFile.log"));
    EXPECT_FALSE(tools::appendErrorLog(QStringLiteral("y")));
    dlg.setLabelErrorMsg(QStringLiteral("Chyba B"), QStringLiteral("???"));
    EXPECT_EQ(dlg.Label_ErrorMsg->text(), QStringLiteral("Chyba BKód riešenia:???"));
}

TEST(ToolsCommon, GlobalNamesOfTheTools)
{
    EXPECT_EQ(tools::CGlobalVar::getRootDBFolderName(), QStringLiteral("Database"));
    EXPECT_EQ(tools::CGlobalVar::getLocalFileToDatabase(), QStringLiteral("Database/Default"));
    EXPECT_EQ(tools::CGlobalVar::getDefaultDbName(), QStringLiteral("Default.add"));
    // The shared instance starts with no folder name; a test that set one in the same process
    // would make this fail.
    EXPECT_EQ(tools::CGlobalVar::instance().getdbFolderName(), QString());
}

// A line splits at the semicolon into code and text. A code that is no number becomes -1 and keeps
// its text, and a line without a semicolon gives an empty text. Repeated blanks in the text are
// kept.
TEST(CErrorText, LinesGiveCodeAndTextWithBlanksAndTheThreeWindows1250Letters)
{
    // The fourth line gives each letter twice, as its Windows-1250 byte and as its ISO 8859-2
    // byte: 9A and B9 both become š, 9D and BB ť, 9E and BE ž.
    struct Case { QByteArray line; int kod; QString text; } cases[] = {
        {"12;two words", 12, QStringLiteral("two words")},
        {"x;y", -1, QStringLiteral("y")},
        {"7", 7, QString()},
        {"3;\x9A\x9D\x9E \xB9\xBE\xBB", 3, QStringLiteral("šťž šžť")},
        {"5;Skontrolujte  InstallPath.ini", 5, QStringLiteral("Skontrolujte  InstallPath.ini")},
    };
    for (const Case& c : cases) {
        const TErroTextFromCSV e = CErrorText::parseLine(c.line);
        EXPECT_EQ(e.kod, c.kod) << c.line.toStdString();
        EXPECT_EQ(e.text, c.text) << c.line.toStdString();
    }
}

TEST(CErrorText, FileSkipsItsHeaderAMissingFileIsEmptyAndAnUnreadableOneIsLoggedAndRaised)
{
    ToolInstall t;
    const QString path = t.tool() + QStringLiteral("/CSV/ErroTextRiesenie.csv");
    // No CSV folder exists yet. A missing file gives an empty table, and the single log line
    // expected at the end shows that it is not logged either.
    EXPECT_TRUE(CErrorText().TErroTextFromCSVList().isEmpty());

    QDir().mkpath(t.tool() + QStringLiteral("/CSV"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three lines give two entries because the first is the header. The line ends are CR LF, and
    // the exact comparison of the texts shows that no CR stays in them.
    f.write("Kod;Riesenie\r\n1;Ned\xE1 sa \x9E" "s\r\n2;druh\xFD\r\n");
    f.close();
    const CErrorText table;
    ASSERT_EQ(table.TErroTextFromCSVList().size(), 2);
    EXPECT_EQ(table.TErroTextFromCSVList()[0].kod, 1);
    EXPECT_EQ(table.TErroTextFromCSVList()[0].text, QStringLiteral("Nedá sa žs"));
    EXPECT_EQ(table.TErroTextFromCSVList()[1].text, QStringLiteral("druhý"));

    QFile::remove(path);
    // Unlike a missing file, a path that exists but cannot be read is both logged and thrown.
    QDir().mkpath(path);  // a folder where the file should be
    EXPECT_THROW(CErrorText{}, core::Error);
    const QStringList log = t.toolLog(QStringLiteral("ErrorLogFile.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral(" - CErrorText.readErrorTextExcel FileError - Súbor ") + path
                                + QStringLiteral(" sa nedá otvoriť: je to priečinok")))
        << log[0].toStdString();
}

// Reads the real table from the folder named by the environment variable. The file must exist
// there, since an empty table stops the test.
TEST(CErrorText, ShippedTableLoads)
{
    const CErrorText table(qEnvironmentVariable("ORDAVIN_SHIPPED_DIR") + QStringLiteral("/CSV/ErroTextRiesenie.csv"));
    ASSERT_FALSE(table.TErroTextFromCSVList().isEmpty());
    for (const TErroTextFromCSV& e : table.TErroTextFromCSVList()) {
        // parseLine gives -1 for a code that is no number, so this catches a malformed line in the
        // shipped file.
        EXPECT_GE(e.kod, 0);
        EXPECT_FALSE(e.text.isEmpty());
    }
}
