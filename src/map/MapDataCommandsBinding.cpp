/*
 * Finds the area database that belongs to a map's name through the catalogue and opens it through
 * mDm. One path serves each map as it is loaded and stores municipality and district in the map;
 * the other serves a given map or the one under the cursor, and also sets the register and writes
 * the ini file. Both use mObec and mOkres, so these follow the latest binding. The information
 * label reads the catalogue without binding anything.
 */
#include "map/MapDataCommands.h"

#include "map/TDM_VectorGraf.h"
#include "map/TFVGI.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QFileInfo>
#include <QLabel>

namespace {

// "KN"/"UO" of a map's name become "KU": the catalogue's area name.
QString catalogueName(const QString& mapName)
{
    // For example "kn812345.vgi" becomes "KN812345.VGI", then "KU812345.VGI" and, cut to 8
    // characters, "KU812345". Upper case comes first because replace is case sensitive.
    QString name = mapName.toUpper();
    name.replace(QLatin1String("KN"), QLatin1String("KU"));
    name.replace(QLatin1String("UO"), QLatin1String("KU"));
    return name.left(8);
}

} // namespace

void MapDataCommands::mapaLoaded(TFVGI& w, TObjektMapa& mapa)
{
    nastavMapuDatabazu(w, mapa);
}

void MapDataCommands::nastavMapuDatabazu(TFVGI&, TObjektMapa& mapa)
{
    // Cleared first, so that a map without a database gets empty names and not those of the map
    // before it.
    mObec.clear();
    mOkres.clear();
    try {
        const std::optional<CatalogueRow> row = catalogueRow(catalogueName(mapa.getMenoSuboru()));
        if (row && !row->dbName.isEmpty() && mDm.CreateConnectionWithPath(row->dbName)) {
            mObec = row->obec;
            mOkres = row->okres;
        }
    } catch (const std::exception&) {
        // Nothing is shown: the map stays without its municipality and district.
    }
    mapa.setObecName(mObec);
    mapa.setOkresName(mOkres);
}

bool MapDataCommands::nastavKatasterPodKurzorom(TFVGI& w, bool quiet, const TObjektMapa* mapa)
{
    const auto show = [&](int number) {
        // Errors shown without quiet set the flag too, so they also silence later quiet calls.
        if (quiet && mBindErrorShown)
            return;
        mBindErrorShown = true;
        // The number is padded to three digits: 4 gives "004" and 15 gives "015".
        dialogs::ui().error(getErrorText(number), QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')));
    };
    try {
        const QString path = area::cataloguePath();
        if (!QFileInfo(path).isFile())
            return false;
        {
            db::Connection cat(path, db::Connection::OpenMode::ReadOnly);
            if (!cat.tableExists(QStringLiteral("databases"))) {
                show(4);
                return false;
            }
        }
        // The area of the map given (the one whose parcel was hit), else of the first map whose
        // extent holds the cursor's exact map point.
        QString name;
        if (mapa) {
            name = mapa->getKatasterMeno();
        } else {
            // The axes cross: the map's X comes from the pixel row and its Y from the pixel
            // column.
            const COnePXHowMuchCM& t = w.vgi().onePXHowMuchCM();
            const QPoint px = w.lastCursorPixel();
            name = w.vgi().imageCanvas().getKatasterMeno(t.getPointXExact(px.y()), t.getPointY(px.x()));
        }
        // Skips the two-letter prefix: "UO812345" gives "812345". A name under 8 characters leaves
        // fewer than 6 and so finds no area.
        const QString code = name.toUpper().mid(2, 6);
        ini::IniFile ini(os::ProgramFolder::file(files::DefMapaNameKNOUIni));
        // Written before the checks below, so a call that finds no area still overwrites the
        // earlier values.
        ini.setValue(QStringLiteral("defMapaNameKNOU"), QStringLiteral("Value"), name);
        ini.setValue(QStringLiteral("defMapaNameKU"), QStringLiteral("Value"), code);
        std::vector<CatalogueRow> rows;
        // No map under the cursor (or a name without an area code): no area, nothing to show.
        if (!name.isEmpty() && code.size() == 6)
            rows = catalogueRows(QStringLiteral("KU") + code);
        const QString dbName = rows.empty() ? QString() : rows.front().dbName;
        ini.setValue(QStringLiteral("dbNameFromDBDefault"), QStringLiteral("Value"), dbName);
        if (name.isEmpty() || code.size() != 6)
            return false;
        if (!mDm.CreateConnectionWithPath(dbName)) {
            show(15);
            return false;
        }
        mDm.setTReindex();
        // Set only after the database has opened; a failed call leaves the previous area's values
        // in place.
        mObec = rows.front().obec;
        mOkres = rows.front().okres;
        mAreaName = name;
        mRegister = name.left(2).toUpper() == QLatin1String("UO") ? QStringLiteral("E") : QStringLiteral("C");
        return true;
    } catch (const std::exception& e) {
        if (!(quiet && mBindErrorShown)) {
            mBindErrorShown = true;
            dialogs::ui().exceptionBox(core::errorMessage(e) + QStringLiteral(" >>TFVGI.nastavKatasterPodKurzorom"));
        }
        return false;
    }
}

void MapDataCommands::activated(TFVGI& w)
{
    // Quiet, so activating the window adds no message once a binding error has been shown.
    if (w.isPainted())
        nastavKatasterPodKurzorom(w, true);
}

void MapDataCommands::fillInformationLabel(TFVGI& w)
{
    showKatasterUdaje(w);
    // The marker filter follows "Ostatné katastre".
    publishMarks(w);
}

void MapDataCommands::showKatasterUdaje(TFVGI& w)
{
    try {
        const CImageCanvas& canvas = w.vgi().imageCanvas();
        QString text, areaName;
        for (int i : w.shownMaps()) {
            const TObjektMapa& m = canvas.getObjektMapa(i);
            // Each pass starts the text anew, so of several shown maps the last one fills the
            // label.
            text.clear();
            if (!m.getRozsah().isEmpty())
                text = QStringLiteral("Rozsah: ") + m.getRozsah() + QStringLiteral("\r\n");
            text += QStringLiteral("Meno súboru: ") + m.getMenoSuboru() + QStringLiteral("\r\n");
            text += QStringLiteral("Meno katastra: ") + m.getKatasterMeno();
            areaName = m.getKatasterMeno();
        }
        if (!areaName.isEmpty()) {
            for (const CatalogueRow& r : catalogueRows(catalogueName(areaName)))
                text += QStringLiteral("\r\nObec: ") + r.obec;
        }
        // Reached only when the lookup did not throw; after an exception the label keeps its
        // former text.
        w.Label2->setText(text);
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e) + QStringLiteral(" >>TFVGI.showKatasterUdaje"));
    }
}
