/*
 * Answers two mouse tools of the map window: a click marks or unmarks a parcel on the loaded maps,
 * and a measured line shows its length.
 */
#include "map/MapDataCommands.h"

#include "map/TFVGI.h"
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CImageCanvas.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "platform/dialogs/Ui.h"

#include <QComboBox>
#include <QLocale>
#include <QRadioButton>

#include <cmath>

void MapDataCommands::parcelClicked(TFVGI& w, const MapHit& hit)
{
    if (!hit.isValid())
        return;
    const TObjektVrstva& picked = hit.mapa->getObjektVrstvaList()[size_t(hit.objekt)];
    const QString name = picked.getMenoVrstvy();
    const int number = picked.getCisloObjektu();
    const bool mark = w.RadioButton_VyznacParcelu->isChecked();
    const qint32 colour = w.ColorBox1->currentData().toInt();
    CImageCanvas& canvas = w.vgi().imageCanvas();
    CDlznyVrstvy& cache = w.vgi().dlznyVrstvy();
    // Layer name and number together find the counterparts, so the same parcel changes on each map
    // that holds it, the clicked one included.
    for (int i = 0; i < canvas.listObjectMapaCount(); ++i) {
        TObjektMapa& m = canvas.getObjektMapa(i);
        const auto& objects = m.getObjektVrstvaList();
        for (size_t j = 0; j < objects.size(); ++j) {
            if (objects[j].getMenoVrstvy() != name || objects[j].getCisloObjektu() != number)
                continue;
            if (mark) {
                m.objektVrstva(int(j)).setDlznyByMenoVrstvyAndCisloObjektu(true, colour);
                cache.setLista(number, m.getMenoSuboru(), colour);
            } else {
                // Unmarking gives the object back its own global colour, and the cache entry for
                // that number and map file goes with it.
                m.objektVrstva(int(j)).setDlznyByMenoVrstvyAndCisloObjektu(false, objects[j].getGlobalColorVrstve());
                cache.deleteFromList(number, m.getMenoSuboru());
            }
        }
    }
    w.marksChanged();
}

void MapDataCommands::measured(TFVGI&, double y1, double x1, double y2, double x2)
{
    // Points 3 and 4 units apart on the two axes give 5, shown as 5.00[m] with the locale's
    // decimal sign.
    const double d = std::hypot(y2 - y1, x2 - x1);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);  // "#0.00": no thousands separator
    dialogs::ui().information(QStringLiteral("Meranie vzdialenosti"), locale.toString(d, 'f', 2) + QStringLiteral("[m]"));
}
