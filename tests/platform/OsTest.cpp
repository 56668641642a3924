/*
 * Exercises the operating system helpers against real processes, folders and environment
 * variables. The lock test starts this same executable again as a second process that holds the
 * lock, then kills it. The trash tests use ScopedEnv to point the home and data folders into
 * temporary ones before they move anything. The browser and translation tests change state that
 * belongs to the whole process, namely URL handlers and an installed translator, and undo it at
 * their end so that later tests start from Qt's defaults.
 */
#include "platform/os/Browser.h"
#include "platform/os/FileErrors.h"
#include "platform/os/QtTranslation.h"
#include "platform/os/SingleInstance.h"
#include "platform/os/Trash.h"
#include "platform/os/User.h"
#include "platform/os/VersionBlock.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTranslator>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include "support/SmallDisk.h"

#include <cstdio>

namespace {

// Sets an environment variable for one test and restores it afterwards.
class ScopedEnv
{
public:
    // The initialisers read the old state before the body overwrites it. Two guards on one
    // variable may be nested: they are destroyed in reverse order, so the outer one restores the
    // first value last.
    ScopedEnv(const char* name, const QByteArray& value)
        : mName(name), mHad(qEnvironmentVariableIsSet(name)), mOld(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnv()
    {
        // A variable that was not set is removed again, because one set to an empty value still
        // counts as set.
        if (mHad)
            qputenv(mName, mOld);
        else
            qunsetenv(mName);
    }

private:
    // Only the pointer is kept, so the name must outlive the guard; the tests here pass string
    // literals.
    const char* mName;
    bool mHad;
    QByteArray mOld;
};

// Parent and child must ask for the same name, or they would not compete for one lock.
const char* const kLockName = "OrdavinSingleInstanceTest";

} // namespace

// Run only as the child of SingleInstance.SecondCopyRefusedAndDeadHolderReclaimed: holds the
// lock until it is killed (or its parent is gone, which closes its input).
TEST(SingleInstanceHelper, DISABLED_HoldLock)
{
    os::SingleInstance guard(QString::fromLatin1(kLockName));
    ASSERT_TRUE(guard.tryAcquire());
    std::printf("locked\n");
    // Output to a pipe is buffered, so without the flush the parent would wait for the word while
    // this process blocks in getchar.
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
}

TEST(SingleInstance, SecondCopyRefusedAndDeadHolderReclaimed)
{
    QTemporaryDir runtime;  // 0700, as a runtime folder must be
    // Set before the child starts, since a child inherits the environment as it is at that moment;
    // both processes then look for the lock in the same folder.
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());

    QProcess holder;
    // The helper test is disabled so that ordinary runs skip it, hence the extra flag; the filter
    // keeps the child from running the other tests.
    holder.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_also_run_disabled_tests", "--gtest_filter=SingleInstanceHelper.DISABLED_HoldLock"});
    ASSERT_TRUE(holder.waitForStarted(60000));
    QByteArray out;
    // The word may arrive among other test output and in pieces, so the output is gathered. A
    // timeout or the end of the child stops the loop, and the check below then fails with whatever
    // was received.
    while (!out.contains("locked") && holder.waitForReadyRead(60000))
        out += holder.readAllStandardOutput();
    ASSERT_TRUE(out.contains("locked")) << out.constData();

    os::SingleInstance second(QString::fromLatin1(kLockName));
    EXPECT_TRUE(second.lockFilePath().startsWith(runtime.path()));
    EXPECT_FALSE(second.tryAcquire());

    holder.kill();  // SIGKILL: the lock file stays behind
    // Waiting also reaps the child; until then its process id still exists and a dead holder could
    // pass for a live one.
    holder.waitForFinished();
    EXPECT_TRUE(QFile::exists(second.lockFilePath()));
    // The file is still there, so its mere presence must not refuse the lock once its holder is
    // dead.
    EXPECT_TRUE(second.tryAcquire());

    os::SingleInstance third(QString::fromLatin1(kLockName));  // a copy in the same process
    EXPECT_FALSE(third.tryAcquire());
    second.release();
    EXPECT_TRUE(third.tryAcquire());
}

TEST(Trash, MovesIntoTheUsersTrashOrReportsFailure)
{
    QTemporaryDir home;
    ScopedEnv homeEnv("HOME", home.path().toLocal8Bit());
    // Both variables lead into the temporary folder, which lets the test look for the entry under
    // data/Trash and keeps the user's own trash out of it.
    ScopedEnv dataEnv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    QDir(home.path()).mkpath("Database/area/sub");
    QFile f(home.filePath("Database/area/sub/a.add"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    QString error;
    EXPECT_TRUE(os::tryMoveToTrash(home.filePath("Database/area"), &error)) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.filePath("Database/area")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath("data/Trash/files/area/sub/a.add")));
    QFile info(home.filePath("data/Trash/info/area.trashinfo"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    // The info record keeps the full original path, which is what a restore needs.
    EXPECT_TRUE(info.readAll().contains("Path=" + QFile::encodeName(home.filePath("Database/area"))));

    // A second entry of the same name gets a name of its own.
    QDir(home.path()).mkpath("Database/area");
    EXPECT_TRUE(os::tryMoveToTrash(home.filePath("Database/area"), &error)) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(home.filePath("data/Trash/files/area.2")));

    EXPECT_FALSE(os::tryMoveToTrash(home.filePath("Database/area"), &error));  // gone already
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(os::tryMoveToTrash(QString(), &error));

    // No trash can be made: the data folder is a file. The failure is reported, the file stays.
    QFile blocker(home.filePath("blocked"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A second guard on the same variable, destroyed before the first.
    ScopedEnv blockedEnv("XDG_DATA_HOME", home.filePath("blocked").toLocal8Bit());
    QDir(home.path()).mkpath("Database/other");
    // The text of the earlier failures is still in here and would satisfy the check below by
    // itself.
    error.clear();
    EXPECT_FALSE(os::tryMoveToTrash(home.filePath("Database/other"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(home.filePath("Database/other")));
    // An empty trash path would turn files/other into a path relative to the current folder, so
    // the entry must not have landed there either.
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("files/other")));
}

// An entry on a disk mounted read-only: the disk's own trash cannot be made, told in the words
// every other file failure of that kind has.
TEST(Trash, ARefusalIsToldInTheSharedWordsOfItsKind)
{
    QTemporaryDir home;
    ScopedEnv homeEnv("HOME", home.path().toLocal8Bit());
    ScopedEnv dataEnv("XDG_DATA_HOME", home.filePath("data").toLocal8Bit());
    SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root, or mounting is refused)";
    // The entry has to be made while the disk still accepts writes.
    ASSERT_TRUE(QDir(disk.path()).mkpath("Database/area"));
    ASSERT_TRUE(disk.setReadOnly(true));
    QString error;
    EXPECT_FALSE(os::tryMoveToTrash(disk.path() + "/Database/area", &error));
    // Only the end is compared: the shared reason must follow a colon, while the words before it
    // are left open.
    EXPECT_TRUE(error.endsWith(": " + os::faultText(os::FileFault::ReadOnlyDisk, QString()))) << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(disk.path() + "/Database/area"));
    ASSERT_TRUE(disk.setReadOnly(false));
}

namespace {
// Qt calls a URL handler by the name of its slot, so this class needs the meta-object, and the
// file includes its own moc output further down.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls << url; }
};
} // namespace

TEST(Browser, OpensPagesAndProgramFilesAsUrls)
{
    UrlRecorder recorder;
    // While these handlers are set, Qt passes the addresses to the recorder and starts no real
    // browser. They refer to a local object, so they are unset before it goes out of scope.
    QDesktopServices::setUrlHandler("file", &recorder, "open");
    QDesktopServices::setUrlHandler("https", &recorder, "open");
    EXPECT_TRUE(os::openInBrowser("/opt/Ordavin/Help/ordvin.html"));
    EXPECT_TRUE(os::openInBrowser("https://example.org/a?b=c"));
    EXPECT_FALSE(os::openInBrowser(QString()));
    QDesktopServices::unsetUrlHandler("file");
    QDesktopServices::unsetUrlHandler("https");
    // Stops the test before the indexing below if an entry is missing; a count of two also shows
    // that the empty address reached no handler.
    ASSERT_EQ(recorder.urls.size(), 2);
    EXPECT_EQ(recorder.urls[0], QUrl::fromLocalFile("/opt/Ordavin/Help/ordvin.html"));
    EXPECT_EQ(recorder.urls[1], QUrl("https://example.org/a?b=c"));
}

TEST(VersionBlock, ItemsOfTheProgramAndItsUser)
{
    EXPECT_EQ(os::VersionBlock::fileVersion().split('.').size(), 4);
    EXPECT_EQ(os::VersionBlock::item("FileVersion"), os::VersionBlock::fileVersion());
    EXPECT_EQ(os::VersionBlock::item("OriginalFilename"), "test_platform");
    for (const char* key : {"FileDescription", "LegalCopyright", "ProductName", "ProductVersion"})
        EXPECT_FALSE(os::VersionBlock::item(key).isEmpty()) << key;
    EXPECT_EQ(os::VersionBlock::item("Author"), "");
    EXPECT_EQ(os::VersionBlock::item("fileversion"), "");  // keys are exact
    EXPECT_EQ(os::VersionBlock::keys().size(), 11);
    EXPECT_FALSE(os::userName().isEmpty());
}

#include "OsTest.moc"

TEST(QtTranslation, QtsOwnButtonsAndDialogsSpeakSlovakOnceInstalled)
{
    // Each call builds a new box, never shown, so its texts come from the translators installed at
    // that moment.
    auto yesNo = [] {
        QMessageBox box;
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        return QStringList{box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text(),
                           box.button(QMessageBox::Cancel)->text()};
    };
    const QStringList english = yesNo();
    // The rest compares against these texts, so a translator left behind by another test must stop
    // this one here.
    ASSERT_EQ(english, (QStringList{"&Yes", "&No", "Cancel"}));

    // A folder without the file installs nothing: Qt keeps its English texts.
    QTemporaryDir empty;
    EXPECT_FALSE(os::installQtTranslation(empty.path()));
    EXPECT_EQ(yesNo(), english);

    ASSERT_TRUE(os::installQtTranslation());
    EXPECT_TRUE(os::installQtTranslation());  // a second call keeps the one translator
    EXPECT_EQ(yesNo(), (QStringList{"Án&o", "&Nie", "Zrušiť"}));
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "&Open"), QStringLiteral("&Otvoriť"));
    // The translator is reached as a child of the application object; finding exactly one shows
    // that the second install added none.
    const QList<QTranslator*> installed = qApp->findChildren<QTranslator*>();
    ASSERT_EQ(installed.size(), 1);

    // Other tests of this executable see Qt's English texts again.
    QCoreApplication::removeTranslator(installed.first());
    delete installed.first();
    EXPECT_EQ(yesNo(), english);
}
