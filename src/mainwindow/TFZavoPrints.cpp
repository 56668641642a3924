// The prints of the data views and the owner exports, attached to the main window: the "Tlač"
// items of the popup menus, the pages' "Tlač" buttons, the print menus opened at the mouse and
// the "Export" nodes of the navigation tree.
#include "mainwindow/TFZavo.h"

#include "core/Error.h"
#include "core/Feedback.h"
#include "core/MessageTexts.h"
#include "core/WorkWithProgress.h"
#include "database/TDM.h"
#include "database/TDMDefault.h"
#include "database/ViewTables.h"
#include "mainwindow/CommandRegistry.h"
#include "mainwindow/ViewSearchSort.h"
#include "platform/db/Connection.h"
#include "platform/dialogs/Ui.h"
#include "prints/ListPrints.h"
#include "prints/OwnerExports.h"
#include "report/Output.h"
#include "report/Template.h"

#include <QDir>
#include <QFileInfo>

// Offers the prints and owner exports in the main window and carries them out. registerPrints
// fills the registry with record actions that either print at once or give a menu whose items
// print when picked. Both ways build a print job from the area's connection, a freshly read header
// and the copied record, and end in showPrint. The two exports are plain commands: they ask for a
// file name and pass a writing function to runExport, which works on a connection of its own.
// Printing needs DM and DMDefault to exist.
prints::SheetHeader TFZavo::printHeader()
{
    return prints::readSheetHeader(DM->getAdsConnection(), DMDefault->getAdsConnection(), session().dbName());
}

// A job ends in one of three ways, tested in this order: a notice is shown and nothing is printed,
// an unprintable job without a notice ends silently, and the rest are laid out and previewed.
// Exceptions are not caught here; they reach the handlers in runRecordAction, one around the
// action and one around each menu item.
void TFZavo::showPrint(const prints::PrintJob& job)
{
    if (!job.notice.isEmpty()) {
        dialogs::ui().warning(job.notice);
        return;
    }
    if (!job.printable())
        return;
    // Laid out first, off this thread: a missing or broken template is reported before any window
    // opens, and a long print can be stopped.
    const std::optional<report::Document> doc = report::layoutResponsive(job.composite, this);
    // Without a document, as after a stopped layout, no preview opens.
    if (doc)
        report::preview(*doc, report::previewAt(job.previewTop), this);
}

void TFZavo::registerPrints()
{
    using viewtables::DataView;
    const QString tlac = QStringLiteral("Tlač");
    // The action prints directly: runRecordAction calls run when it is set and never looks at the
    // menu then.
    auto add = [this](const char* name, QList<RecordPlace> places, std::function<void(const RecordContext&)> run) {
        RecordAction a;
        a.name = QLatin1String(name);
        a.order = recordorder::Print;
        a.places = std::move(places);
        a.needsRecord = false;  // an empty view answers with its notice
        a.run = std::move(run);
        registry().addRecordAction(std::move(a));
    };
    // Here run stays empty, which is what makes runRecordAction ask menu for the items. menuName
    // is the object name under which the popup is found and refilled at the next opening.
    auto addMenu = [this](const char* name, const char* menuName, QList<RecordPlace> places,
                          std::function<QList<RecordMenuItem>(const RecordContext&)> menu) {
        RecordAction a;
        a.name = QLatin1String(name);
        a.order = recordorder::Print;
        a.places = std::move(places);
        a.needsRecord = false;
        a.menuName = QLatin1String(menuName);
        a.menu = std::move(menu);
        registry().addRecordAction(std::move(a));
    };
    // Shared by the popup item and the first entry of the owners' print menu. Both hold copies,
    // because this local is gone by the time they are used.
    auto ownerSheet = [this](const RecordContext& c) {
        showPrint(prints::printOwnerSheet(DM->getAdsConnection(), printHeader(), c.record));
    };

    add("printUserSheet", {{DataView::Users, tlac, QStringLiteral("BitBtn_UzivatelTlac"), tlac, QStringLiteral("la1")}},
        [this](const RecordContext& c) { showPrint(prints::printUserSheet(DM->getAdsConnection(), printHeader(), c.record)); });
    // The owners view splits its two ways in: the popup item prints the sheet at once, while the
    // page button opens the menu registered next. The blank fields stand for the way each action
    // does not use.
    add("printOwnerSheet", {{DataView::Owners, tlac, {}, {}, QStringLiteral("lac2")}}, ownerSheet);
    addMenu("ownerPrintMenu", "PM_TlacVlastnici", {{DataView::Owners, {}, QStringLiteral("BitBtn_VlastniciTlac"), tlac}},
            [this, ownerSheet](const RecordContext& c) {
                // Copied, because the popup opens without waiting and the context is gone when an
                // item is picked. The print is of the row current at opening.
                const ViewRecord owner = c.record;
                return QList<RecordMenuItem>{
                    {QStringLiteral("ListVlastnictva1"), QStringLiteral("List vlastníctva"), [ownerSheet, c] { ownerSheet(c); }},
                    {QStringLiteral("ZoznamLV1"), QStringLiteral("Zoznam  LV"),
                     [this, owner] { showPrint(prints::listOfSheets(DM->getAdsConnection(), printHeader(), owner)); }},
                    {QStringLiteral("PozemkyPodlaDRP1"), QStringLiteral("Pozemky podľa DRP"),
                     [this, owner] { showPrint(prints::parcelsByLandKind(DM->getAdsConnection(), printHeader(), owner)); }},
                };
            });
    add("printFlatSheet", {{DataView::Flats, tlac, QStringLiteral("BitBtn_BytANebytPriestTlac"), tlac, QStringLiteral("lait1")}},
        [this](const RecordContext& c) { showPrint(prints::printFlatSheet(DM->getAdsConnection(), printHeader(), c.record)); });

    // The parcel print menu: its items depend on the view and the row.
    addMenu("parcelPrintMenu", "PM_TlacParcely",
            {{DataView::ParcelsC, tlac, QStringLiteral("BitBtn_ParcelyCTlac"), tlac, QStringLiteral("la2")},
             {DataView::ParcelsE, tlac, QStringLiteral("BitBtn_ParcelyETlac"), tlac, QStringLiteral("la2")},
             {DataView::AllParcels, tlac, QStringLiteral("BitBtn_VsetkyParcelyTlac"), tlac, QStringLiteral("la2")}},
            [this](const RecordContext& c) -> QList<RecordMenuItem> {
                // needsRecord is false, so runRecordAction lets an empty record through and the
                // warning has to come from here.
                if (c.record.isEmpty()) {
                    dialogs::ui().warning(getWarnText(10));
                    return {};
                }
                const DataView view = c.view;
                const QStringList captions = prints::parcelMenuItems(DM->getAdsConnection(), view, c.record);
                QList<RecordMenuItem> items;
                // The number k ties name, caption and print together: k = 3 gives the name "a31",
                // the caption at index 2 and print 3. Past the end of the list value() gives an
                // empty caption, and runRecordAction hides such an item; with five captions, items
                // 6 to 8 stay hidden.
                for (int k = 1; k <= 8; ++k)
                    items.append({QStringLiteral("a%1%2").arg(k).arg(1), captions.value(k - 1), [this, view, k, row = c.record] {
                                      showPrint(prints::printParcel(DM->getAdsConnection(), printHeader(), view, k, row));
                                  }});
                return items;
            });

    addMenu("buildingPrintMenu", "PM_TlacStavby",
            {{DataView::Buildings, tlac, QStringLiteral("BitBtn_StavbyTlac"), tlac, QStringLiteral("tla1")}},
            [this](const RecordContext& c) -> QList<RecordMenuItem> {
                if (c.record.isEmpty()) {
                    dialogs::ui().warning(getWarnText(10));
                    return {};
                }
                const QStringList captions = prints::buildingMenuItems(c.record);
                QList<RecordMenuItem> items;
                // Numbered as in the parcel menu, but the names end in 2, so k = 3 gives "a32".
                for (int k = 1; k <= 8; ++k)
                    items.append({QStringLiteral("a%1%2").arg(k).arg(2), captions.value(k - 1), [this, k, row = c.record] {
                                      // The menu can open while just the first rows are shown,
                                      // since viewRecord does not settle the view then. The wait
                                      // is left until an item is picked and must come before
                                      // activeIndex is read.
                                      if (searchSort)
                                          searchSort->settle(DataView::Buildings);  // the sort in use, once the rows are all read
                                      const QString index = searchSort ? searchSort->index(DataView::Buildings).activeIndex() : QString();
                                      showPrint(prints::printBuilding(DM->getAdsConnection(), printHeader(), k, row, index));
                                  }});
                return items;
            });

    // Commands rather than record actions, as the exports take no current record.
    registry().setCommand(Command::ExportVlastnikov, [this] { exportVlastnikov(); });
    registry().setCommand(Command::ExportVymeraVlastnikov, [this] { exportVymeraVlastnikov(); });
}

// A closed area or a cancelled dialog ends this without a message. The filter handed back is not
// used, as csv is the one format here.
void TFZavo::exportVlastnikov()
{
    if (!session().isOpen())
        return;
    QString filter;
    QString path = dialogs::ui().saveFileNameWithFilter(QStringLiteral("Export vlastníkov"), QDir::currentPath(),
                                                        QString::fromUtf8(prints::kCsvFilter), &filter);
    if (path.isEmpty())
        return;
    path = prints::withDefaultSuffix(path, QStringLiteral("csv"));
    runExport(QStringLiteral("Export vlastníkov"), [path](db::Connection& conn, const core::Feedback& stop) {
        prints::exportVlastnikov(conn, path, &stop);
    });
}

void TFZavo::exportVymeraVlastnikov()
{
    if (!session().isOpen())
        return;
    // Two semicolons separate the filters in a Qt file dialog.
    const QString filters = QString::fromUtf8(prints::kRtfFilter) + QStringLiteral(";;") + QString::fromUtf8(prints::kCsvFilter);
    QString filter;
    QString path = dialogs::ui().saveFileNameWithFilter(QStringLiteral("Uložiť výmery vlastníkov"), QDir::currentPath(),
                                                        filters, &filter);
    if (path.isEmpty())
        return;
    // The format follows the filter picked, not the suffix typed, and must be known before the
    // default suffix is chosen.
    const prints::AreasFormat format = prints::formatOfFilter(filter);
    path = prints::withDefaultSuffix(path, format == prints::AreasFormat::Csv ? QStringLiteral("csv") : QStringLiteral("rtf"));
    // Just the RTF format needs the template, so a CSV export goes on without it. Checking now
    // gives the numbered message before the worker starts.
    if (format == prints::AreasFormat::Rtf
        && !QFileInfo::exists(report::Template::path(QString::fromLatin1(prints::kAreasTemplate)))) {
        dialogs::ui().error(getErrorText(5) + QString::fromLatin1(prints::kAreasTemplate) + QStringLiteral("  !!"),
                            QStringLiteral("005"));
        return;
    }
    runExport(QStringLiteral("Export výmeru vlastníkov"), [path, format](db::Connection& conn, const core::Feedback& stop) {
        prints::exportVymeraVlastnikov(conn, path, format, &stop);
    });
}

// write is captured by reference, so runWithProgress must not return while the worker still uses
// it.
void TFZavo::runExport(const QString& title, const std::function<void(db::Connection&, const core::Feedback&)>& write)
{
    // On a worker with a connection of its own, so the window goes on drawing and "Zrušiť" stops
    // the export; a stopped export leaves the earlier file and says nothing.
    try {
        // The path is read from DM here, on the calling thread, so the worker does not touch DM.
        core::runWithProgress(this, title, QStringLiteral("Export sa zapisuje…"),
                              [dbPath = DM->getDbPath(), &write](core::Feedback& feedback) {
                                  db::Connection conn(dbPath, db::Connection::OpenMode::ReadOnly);
                                  // Declared after conn, so it is destroyed first and never
                                  // outlives the connection it watches.
                                  const core::Feedback::Watch watch(feedback, conn);
                                  write(conn, feedback);
                              });
    } catch (const std::exception& e) {
        // Exports do not pass through runRecordAction, so its handlers do not cover them and
        // failures are shown here.
        dialogs::ui().exceptionBox(core::errorMessage(e));
    }
}
