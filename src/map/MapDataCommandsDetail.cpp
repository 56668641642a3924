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
