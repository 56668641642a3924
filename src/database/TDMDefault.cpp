#include "database/TDMDefault.h"
#include "database/AreaPaths.h"
#include "database/CatalogueStatements.h"

#include "core/CGlobalVar.h"
#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

TDMDefault* DMDefault = nullptr;

namespace {

// Whether anything has the name, a link whose target is gone included.
bool present(const QString& path)
{
    struct stat st;
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

} // namespace

Organizacia Organizacia::read()
{
    const ini::IniFile settings(os::ProgramFolder::file(files::SettingsIni));
    const QString section = QStringLiteral("Organizacia");
    return {settings.value(section, QStringLiteral("ICO")).trimmed(),
            settings.value(section, QStringLiteral("Nazov")).trimmed(),
            settings.value(section, QStringLiteral("Okres")).trimmed()};
}

TDMDefault::TDMDefault() = default;

TDMDefault::~TDMDefault() = default;

bool TDMDefault::setConnectToDefDB()
{
    // One path for the test and the connection.
    const QString path = area::cataloguePath();
    if (!QFileInfo::exists(path))
        return false;
    mConn.reset();
    mConn = std::make_unique<db::Connection>(path, db::Connection::OpenMode::ExistingOnly);
    return true;
}

bool TDMDefault::isConnected() const
{
    return mConn != nullptr;
}

QString TDMDefault::tableExixts()
{
    bool present = false;
    if (mConn) {
        present = mConn->tableExists(QStringLiteral("databases"));
    } else if (QFileInfo::exists(area::cataloguePath())) {
        db::Connection conn(area::cataloguePath(), db::Connection::OpenMode::ReadOnly);
        present = conn.tableExists(QStringLiteral("databases"));
    }
    return present ? QString() : QStringLiteral("Neda sa otvorit : databases.adt ");
}

void TDMDefault::setReindex()
{
    getAdsConnection().exec(QStringLiteral("REINDEX %1").arg(QLatin1String(db::Connection::kSlovakCollation)));
}

db::Connection& TDMDefault::getAdsConnection()
{
    if (!mConn)
        throw core::Error(QStringLiteral("Katalóg databáz nie je otvorený. - TDMDefault.getAdsConnection"));
    return *mConn;
}

db::Rows TDMDefault::getDataSource(const SqlCommand& command)
{
    db::Statement st = command.prepare(getAdsConnection());
    return db::Rows::fromStatement(st);
}

db::Rows TDMDefault::getDataSource(const QString& sql)
{
    return getDataSource(SqlCommand{sql, {}});
}

const db::Query& TDMDefault::getDataSet(const SqlCommand& command)
{
    mSelectQuery.close();
    mSelectQuery.setSql(command.sql);
    mSelectQuery.clearParams();
    for (const auto& [name, value] : command.params)
        mSelectQuery.setParam(name, value);
    mSelectQuery.open(getAdsConnection());
    return mSelectQuery;
}

bool TDMDefault::CreateDatabase(const QString& dbName)
{
    if (!area::isValidDbName(dbName))
        throw core::Error(QStringLiteral("Neplatný názov databázy: '%1' - TDMDefault.CreateDatabase").arg(dbName));
    const QString file = area::databaseFile(dbName);
    if (QFileInfo::exists(file))
        return false;
    const QString folder = area::folder(dbName);
    if (present(folder)) {
        // A leftover of a damaged area: it must be gone, or the new database could meet its files.
        QString why;
        if (!CKiszolgalo::DelTree(folder, &why) || present(folder))
            throw core::Error(QStringLiteral("Priečinok %1 sa nepodarilo presunúť do koša: %2. - TDMDefault.CreateDatabase")
                                  .arg(QDir::toNativeSeparators(folder),
                                       why.isEmpty() ? QStringLiteral("zostal na svojom mieste") : why));
    }
    CKiszolgalo::MakeDir(folder);
    try {
        db::Connection created(file, db::Connection::OpenMode::Create);
    } catch (...) {
        // No half-made area stays behind: the folder is as new as the file was to be.
        QDir(folder).removeRecursively();
        throw;
    }
    return true;
}

void TDMDefault::RemoveCreatedDatabase(const QString& dbName)
{
    if (!area::isValidDbName(dbName))
        return;
    const QString folder = area::folder(dbName);
    const QFileInfo info(folder);
    // Only the real folder that was made here: never what a link points to.
    if (info.isSymLink() || !info.isDir())
        return;
    if (!QDir(folder).removeRecursively() || QFileInfo::exists(folder))
        throw core::Error(QStringLiteral("Priečinok '%1' sa nepodarilo odstrániť. - TDMDefault.RemoveCreatedDatabase")
                              .arg(folder));
}

void TDMDefault::SetStatusSelected(const QString& dbName, bool selected)
{
    db::Connection& conn = getAdsConnection();
    db::Transaction tx(conn);
    SqlCommand clear{QStringLiteral("UPDATE databases SET selected = 0 WHERE selected = 1 AND dbName LIKE :ico ESCAPE '\\'"), {}};
    clear.bind(QStringLiteral(":ico"), escapeLike(getIco()) + u'%');
    clear.exec(conn);
    SqlCommand set{QStringLiteral("UPDATE databases SET selected = :selected WHERE dbName = :dbName"), {}};
    set.bind(QStringLiteral(":selected"), qint64(selected ? 1 : 0));
    set.bind(QStringLiteral(":dbName"), dbName);
    set.exec(conn);
    tx.commit();
}

void TDMDefault::logChange(const SqlCommand& command)
{
    CKiszolgalo::WriteFile(command.toLogText(), files::TransactionLog);
}

namespace {

// A failed change of the catalogue as every change reports it.
core::Error executeError(const std::exception& e)
{
    return core::Error(core::errorMessage(e) + QStringLiteral(" - ") + core::errorClassName(e)
                       + QStringLiteral(" TDMDefault.adsConnExecute2"));
}

} // namespace

bool TDMDefault::adsConnExecute2(const SqlCommand& command)
{
    try {
        logChange(command);
        db::Connection& conn = getAdsConnection();
        db::Transaction tx(conn);
        command.exec(conn);
        tx.commit();
    } catch (const std::exception& e) {
        throw executeError(e);
    }
    return true;
}

qint64 TDMDefault::saveDatabasesRow(const DatabasesRow& row)
{
    try {
        db::Connection& conn = getAdsConnection();
        db::Transaction tx(conn);
        db::Statement count(conn, QStringLiteral("SELECT count(*) FROM databases WHERE ID = ?"));
        count.bind(1, row.ID);
        const bool exists = count.step() && count.int64(0) > 0;
        count.reset();
        const SqlCommand save = CSQLCommand::getInsertIntoDatabases(row, exists);
        logChange(save);
        save.exec(conn);
        const qint64 id = exists ? row.ID : conn.lastInsertRowId();
        tx.commit();
        return id;
    } catch (const std::exception& e) {
        throw executeError(e);
    }
}

namespace {

// A reason as a sentence of a longer message.
QString sentence(const QString& text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

} // namespace

QString TDMDefault::DeleteDatabase(qint64 ID, const QString& dbName)
{
    // The message ends with a blank: the error window puts its solution code right after it.
    const QString where = QStringLiteral(" - TDMDefault.DeleteDatabase ");
    SqlCommand del{QStringLiteral("DELETE FROM databases WHERE ID = :ID"), {}};
    del.bind(QStringLiteral(":ID"), ID);
    db::Connection& conn = getAdsConnection();

    // The row and the folder go together or not at all. The deletion of the row is committed
    // first, so it is on the disk before the folder leaves; then the folder goes to the trash
    // under its own name. When the trash refuses it, the row is put back as it was (its ID and
    // every field), and the folder has not moved.
    const QString folder = area::isValidDbName(dbName) ? area::folder(dbName) : QString();
    const bool hasFolder = !folder.isEmpty() && present(folder);
    db::Rows row;
    try {
        db::Transaction tx(conn);
        {
            db::Statement read = catalogue::getRow(ID).prepare(conn);
            row = db::Rows::fromStatement(read);
        }
        del.exec(conn);
        tx.commit();
    } catch (const std::exception& e) {
        throw core::Error(QStringLiteral("Záznam oblasti sa nedá vymazať: ") + sentence(core::errorMessage(e))
                          + (hasFolder ? QStringLiteral(" Záznam aj priečinok oblasti zostávajú.")
                                       : QStringLiteral(" Záznam oblasti zostáva."))
                          + where);
    }
    if (hasFolder) {
        QString why;
        if (!CKiszolgalo::DelTree(folder, &why) || present(folder)) {
            const QString refused = QStringLiteral("Priečinok oblasti %1 sa nepodarilo presunúť do koša: %2")
                                        .arg(QDir::toNativeSeparators(folder),
                                             sentence(why.isEmpty() ? QStringLiteral("zostal na svojom mieste") : why));
            QString putBack;
            try {
                if (!row.isEmpty()) {
                    db::Transaction tx(conn);
                    catalogue::restoreRow(row.rows.first()).exec(conn);
                    tx.commit();
                }
            } catch (const std::exception& e) {
                putBack = core::errorMessage(e);
            }
            if (putBack.isEmpty())
                throw core::Error(refused + QStringLiteral(" Záznam aj priečinok oblasti zostávajú.") + where);
            throw core::Error(refused + QStringLiteral(" Záznam oblasti sa nedá vrátiť späť: ") + sentence(putBack)
                              + QStringLiteral(" Záznam oblasti je vymazaný z katalógu, jej priečinok zostáva: %1.")
                                    .arg(QDir::toNativeSeparators(folder))
                              + where);
        }
    }
    // The log holds the deletions that stay. The area is gone whatever the log does: a log that
    // cannot be written is told, not raised.
    try {
        logChange(del);
    } catch (const std::exception& e) {
        return QStringLiteral("Oblasť je vymazaná, ale zmena sa nedá zapísať do záznamu zmien: ")
            + sentence(core::errorMessage(e));
    }
    return {};
}

QString TDMDefault::getIco()
{
    const QString ico = CGlobalVar::instance().getTxtIco().trimmed();
    return ico.isEmpty() ? Organizacia::read().ICO : ico;
}

bool TDMDefault::dbNameInUse(const QString& dbName)
{
    if (QFileInfo::exists(area::folder(dbName)))
        return true;
    db::Statement st(getAdsConnection(), QStringLiteral("SELECT 1 FROM databases WHERE dbName = ?"));
    st.bind(1, dbName);
    return st.step();
}

QString TDMDefault::generateDbName(const QDateTime& now)
{
    const QString ico = getIco();
    static const QRegularExpression eightDigits(QStringLiteral("^[0-9]{8}$"));
    if (!eightDigits.match(ico).hasMatch())
        throw core::Error(QStringLiteral("IČO organizácie '%1' nemá osem číslic (INI/Settings.ini, [Organizacia] ICO). - "
                                         "TDMDefault.generateDbName")
                              .arg(ico));
    // The stamp has no minutes: within one hour only the second tells names apart. Try the 60
    // seconds of the hour first, then the following hours.
    for (int hour = 0; hour < 24 * 366; ++hour) {
        const QDateTime base = now.addSecs(qint64(hour) * 3600);
        for (int s = 0; s < 60; ++s) {
            const QDateTime t = base.addSecs(s);
            const QString name = ico + t.toString(QStringLiteral("ssMMhhddMMyyyy"));
            if (!dbNameInUse(name))
                return name;
        }
    }
    throw core::Error(QStringLiteral("Nie je voľný názov databázy. - TDMDefault.generateDbName"));
}

db::Rows TDMDefault::getAllColumnFromDatabasesByMapaNameKU(const QString& parMapaNameKU)
{
    return getDataSource(CSQLCommand::getAllColumnFromDatabasesByMapaNameKU(parMapaNameKU, getIco()));
}
