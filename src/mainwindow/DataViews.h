#pragma once

#include "database/ViewTables.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <optional>

// The main window's seven data views as data, keyed by viewtables::DataView: captions, pages,
// grids, settings keys, view buttons and hotkeys, the buttons above the grids, the popup menus'
// names, the label searched first and the layout of one panel; the order in which Settings.ini
// names them. Every place of the window reads these here. Pure data and text rules; no widgets;
// any thread.
namespace dataviews {

// Height of one line of a panel: the labels' and fields' font is at most this high.
inline constexpr int PanelLineHeight = 15;

// One label of a panel with the view-table field(s) shown beside it. fields joins several keys
// with '/' ("CPA_Kmen/CPA_Podl/CPA_Diel"), shown joined with "/". A label and a field take one line
// of PanelLineHeight pixels from y (a wrapped field two).
struct PanelItem {
    const char* name;     // the label's name ("Label12"), empty for a field without label
    const char* caption;  // the label's text
    int x;
    int y;
    const char* fields;   // field key(s), empty for a label alone
    int fx;               // field position and width
    int fw;
    bool wrap = false;    // word-wrapped over two lines
};

struct DataViewDef {
    viewtables::DataView view;
    const char* caption;       // the view title
    int page;                  // tab sheet index in PageControl1
    const char* gridName;      // "DBCtrlGrid_NJ"
    const char* dataSource;    // "DS_NJ"
    const char* iniKey;        // key for [SelectedDBGrid]
    const char* popupName;     // "PMNJ"
    const char* buttonPanel;   // the record actions' button panel above the grid
    const char* buttonCaption; // the view button (BitBtn2..BitBtn8 in button order)
    Qt::Key hotKey;            // Ctrl+Alt+hotKey shows the view
    const char* searchButton;  // the "Hladať" button on the view's page and its popup item's caption
    const char* searchItem;
    const char* sortButton;    // the "Triediť" button on the view's page and its popup item's caption
    const char* sortItem;
    const char* firstLabel;    // the label that becomes sortLabel ("Label_CEL")
    int panelHeight;           // pixels of one panel row ("rows pixels" of the layout)
    QList<PanelItem> items;

    // The view's code ("NJ") and its view table, both from the view's one identity.
    QString viewCode() const;
    viewtables::View viewTable() const;
};

// The seven views in the order of their buttons: users, owners, flats, parcels C, parcels E,
// all parcels, buildings.
const std::array<DataViewDef, viewtables::kViewCount>& dataViews();
const DataViewDef& dataView(viewtables::DataView view);
// The view shown on a page of PageControl1; none for the code lists' pages and others.
std::optional<viewtables::DataView> viewOfPage(int page);

// The fourteen keys of [SelectedDBGrid] in the order setSelectedDBGrid matches them: 0..6 the
// views in the order of their view tables (users, flats, owners, C, E, all, buildings), 7..13 the
// code lists (DRP, PKK, DON, DRV, UMP, BNP, CIB).
const QStringList& selectedDBGridKeys();
// Index of the first key with which value begins, compared in upper case; -1 for none.
int matchSelectedDBGrid(const QString& value);
// What a [SelectedDBGrid] value names: a view, or a code list (0 DRP .. 6 CIB), or neither.
struct Selection
{
    std::optional<viewtables::DataView> view;
    int codeList = -1;
};
Selection selectionOf(const QString& value);

// Display text of a view-table value: null as "", whole numbers without decimals.
QString displayText(const QVariant& value);

// Texts of the flats panel around the space number, from the record's kind of space.
struct FlatsTexts {
    QString numberLabel;  // Label_Byty_CisloBytu
    QString cnp;          // Label_Byty_CNP
    QString separator;    // Label25
    QString cib;          // Label_Byty_CIB
};
FlatsTexts flatsTexts(const QString& bnp, const QString& cnp, const QString& cib);

} // namespace dataviews
