// The search and sort actions of the data views: the "Hladať" and "Triediť" buttons above each
// view's grid, the search and sort items of the views' popup menus and the flats grid's double
// click. The work is ViewSearchSort's.

#include "mainwindow/TFZavo.h"

#include "mainwindow/ViewSearchSort.h"

void TFZavo::openViewSearch(viewtables::DataView view)
{
    using viewtables::DataView;
    switch (view) {
    case DataView::Users: searchSort->openUsersSearch(); break;
    case DataView::Owners: searchSort->openOwnersSearch(); break;
    case DataView::Flats: searchSort->openFlatsSearch(); break;
    case DataView::ParcelsC:
    case DataView::ParcelsE:
    case DataView::AllParcels: searchSort->openParcelsSearch(); break;
    case DataView::Buildings: searchSort->openBuildingsSearch(); break;
    }
}

void TFZavo::registerSearchSort()
{
    // Both work on the whole view: an empty one answers with its own notice.
    RecordAction search;
    search.name = QStringLiteral("search");
    search.order = recordorder::Search;
    search.needsRecord = false;
    search.doubleClickViews = {viewtables::DataView::Flats};  // the flats grid's double click
    search.run = [this](const RecordContext& c) { openViewSearch(c.view); };

    RecordAction sort;
    sort.name = QStringLiteral("sort");
    sort.order = recordorder::Sort;
    sort.needsRecord = false;
    sort.run = [this](const RecordContext& c) {
        // The parcel views share one popup: its sort item sorts the parcel view in use.
        if (c.source == RecordSource::PopupItem && viewtables::isParcelView(c.view))
            searchSort->PM_ParcelyCTrieditClick();
        else
            searchSort->openSortMenu(c.view);
    };

    for (const dataviews::DataViewDef& v : dataviews::dataViews()) {
        search.places.append({v.view, QString::fromUtf8(v.searchItem), QLatin1String(v.searchButton),
                              QStringLiteral("Hladať")});
        sort.places.append({v.view, QString::fromUtf8(v.sortItem), QLatin1String(v.sortButton),
                            QStringLiteral("Triediť")});
    }
    mRegistry->addRecordAction(std::move(search));
    mRegistry->addRecordAction(std::move(sort));
}
