#include "map/MapDataCommands.h"

#include "map/CSelectCommand.h"
#include "map/TFDetailParcelyVGI.h"
#include "map/TFVGI.h"
#include "VGI/TObjektMapa.h"
#include "core/Error.h"
#include "platform/dialogs/Ui.h"

#include <QApplication>
#include <QLineEdit>

void MapDataCommands::popupAboutToShow(TFVGI& w, const MapHit& hit)
{
    mPopupHit = hit;
    mPopupText = w.Edit_ShowUdaje->text();
    if (hit.isValid()) {
        const auto& texts = hit.mapa->getObjektVrstvaList()[size_t(hit.objekt)].getTextList();
        if (!texts.empty())
            mPopupText = texts.front().getText();
    }
}

void MapDataCommands::Udaje1Click(TFVGI& w)
{
    if (!w.isPainted())
        return;
    const std::optional<ParcelKey> key = ParcelKey::parse(mPopupText);
    if (!key) {
        dialogs::ui().warning(QStringLiteral("Text parcely \"%1\" nie je číslo parcely.").arg(mPopupText));
        return;
    }
    // The area and register of the map whose parcel the popup opened on: where maps overlap, the
    // first map under the cursor may be another register or area.
    if (!nastavKatasterPodKurzorom(w, false, mPopupHit.mapa.get()))
        return;
    TFDetailParcelyVGI detail(mDm, QApplication::activeWindow());
    try {
        detail.setUdaje(QString::number(key->kmen), QString::number(key->podl), QString::number(key->diel), mRegister,
                        mObec, mOkres);
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
        return;
    }
    runModal(detail);
}
