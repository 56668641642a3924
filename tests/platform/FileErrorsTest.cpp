#include "platform/os/FileErrors.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/WriteWatch.h"
#include "support/FailingReads.h"
#include "support/FailingSync.h"
#include "support/FileSizeLimit.h"
#include "support/ImmutableFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallDisk.h"
#include "support/SqliteTemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <sys/resource.h>

namespace {

// Every user text of a file fault: Slovak, naming the file, with no C++ or English Qt string.
void expectUserText(const QString& text, const QString& path)
{
    EXPECT_TRUE(text.contains(QDir::toNativeSeparators(path))) << text.toStdString();
    for (const char* foreign : {"::", "directory", "Permission", "space", "No such", "Unknown", "error"})
        EXPECT_FALSE(text.contains(QLatin1String(foreign), Qt::CaseInsensitive)) << text.toStdString();
}

// Writes a file that is no database: a line of text, `copies` times. False where it was not written.
bool writeNotADatabase(const QString& path, int copies)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(QByteArray("toto nie je databaza ").repeated(copies)) >= 0;
}

// Undoes a condition a case set up when the case ends.
struct Undo
{
    std::function<void()> undo;
    ~Undo()
    {
        if (undo)
            undo();
    }
};
using Condition = std::shared_ptr<void>;

Condition undoing(std::function<void()> undo)
{
    auto made = std::make_shared<Undo>();
    made->undo = std::move(undo);
    return made;
}

// The message of the call's db::Error, or "" when it did not fail.
QString databaseFailure(const std::function<void()>& call)
{
    try {
        call();
    } catch (const db::Error& e) {
        return e.message();
    }
    return {};
}

// A database of one table t at path.
void createDatabase(const QString& path)
{
    db::Connection conn(path, db::Connection::OpenMode::Create);
    conn.exec("CREATE TABLE t(x); INSERT INTO t VALUES (1)");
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
        {os::FileFault::ReadOnlyDisk, QStringLiteral("disk je prístupný len na čítanie")},
        {os::FileFault::TooManyFiles, QStringLiteral("je otvorených príliš veľa súborov")},
        {os::FileFault::DiskError, QStringLiteral("disk hlási chybu pri čítaní alebo zápise")},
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

// A failure is told by the errno behind it: a full disk for ENOSPC, EDQUOT and EFBIG, a missing
// permission for EACCES and EPERM, a read-only file system for EROFS, too many open files for
// EMFILE and ENFILE, and a disk error for any other (EIO). SQLite keeps an errno for its I/O errors
// and for files it could not open; its other codes tell their kind themselves.
TEST(FileErrors, FailuresAreSortedIntoTheKindsByTheirErrno)
{
    const QList<std::pair<int, os::FileFault>> errnos = {
        {ENOSPC, os::FileFault::DiskFull},     {EDQUOT, os::FileFault::DiskFull},
        {EFBIG, os::FileFault::DiskFull},      {EACCES, os::FileFault::NoPermission},
        {EPERM, os::FileFault::NoPermission},  {EROFS, os::FileFault::ReadOnlyDisk},
        {EMFILE, os::FileFault::TooManyFiles}, {ENFILE, os::FileFault::TooManyFiles},
        {ENOENT, os::FileFault::Missing},      {EIO, os::FileFault::DiskError},
        {ENXIO, os::FileFault::DiskError},     {0, os::FileFault::Other},
    };
    for (const auto& [error, fault] : errnos)
        EXPECT_EQ(os::classifyErrno(error), fault) << error;

    struct Case {
        int code;
        int error;
        os::FileFault fault;
    };
    const Case codes[] = {
        {SQLITE_BUSY, 0, os::FileFault::Locked},
        {SQLITE_LOCKED_SHAREDCACHE, 0, os::FileFault::Locked},
        {SQLITE_NOTADB, 0, os::FileFault::NotDatabase},
        {SQLITE_CORRUPT, 0, os::FileFault::NotDatabase},
        {SQLITE_FULL, 0, os::FileFault::DiskFull},
        {SQLITE_FULL, EIO, os::FileFault::DiskFull},  // SQLite keeps no errno for it: an earlier one
        {SQLITE_IOERR_WRITE, ENOSPC, os::FileFault::DiskFull},
        {SQLITE_IOERR_WRITE, EFBIG, os::FileFault::DiskFull},
        {SQLITE_IOERR_WRITE, EDQUOT, os::FileFault::DiskFull},
        {SQLITE_IOERR_SHMSIZE, ENOSPC, os::FileFault::DiskFull},
        {SQLITE_IOERR_WRITE, EPERM, os::FileFault::NoPermission},
        {SQLITE_IOERR_WRITE, EACCES, os::FileFault::NoPermission},
        {SQLITE_IOERR_WRITE, EROFS, os::FileFault::ReadOnlyDisk},
        {SQLITE_IOERR_WRITE, EIO, os::FileFault::DiskError},
        {SQLITE_IOERR_FSYNC, EIO, os::FileFault::DiskError},
        {SQLITE_IOERR_READ, EIO, os::FileFault::DiskError},
        {SQLITE_IOERR_WRITE, 0, os::FileFault::DiskError},
        {SQLITE_IOERR_NOMEM, 0, os::FileFault::Other},
        {SQLITE_CANTOPEN, EROFS, os::FileFault::ReadOnlyDisk},
        {SQLITE_CANTOPEN, EMFILE, os::FileFault::TooManyFiles},
        {SQLITE_CANTOPEN, ENFILE, os::FileFault::TooManyFiles},
        {SQLITE_CANTOPEN, EACCES, os::FileFault::NoPermission},
        {SQLITE_CANTOPEN, ENOENT, os::FileFault::Missing},
        {SQLITE_CANTOPEN, 0, os::FileFault::Other},  // the file itself tells
        {SQLITE_READONLY_DBMOVED, 0, os::FileFault::NoPermission},
        {SQLITE_ERROR, EIO, os::FileFault::Other},
        {SQLITE_CONSTRAINT_UNIQUE, 0, os::FileFault::Other},
    };
    for (const Case& c : codes)
        EXPECT_EQ(os::classifySqlite(c.code, c.error), c.fault) << c.code << " errno " << c.error;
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
    ASSERT_TRUE(writeNotADatabase(garbage, 200));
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
    ASSERT_TRUE(writeNotADatabase(garbage, 200));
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

// A file written as the program writes it (a QSaveFile, committed) where a real disk refuses it:
// each failure is told by its kind, naming the file, and the file written before stays. A write
// that the disk or the file-size limit cuts short returns what it wrote, with no error on the
// device: the errno of the call that refused the rest tells the kind.
TEST(FileErrors, FileWritesRefusedByRealDisksAreToldByTheirKind)
{
    SmallDisk disk;
    QTemporaryDir dir;
    QTemporaryDir folder;
    const QByteArray earlier = "written before\r\n";
    const QByteArray bytes(256 * 1024, 'x');
    const auto write = [&bytes](const QString& path) -> std::optional<os::FileError> {
        QSaveFile file(path);
        try {
            if (!file.open(QIODevice::WriteOnly))
                throw os::FileError(os::FileAction::Write, file);
            if (file.write(bytes) != bytes.size())
                throw os::FileError(os::FileAction::Write, file);
            os::commitSaveFile(file);
        } catch (const os::FileError& e) {
            return e;
        }
        return std::nullopt;
    };

    // Why a case's condition may not be made here (the case is then skipped); null when it always can.
    const char* const noDisk = "no tmpfs can be mounted here (not root, or mounting is refused)";
    const char* const noFileFlags = "no immutable files here (not root, or not kept)";
    struct Case {
        const char* name;
        QString path;
        std::function<Condition()> refuse;  // null when the condition cannot be made here
        os::FileFault fault;
        const char* mayBeMissing = nullptr;
    };
    const QList<Case> cases = {
        {"a full disk (ENOSPC)", disk.path() + "/full.csv",
         [&]() -> Condition { return disk.fill(0) ? undoing([&] { disk.release(); }) : nullptr; }, os::FileFault::DiskFull,
         noDisk},
        {"a disk that fills in the middle of the write (a short write, then ENOSPC)", disk.path() + "/filling.csv",
         [&]() -> Condition { return disk.fill(64 * 1024) ? undoing([&] { disk.release(); }) : nullptr; },
         os::FileFault::DiskFull, noDisk},
        {"the file-size limit (a short write, then EFBIG)", dir.filePath("limit.csv"),
         [] { return std::make_shared<FileSizeLimit>(4096); }, os::FileFault::DiskFull},
        {"an immutable file (EPERM)", dir.filePath("immutable.csv"),
         [&]() -> Condition {
             auto file = std::make_shared<ImmutableFile>(dir.filePath("immutable.csv"));
             return file->holds() ? file : nullptr;
         },
         os::FileFault::NoPermission, noFileFlags},
        {"a folder without the right to write (EACCES)", folder.filePath("folder.csv"),
         [&]() -> Condition {
             auto only = std::make_shared<ReadOnlyFolder>(folder.path());
             return only->holds() ? only : nullptr;
         },
         os::FileFault::NoPermission},
        {"a read-only disk (EROFS)", disk.path() + "/readonly.csv",
         [&]() -> Condition { return disk.setReadOnly(true) ? undoing([&] { disk.setReadOnly(false); }) : nullptr; },
         os::FileFault::ReadOnlyDisk, noDisk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mayBeMissing == noDisk && !disk.mounted()) {
            std::cerr << "skipped: " << c.name << ", " << noDisk << "\n";
            continue;
        }
        {
            QFile before(c.path);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly) && before.write(earlier) == earlier.size());
        }
        std::optional<os::FileError> failure;
        {
            const Condition refused = c.refuse();
            if (!refused) {
                if (c.mayBeMissing)
                    std::cerr << "skipped: " << c.name << ", " << c.mayBeMissing << "\n";
                else
                    ADD_FAILURE() << "the condition cannot be made here";
                continue;
            }
            failure = write(c.path);
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->fault(), c.fault);
        EXPECT_EQ(failure->message(), os::fileErrorText(os::FileAction::Write, c.path, c.fault));
        EXPECT_EQ(fileBytes(c.path), earlier);
        EXPECT_EQ(folderEntries(QFileInfo(c.path).absolutePath()).filter(QFileInfo(c.path).fileName()),
                  QStringList{QFileInfo(c.path).fileName()});
    }
}

// A database that a real disk refuses is told by the kind of the refusal, naming the file, never
// in SQLite's English ("disk I/O error", "unable to open database file").
TEST(FileErrors, DatabasesRefusedByRealDisksAreToldByTheirKind)
{
    SmallDisk disk;
    SmallDisk readOnly;
    if (!disk.mounted() || !readOnly.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root, or mounting is refused)";
    QTemporaryDir dir;
    const auto text = [](const QString& path, os::FileFault fault) { return os::databaseErrorText(path, fault); };
    const QString big = QStringLiteral("INSERT INTO t SELECT randomblob(300000)");

    {
        SCOPED_TRACE("a full disk (ENOSPC, SQLITE_FULL)");
        const QString path = disk.path() + "/A.add";
        db::Connection conn(path, db::Connection::OpenMode::Create);
        conn.exec("CREATE TABLE t(x)");
        ASSERT_TRUE(disk.fill(0));
        EXPECT_EQ(databaseFailure([&] { conn.exec(big); }), text(path, os::FileFault::DiskFull));
        disk.release();
    }
    {
        SCOPED_TRACE("the file-size limit (EFBIG, errno of the commit)");
        const QString path = dir.filePath("Limit.add");
        db::Connection conn(path, db::Connection::OpenMode::Create);
        conn.exec("CREATE TABLE t(x)");
        const FileSizeLimit limit(64 * 1024);
        EXPECT_EQ(databaseFailure([&] { conn.exec(big); }), text(path, os::FileFault::DiskFull));
    }
    {
        SCOPED_TRACE("an immutable write-ahead log (EPERM), with room on the disk");
        const QString path = dir.filePath("Immutable.add");
        db::Connection conn(path, db::Connection::OpenMode::Create);
        conn.exec("CREATE TABLE t(x); INSERT INTO t VALUES (1)");
        const ImmutableFile log(path + "-wal");
        if (log.holds())
            EXPECT_EQ(databaseFailure([&] { conn.exec("INSERT INTO t VALUES (2)"); }),
                      text(path, os::FileFault::NoPermission));
        else
            std::cerr << "skipped: an immutable write-ahead log, no immutable files here (not root, or not kept)\n";
    }
    {
        SCOPED_TRACE("a read-only disk (EROFS; SQLite's last try leaves ENOENT)");
        const QString path = readOnly.path() + "/A.add";
        createDatabase(path);
        ASSERT_TRUE(readOnly.setReadOnly(true));
        EXPECT_EQ(databaseFailure([&] {
                      db::Connection conn(path, db::Connection::OpenMode::ReadOnly);
                      db::Statement(conn, "SELECT x FROM t").step();
                  }),
                  text(path, os::FileFault::ReadOnlyDisk));
        EXPECT_EQ(databaseFailure([&] {
                      db::Connection conn(path);
                      conn.exec("INSERT INTO t VALUES (2)");
                  }),
                  text(path, os::FileFault::ReadOnlyDisk));
        const QString made = readOnly.path() + "/Nova.add";
        EXPECT_EQ(databaseFailure([&] { db::Connection conn(made, db::Connection::OpenMode::Create); }),
                  text(made, os::FileFault::ReadOnlyDisk));
        ASSERT_TRUE(readOnly.setReadOnly(false));
    }
    {
        SCOPED_TRACE("too many open files (EMFILE)");
        const QString path = dir.filePath("Many.add");
        createDatabase(path);
        // Room for six more descriptors: a new one takes the lowest free number below the limit.
        QSet<int> used;
        for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System))
            used.insert(fd.toInt());
        int limit = 0;
        for (int free = 0; free < 6; ++limit)
            free += used.contains(limit) ? 0 : 1;
        rlimit before{};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
        rlimit low = before;
        low.rlim_cur = rlim_t(limit);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &low), 0);
        QString failure;
        {
            std::vector<db::Connection> open;
            for (int i = 0; i < 16 && failure.isEmpty(); ++i) {
                failure = databaseFailure([&] {
                    db::Connection conn(path);
                    db::Statement(conn, "SELECT x FROM t").step();
                    open.push_back(std::move(conn));
                });
            }
        }
        setrlimit(RLIMIT_NOFILE, &before);
        EXPECT_EQ(failure, text(path, os::FileFault::TooManyFiles));
    }
}

// A full disk is the one that has no room: the temporary files' folder on a disk of its own when
// the database's disk has room, both when neither has.
TEST(FileErrors, AFullDiskIsNamedWhereTheRoomRanOut)
{
    SmallDisk temporary;
    SmallDisk areaDisk(16 * 1024 * 1024);
    if (!temporary.mounted() || !areaDisk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root, or mounting is refused)";
    QTemporaryDir dir;
    // A sort larger than SQLite keeps in memory: it goes to temporary files.
    const auto makeLarge = [](db::Connection& conn) {
        conn.exec("CREATE TABLE t(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000)"
                  " INSERT INTO t SELECT randomblob(1000) FROM n");
    };
    const auto sort = [](db::Connection& conn) {
        db::Statement st(conn, "SELECT x FROM t ORDER BY x");
        while (st.step()) {
        }
    };
    const SqliteTemporaryFolder scratch(temporary.path());
    ASSERT_EQ(db::temporaryFolder(), temporary.path());
    ASSERT_TRUE(temporary.fill(0));

    const QString roomy = dir.filePath("A.add");
    db::Connection conn(roomy, db::Connection::OpenMode::Create);
    makeLarge(conn);
    EXPECT_EQ(databaseFailure([&] { sort(conn); }),
              os::temporaryFolderErrorText(temporary.path(), os::FileFault::DiskFull));

    const QString full = areaDisk.path() + "/B.add";
    db::Connection onFull(full, db::Connection::OpenMode::Create);
    makeLarge(onFull);
    ASSERT_TRUE(areaDisk.fill(0));
    // The sort only reads the database: the temporary files' folder refused it, whatever room the
    // database's disk has.
    EXPECT_EQ(databaseFailure([&] { sort(onFull); }),
              os::temporaryFolderErrorText(temporary.path(), os::FileFault::DiskFull));
    temporary.release();
    areaDisk.release();
}

namespace {

// A table t of rows blobs of 1,000 bytes: sorted by x, more than SQLite keeps in memory.
void fillForSort(db::Connection& conn, int rows)
{
    conn.exec(QStringLiteral("CREATE TABLE t(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                             "i < %1) INSERT INTO t SELECT randomblob(1000) FROM n")
                  .arg(rows));
}

void sortAll(db::Connection& conn)
{
    db::Statement st(conn, "SELECT x FROM t ORDER BY x");
    while (st.step()) {
    }
}

} // namespace

// A file that grows beyond the file-size limit is the one named: a sort's temporary file by its
// folder, a database attached to the connection by its own name, not the connection's database;
// a database by the path the program opened it by.
TEST(FileErrors, AWriteBeyondTheFileSizeLimitNamesTheFileThatGrew)
{
    QTemporaryDir dir;
    QTemporaryDir scratchFolder;
    const SqliteTemporaryFolder scratch(scratchFolder.path());
    // The area's folder is a link to another folder (SQLite opens the files by the linked-to path).
    ASSERT_TRUE(QDir(dir.path()).mkdir("kept") && QFile::link(dir.filePath("kept"), dir.filePath("Area")));
    const QString area = dir.filePath("Area/A.add");
    const QString views = dir.filePath("Area/tester_views.db");
    {
        db::Connection conn(area, db::Connection::OpenMode::Create);
        fillForSort(conn, 3000);
    }
    // A connection in memory knows no folder of its own: its file is named as SQLite opens it.
    const QString viewsOfMemory = dir.filePath("kept/memory_views.db");
    for (const QString& file : {views, viewsOfMemory})
        ASSERT_TRUE(QFile(file).open(QIODevice::WriteOnly)); // an empty file is an empty database
    const QString big = QStringLiteral("INSERT INTO views.t SELECT randomblob(300000)");
    const auto building = [&](const QString& file) {
        return [&big, file](db::Connection& conn) {
            db::Statement attach(conn, "ATTACH DATABASE ? AS views");
            attach.bind(1, file);
            attach.exec();
            conn.exec("CREATE TABLE views.t(x)");
            conn.exec(big);
        };
    };
    const struct {
        const char* what;
        QString connection;
        std::function<void(db::Connection&)> run;
        QString told;
    } cases[] = {
        {"a sort's temporary file", area, sortAll,
         os::temporaryFolderErrorText(scratchFolder.path(), os::FileFault::DiskFull)},
        {"the connection's database", area, [](db::Connection& conn) { conn.exec("INSERT INTO t SELECT randomblob(300000)"); },
         os::databaseErrorText(area, os::FileFault::DiskFull)},
        {"an attached file being built", area, building(views), os::databaseErrorText(views, os::FileFault::DiskFull)},
        {"an attached file of a connection in memory", ":memory:", building(viewsOfMemory),
         os::databaseErrorText(viewsOfMemory, os::FileFault::DiskFull)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db::Connection conn(c.connection);
        const FileSizeLimit limit(256 * 1024);
        const QString told = databaseFailure([&] { c.run(conn); });
        EXPECT_EQ(told, c.told) << told.toStdString();
    }
}

// A temporary folder that filled up gives its room back when the sort fails: it is still the one
// named, though the database's disk has less room left by then.
TEST(FileErrors, ATemporaryFolderThatGaveItsRoomBackIsNamed)
{
    SmallDisk temporary(4 * 1024 * 1024);
    SmallDisk areaDisk(24 * 1024 * 1024);
    if (!temporary.mounted() || !areaDisk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root, or mounting is refused)";
    const QString area = areaDisk.path() + "/A.add";
    db::Connection conn(area, db::Connection::OpenMode::Create);
    fillForSort(conn, 6000);
    conn.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    ASSERT_TRUE(areaDisk.fill(1536 * 1024));
    const SqliteTemporaryFolder scratch(temporary.path());

    EXPECT_EQ(databaseFailure([&] { sortAll(conn); }),
              os::temporaryFolderErrorText(temporary.path(), os::FileFault::DiskFull));
    EXPECT_GT(temporary.freeBytes(), areaDisk.freeBytes()) << "the sort kept its temporary files";
    areaDisk.release();
}

// Where no refused write tells the file (SQLite found the room short itself), the room left on the
// two disks tells it as far as it can: the one that is full, and both when neither or both are.
TEST(FileErrors, ADiskFullWithoutARefusedFileIsToldByTheRoomLeft)
{
    SmallDisk temporary;
    SmallDisk areaDisk;
    if (!temporary.mounted() || !areaDisk.mounted())
        GTEST_SKIP() << "no tmpfs can be mounted here (not root, or mounting is refused)";
    const SqliteTemporaryFolder scratch(temporary.path());
    const QString area = areaDisk.path() + "/A.add";
    const QString folder = temporary.path();
    const struct {
        bool areaFull;
        bool temporaryFull;
        QString told;
    } cases[] = {
        {true, false, os::databaseErrorText(area, os::FileFault::DiskFull)},
        {false, true, os::temporaryFolderErrorText(folder, os::FileFault::DiskFull)},
        {true, true, os::databaseAndTemporaryFolderFullText(area, folder)},
        {false, false, os::databaseOrTemporaryFolderFullText(area, folder)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "area full " << c.areaFull << ", temporary full " << c.temporaryFull);
        if (c.areaFull) {
            ASSERT_TRUE(areaDisk.fill(0));
        }
        if (c.temporaryFull) {
            ASSERT_TRUE(temporary.fill(0));
        }
        db::startCall();
        EXPECT_EQ(db::failure("database or disk is full", SQLITE_FULL, SQLITE_FULL, {}, area).message(), c.told);
        areaDisk.release();
        temporary.release();
    }
    // Beyond the file-size limit the room says nothing: both are named.
    db::startCall();
    EXPECT_EQ(db::failure("disk I/O error", SQLITE_IOERR, SQLITE_IOERR_WRITE, {}, area, EFBIG).message(),
              os::databaseOrTemporaryFolderFullText(area, folder));
}

// A disk that cannot write a file's bytes back (its sync fails, EIO) while the program replaces the
// file: each way the program writes a file tells a disk error naming the file it replaces, never
// the temporary file beside it, and the earlier file stays, alone in its folder.
TEST(FileErrors, AWriteWhoseSyncFailsKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("out"));
    const QString source = dir.filePath("source.vgi");
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(QByteArray(100000, 'v')) == 100000);
    }
    const struct {
        const char* name;
        std::function<void(const QString&)> write;
    } writers[] = {
        {"a save file committed",
         [](const QString& path) {
             QSaveFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("new bytes\r\n") == 11);
             os::commitSaveFile(file);
         }},
        {"lines saved", [](const QString& path) { os::saveLines(path, {QStringLiteral("nový riadok")}); }},
        {"a file copied", [&source](const QString& path) { os::copyFile(source, path); }},
    };
    const QByteArray earlier = "written before\r\n";
    for (const auto& w : writers) {
        SCOPED_TRACE(w.name);
        const QString path = dir.filePath("out/target.csv");
        {
            QFile before(path);
            ASSERT_TRUE(before.open(QIODevice::WriteOnly) && before.write(earlier) == earlier.size());
        }
        {
            const FailingSync failing(dir.filePath("out"));
            try {
                w.write(path);
                ADD_FAILURE() << "replaced though the disk did not write it";
            } catch (const os::FileError& e) {
                EXPECT_EQ(e.fault(), os::FileFault::DiskError);
                EXPECT_EQ(e.path(), path);
                EXPECT_EQ(e.message(), os::fileErrorText(os::FileAction::Write, path, os::FileFault::DiskError));
                EXPECT_TRUE(e.message().contains(QStringLiteral("disk hlási chybu pri čítaní alebo zápise")));
            }
            EXPECT_GT(failing.refused(), 0);
        }
        EXPECT_EQ(fileBytes(path), earlier);
        EXPECT_EQ(folderEntries(dir.filePath("out")), QStringList{"target.csv"});
        // Where the disk syncs, the same write replaces the file.
        w.write(path);
        EXPECT_NE(fileBytes(path), earlier);
    }
}

// A read that the disk refuses (EIO, from below SQLite's own file layer) is a disk error naming the
// database (also for its write-ahead log), though SQLite tells it as a damaged file; a file that is
// damaged (garbage, or cut short: a read past its end is no disk error) keeps being told as not a
// database.
TEST(FileErrors, ARefusedReadIsADiskErrorAndADamagedFileStaysDamaged)
{
    QTemporaryDir dir;
    // A database of many pages, its log written back, no connection open.
    const auto makeDatabase = [](const QString& path) {
        db::Connection conn(path, db::Connection::OpenMode::Create);
        fillForSort(conn, 400);
        conn.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    };
    const QString failing = dir.filePath("Disk.add");
    const QString cut = dir.filePath("Cut.add");
    const QString garbage = dir.filePath("Garbage.add");
    makeDatabase(failing);
    makeDatabase(cut);
    ASSERT_TRUE(QFile::resize(cut, QFileInfo(cut).size() / 2));
    ASSERT_TRUE(writeNotADatabase(garbage, 2000));
    // Rows that are still in the write-ahead log, which a connection keeps open.
    const QString logged = dir.filePath("Log.add");
    db::Connection logWriter(logged, db::Connection::OpenMode::Create);
    logWriter.exec("PRAGMA wal_autocheckpoint=0");
    fillForSort(logWriter, 400);
    enum class Refused { None, AfterOpening, WhileOpening };
    const struct {
        const char* what;
        QString path;
        Refused refused;
        QString refusedFile;
        os::FileFault fault;
    } cases[] = {
        {"a refused read of an open database's rows", failing, Refused::AfterOpening, failing, os::FileFault::DiskError},
        {"a refused read while opening", failing, Refused::WhileOpening, failing, os::FileFault::DiskError},
        {"a refused read of the write-ahead log", logged, Refused::AfterOpening, logged + "-wal", os::FileFault::DiskError},
        {"a file cut short", cut, Refused::None, {}, os::FileFault::NotDatabase},
        {"garbage", garbage, Refused::None, {}, os::FileFault::NotDatabase},
    };
    const auto readAll = [](db::Connection& conn) { db::Statement(conn, "SELECT sum(length(x)) FROM t").step(); };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<db::Connection> conn;
        std::unique_ptr<FailingReads> refused;
        const QString told = databaseFailure([&] {
            if (c.refused == Refused::AfterOpening)
                conn = std::make_unique<db::Connection>(c.path);
            if (c.refused != Refused::None)
                refused = std::make_unique<FailingReads>(c.refusedFile);
            if (!conn)
                conn = std::make_unique<db::Connection>(c.path);
            readAll(*conn);
        });
        EXPECT_EQ(told, os::databaseErrorText(c.path, c.fault));
        if (refused) {
            ASSERT_TRUE(refused->holds());
            EXPECT_GT(refused->refused(), 0);
        }
    }
    // The refusal ends with the object: the same file reads again.
    db::Connection conn(failing);
    readAll(conn);
}
