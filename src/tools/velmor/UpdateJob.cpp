#include "tools/velmor/UpdateJob.h"

#include "core/DbName.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/os/FileErrors.h"
#include "tools/common/CGlobalVar.h"
#include "tools/common/InstallFolder.h"
#include "tools/common/ToolFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

namespace velmor {

namespace {

using Pause = UpdateSink::Pause;

bool hasColumn(db::Connection& conn, const QString& table, const QString& column)
{
    db::Statement st(conn, QStringLiteral("SELECT 1 FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"));
    st.bind(1, table).bind(2, column);
    return st.step();
}

// The catalogue columns of the current schema that older catalogues lack. Widening CKU to 20
// characters needs nothing: SQLite does not limit CHAR columns.
struct NewColumn {
    const char* name;
    const char* definition;
};
constexpr NewColumn kCatalogueColumns[] = {
    {"Rok", "ALTER TABLE databases ADD COLUMN Rok CHAR(4) DEFAULT '2015'"},
    {"Mesiac", "ALTER TABLE databases ADD COLUMN Mesiac CHAR(2) DEFAULT '01'"},
    {"CkuMenoSuboru", "ALTER TABLE databases ADD COLUMN CkuMenoSuboru CHAR(8)"},
};

void addCatalogueColumns(db::Connection& conn)
{
    for (const NewColumn& c : kCatalogueColumns)
        if (!hasColumn(conn, QStringLiteral("databases"), QLatin1String(c.name)))
            conn.exec(QLatin1String(c.definition));
}

// Fills the new columns. Only an old 8-character area code (blanks around it aside) gets the
// period of the old schema; a code of any other length but 15 is noted and left, since giving it
// "-012015" would file its area under a wrong period.
void fillCatalogueColumns(db::Connection& conn, UpdateSink& sink)
{
    conn.exec(QStringLiteral("UPDATE databases SET Rok = '2015' WHERE coalesce(length(Rok), 0) = 0"));
    conn.exec(QStringLiteral("UPDATE databases SET Mesiac = '01' WHERE coalesce(length(Mesiac), 0) = 0"));
    db::Statement odd(conn, QStringLiteral("SELECT ID, CKU FROM databases WHERE coalesce(length(CKU), 0) <> 15 "
                                           "AND coalesce(length(trim(CKU)), 0) <> 8 ORDER BY ID"));
    while (odd.step())
        sink.note(QStringLiteral("Katalóg: kód územia \"%1\" (ID %2) nemá 8 ani 15 znakov, ponechaný bez zmeny.")
                      .arg(odd.text(1), odd.text(0)));
    conn.exec(QStringLiteral("UPDATE databases SET CKU = trim(CKU) || '-012015' "
                             "WHERE coalesce(length(CKU), 0) <> 15 AND length(trim(CKU)) = 8"));
    conn.exec(QStringLiteral("UPDATE databases SET CkuMenoSuboru = substr(CKU, 1, 8) "
                             "WHERE coalesce(length(CkuMenoSuboru), 0) = 0 AND length(CKU) = 15"));
}

struct CatalogueRow {
    QString code;    // the first 8 characters of CKU
    QString dbName;
};

std::vector<CatalogueRow> catalogueRows(db::Connection& conn)
{
    std::vector<CatalogueRow> rows;
    db::Statement st(conn, QStringLiteral("SELECT substr(coalesce(CKU, ''), 1, 8), coalesce(dbName, '') "
                                          "FROM databases ORDER BY ID"));
    while (st.step())
        rows.push_back({st.text(0), st.text(1)});
    return rows;
}

qint64 countRows(db::Connection& conn)
{
    db::Statement st(conn, QStringLiteral("select count(ID) as countID from databases;"));
    return st.step() ? st.int64(0) : 0;
}

// The area database's part, in the transaction its check began: KN_KatUdaje gets the area code
// when it has no CKU column yet. The owner name KN_VL.VLA needs no widening in SQLite.
void updateArea(db::Connection& conn, const QString& code)
{
    if (!hasColumn(conn, QStringLiteral("KN_KatUdaje"), QStringLiteral("CKU"))) {
        conn.exec(QStringLiteral("ALTER TABLE KN_KatUdaje ADD COLUMN CKU CHAR(8)"));
        db::Statement fill(conn, QStringLiteral("UPDATE KN_KatUdaje SET CKU = ?"));
        fill.bind(1, code).exec();
    }
}

// Runs f; a database failure is raised again with the database named, in words the user reads.
template <class F>
void onDatabase(const QString& what, const QString& path, F&& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        throw core::Error(what + path + QStringLiteral(" - ") + e.message());
    }
}

const QString kFailedCatalogue = QStringLiteral("Katalóg databáz sa nepodarilo obnoviť: ");
const QString kFailedArea = QStringLiteral("Databázu územia sa nepodarilo obnoviť: ");

const QString kUnchanged = QStringLiteral(" Inštalácia sa nezmenila.");

[[noreturn]] void refuse(const QString& reason)
{
    throw core::Error(reason + kUnchanged);
}

// As onDatabase, for a look before any change: the failure refuses the run.
template <class F>
void checkOnDatabase(const QString& what, const QString& path, F&& f)
{
    try {
        f();
    } catch (const db::Error& e) {
        refuse(what + path + QStringLiteral(" - ") + e.message());
    }
}

QString brokenLinkText(const tools::LinkedPath& path)
{
    return path.loop ? QStringLiteral("Odkaz %1 tvorí slučku odkazov.").arg(path.brokenLink)
                     : QStringLiteral("Odkaz %1 nevedie k existujúcemu súboru ani priečinku.").arg(path.brokenLink);
}

using tools::writeFault;

// The files SQLite keeps beside a database, and whether each was there before the run looked.
struct BesideFiles {
    QString path;  // the database
    bool walBefore = false;
    bool shmBefore = false;
};

// Test hook: when ORDAVIN_VELMOR_HOLD_CLEANUP names a FIFO, the first clean-up of the run that
// finds files to remove waits after that look, until a writer has opened the FIFO and closed it
// again, so that a test can let another program open the database in between. Nothing else reads
// the variable.
void holdCleanupForTest()
{
    static std::atomic<bool> held{false};
    const QByteArray fifo = qgetenv("ORDAVIN_VELMOR_HOLD_CLEANUP");
    if (fifo.isEmpty() || held.exchange(true))
        return;
    int fd;
    do
        fd = ::open(fifo.constData(), O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return;
    for (char byte;;) {
        const ssize_t n = ::read(fd, &byte, 1);
        if (n == 0 || (n < 0 && errno != EINTR))
            break;
    }
    ::close(fd);
}

// Removes the -wal that the run's connections created beside a database and left empty, and the
// -shm they created (an index of the -wal, rebuilt by whoever opens the database next), as
// SQLite's own close does: only under the exclusive lock on the database file, which no other
// program can hold while it has the database open (every connection keeps a shared lock on it
// while it uses a -wal), and which keeps any other from opening it until the files are gone. The
// lock is taken through SQLite, so that it counts this process's other connections too and closes
// no descriptor under their locks. When another program holds the database, or has committed into
// the -wal, both stay. A -wal or -shm that was there before stays, whatever it holds. Call it with
// every connection of the run to the database closed.
void removeCreatedBeside(const BesideFiles& beside)
{
    const QString wal = beside.path + QStringLiteral("-wal");
    const QString shm = beside.path + QStringLiteral("-shm");
    const auto createdWal = [&] {
        const QFileInfo info(wal);
        return !beside.walBefore && info.isFile() && info.size() == 0;
    };
    const auto createdShm = [&] { return !beside.shmBefore && QFileInfo(shm).isFile(); };
    if (!createdWal() && !createdShm())
        return;
    holdCleanupForTest();
    try {
        // Opening reads no page and opens neither file beside the database.
        db::Connection conn(beside.path, db::Connection::OpenMode::ExistingKeepJournal);
        sqlite3_file* file = nullptr;
        if (sqlite3_file_control(conn.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file
            || !file->pMethods)
            return;
        const sqlite3_io_methods& io = *file->pMethods;
        if (io.xLock(file, SQLITE_LOCK_SHARED) == SQLITE_OK && io.xLock(file, SQLITE_LOCK_RESERVED) == SQLITE_OK
            && io.xLock(file, SQLITE_LOCK_EXCLUSIVE) == SQLITE_OK) {
            // Looked at again under the lock: another program may have used them in between.
            if (createdWal())
                QFile::remove(wal);
            if (createdShm())
                QFile::remove(shm);
        }
        io.xUnlock(file, SQLITE_LOCK_NONE);
    } catch (const db::Error&) {
        // Not opened: the files stay, as they do for another program's use.
    }
}

// A database the run migrates, opened by the check before any change with the lock its commit
// needs (BEGIN EXCLUSIVE, under the busy timeout) and held until it is migrated, so that a
// database another program writes, or reads in rollback-journal mode, refuses the run before
// anything changes, and no commit of the run waits for another program. It is opened in the
// journal mode it has: an older rollback-journal database goes to WAL, as the program keeps its
// databases, only once its migration has committed. Until then closing it checkpoints and removes
// nothing, so that a refused run leaves a -wal that was there and the database as they were; the
// files beside it that the run created are removed afterwards (removeCreatedBeside).
struct HeldDatabase {
    QString path;  // where it stands (links followed)
    std::unique_ptr<db::Connection> conn;
    std::optional<db::Transaction> tx;  // open until the database is migrated

    void commit()
    {
        tx->commit();
        tx.reset();
        sqlite3_db_config(conn->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
};

// The first bytes of every SQLite database file.
bool hasDatabaseHeader(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3\0", 16);
}

// A writer that ended inside a transaction of a rollback-journal database leaves its journal
// "hot": only a read-write connection may read the database then, rolling the journal back to
// the last commit as it does. That is the one write allowed before the check passes, even when
// the run is refused afterwards; a file that is no database is not opened for writing for it.
void rollBackHotJournal(const QString& what, const QString& failed, const QString& path)
{
    if (!hasDatabaseHeader(path))
        refuse(failed + path + QStringLiteral(" - ") + os::databaseErrorText(path, os::FileFault::NotDatabase));
    try {
        db::Connection conn(path, db::Connection::OpenMode::ExistingKeepJournal);
        conn.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const db::Error& e) {
        const os::FileFault byCode = os::classifySqlite(e.extendedCode(), e.systemErrno());
        if (byCode == os::FileFault::Locked)
            refuse(QStringLiteral("%1 %2: %3.").arg(what, path, os::faultText(os::FileFault::Locked, path)));
        const QString journal = path + QStringLiteral("-journal");
        if (e.extendedCode() == SQLITE_IOERR_DELETE) {
            // SQLite played the journal back into the database, which holds its last commit again,
            // and then could not remove the journal (a folder in which no file may be removed).
            os::FileFault fault = writeFault(QFileInfo(path).absolutePath());
            if (fault == os::FileFault::Other)
                fault = byCode;
            refuse(QStringLiteral("%1 %2: nedokončený zápis bol vrátený späť, no súbor %3 sa nedá odstrániť: %4.")
                       .arg(what, path, journal, os::faultText(fault, journal)));
        }
        // SQLite opens a file it may not write read-only and fails as before: the reason is the
        // file's or its folder's (the journal is removed from it).
        os::FileFault fault = writeFault(path);
        if (fault == os::FileFault::Other)
            fault = writeFault(QFileInfo(path).absolutePath());
        if (fault == os::FileFault::Other)
            fault = byCode;
        refuse(QStringLiteral("%1 %2: nedokončený zápis zo súboru %3 sa nedá vrátiť späť: %4.")
                   .arg(what, path, journal, os::faultText(fault, path)));
    }
}

// A database the run migrates where it stands (links followed): it must be a regular file that
// this process may read and write, in a folder it may write (the journal lies beside it), and
// it must open as a database holding the table the run changes; then its lock is taken.
// what names it in the reason; failed begins the reason of a database that does not open. The
// files beside it are noted in beside before the check opens it.
std::unique_ptr<HeldDatabase> lockDatabase(const QString& what, const QString& failed, const QString& path,
                                           const QString& table, std::vector<BesideFiles>& beside)
{
    const QFileInfo info(path);
    if (!info.isFile())
        refuse(QStringLiteral("%1 %2 nie je súbor.").arg(what, path));
    if (!info.isReadable())
        refuse(QStringLiteral("%1 %2 sa nedá prečítať: %3.")
                   .arg(what, path, os::faultText(os::FileFault::NoPermission, path)));
    beside.push_back({path, QFileInfo::exists(path + QStringLiteral("-wal")),
                      QFileInfo::exists(path + QStringLiteral("-shm"))});
    // Read as it stands first, so that a file that is no database is never opened for writing.
    bool hasTable = false;
    const auto look = [&] {
        db::Connection conn(path, db::Connection::OpenMode::Inspect);
        hasTable = conn.tableExists(table);
    };
    try {
        look();
    } catch (const db::Error& e) {
        if (e.extendedCode() != SQLITE_READONLY_ROLLBACK)
            refuse(failed + path + QStringLiteral(" - ") + e.message());
        rollBackHotJournal(what, failed, path);
        checkOnDatabase(failed, path, look);
    }
    if (!hasTable)
        refuse(QStringLiteral("%1 %2: chýba v nej tabuľka %3.").arg(what, path, table));
    if (const os::FileFault fault = writeFault(path); fault != os::FileFault::Other)
        refuse(QStringLiteral("%1 %2 sa nedá zapísať: %3.").arg(what, path, os::faultText(fault, path)));
    if (const os::FileFault fault = writeFault(info.absolutePath()); fault != os::FileFault::Other)
        refuse(QStringLiteral("%1 %2: do jej priečinka sa nedá zapisovať: %3.")
                   .arg(what, path, os::faultText(fault, info.absolutePath())));
    auto held = std::make_unique<HeldDatabase>();
    held->path = path;
    try {
        held->conn = std::make_unique<db::Connection>(path, db::Connection::OpenMode::ExistingKeepJournal);
        sqlite3_db_config(held->conn->handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        held->tx.emplace(*held->conn, db::Transaction::Kind::Exclusive);
    } catch (const db::Error& e) {
        if (os::classifySqlite(e.extendedCode()) == os::FileFault::Locked)
            refuse(QStringLiteral("%1 %2: %3.").arg(what, path, os::faultText(os::FileFault::Locked, path)));
        refuse(failed + path + QStringLiteral(" - ") + e.message());
    }
    return held;
}

// What the run will do, found before it changes anything, with the lock of every database it
// migrates.
struct Plan {
    std::vector<BesideFiles> beside;  // of every database the check looked at
    QStringList migrated;             // the databases whose migration has committed
    std::unique_ptr<HeldDatabase> catalogue;  // null for a first installation
    std::vector<std::unique_ptr<HeldDatabase>> areaDatabases;  // each database once
    struct Area {
        CatalogueRow row;
        HeldDatabase* database = nullptr;  // null when the row is skipped
        QString skipped;                   // why the row is skipped, for the log
    };
    std::vector<Area> areas;

    // The area database at path when a row before named it too (through another name or link).
    HeldDatabase* heldArea(const QString& path) const
    {
        for (const auto& held : areaDatabases)
            if (held->path == path)
                return held.get();
        return nullptr;
    }

    // Ends a run that failed: every connection closed (a database not migrated rolled back, its
    // -wal left as it was), then the files beside the databases that the run created and left
    // empty removed.
    void release()
    {
        areas.clear();
        areaDatabases.clear();
        catalogue.reset();
        for (const BesideFiles& b : beside)
            removeCreatedBeside(b);
    }
};

// Checks everything the run needs and refuses (core::Error) before any change: the catalogue and
// every area database it names readable, writable, databases and not locked by another program
// (links in the installation followed, a link that leads nowhere or into a loop refused), their
// write locks taken and kept in the plan; or for a first installation the staged catalogue
// without links and a place for it inside the install folder; and the result file.
void checkInstallation(const tools::InstallFolder& folder, Plan& plan)
{
    const tools::LinkedPath catalogue = tools::followLinks(folder.path(), files::DefaultCatalogue);
    if (catalogue.state == tools::LinkedPath::State::BrokenLink)
        refuse(brokenLinkText(catalogue));
    if (catalogue.state == tools::LinkedPath::State::Found) {
        plan.catalogue = lockDatabase(QStringLiteral("Katalóg databáz"), kFailedCatalogue, catalogue.path,
                                      QStringLiteral("databases"), plan.beside);
        std::vector<CatalogueRow> rows;
        checkOnDatabase(kFailedCatalogue, catalogue.path, [&] { rows = catalogueRows(*plan.catalogue->conn); });
        const QString root = tools::CGlobalVar::getRootDBFolderName();
        for (const CatalogueRow& row : rows) {
            Plan::Area area{row, nullptr, {}};
            if (!files::isValidDbName(row.dbName)) {
                area.skipped = QStringLiteral("Katalóg: názov databázy \"%1\" nie je platný názov priečinka, územie "
                                              "vynechané.")
                                   .arg(row.dbName);
            } else {
                const QString relative = root + u'/' + row.dbName + u'/' + row.dbName + files::DictionaryExtension;
                const tools::LinkedPath db = tools::followLinks(folder.path(), relative);
                if (db.state == tools::LinkedPath::State::BrokenLink)
                    refuse(brokenLinkText(db));
                if (db.state == tools::LinkedPath::State::Missing) {
                    // An area that was never imported has no database yet.
                    area.skipped = QStringLiteral("Databáza územia ešte neexistuje, územie vynechané: ")
                                   + folder.file(relative);
                } else if (db.path == catalogue.path) {
                    refuse(QStringLiteral("Databáza územia %1 je katalóg databáz.").arg(folder.file(relative)));
                } else {
                    area.database = plan.heldArea(db.path);
                    if (!area.database) {
                        plan.areaDatabases.push_back(lockDatabase(QStringLiteral("Databáza územia"), kFailedArea,
                                                                  db.path, QStringLiteral("KN_KatUdaje"), plan.beside));
                        area.database = plan.areaDatabases.back().get();
                    }
                }
            }
            plan.areas.push_back(std::move(area));
        }
    } else {
        // A first installation: the staged catalogue folder takes the place of Database/Default
        // (see placeDefaultCatalogue), which must lie inside the install folder.
        const QString defaultFolder = tools::CGlobalVar::getLocalFileToDatabase();
        folder.checkStaged(defaultFolder);
        if (!tools::isRegularFile(folder.file(QStringLiteral("tempDir/") + files::DefaultCatalogue)))
            refuse(QStringLiteral("Inštalácia neobsahuje katalóg databáz: ")
                   + folder.file(QStringLiteral("tempDir/") + files::DefaultCatalogue));
        const QString target = folder.file(defaultFolder);
        if (const QString outside = tools::outsideReason(folder.path(), target + u'/' + tools::CGlobalVar::getDefaultDbName());
            !outside.isEmpty())
            refuse(outside + QStringLiteral(" Katalóg sa tam nezapíše."));
        if (const tools::Obstacle obstacle = tools::replaceFolderObstacle(target); !obstacle.isEmpty())
            refuse(obstacle.text());
    }
    folder.checkResult();
}

// Puts a migrated database, its transaction committed, in WAL mode as the program keeps its
// databases. The migration stands either way: when the switch fails (another program reading
// it, no room for the header's write), it is noted and the program switches it when it opens it.
void switchToWal(const HeldDatabase& held, UpdateSink& sink)
{
    try {
        held.conn->exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    } catch (const db::Error& e) {
        sink.note(QStringLiteral("Databáza %1 je obnovená, no do režimu WAL sa neprepla. %2 "
                                 "Program ju prepne, keď ju otvorí.")
                      .arg(held.path, e.message()));
    }
}

void updateExisting(Plan& plan, UpdateSink& sink)
{
    HeldDatabase& catalogue = *plan.catalogue;
    db::Connection& conn = *catalogue.conn;
    sink.show(QString(), Pause::None);
    sink.show(QStringLiteral("Pripojenie ku databázu"), Pause::Step);
    sink.connected(true);

    sink.show(QStringLiteral("Vytvorenie stĺpca: 'Rok','Mesiac' "), Pause::Step);
    onDatabase(kFailedCatalogue, catalogue.path, [&] { addCatalogueColumns(conn); });
    sink.show(QStringLiteral("Implicitne nastavené '2015' "), Pause::Step);
    qint64 n = 0;
    onDatabase(kFailedCatalogue, catalogue.path, [&] {
        fillCatalogueColumns(conn, sink);
        // Counted in the transaction: after the commit the catalogue is migrated, and the
        // switch to WAL may leave it unreadable for a while (no room for its index).
        n = countRows(conn);
        catalogue.commit();
    });
    plan.migrated << catalogue.path;
    switchToWal(catalogue, sink);

    sink.show(QStringLiteral("Updated 0 / %1").arg(n), Pause::Step);
    qint64 i = 0;
    for (const Plan::Area& area : plan.areas) {
        ++i;
        if (!area.database) {
            sink.note(area.skipped);
        } else if (HeldDatabase& held = *area.database; held.conn) {
            // A database named by more rows is migrated for the first of them.
            onDatabase(kFailedArea, held.path, [&] {
                updateArea(*held.conn, area.row.code);
                held.commit();
            });
            plan.migrated << held.path;
            switchToWal(held, sink);
            held.conn.reset();  // its lock is no longer needed
        }
        sink.show(QStringLiteral("Updated db: ") + area.row.dbName + QStringLiteral(" - ( %1 / %2 )").arg(i).arg(n),
                  Pause::Step);
    }
    sink.connected(false);
}

// A first installation places the staged catalogue folder whole or not at all: it is copied beside
// Database/Default (on that folder's disk, also when Database is a link) and renamed into its
// place, since the catalogue's presence is what marks an installation. A run cut short (a full
// disk) leaves no catalogue, so the next run is a first installation again and completes it; a
// Database/Default without a catalogue that an earlier run or the copy tool left is replaced.
void placeDefaultCatalogue(const tools::InstallFolder& folder, UpdateSink& sink)
{
    const QString root = tools::CGlobalVar::getRootDBFolderName();
    if (os::FileFault fault; !os::makeFolders(folder.target(root), fault))
        throw os::FileError::forFolder(os::FileAction::Create, folder.file(root), fault);
    const QString defaultFolder = tools::CGlobalVar::getLocalFileToDatabase();
    QStringList leftBehind;
    tools::replaceFolder(folder.file(QStringLiteral("tempDir/") + defaultFolder), folder.target(defaultFolder),
                         folder.path(), leftBehind);
    for (const QString& text : leftBehind)
        sink.note(text);
}

} // namespace

void updateInstallation(const tools::InstallFolder& folder, UpdateSink& sink)
{
    Plan plan;
    try {
        checkInstallation(folder, plan);
        if (plan.catalogue) {
            try {
                updateExisting(plan, sink);
            } catch (const std::exception& e) {
                if (!plan.migrated.isEmpty())
                    throw;
                // Failed before its first commit (the catalogue's): every database rolled back.
                throw core::Error(core::errorMessage(e) + kUnchanged);
            }
        } else
            placeDefaultCatalogue(folder, sink);
        folder.writeResult(QStringLiteral("True"));
    } catch (const std::exception& e) {
        plan.release();
        if (plan.migrated.isEmpty())
            throw;
        // The migrations that committed stand; a new run finds them done and does the rest.
        throw core::Error(core::errorMessage(e) + QStringLiteral(" Obnovené sú: %1. Nový beh dokončí ostatné.")
                                                      .arg(plan.migrated.join(QStringLiteral(", "))));
    }
    sink.show(QStringLiteral("Koniec"), Pause::End);
}

} // namespace velmor
