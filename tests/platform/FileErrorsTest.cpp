#include "platform/os/FileErrors.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>

namespace {

// Every user text of a file fault: Slovak, naming the file, with no C++ or English Qt string.
void expectUserText(const QString& text, const QString& path)
{
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
    for (const char* foreign : {"::", "directory", "Permission", "space", "No such", "Unknown", "error"})
        EXPECT_FALSE(text.contains(QLatin1String(foreign), Qt::CaseInsensitive)) << text.toStdString();
}

} // namespace

TEST(FileErrors, FailedWritesAreToldByTheirKindNamingTheFile)
{
    QTemporaryDir dir;
    const QString folderAsFile = dir.filePath("vystup.csv");
    ASSERT_TRUE(QDir().mkpath(folderAsFile));
    const QString inMissingFolder = dir.filePath("chyba/vystup.rtf");

    struct Case {
        const char* name;
        QString path;
        std::function<bool(QFileDevice&)> fail; // the failed call on the device
        os::FileFault fault;
        QString text;
    };
    const auto openToWrite = [](QFileDevice& f) { return !f.open(QIODevice::WriteOnly); };
    const auto writeAndFlush = [](QFileDevice& f) {
        return !f.open(QIODevice::WriteOnly) || f.write("x") != 1 || !f.flush();
    };
    const QList<Case> cases = {
        {"a folder of that name", folderAsFile, openToWrite, os::FileFault::IsDirectory,
         QStringLiteral("Súbor %1 sa nedá zapísať: je to priečinok, nie súbor.").arg(folderAsFile)},
        {"a missing folder", inMissingFolder, openToWrite, os::FileFault::MissingFolder,
         QStringLiteral("Súbor %1 sa nedá zapísať: priečinok %2 neexistuje.").arg(inMissingFolder, dir.filePath("chyba"))},
        {"a full disk", QStringLiteral("/dev/full"), writeAndFlush, os::FileFault::DiskFull,
         QStringLiteral("Súbor /dev/full sa nedá zapísať: na disku nie je dosť miesta.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.path == QLatin1String("/dev/full") && !QFileInfo::exists(c.path))
            continue;
        QFile file(c.path);
        ASSERT_TRUE(c.fail(file));
        const os::FileError e(os::FileAction::Write, file);
        EXPECT_EQ(e.fault(), c.fault);
        EXPECT_EQ(e.path(), c.path);
        EXPECT_EQ(e.message(), c.text);
        expectUserText(e.message(), c.path);
    }

    // The replace of a file through a new one beside it: a folder in its place.
    QSaveFile save(folderAsFile);
    ASSERT_FALSE(save.open(QIODevice::WriteOnly) && save.commit());
    EXPECT_EQ(os::FileError(os::FileAction::Write, save).fault(), os::FileFault::IsDirectory);
}

TEST(FileErrors, EveryKindHasItsOwnSlovakText)
{
    const QString path = QStringLiteral("/data/Database/A/A.add");
    const QList<std::pair<os::FileFault, QString>> reasons = {
        {os::FileFault::IsDirectory, QStringLiteral("je to priečinok, nie súbor")},
        {os::FileFault::NoPermission, QStringLiteral("chýba oprávnenie na prístup")},
        {os::FileFault::DiskFull, QStringLiteral("na disku nie je dosť miesta")},
        {os::FileFault::MissingFolder, QStringLiteral("priečinok /data/Database/A neexistuje")},
        {os::FileFault::Missing, QStringLiteral("súbor neexistuje")},
        {os::FileFault::Locked, QStringLiteral("súbor je uzamknutý iným programom")},
        {os::FileFault::NotDatabase, QStringLiteral("súbor nie je databáza alebo je poškodený")},
        {os::FileFault::Other, QStringLiteral("súbor nie je prístupný")},
    };
    for (const auto& [fault, reason] : reasons) {
        EXPECT_EQ(os::faultText(fault, path), reason);
        EXPECT_EQ(os::fileErrorText(os::FileAction::Read, path, fault),
                  QStringLiteral("Súbor %1 sa nedá prečítať: %2.").arg(path, reason));
        EXPECT_EQ(os::databaseErrorText(path, fault),
                  QStringLiteral("Databázu %1 sa nedá použiť: %2.").arg(path, reason));
        expectUserText(os::databaseErrorText(path, fault), path);
    }
    EXPECT_EQ(os::fileErrorText(os::FileAction::Create, path, os::FileFault::Other),
              QStringLiteral("Súbor %1 sa nedá vytvoriť: súbor nie je prístupný.").arg(path));
    EXPECT_EQ(os::fileErrorText(os::FileAction::Open, path, os::FileFault::Missing),
              QStringLiteral("Súbor %1 sa nedá otvoriť: súbor neexistuje.").arg(path));
    EXPECT_EQ(os::fileErrorText(os::FileAction::Remove, path, os::FileFault::IsDirectory),
              QStringLiteral("Súbor %1 sa nedá odstrániť: je to priečinok, nie súbor.").arg(path));
}

TEST(FileErrors, SqliteResultsAreSortedIntoTheKinds)
{
    const QList<std::pair<int, os::FileFault>> codes = {
        {SQLITE_BUSY, os::FileFault::Locked},
        {SQLITE_LOCKED_SHAREDCACHE, os::FileFault::Locked},
        {SQLITE_NOTADB, os::FileFault::NotDatabase},
        {SQLITE_CORRUPT, os::FileFault::NotDatabase},
        {SQLITE_FULL, os::FileFault::DiskFull},
        {SQLITE_IOERR_WRITE, os::FileFault::DiskFull},
        {SQLITE_IOERR_READ, os::FileFault::Other},
        {SQLITE_READONLY_DBMOVED, os::FileFault::NoPermission},
        {SQLITE_ERROR, os::FileFault::Other},
        {SQLITE_CONSTRAINT_UNIQUE, os::FileFault::Other},
    };
    for (const auto& [code, fault] : codes)
        EXPECT_EQ(os::classifySqlite(code), fault) << code;
}

TEST(FileErrors, ReadsOfMissingFilesAndFoldersAreToldApart)
{
    QTemporaryDir dir;
    EXPECT_EQ(os::classifyPath(dir.filePath("a.vgi"), os::FileAction::Read), os::FileFault::Missing);
    EXPECT_EQ(os::classifyPath(dir.filePath("x/a.vgi"), os::FileAction::Read), os::FileFault::MissingFolder);
    EXPECT_EQ(os::classifyPath(dir.path(), os::FileAction::Read), os::FileFault::IsDirectory);
    // A new file in an existing folder: nothing the file system can tell.
    EXPECT_EQ(os::classifyPath(dir.filePath("a.csv"), os::FileAction::Create), os::FileFault::Other);
}

TEST(FileErrors, DatabaseFileFaultsAreToldNamingTheFile)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath("Zly.add");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("toto nie je databaza ").repeated(200));
    }
    const QString good = dir.filePath("A.add");
    db::Connection holder(good, db::Connection::OpenMode::Create);
    holder.exec("CREATE TABLE t(x)");
    db::Connection other(good);
    other.exec("PRAGMA busy_timeout=0");
    holder.exec("BEGIN EXCLUSIVE");

    const QList<std::pair<std::function<void()>, QString>> cases = {
        {[&] { db::Connection c(garbage); },
         QStringLiteral("Databázu %1 sa nedá použiť: súbor nie je databáza alebo je poškodený.").arg(garbage)},
        {[&] { db::Connection c(dir.filePath("Nie.add")); },
         QStringLiteral("Databázu %1 sa nedá použiť: súbor neexistuje.").arg(dir.filePath("Nie.add"))},
        {[&] { other.exec("INSERT INTO t VALUES (1)"); },
         QStringLiteral("Databázu %1 sa nedá použiť: súbor je uzamknutý iným programom.").arg(good)},
    };
    for (const auto& [call, text] : cases) {
        try {
            call();
            ADD_FAILURE() << "no error for " << text.toStdString();
        } catch (const db::Error& e) {
            EXPECT_EQ(e.message(), text);
        }
    }
    holder.exec("ROLLBACK");
    // A statement's own fault keeps its detail.
    try {
        other.exec("SELECT nic FROM t");
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("nic")) << e.message().toStdString();
    }
}

// A database in memory has no file of its own: a full disk is its temporary files' folder, a
// damaged file is one of the databases attached to it; ":memory:" is never named.
TEST(FileErrors, AConnectionInMemoryNamesTheTemporaryFolderOrTheAttachedDatabase)
{
    QTemporaryDir dir;
    const QByteArray previous = qgetenv("SQLITE_TMPDIR");
    qputenv("SQLITE_TMPDIR", QFile::encodeName(dir.path()));
    EXPECT_EQ(db::temporaryFolder(), dir.path());
    EXPECT_EQ(db::failure("database or disk is full", SQLITE_FULL, SQLITE_FULL, {}, ":memory:").message(),
              QStringLiteral("Do dočasného priečinka %1 sa nedá zapísať: na disku nie je dosť miesta.").arg(dir.path()));
    qputenv("SQLITE_TMPDIR", QFile::encodeName(dir.filePath("missing")));  // not a folder: the next one
    EXPECT_NE(db::temporaryFolder(), dir.filePath("missing"));
    EXPECT_TRUE(QFileInfo(db::temporaryFolder()).isDir());
    if (previous.isNull())
        qunsetenv("SQLITE_TMPDIR");
    else
        qputenv("SQLITE_TMPDIR", previous);

    const QString garbage = dir.filePath("Zly.add");
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("toto nie je databaza ").repeated(200));
    }
    db::Connection memory(":memory:");
    try {
        db::Statement attach(memory, "ATTACH DATABASE ? AS zly");
        attach.bind(1, garbage);
        attach.exec();
        ADD_FAILURE() << "no error";
    } catch (const db::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Pripojenú databázu sa nedá použiť: súbor nie je databáza alebo je poškodený."));
    }
}
