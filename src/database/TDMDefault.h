#pragma once

#include "database/CSQLCommand.h"
#include "database/SqlCommand.h"

#include "platform/db/Query.h"
#include "platform/db/Rows.h"

#include <QDateTime>
#include <QString>

#include <memory>

namespace db {
class Connection;
}

// The organisation the installation works for: configuration in INI/Settings.ini, section
// "Organizacia", keys "ICO", "Nazov" and "Okres".
struct Organizacia
{
    QString ICO;
    QString Nazov;
    QString Okres;

    static Organizacia read();
};

// The data module of the catalogue Database/Default/Default.add (table databases): one row per
// imported cadastral area and data period. Creates the file of a new area database, records the
// selected (open) area, saves and deletes rows and logs every changing statement to
// transactionText.txt before it runs. One instance (DMDefault) lives on the GUI thread for the
// program's life, created unconnected. A worker opens its own connection to area::cataloguePath().
//
// Rows belong to the organisation whose ICO begins their dbName; the ICO is CGlobalVar's (the
// open area's) or, before an area is open, the configured one.
class TDMDefault
{
public:
    TDMDefault();
    ~TDMDefault();
    TDMDefault(const TDMDefault&) = delete;
    TDMDefault& operator=(const TDMDefault&) = delete;

    // Connects to the catalogue; false, with the connection untouched, when its file is missing.
    // The program never creates the catalogue: the build and the installer provide it.
    bool setConnectToDefDB();
    bool isConnected() const;
    // "" when the catalogue has its table databases, else "Neda sa otvorit : databases.adt ".
    QString tableExixts();
    // Rebuilds the catalogue's indexes that use the Slovak collation.
    void setReindex();
    // The open connection; throws core::Error when unconnected.
    db::Connection& getAdsConnection();

    // Runs a select and returns its rows copied (valid whatever runs next).
    db::Rows getDataSource(const SqlCommand& command);
    db::Rows getDataSource(const QString& sql);
    // Runs a select on the module's shared query and returns that query (valid until the next
    // call).
    const db::Query& getDataSet(const SqlCommand& command);

    // Makes the file of the area database dbName exist. An existing file is left alone;
    // otherwise a leftover folder Database/<dbName> is moved to the trash first and a new empty
    // database file is created. An invalid dbName, or a leftover folder that cannot be moved
    // away (the message says why), raises core::Error before anything is changed. True when
    // this call made the folder and the database file (the file did not exist); a failure after
    // the folder was made takes that folder away again before it raises.
    bool CreateDatabase(const QString& dbName);
    // Takes away for good (not to the trash) the folder Database/<dbName> with its database file
    // that CreateDatabase made for a first update which then failed or was cancelled; nothing
    // for an invalid name, a missing folder or a link. A folder that cannot be removed raises
    // core::Error naming it.
    void RemoveCreatedDatabase(const QString& dbName);
    // Clears the selected flag of the organisation's rows and sets it on the row dbName, in one
    // transaction.
    void SetStatusSelected(const QString& dbName, bool selected = true);
    // Logs the statement (values written in) to transactionText.txt, then runs it. A failure
    // raises core::Error "<message> - <class> TDMDefault.adsConnExecute2"; the line is logged
    // already.
    bool adsConnExecute2(const SqlCommand& command);

    // Saves a catalogue row (CSQLCommand::getInsertIntoDatabases) in one transaction, logged
    // as adsConnExecute2 logs: a row whose ID is not in the catalogue is inserted and gets its ID
    // from the insert; an existing row is updated. Returns the row's ID. A failure raises
    // core::Error as adsConnExecute2 does.
    qint64 saveDatabasesRow(const DatabasesRow& row);
    // Deletes an area: its row and its folder Database/<dbName> together or neither. The row's
    // deletion is committed first, then the folder goes to the trash of its disk under its own
    // name (a link as the link), and the deletion is logged. A catalogue that cannot be written
    // changes nothing; a folder the trash refuses gets its row back as it was (ID and every
    // field). Either failure raises core::Error with the reason and "Záznam aj priečinok oblasti
    // zostávajú."; only when the row cannot be put back does the message say that the row is
    // gone and where the folder is. A row whose dbName is not a valid folder name touches no
    // folder. The caller lets the area go first (AreaSession::releaseArea) when it is open.
    // Returns "" or, when the deleted area's log line could not be written, the message to show.
    [[nodiscard]] QString DeleteDatabase(qint64 ID, const QString& dbName);

    // A new dbName for the organisation: its ICO followed by the time stamp
    // seconds, month, hour, day, month, year ("ssMMhhddMMyyyy", no minutes). A name that a
    // catalogue row or a folder already uses is never given out: the next free stamp after now
    // is taken. Raises core::Error when the ICO is not eight digits.
    QString generateDbName(const QDateTime& now = QDateTime::currentDateTime());
    // The organisation's ICO (see the class comment).
    static QString getIco();

    // The catalogue row of a map's area: the newest data period of the organisation for the area
    // name "KU" and six digits; no rows when there is none.
    db::Rows getAllColumnFromDatabasesByMapaNameKU(const QString& parMapaNameKU);

private:
    void logChange(const SqlCommand& command);
    bool dbNameInUse(const QString& dbName);

    std::unique_ptr<db::Connection> mConn;
    db::Query mSelectQuery;
};

// The program's one catalogue module, created by the program entry (null before and after).
extern TDMDefault* DMDefault;
