// The search and sort actions of the data views: the "Hladať" and "Triediť" buttons above each
// view's grid, the search and sort items of the views' popup menus and the flats grid's double
// click. The work is ViewSearchSort's.

#include "mainwindow/TFZavo.h"

#include "mainwindow/ViewSearchSort.h"

namespace {

// In the order of the views' glyphs: users, owners, flats, parcels C, E, all, buildings.
struct SearchSortPlace
{
    const char* searchButton;
    const char* searchItem;
    const char* sortItem;
};
constexpr SearchSortPlace kPlaces[7] = {
    {"BitBtn_UzivatelSearch", "Hladať", "Triedit podla..."},
    {"BitBtn_VlastniciSearch", "Hladat", "Triedit podla..."},
    {"BitBtn_BytANebytPriestSearch", "Hladať", "Triediť podla..."},
    {"BitBtn_ParcelyCSearch", "Hladať", "Triedit podla..."},
    {"BitBtn_ParcelyESearch", "Hladať", "Triedit podla..."},
    {"BitBtn_VsetkyParcelySearch", "Hladať", "Triedit podla..."},
    {"BitBtn_StavbySearch", "Hladať", "Triediť podľa..."},
};

} // namespace

void TFZavo::openViewSearch(int k)
{
    switch (k) {
    case 0: searchSort->openUsersSearch(); break;
    case 1: searchSort->openOwnersSearch(); break;
    case 2: searchSort->openFlatsSearch(); break;
    case 3:
    case 4:
    case 5: searchSort->openParcelsSearch(); break;
    case 6: searchSort->openBuildingsSearch(); break;
    default: break;
    }
}

void TFZavo::registerSearchSort()
{
    // Both work on the whole view: an empty one answers with its own notice.
    RecordAction search;
    search.name = QStringLiteral("search");
    search.order = recordorder::Search;
    search.needsRecord = false;
    search.doubleClickViews = {2};  // the flats grid's double click
    search.run = [this](const RecordContext& c) { openViewSearch(c.view); };

    RecordAction sort;
    sort.name = QStringLiteral("sort");
    sort.order = recordorder::Sort;
    sort.needsRecord = false;
    sort.run = [this](const RecordContext& c) {
        // The parcel views share one popup: its sort item sorts the parcel view in use.
        if (c.source == RecordSource::PopupItem && c.view >= 3 && c.view <= 5)
            searchSort->PM_ParcelyCTrieditClick();
        else
            searchSort->openSortMenu(c.view);
    };

    for (int k = 0; k < 7; ++k) {
        const SearchSortPlace& p = kPlaces[k];
        search.places.append({k, QString::fromUtf8(p.searchItem), QLatin1String(p.searchButton),
                              QStringLiteral("Hladať")});
        sort.places.append({k, QString::fromUtf8(p.sortItem), ViewSearchSort::sortButtonName(k),
                            QStringLiteral("Triediť")});
    }
    mRegistry->addRecordAction(std::move(search));
    mRegistry->addRecordAction(std::move(sort));
}
