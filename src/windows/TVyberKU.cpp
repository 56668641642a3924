/*
 * Lets the user pick one catalogue row and hands it over in two ways: the CKU and year through
 * CGlobalVar, the dbName through mResult. The constructor fills the grid with reload(), and a
 * click on a title changes mSortField and runs reload() again. Only choose() writes the outcome,
 * so closing the window leaves the globals untouched and the result empty.
 */
#include "windows/TVyberKU.h"

#include "core/CGlobalVar.h"
#include "core/Colors.h"
#include "database/CatalogueStatements.h"
#include "platform/db/Statement.h"
#include "windows/CatalogueGrid.h"
#include "windows/HelpPage.h"
#include "platform/db/RowsModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The position in this list is the grid column number. The titles and widths in reload() and the
// index taken by sortByColumn() follow the same order.
const QStringList kFields{"CKU", "Nazov", "dbObec", "dbOkres"};

} // namespace

TVyberKU::TVyberKU(db::Connection& catalogue, const QString& ico, QWidget* parent)
    : QDialog(parent), mCatalogue(catalogue), mIco(ico)
{
    setObjectName(QStringLiteral("VyberKU"));
    setWindowTitle(QStringLiteral("Výber KU"));
    resize(720, 420);

    DBGrid1 = new CatalogueGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Odd rows sky blue, even ones the inactive caption colour, the current row the active
    // caption colour, the area marked selected in the catalogue green.
    DBGrid1->setRowColour([this](int row, bool current) {
        const QString selected = DBGrid1->rowsModel()->value(row, QStringLiteral("selected")).toString();
        if (selected == QLatin1String("1") || selected == QLatin1String("True"))
            return QColor(0x90, 0xEE, 0x90);
        // Rows count from 0 and the colours from record 1, so row 0 is coloured as odd. A selected
        // area has returned above and stays green even when current.
        return colors::rowColour(row + 1, current);
    });

    BitBtn_Vybrat = new QPushButton(QStringLiteral("Vybrať"), this);
    BitBtn_Vybrat->setObjectName(QStringLiteral("BitBtn_Vybrat"));
    BitBtn_Zavriet = new QPushButton(QStringLiteral("Zavrieť okno"), this);
    BitBtn_Zavriet->setObjectName(QStringLiteral("BitBtn_Zavriet"));
    BitBtn_Pomocnik = new QPushButton(QStringLiteral("Pomocník"), this);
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
    connect(BitBtn_Pomocnik, &QPushButton::clicked, this, &openHelpPage);
    connect(DBGrid1, &CatalogueGrid::sortRequested, this, [this](const QString& field) {
        // indexOf() gives -1 for a field that is not in kFields, and sortByColumn() ignores that.
        sortByColumn(kFields.indexOf(field));
    });

    reload();
}

void TVyberKU::reload()
{
    db::RowsModel* model = DBGrid1->rowsModel();
    model->setColumns({});
    db::Statement st = catalogue::getOrganisationRows(mIco, mSortField).prepare(mCatalogue);
    model->setRows(db::Rows::fromStatement(st));
    QList<db::GridColumn> columns;
    const QStringList titles{"ČKU s mesiac a rok", "Názov", "Obec", "Okres"};
    for (int i = 0; i < kFields.size(); ++i) {
        db::GridColumn c;
        c.key = kFields.at(i);
        c.header = titles.at(i);
        c.titleColor = colors::SkyBlue;
        columns << c;
    }
    model->setColumns(columns);
    // Column 1, Nazov, gets the wider 200.
    for (int c = 0; c < kFields.size(); ++c)
        DBGrid1->setColumnWidth(c, c == 1 ? 200 : 140);
    DBGrid1->fitTitles();
    DBGrid1->setSortField(mSortField);
    // An empty list leaves no current row, and choose() then does nothing.
    if (model->rowCount() > 0)
        DBGrid1->setCurrentIndex(model->index(0, 0));
}

void TVyberKU::sortByColumn(int column)
{
    if (column < 0 || column >= kFields.size())
        return;
    mSortField = kFields.at(column);
    reload();
    // Clicking a title may leave the focus elsewhere; the grid takes it back so the arrow keys
    // work at once.
    DBGrid1->setFocus();
}

// Rok and dbName are not grid columns but are read from the row by field name. The globals and the
// result are set before accept(), so the caller finds them ready when the dialog returns.
void TVyberKU::choose()
{
    const QModelIndex current = DBGrid1->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    CGlobalVar& g = CGlobalVar::instance();
    const db::RowsModel* model = DBGrid1->rowsModel();
    g.setKufileName(model->value(row, QStringLiteral("CKU")).toString());
    g.setUdajeZRoka(model->value(row, QStringLiteral("Rok")).toString());
    mResult = model->value(row, QStringLiteral("dbName")).toString();
    accept();
}
