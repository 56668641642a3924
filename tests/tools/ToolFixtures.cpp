/*
 * Builds throwaway installations and small SQLite databases for the tool tests, and checks that a
 * refused job left them unchanged. A ToolInstall supplies the folders, and the refusal check
 * compares its snapshots from before and after the job. The table-driven check runs that
 * comparison for each kind of unwritable folder, then tries a disk switched to read-only. Cases
 * the system cannot set up are collected on the way and reported at the end, so a partly supported
 * machine still runs the rest.
 */
#include "ToolFixtures.h"

#include "core/Error.h"
#include "support/ImmutableFile.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/os/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <string>

ToolInstall::ToolInstall()
{
    QDir().mkpath(tool());
    QDir().mkpath(inst() + QStringLiteral("/tempDir"));
    setInstallPath(inst());
    // The setting is made through a static call and not held in this object, so the destructor has
    // to undo it. Two ToolInstall objects alive at once would disturb each other.
    os::ProgramFolder::set(tool());
}

ToolInstall::~ToolInstall()
{
    os::ProgramFolder::set(QString());
}

void ToolInstall::write(const QString& relative, const QByteArray& content) const
{
    writeFileWithFolders(file(relative), content);
}

QByteArray ToolInstall::read(const QString& relative) const
{
    QFile f(file(relative));
    // A file that cannot be opened reads the same as an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void ToolInstall::setInstallPath(const QString& value) const
{
    QFile f(tool() + QStringLiteral("/InstallPath.ini"));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write("[Path]\r\nValue=" + value.toUtf8() + "\r\n");
}

QStringList ToolInstall::toolLog(const QString& name) const
{
    QFile f(tool() + u'/' + name);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // Skipping empty parts drops the piece after the final line break: "a\r\nb\r\n" gives two
    // entries, not three.
    return QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
}

QStringList ToolInstall::snapshot(const QStringList& except) const
{
    QStringList entries;
    QDirIterator it(root(), QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = QDir(root()).relativeFilePath(path);
        // Matches whole paths relative to the root, such as "inst/tempDir". Excepting a folder
        // leaves out only its own line; the entries below it are still listed.
        if (except.contains(rel))
            continue;
        const QFileInfo fi(path);
        // The link test comes first because isDir() follows links: a link to a folder is recorded
        // by its target, not as a folder.
        QString line = rel + (fi.isSymLink() ? QStringLiteral(" link ") + fi.symLinkTarget()
                                             : fi.isDir() ? QStringLiteral(" dir") : QStringLiteral(" file "));
        if (fi.isFile() && !fi.isSymLink()) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            line += QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1).toHex());
        }
        entries << line;
    }
    // QDirIterator promises no order, so two snapshots compare equal only once sorted.
    entries.sort();
    return entries;
}

void makeOldCatalogue(const QString& path, const QList<OldRow>& rows)
{
    // SQLite creates a missing database file but not its folders.
    QDir().mkpath(QFileInfo(path).path());
    db::Connection conn(path, db::Connection::OpenMode::Create);
    conn.exec(QStringLiteral("CREATE TABLE databases (ID INTEGER PRIMARY KEY AUTOINCREMENT, CKU CHAR(15), "
                             "Nazov VARCHAR(40), selected BOOLEAN DEFAULT 0, dbName VARCHAR(50), "
                             "dbObec VARCHAR(50), dbOkres VARCHAR(50))"));
    db::Statement insert(conn, QStringLiteral("INSERT INTO databases (CKU, Nazov, dbName) VALUES (?, 'Obec', ?)"));
    for (const OldRow& row : rows) {
        insert.bind(1, row.cku).bind(2, row.dbName).exec();
        // A stepped statement must be reset before new values can be bound for the next row.
        insert.reset();
    }
}

void makeArea(const QString& path, const QString& cku)
{
    QDir().mkpath(QFileInfo(path).path());
    db::Connection conn(path, db::Connection::OpenMode::Create);
    conn.exec(QStringLiteral("CREATE TABLE KN_VL (ID_PK INTEGER PRIMARY KEY AUTOINCREMENT, CLV NUMERIC, "
                             "VLA VARCHAR(100))"));
    conn.exec(QStringLiteral("INSERT INTO KN_VL (CLV, VLA) VALUES (12, 'Novák Ján')"));
    // An empty cku means the table has no CKU column at all, not a column with an empty value.
    if (cku.isEmpty()) {
        conn.exec(QStringLiteral("CREATE TABLE KN_KatUdaje (KatNazov VARCHAR(100), DatabCreateDatum TEXT, "
                                 "FileCreateDatum VARCHAR(30))"));
        conn.exec(QStringLiteral("INSERT INTO KN_KatUdaje VALUES ('Obec', '01.02.2014', '01.01.2014')"));
    } else {
        conn.exec(QStringLiteral("CREATE TABLE KN_KatUdaje (KatNazov VARCHAR(100), DatabCreateDatum TEXT, "
                                 "FileCreateDatum VARCHAR(30), CKU CHAR(8))"));
        db::Statement st(conn, QStringLiteral("INSERT INTO KN_KatUdaje VALUES ('Obec', '01.02.2014', '01.01.2014', ?)"));
        st.bind(1, cku).exec();
    }
}

QString dump(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {path, QStringLiteral(".dump")});
    p.waitForFinished(120000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString queryText(const QString& path, const QString& sql)
{
    db::Connection conn(path);
    db::Statement st(conn, sql);
    // The marker tells a query without rows from one whose value is empty text.
    return st.step() ? st.text(0) : QStringLiteral("<no row>");
}

bool canBeginWriting(const QString& path, bool exclusive)
{
    db::Connection conn(path, db::Connection::OpenMode::ExistingKeepJournal);
    // With no busy timeout, SQLite reports a held lock at once instead of waiting for it.
    conn.exec(QStringLiteral("PRAGMA busy_timeout = 0"));
    try {
        // An immediate transaction can start beside readers; an exclusive one in rollback-journal
        // mode cannot. The lock is only probed: tx goes out of scope on return. Errors from
        // opening the database arise outside the try and reach the caller.
        db::Transaction tx(conn, exclusive ? db::Transaction::Kind::Exclusive : db::Transaction::Kind::Immediate);
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

void useRollbackJournal(const QString& path)
{
    // The temporary connection ends with this statement. Leaving WAL mode needs the database to
    // itself, so other connections must be closed first.
    db::Connection(path, db::Connection::OpenMode::ExistingKeepJournal).exec(QStringLiteral("PRAGMA journal_mode=DELETE"));
}

QString expectRefusedBeforeAnyChange(const ToolInstall& t, const std::function<void()>& run, const QString& named,
                                     const QString& makeWritable, const QStringList& except)
{
    const QStringList before = t.snapshot(except);
    QString reason;
    try {
        run();
        // This failure is not fatal: the comparison below still runs, and the caller gets an empty
        // reason.
        ADD_FAILURE() << "the run was not refused";
    } catch (const core::Error& e) {
        reason = e.message();
        EXPECT_TRUE(reason.contains(named)) << reason.toStdString();
    }
    // Snapshot lines hold no permission bits, so this change does not show up as a difference.
    // Callers that restore the folder themselves pass an empty path.
    QFile(makeWritable).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(t.snapshot(except).join(u'\n').toStdString(), before.join(u'\n').toStdString());
    return reason;
}

UnwritableFolder::UnwritableFolder(const QString& folder, How how) : mFolder(folder)
{
    if (how == How::Immutable) {
        mImmutable = std::make_unique<ImmutableFile>(folder);
        mHolds = mImmutable->holds();
    } else {
        mHolds = QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
}

UnwritableFolder::~UnwritableFolder()
{
    // Without mImmutable the mode was changed, so the write bits are given back here. Otherwise
    // the undoing is left to mImmutable, destroyed after this body.
    if (!mImmutable)
        QFile::setPermissions(mFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void expectRefusalsTellWhyAFolderCannotBeWritten(const std::function<void(const QString& inst)>& stage,
                                                 std::span<const UnwritablePlace> places,
                                                 const std::function<void(const tools::InstallFolder&)>& run,
                                                 const QString& onReadOnlyDisk)
{
    QStringList skipped;  // the cases this system cannot set up
    for (const UnwritableKind& kind : kUnwritableKinds) {
        for (const UnwritablePlace& place : places) {
            const std::string name = std::string(kind.name) + " " + place.folder;
            SCOPED_TRACE(name);
            ToolInstall t;
            stage(t.inst());
            const QString folder = t.file(QLatin1String(place.folder));
            // Declared after t so that it is destroyed first: the folder is writable again before
            // the temporary root is removed.
            UnwritableFolder unwritable(folder, kind.how);
            if (!unwritable.holds()) {
                skipped << QStringLiteral("%1: the file system keeps no immutable flag").arg(QString::fromStdString(name));
                continue;
            }
            const QString reason = expectRefusedBeforeAnyChange(t, [&] { run(t.folder()); }, folder, QString());
            // Passing both arguments in one call keeps a "%" sequence inside the folder path from
            // being taken as a placeholder.
            EXPECT_EQ(reason, QString::fromUtf8(place.says).arg(folder, QString::fromUtf8(kind.says)));
        }
    }
    // Every kind with every place, plus the read-only disk: two kinds and three places make 7
    // cases.
    const std::size_t cases = std::size(kUnwritableKinds) * places.size() + 1;
    SCOPED_TRACE("read-only disk");
    SmallDisk disk;
    if (!disk.mounted()) {
        skipped << QStringLiteral("read-only disk: no tmpfs can be mounted here");
        reportSkippedCases(skipped, cases);
        return;
    }
    const QString inst = disk.path() + QStringLiteral("/inst");
    // Nothing has created inst on this disk, unlike in ToolInstall, so stage must create the
    // folder itself. It has to run before the disk turns read-only.
    stage(inst);
    ASSERT_TRUE(disk.setReadOnly(true));
    try {
        // Validation is inside the try, so a refusal raised there is checked against the same
        // message.
        run(tools::InstallFolder::validate(inst));
        ADD_FAILURE() << "not refused";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), onReadOnlyDisk.arg(inst));
    }
    reportSkippedCases(skipped, cases);
}

void reportSkippedCases(const QStringList& skipped, std::size_t cases)
{
    if (skipped.isEmpty())
        return;
    // With 7 cases, 7 skipped entries skip the test, while 4 only print the note. GTEST_SKIP
    // returns from this function alone, not from the calling test, so callers should do nothing
    // after it.
    if (std::size_t(skipped.size()) == cases)
        GTEST_SKIP() << skipped.join(QStringLiteral("; ")).toStdString();
    std::printf("[ NOTE     ] cases left out: %s\n", qPrintable(skipped.join(QStringLiteral("; "))));
}
