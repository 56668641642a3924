// The windows the main window opens besides the prints and the map: the detail windows of the
// data views (popup items, page buttons and double clicks), the seven code lists, the basic
// settings and the catalogue of areas.

#include "mainwindow/TFZavo.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "database/TDM.h"
#include "database/TDMDefault.h"
#include "mainwindow/BookImages.h"
#include "mainwindow/CommandRegistry.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "windows/CodeListGrid.h"
#include "windows/DetailCommands.h"
#include "windows/TFZakladneNastavenia.h"
#include "windows/TKatastralneUzemia.h"

#include <QLabel>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Show = void (detail::DetailCommands::*)(viewtables::DataView, const ViewRecord&);

// A detail command on the views, with its button and popup item on each.
struct DetailAction
{
    const char* name;
    int order;
    Show show;
    QList<RecordPlace> places;
    QList<viewtables::DataView> doubleClickViews;
};

RecordPlace at(viewtables::DataView view, const char* caption, const char* button)
{
    return RecordPlace(view, QString::fromUtf8(caption), QLatin1String(button), QString::fromUtf8(caption));
}

QList<DetailAction> detailActions()
{
    using D = detail::DetailCommands;
    using viewtables::DataView;
    return {
        {"userParcels", recordorder::Open, &D::showUserParcels,
         {at(DataView::Users, "Parcely", "BitBtn_UzivatelParcely")}, {DataView::Users}},
        {"ownerParcels", recordorder::Open, &D::showOwnerParcels,
         {at(DataView::Owners, "Parcely", "BitBtn_VlastniciParcely")}, {DataView::Owners}},
        {"sheetOwners", recordorder::Owners, &D::showSheetOwners,
         {at(DataView::Owners, "Vlastníci", "BitBtn_VlastniciVlastnici")}, {}},
        {"legalData", recordorder::More, &D::showLegalData,
         {at(DataView::Owners, "Právnické údaje", "BitBtn_VlastniciPravUdaj")}, {}},
        {"parcelDetail", recordorder::Open, &D::showParcelDetail,
         {at(DataView::ParcelsC, "Detail", "BitBtn_ParcelyCDetail"),
          at(DataView::ParcelsE, "Detail", "BitBtn_ParcelyEDetail"),
          at(DataView::AllParcels, "Detail", "BitBtn_VsetkyParcelyDetail")},
         {DataView::ParcelsC}},
        {"parcelOwners", recordorder::Owners, &D::showParcelOwners,
         {at(DataView::ParcelsC, "Vlastníci", "BitBtn_ParcelyCVlastnici"),
          at(DataView::ParcelsE, "Vlastníci", "BitBtn_ParcelyEVlastnici"),
          at(DataView::AllParcels, "Vlastníci", "BitBtn_VsetkyParcelyVlastnici")},
         {}},
        {"parcelBuildings", recordorder::More, &D::showParcelBuildings,
         {at(DataView::ParcelsC, "Stavby", "BitBtn_ParcelyCStavby"),
          at(DataView::ParcelsE, "Stavby", "BitBtn_ParcelyEStavby"),
          at(DataView::AllParcels, "Stavby", "BitBtn_VsetkyParcelyStavby")},
         {}},
        {"buildingDetail", recordorder::Open, &D::showBuildingDetail,
         {at(DataView::Buildings, "Detail", "BitBtn_StavbyDetail")}, {DataView::Buildings}},
        {"buildingOwners", recordorder::Owners, &D::showBuildingOwners,
         {at(DataView::Buildings, "Vlastníci", "BitBtn_StavbyVlastnici")}, {}},
    };
}

} // namespace

void TFZavo::registerWindows()
{
    // Detail windows. They run on an empty view too, which answers with its notice.
    for (const DetailAction& d : detailActions()) {
        RecordAction a;
        a.name = QLatin1String(d.name);
        a.order = d.order;
        a.places = d.places;
        a.doubleClickViews = d.doubleClickViews;
        a.needsRecord = false;
        a.run = [this, show = d.show](const RecordContext& c) {
            if (!DM || !DM->isConnected())
                return;
            detail::DetailCommands commands(*DM, this);
            (commands.*show)(c.view, c.record);
        };
        registry().addRecordAction(a);
    }

    // Code lists on the pages 5 to 11.
    for (std::size_t i = 0; i < codelists::codeLists().size(); ++i) {
        const codelists::CodeListDef& list = codelists::codeLists()[i];
        QWidget* page = PageControl1->widget(list.page);
        auto* grid = new CodeListGrid(list, page);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid);
        codeListGrids[i] = grid;
        registry().setCommand(navigation::codeListCommand(int(i)), [this, i] { showCodeList(int(i)); });
    }
    // A closed area leaves no rows of it in the lists.
    connect(&session(), &AreaSession::areaClosed, this, [this] {
        for (CodeListGrid* g : codeListGrids)
            if (g)
                g->clearRows();
    });

    registry().setCommand(Command::BasicSettings, [this] {
        TFZakladneNastavenia settings(this);
        settings.exec();
    });
    registry().setCommand(Command::OpenCatalogue, [this] { openCatalogue(); });
}

void TFZavo::showCodeList(int index)
{
    if (index < 0 || index >= int(codeListGrids.size()) || !codeListGrids[index] || !DM || !DM->isConnected())
        return;
    const codelists::CodeListDef& list = codelists::codeLists()[index];
    // The list is remembered first; a settings file that cannot be written is reported and the
    // list is not shown.
    try {
        ini::IniFile(os::ProgramFolder::file(files::SettingsIni))
            .setValue(QStringLiteral("SelectedDBGrid"), QStringLiteral("Value"), QLatin1String(list.iniKey));
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
        return;
    }
    // The rows first: a list that cannot be read leaves the window as it was. Then the open book,
    // no view button marked, the list's title and its page.
    codeListGrids[index]->load(*DM);
    Image_BookImage->setIcon(bookimages::openBook(20));
    mState.bookToggleLock = false;
    setViewButtonGlyphs(std::nullopt);
    setViewTitle(QString::fromUtf8(list.caption), true);
    PageControl1->setCurrentIndex(list.page);
    codeListGrids[index]->setFocus();
}

int TFZavo::codeListOfCaption(const QString& caption) const
{
    for (std::size_t i = 0; i < codelists::codeLists().size(); ++i)
        if (caption == QString::fromUtf8(codelists::codeLists()[i].caption))
            return int(i);
    return -1;
}

void TFZavo::openCatalogue()
{
    setViewButtonGlyphs(std::nullopt);
    if (!DMDefault || (!DMDefault->isConnected() && !DMDefault->setConnectToDefDB()))
        throw core::Error(getErrorText(1));
    int result = 0;
    {
        TKatastralneUzemia catalogue(TDMDefault::getIco(), &session(), this);
        catalogue.exec();
        result = catalogue.getWhatSelected();
    }
    // The open area was deleted there: the session has closed it already; the window shows no
    // area.
    if (result == TKatastralneUzemia::OpenAreaDeleted) {
        setViewing(false);
        fillAreaPanel(false);
        showCaption(false);
    }
}
