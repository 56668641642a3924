#pragma once

#include <QTableView>

#include <array>

class TDM;
namespace db {
class RowsModel;
}

namespace codelists {

// One code list of the main window: its code table, view title, page of the page control, grid
// name and key for [SelectedDBGrid].
struct CodeListDef
{
    const char* table;     // "KN_DRP"
    const char* caption;   // "Druh pozemku"
    int page;              // 5..11
    const char* gridName;  // "DBGrid_DRP"
    const char* iniKey;    // "druhPozemkov"
};
// The seven lists in the order of the navigation tree: DRP, PKK, DON, DRV, UMP, BNP, CIB.
const std::array<CodeListDef, 7>& codeLists();
// The list on a page; nullptr for a page of no list.
const CodeListDef* codeListOnPage(int page);

} // namespace codelists

// The grid of a code list: two read-only columns (the code "Kód" and the text under the list's
// title) over a model of its own, rows painted sky blue (odd records) and in the inactive caption
// gradient (even ones), the selected row in the active caption gradient, the titles sky blue.
// load() reads the list afresh from the open area; no later statement of the data module changes
// what it shows. GUI thread; owned by its page.
class CodeListGrid : public QTableView
{
    Q_OBJECT
public:
    CodeListGrid(const codelists::CodeListDef& list, QWidget* parent = nullptr);

    // Reads the list's rows from the area open in dm. A failing statement (a missing code table)
    // raises its error and the grid keeps what it showed.
    void load(TDM& dm);
    void clearRows();
    db::RowsModel* rowsModel() const { return mModel; }
    const codelists::CodeListDef& list() const { return mList; }

private:
    const codelists::CodeListDef& mList;
    db::RowsModel* mModel = nullptr;
};
