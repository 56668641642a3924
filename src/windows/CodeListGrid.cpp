/*
 * Keeps one fixed table of code lists and shows the rows of one of them in a grid. A definition
 * supplies the grid's object name at construction and the table to read in load(), which replaces
 * the model's rows in one go. The grid stores a reference to its definition, not a copy, so the
 * definition must outlive it; entries of codeLists() do. The delegate colours rows by position
 * alone, so colours follow the order in which the rows were read.
 */
#include "windows/CodeListGrid.h"

#include "core/Colors.h"
#include "core/TitleHeader.h"
#include "database/CodeTables.h"
#include "database/TDM.h"
#include "platform/db/RowsModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace codelists {

// A function-local static is built on the first call and lives until the program ends, which keeps
// the pointers and references handed out to its entries valid.
const std::array<CodeListDef, 7>& codeLists()
{
    static const std::array<CodeListDef, 7> lists{{
        {"KN_DRP", "Druh pozemku", 5, "DBGrid_DRP", "druhPozemkov"},
        {"KN_PKK", "Spôsob využívania pozemku", 6, "DBGrid_PKK", "viuzivaniaPozemkov"},
        {"KN_DON", "Druh hránenej nehnuteľnosti", 7, "DBGrid_DON", "druhHranenejNehnutel"},
        {"KN_DRV", "Právny vzťah", 8, "DBGrid_DRV", "pravnyVztah"},
        {"KN_UMP", "Umiestnenie pozemku", 9, "DBGrid_UMP", "umiestneniePoz"},
        {"KN_BNP", "Druh priestoru", 10, "DBGrid_BNP", "druhPozemku"},
        {"KN_CIB", "Druh nebytového priestoru", 11, "DBGrid_CIB", "druhNebytPries"},
    }};
    return lists;
}

// Page 8 gives the KN_DRV entry; 4 or 12 gives nullptr, so callers must test the result. The loop
// variable has to stay a reference, as the address of a copy would dangle after the return.
const CodeListDef* codeListOnPage(int page)
{
    for (const CodeListDef& l : codeLists())
        if (l.page == page)
            return &l;
    return nullptr;
}

} // namespace codelists

namespace {

// Row colours by record number (1-based) and selection.
class RowColours : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Model rows count from 0 and record numbers from 1, so the top row is painted as record
        // 1, an odd one.
        painter->fillRect(option.rect, colors::rowColour(index.row() + 1, option.state & QStyle::State_Selected));
        QStyleOptionViewItem o(option);
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);  // the row colour shows the selection
        o.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(painter, o, index);
    }
};

} // namespace

CodeListGrid::CodeListGrid(const codelists::CodeListDef& list, QWidget* parent) : QTableView(parent), mList(list)
{
    setObjectName(QLatin1String(list.gridName));
    auto* header = new TitleHeader(this);
    header->setDefaultTitleColour(colors::SkyBlue);
    setHorizontalHeader(header);
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    setShowGrid(false);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setItemDelegate(new RowColours(this));
    // The classic grid's face colour behind the rows.
    QPalette p = palette();
    p.setColor(QPalette::Base, QColor(0xF0, 0xF0, 0xF0));
    setPalette(p);
    mModel = new db::RowsModel(this);
    setModel(mModel);
}

void CodeListGrid::load(TDM& dm)
{
    // Reading comes before any change to the model: if the statement raises, the old columns and
    // rows are still in place.
    db::Rows rows = dm.getDataSource(UCreateTable::getCodeList(QLatin1String(mList.table)));
    mModel->setColumns({});
    mModel->setRows(std::move(rows));
    resizeColumnToContents(0);
    // The code column fits its contents but gets at least 60 pixels: a fitted width of 35 becomes
    // 60, one of 90 stays. The stretched last column takes the remaining room.
    setColumnWidth(0, std::max(columnWidth(0), 60));
    // New rows start with the first one current; an empty list has no such index to select.
    if (mModel->rowCount() > 0)
        setCurrentIndex(mModel->index(0, 0));
}

void CodeListGrid::clearRows()
{
    mModel->clear();
}
