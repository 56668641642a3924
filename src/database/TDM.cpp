#include "database/TDM.h"
#include "database/Savepoint.h"

#include "core/FileNames.h"
#include "core/MessageTexts.h"

#include "platform/db/Connection.h"
#include "platform/db/Script.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/ProgramFolder.h"

#include <QFile>
#include <QStringConverter>
#include <QStringDecoder>

namespace {

// Order in which a partial set is dropped.
const QStringList kDropOrder = {
    "KN_PA", "KN_EP", "KN_CS", "KN_BP", "KN_VL", "KN_PV", "KN_NJ", "KN_KatUdaje",
    "KN_BNP", "KN_CIB", "KN_DRP", "KN_DRV", "KN_UMP", "KN_DON", "KN_PKK",
};

// Order of the delete-all script.
const QStringList kDeleteOrder = {
    "KN_PA", "KN_EP", "KN_CS", "KN_BP", "KN_VL", "KN_PV", "KN_NJ", "KN_DRP",
    "KN_DON", "KN_UMP", "KN_DRV", "KN_BNP", "KN_CIB", "KN_KatUdaje", "KN_PKK",
};

} // namespace

const QStringList& TDM::tableNames()
{
    static const QStringList names = {
        "KN_PA", "KN_EP", "KN_CS", "KN_BP", "KN_VL", "KN_PV", "KN_NJ", "KN_DRP",
        "KN_UMP", "KN_DON", "KN_DRV", "KN_CIB", "KN_BNP", "KN_KatUdaje", "KN_PKK",
    };
    return names;
}

QStringList TDM::missingTables(db::Connection& conn)
{
    QStringList missing;
    for (const QString& t : tableNames())
        if (!conn.tableExists(t))
            missing << t;
    return missing;
}

QString TDM::createTablesScriptPath()
{
    return os::ProgramFolder::file(files::CreateTablesSql);
}

QString TDM::readCreateTablesScript()
{
    QFile f(createTablesScriptPath());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    const auto encoding = QStringConverter::encodingForData(bytes).value_or(QStringConverter::Utf8);
    QStringDecoder decode(encoding);  // skips the byte-order mark
    return decode(bytes);
}

bool TDM::CreateTables(db::Connection& conn)
{
    const QStringList missing = missingTables(conn);
    if (missing.isEmpty())
        return true;
    const QString script = readCreateTablesScript();
    if (script.trimmed().isEmpty()) {
        dialogs::ui().error(getErrorText(6), QStringLiteral("006"));
        return false;
    }
    runCreateTablesScript(conn, script);
    return true;
}

void TDM::runCreateTablesScript(db::Connection& conn, const QString& script)
{
    Savepoint sp(conn);
    for (const QString& t : kDropOrder)
        if (conn.tableExists(t))
            conn.exec(QStringLiteral("DROP TABLE \"%1\"").arg(t));  // names from the fixed list
    db::runScript(conn, script);
    sp.release();
}

void TDM::DelAllTables(db::Connection& conn)
{
    Savepoint sp(conn);
    for (const QString& t : kDeleteOrder)
        conn.exec(QStringLiteral("DELETE FROM \"%1\"").arg(t));
    sp.release();
}
