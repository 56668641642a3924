// The map window started from the main window ("Spustiť okno VGI").
#include "mainwindow/TFZavo.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/DataViews.h"
#include "map/MapDataCommands.h"
#include "map/TDM_VectorGraf.h"
#include "map/TFVGI.h"
#include "VGI/VgiObjects.h"
#include "windows/CodeListGrid.h"

#include <QScreen>

void TFZavo::registerMap()
{
    registry().setCommand(Command::MapWindow, [this] { VGISbor1Click(); });
    // The map's data module lets an area's database go before the catalogue deletes it.
    if (DMVectorGraf)
        DMVectorGraf->attachSession(session());
}

void TFZavo::VGISbor1Click()
{
    if (!MapObjects)
        return;
    {
        AreaSession::ChildWindow child(session());
        std::unique_ptr<MapDataCommands> commands;
        if (DMVectorGraf)
            commands = std::make_unique<MapDataCommands>(*DMVectorGraf);
        TFVGI window(MapWindowContext{MapObjects, commands.get(), 0});
        window.setWindowModality(Qt::ApplicationModal);
        // Maximised; the screen's whole work area also where no window manager maximises.
        if (QScreen* s = screen())
            window.setGeometry(s->availableGeometry());
        window.setWindowState(Qt::WindowMaximized);
        window.exec();
    }
    // The view of the active page comes back as it was before the map: a data view through its
    // button, pages 5 to 11 through their code list's command; the pages of parcels E and of all
    // parcels show nothing again.
    const int page = activePageIndex();
    const std::optional<viewtables::DataView> view = dataviews::viewOfPage(page);
    if (view && *view != viewtables::DataView::ParcelsE && *view != viewtables::DataView::AllParcels) {
        showView(*view);
        return;
    }
    if (const codelists::CodeListDef* list = codelists::codeListOnPage(page))
        runCommand(navigation::codeListCommand(int(list - codelists::codeLists().data())));
}
