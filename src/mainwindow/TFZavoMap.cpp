// The map window started from the main window ("Spustiť okno VGI").
#include "mainwindow/TFZavo.h"

#include "mainwindow/CommandRegistry.h"
#include "mainwindow/DataViews.h"
#include "map/MapDataCommands.h"
#include "map/TDM_VectorGraf.h"
#include "map/TFVGI.h"
#include "VGI/VgiObjects.h"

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
    for (int k : {0, 1, 2, 3, 6}) {
        if (page >= 0 && dataviews::dataViews()[size_t(k)].page == page) {
            showView(k);
            return;
        }
    }
    if (page >= 5 && page <= 11)
        runCommand(static_cast<Command>(int(Command::CodeListDRP) + page - 5));
}
