// The search and sort entries of the data views: the button panel above each view's grid and the
// search and sort items of the views' popup menus. The work is ViewSearchSort's.

#include "mainwindow/TFZavo.h"

#include "mainwindow/ViewSearchSort.h"

#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QFrame>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>

namespace {

struct PageButtons
{
    int page;
    const char* panel;
    const char* search;
    const char* sort;
    const char* print;
};

// In the order of the views' glyphs: users, owners, flats, parcels C, E, all, buildings.
constexpr PageButtons kPageButtons[7] = {
    {0, "Panel_UzivatelButtons", "BitBtn_UzivatelSearch", "BitBtn_UzivatelTriedit", "BitBtn_UzivatelTlac"},
    {1, "Panel_VlastniciButtons", "BitBtn_VlastniciSearch", "BitBtn_VlastniciTriedit", "BitBtn_VlastniciTlac"},
    {2, "Panel_BytANebytPriestButtons", "BitBtn_BytANebytPriestSearch", "BitBtn_BytANebytPriestTriedit",
     "BitBtn_BytANebytPriestTlac"},
    {3, "Panel_ParcelyCButtons", "BitBtn_ParcelyCSearch", "BitBtn_ParcelyCTriedit", "BitBtn_ParcelyCTlac"},
    {12, "Panel_ParcelyEButtons", "BitBtn_ParcelyESearch", "BitBtn_ParcelyETriedit", "BitBtn_ParcelyETlac"},
    {13, "Panel_VsetkyParcelyButtons", "BitBtn_VsetkyParcelySearch", "BitBtn_VsetkyParcelyTriedit",
     "BitBtn_VsetkyParcelyTlac"},
    {4, "Panel_StavbyButtons", "BitBtn_StavbySearch", "BitBtn_StavbyTriedit", "BitBtn_StavbyTlac"},
};

constexpr int PanelHeight = 41;

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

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

void TFZavo::buildViewPageButtons()
{
    for (int k = 0; k < 7; ++k) {
        const PageButtons& p = kPageButtons[k];
        QWidget* page = PageControl1->widget(p.page);
        auto* panel = new QFrame(page);
        panel->setObjectName(QLatin1String(p.panel));
        panel->setFixedHeight(PanelHeight);
        auto* row = new QHBoxLayout(panel);
        row->setContentsMargins(4, 4, 4, 4);
        QPushButton* search = button(panel, p.search, QStringLiteral("Hladať"));
        QPushButton* sort = button(panel, p.sort, QStringLiteral("Triediť"));
        QPushButton* print = button(panel, p.print, QStringLiteral("Tlač"));
        print->setEnabled(false);  // the prints are not part of the program yet
        row->addWidget(search);
        row->addWidget(sort);
        row->addWidget(print);
        row->addStretch();
        connect(search, &QPushButton::clicked, this, [this, k] { openViewSearch(k); });
        connect(sort, &QPushButton::clicked, this, [this, k] { searchSort->openSortMenu(k); });
        // The panel stands above the view's grid.
        auto* layout = qobject_cast<QBoxLayout*>(page->layout());
        if (!layout) {
            layout = new QVBoxLayout(page);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        layout->insertWidget(0, panel);
        if (popupMenus[k])
            wireSearchSortItems(popupMenus[k], k);
    }
    // A double click on the flats grid opens its search.
    if (auto* flats = qobject_cast<QAbstractItemView*>(dataGrids[2]))
        connect(flats, &QAbstractItemView::doubleClicked, this, [this] { openViewSearch(2); });
}

void TFZavo::wireSearchSortItems(QMenu* popup, int k)
{
    for (QAction* a : popup->actions()) {
        const QString text = a->text();
        if (text == QStringLiteral("Hladať") || text == QStringLiteral("Hladat")) {
            a->setEnabled(true);
            connect(a, &QAction::triggered, this, [this, k] { openViewSearch(k); });
        } else if (text.startsWith(QStringLiteral("Triedit")) || text.startsWith(QStringLiteral("Triediť"))) {
            a->setEnabled(true);
            // The parcel views share one popup: its sort item sorts the parcel view in use.
            if (k >= 3 && k <= 5)
                connect(a, &QAction::triggered, this, [this] { searchSort->PM_ParcelyCTrieditClick(); });
            else
                connect(a, &QAction::triggered, this, [this, k] { searchSort->openSortMenu(k); });
        }
    }
}
