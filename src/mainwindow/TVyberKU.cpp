/*
 * Shows the catalogue rows found for one organisation in a sortable grid and hands the chosen area
 * back to the caller. The constructor builds the grid and fills it through reload, which reads the
 * rows anew for the current sort field. A press on a column header changes that field and reloads.
 * A choice, by button or double click, puts the area code and year into CGlobalVar and the
 * database name into the dialog's result, then accepts; closing the window writes none of these.
 */
#include "mainwindow/TVyberKU.h"

#include "core/CGlobalVar.h"
#include "core/FileNames.h"
#include "mainwindow/AreaInformation.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/Browser.h"
#include "platform/os/ProgramFolder.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The position in this list is the grid's column number: the constructor pairs each field with the
// title at the same index, and sortByColumn turns a pressed column back into its field. A change
// of order here needs the same change in the titles.
const QStringList kFields{"CKU", "Nazov", "dbObec", "dbOkres"};

// Row colours of the list: odd rows sky blue, even rows the pale caption colour, the area marked
// selected in the catalogue green.
class RowColours : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base call comes first because it fills the background brush from the model and would
        // overwrite the colour set below.
        QStyledItemDelegate::initStyleOption(option, index);
        // The cast is unchecked, so the view must be attached to the RowsModel directly, without a
        // proxy model between them.
        const auto* model = static_cast<const db::RowsModel*>(index.model());
        const QVariant selected = model->value(index.row(), QStringLiteral("selected"));
        // Rows count from 0 here, so the first row on screen (index 0) gets the sky blue and the
        // second (index 1) the pale colour.
        QColor colour = index.row() % 2 == 0 ? QColor(0xA6, 0xCA, 0xF0) : QColor(0xD7, 0xE4, 0xF2);
        if (selected.toString() == QLatin1String("1") || selected.toString() == QLatin1String("True"))
            colour = QColor(0x90, 0xEE, 0x90);
        option->backgroundBrush = colour;
    }
};

} // namespace

TVyberKU::TVyberKU(db::Connection& catalogue, const QString& ico, QWidget* parent)
    : QDialog(parent), mCatalogue(catalogue), mIco(ico)
{
    setObjectName(QStringLiteral("VyberKU"));
    setWindowTitle(QStringLiteral("Výber KU"));
    resize(640, 420);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setItemDelegate(new RowColours(DBGrid1));
    QFont bold = DBGrid1->horizontalHeader()->font();
    bold.setBold(true);
    DBGrid1->horizontalHeader()->setFont(bold);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setCursor(Qt::PointingHandCursor);
    mModel = new db::RowsModel(this);
    QList<db::GridColumn> columns;
    const QStringList titles{"ČKU s mesiac a rok", "Názov", "Obec", "Okres"};
    for (int i = 0; i < kFields.size(); ++i) {
        db::GridColumn c;
        c.key = kFields.at(i);
        c.header = titles.at(i);
        columns << c;
    }
    mModel->setColumns(columns);

    BitBtn_Vybrat = new QPushButton(QStringLiteral("Vybrať"), this);
    BitBtn_Vybrat->setObjectName(QStringLiteral("BitBtn_Vybrat"));
    BitBtn_Zavriet = new QPushButton(QStringLiteral("Zavrieť okno"), this);
    BitBtn_Zavriet->setObjectName(QStringLiteral("BitBtn_Zavriet"));
    BitBtn_Pomocnik = new QPushButton(QStringLiteral("Pomocnik"), this);
    BitBtn_Pomocnik->setObjectName(QStringLiteral("BitBtn_Pomocnik"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn_Vybrat);
    buttons->addStretch();
    buttons->addWidget(BitBtn_Zavriet);
    buttons->addWidget(BitBtn_Pomocnik);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    connect(BitBtn_Vybrat, &QPushButton::clicked, this, &TVyberKU::choose);
    connect(DBGrid1, &QTableView::doubleClicked, this, &TVyberKU::choose);
    connect(BitBtn_Zavriet, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn_Pomocnik, &QPushButton::clicked, this,
            [] {
                const QString page = os::ProgramFolder::file(files::HelpPage);
                if (!os::openInBrowser(page))
                    dialogs::ui().warning(QStringLiteral("Pomocníka sa nepodarilo otvoriť: ") + page);
            });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionPressed, this, &TVyberKU::sortByColumn);

    // The grid has no model yet, so this first load leaves the current row alone; it is set at the
    // end of the constructor.
    reload();
    DBGrid1->setModel(mModel);
    // Widths are set after the model is attached, since the header has no sections before that.
    // Column 1, the name, gets 200; the last column stretches to the remaining space whatever is
    // set here.
    for (int c = 0; c < mModel->columnCount(); ++c)
        DBGrid1->setColumnWidth(c, c == 1 ? 200 : 130);
    if (mModel->rowCount() > 0)
        DBGrid1->setCurrentIndex(mModel->index(0, 0));
}

void TVyberKU::reload()
{
    db::Rows rows;
    // The names must stay in the order of the values appended below. The last three have no grid
    // column, but choose and the row colours read them by name.
    rows.columns = QStringList{"CKU", "Nazov", "dbObec", "dbOkres", "dbName", "Rok", "selected"};
    for (const areainfo::CatalogueRow& r : areainfo::organisationRows(mCatalogue, mIco, mSortField))
        rows.rows.append(QVariantList{r.CKU, r.Nazov, r.dbObec, r.dbOkres, r.dbName, r.Rok,
                                      r.selected ? QStringLiteral("True") : QStringLiteral("False")});
    mModel->setRows(rows);
    if (mModel->rowCount() > 0 && DBGrid1->model())
        DBGrid1->setCurrentIndex(mModel->index(0, 0));
}

void TVyberKU::sortByColumn(int column)
{
    if (column < 0 || column >= kFields.size())
        return;
    // Column 2, for example, gives "dbObec". Pressing the same header again repeats the same
    // order; it does not reverse it.
    mSortField = kFields.at(column);
    reload();
    DBGrid1->setCurrentIndex(mModel->index(0, 0));
    DBGrid1->setFocus();
}

void TVyberKU::choose()
{
    // Without a current row, as in an empty list, the dialog stays open and nothing is written.
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    CGlobalVar& g = CGlobalVar::instance();
    g.setKufileName(mModel->value(row, QStringLiteral("CKU")).toString());
    g.setUdajeZRoka(mModel->value(row, QStringLiteral("Rok")).toString());
    // The result is stored before accept, so it is already in place when the dialog reports its
    // end.
    mResult = mModel->value(row, QStringLiteral("dbName")).toString();
    accept();
}
