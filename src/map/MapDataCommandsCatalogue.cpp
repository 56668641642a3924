/*
 * Looks up an area in the catalogue database, opened read-only for each query, and gives back
 * either every matching row or just the first, with a missing catalogue kept apart from an area it
 * doesn't list.
 */
#include "map/MapDataCommands.h"

#include "map/CSelectCommand.h"
#include "core/Error.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/TDMDefault.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QFileInfo>

std::vector<MapDataCommands::CatalogueRow> MapDataCommands::catalogueRows(const QString& areaName)
{
    std::vector<CatalogueRow> out;
    const QString path = area::cataloguePath();
    // No catalogue file counts as no rows, while a file without the table throws below.
    if (!QFileInfo(path).isFile())
        return out;
    db::Connection cat(path, db::Connection::OpenMode::ReadOnly);
    if (!cat.tableExists(QStringLiteral("databases")))
        throw core::Error(getErrorText(4));
    db::Statement st = CSelectCommand::getAllColumnFromDatabasesByMapaNameKUIco(areaName, TDMDefault::getIco()).prepare(cat);
    while (st.step())
        out.push_back(CatalogueRow{st.value(QStringLiteral("dbName")).toString().trimmed(),
                                   st.value(QStringLiteral("dbObec")).toString(),
                                   st.value(QStringLiteral("dbOkres")).toString()});
    return out;
}

// Gives nullopt for a missing file or table, setting the flag only for the table, and an empty row
// when the area has no entry.
std::optional<MapDataCommands::CatalogueRow> MapDataCommands::catalogueRow(const QString& areaName, bool* tableMissing)
{
    if (tableMissing)
        *tableMissing = false;
    const QString path = area::cataloguePath();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    {
        // Probed first because catalogueRows throws without the table; the block closes this
        // connection before that call opens its own.
        db::Connection cat(path, db::Connection::OpenMode::ReadOnly);
        if (!cat.tableExists(QStringLiteral("databases"))) {
            if (tableMissing)
                *tableMissing = true;
            return std::nullopt;
        }
    }
    const std::vector<CatalogueRow> rows = catalogueRows(areaName);
    return rows.empty() ? CatalogueRow{} : rows.front();
}
