#include "database/TDMDefault.h"
#include "database/AreaPaths.h"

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
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

TDMDefault* DMDefault = nullptr;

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

void TDMDefault::CreateDatabase(const QString& dbName)
{
    if (!area::isValidDbName(dbName))
        throw core::Error(QStringLiteral("Neplatný názov databázy: '%1' - TDMDefault.CreateDatabase").arg(dbName));
    const QString file = area::databaseFile(dbName);
    if (QFileInfo::exists(file))
        return;
    const QString folder = area::folder(dbName);
    if (QFileInfo::exists(folder)) {
        // A leftover of a damaged area: it must be gone, or the new database could meet its files.
        if (!CKiszolgalo::DelTree(folder) || QFileInfo::exists(folder))
            throw core::Error(QStringLiteral("Priečinok '%1' sa nepodarilo presunúť do koša. - TDMDefault.CreateDatabase")
                                  .arg(folder));
    }
    CKiszolgalo::MakeDir(folder);
    db::Connection created(file, db::Connection::OpenMode::Create);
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

// A name beside the area's folder that nothing uses and that is no area name: the folder waits
// there while its row is deleted.
QString spareFolder(const QString& folder)
{
    QString spare = folder + QStringLiteral(".vymazane");
    for (int n = 2; QFileInfo::exists(spare); ++n)
        spare = folder + QStringLiteral(".vymazane%1").arg(n);
    return spare;
}

// A reason as a sentence of a longer message.
QString sentence(const QString& text)
{
    return text.endsWith(u'.') ? text : text + u'.';
}

} // namespace

void TDMDefault::DeleteDatabase(qint64 ID, const QString& dbName)
{
    const QString where = QStringLiteral(" - TDMDefault.DeleteDatabase");
    SqlCommand del{QStringLiteral("DELETE FROM databases WHERE ID = :ID"), {}};
    del.bind(QStringLiteral(":ID"), ID);
    db::Connection& conn = getAdsConnection();

    // The row and the folder go together or not at all. The folder is first renamed beside
    // itself (a rename can be undone, the trash cannot); the row is deleted, the renamed folder
    // goes to the trash, and only then is the deletion committed. Whatever fails before the
    // commit takes back what was done: the row stays and the folder gets its name back.
    const QString folder = area::isValidDbName(dbName) ? area::folder(dbName) : QString();
    QString spare;
    if (!folder.isEmpty() && QFileInfo::exists(folder)) {
        spare = spareFolder(folder);
        if (!QDir().rename(folder, spare))
            throw core::Error(QStringLiteral("Priečinok '%1' sa nedá premenovať; záznam aj priečinok oblasti zostávajú.")
                                  .arg(folder)
                              + where);
    }
    // What is kept after a failure before the commit, once the folder has its name back.
    const auto kept = [&](const QString& why) {
        QString text = sentence(why);
        if (spare.isEmpty())
            text += QStringLiteral(" Záznam oblasti zostáva.");
        else if (QDir().rename(spare, folder))
            text += QStringLiteral(" Záznam aj priečinok oblasti zostávajú.");
        else
            text += QStringLiteral(" Záznam oblasti zostáva, jej priečinok je teraz '%1'.").arg(spare);
        return core::Error(text + where);
    };
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(conn);
        del.exec(conn);
    } catch (const std::exception& e) {
        tx.reset();
        throw kept(QStringLiteral("Záznam oblasti sa nedá vymazať: %1").arg(core::errorMessage(e)));
    }
    if (!spare.isEmpty() && (!CKiszolgalo::DelTree(spare) || QFileInfo::exists(spare))) {
        tx.reset();
        throw kept(QStringLiteral("Priečinok '%1' sa nepodarilo presunúť do koša.").arg(folder));
    }
    try {
        tx->commit();
    } catch (const std::exception& e) {
        // Rare (a full disk): the folder is in the trash already, where it can be taken back from.
        const QString why = QStringLiteral("Záznam oblasti sa nedá vymazať: ") + sentence(core::errorMessage(e));
        if (spare.isEmpty())
            throw kept(why);
        throw core::Error(why + QStringLiteral(" Záznam zostáva, priečinok oblasti je v koši ako '%1'.")
                                    .arg(QFileInfo(spare).fileName())
                          + where);
    }
    // The log holds the deletions that happened.
    logChange(del);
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
