/*
 * Places a parcel header over the list of its buildings, with a caption above each. The
 * constructor only creates the widgets; layoutBuildingsList positions them, called by
 * setBuildingRows and on every resize. The wanted row count stays in mRows, and the number of rows
 * shown is worked out from it again for the current window height.
 */
#include "windows/TFStavbyFromParcely.h"

#include "platform/db/RowsModel.h"
#include "windows/DetailLayouts.h"
#include "windows/DetailPanels.h"

#include <QLabel>

namespace {

// A column the model does not have gives an empty text.
QString displayed(const db::RowsModel& model, int row, const QString& key)
{
    const int column = model.columnOf(key);
    return column < 0 ? QString() : model.data(model.index(row, column)).toString();
}

// The building's number: the stem, then the subdivision padded to three digits and the part.
QList<detail::Segment> buildingPainter(const db::RowsModel& model, int row, const detail::PanelField& item)
{
    if (QLatin1String(item.fields) != QLatin1String("CPA_Kmen/CPA_Podl/CPA_Diel"))
        return detail::joinedFields(model, row, item);
    // The helper returns four pieces, two for the subdivision and two for the part; each pair is
    // joined into one segment below, so the number is drawn as three segments.
    const auto labels = detail::buildingNumberLabels(displayed(model, row, QStringLiteral("CPA_Podl")),
                                                     displayed(model, row, QStringLiteral("CPA_Diel")));
    return {{displayed(model, row, QStringLiteral("CPA_Kmen")), true}, {labels[0] + labels[1], true},
            {labels[2] + labels[3], true}};
}

} // namespace

TFStavbyFromParcely::TFStavbyFromParcely(QWidget* parent)
    : DetailWindow(QStringLiteral("Stavby"), QSize(900, 480), parent)
{
    setObjectName(QStringLiteral("FStavbyFromParcely"));
    Label_Parcela = detail::boldLabel(this, QStringLiteral("Label_Parcela"), QStringLiteral("Parcela detail:"));
    DBCtrlGrid_Parc = new detail::PanelGrid(detail::panels::parcelHeader(), 86, this);
    DBCtrlGrid_Parc->setObjectName(QStringLiteral("DBCtrlGrid_Parc"));
    Label_Stavby = detail::boldLabel(this, QStringLiteral("Label_Stavby"), QStringLiteral("Stavby:"));
    DBCtrlGrid_Stavby = new detail::PanelGrid(detail::panels::building(), 67, this);
    DBCtrlGrid_Stavby->setObjectName(QStringLiteral("DBCtrlGrid_Stavby"));
    DBCtrlGrid_Stavby->setFieldPainter(buildingPainter);
}

void TFStavbyFromParcely::setBuildingRows(int rows)
{
    // Zero or negative requests become 1, so the list keeps at least one panel's worth of request
    // even without buildings.
    mRows = std::max(1, rows);
    layoutBuildingsList();
}

void TFStavbyFromParcely::layoutBuildingsList()
{
    Label_Parcela->move(8, 4);
    DBCtrlGrid_Parc->setGeometry(5, 22, width() - 20, DBCtrlGrid_Parc->height());
    // Everything below hangs on the header's actual height: at 86 pixels the caption lands at 22 +
    // 86 + 6 = 114 and the list at 134.
    const int labelTop = DBCtrlGrid_Parc->y() + DBCtrlGrid_Parc->height() + 6;
    Label_Stavby->move(8, labelTop);
    const int gridTop = labelTop + 20;
    // The row count must be set before the geometry, which reuses the height the grid has after
    // it.
    DBCtrlGrid_Stavby->setRowCount(detail::buildingsRowCount(height(), gridTop, mRows));
    DBCtrlGrid_Stavby->setGeometry(5, gridTop, width() - 20, DBCtrlGrid_Stavby->height());
}

void TFStavbyFromParcely::resizeEvent(QResizeEvent* event)
{
    DetailWindow::resizeEvent(event);
    layoutBuildingsList();
}
