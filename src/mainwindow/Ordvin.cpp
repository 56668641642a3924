#include "mainwindow/Ordvin.h"

#include "VGI/VgiObjects.h"
#include "database/TDM.h"
#include "database/TDMDefault.h"
#include "map/TDM_VectorGraf.h"
#include "mainwindow/TFZavo.h"

#include <QApplication>
#include <QTimer>

int runOrdvin()
{
    // The map's process-wide objects come first (after the shared services, which exist on first
    // use) and go last: their jobs are stopped and joined before any of them is freed.
    VgiObjects mapObjects;
    MapObjects = &mapObjects;
    struct ReleaseMap {
        ~ReleaseMap() { MapObjects = nullptr; }
    } releaseMap;

    // The data modules are created here, before the main window: TDM (the area database), then
    // TDMDefault (the catalogue).
    TDM dm;
    DM = &dm;
    TDM_VectorGraf dmVectorGraf;
    DMVectorGraf = &dmVectorGraf;
    TDMDefault dmDefault;
    DMDefault = &dmDefault;
    struct Release {
        ~Release()
        {
            DMDefault = nullptr;
            DMVectorGraf = nullptr;
            DM = nullptr;
        }
    } release;

    TFZavo FZavo;
    FZavo.show();
    QTimer::singleShot(0, &FZavo, [&FZavo] {
        if (!FZavo.startUp())
            QCoreApplication::exit(1);
    });
    return QApplication::exec();
}
