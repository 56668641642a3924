#include "map/MapDataCommands.h"

#include "map/CSelectCommand.h"
#include "map/MapPrint.h"
#include "map/TDM_VectorGraf.h"
#include "map/TFBaseConfig.h"
#include "map/TFDetailParcelyVGI.h"
#include "map/TFVGI.h"
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/TDMDefault.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/FileErrors.h"
#include "platform/os/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <cmath>

std::vector<MapDataCommands::CatalogueRow> MapDataCommands::catalogueRows(const QString& areaName)
{
    std::vector<CatalogueRow> out;
    const QString path = area::cataloguePath();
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

std::optional<MapDataCommands::CatalogueRow> MapDataCommands::catalogueRow(const QString& areaName, bool* tableMissing)
{
    if (tableMissing)
        *tableMissing = false;
    const QString path = area::cataloguePath();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    {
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
