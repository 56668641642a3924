/*
 * Creates three label and grid pairs and stacks those that have records. layoutLegalData counts
 * the records through each grid's model, lets detail::legalDataLayout decide what is shown and
 * where, and fits the window's height to the result.
 */
#include "windows/TFPV.h"

#include "platform/db/RowsModel.h"
#include "windows/DetailPanels.h"

#include <QLabel>

TFPV::TFPV(QWidget* parent) : DetailWindow(QStringLiteral("Právnické údaje"), QSize(900, 520), parent)
{
    setObjectName(QStringLiteral("FPV"));
    const char* captions[] = {"Titulky:", "Titulky nadobudnutia:", "Poznámky, a iné údaje:"};
    for (int i = 0; i < 3; ++i) {
        labels[i] = detail::boldLabel(this, QStringLiteral("Label%1").arg(i + 1), QString::fromUtf8(captions[i]));
        grids[i] = new detail::PanelGrid(detail::panels::legalDatum(), detail::LegalPanelHeight, this);
        grids[i]->setObjectName(QStringLiteral("DBCtrlGrid%1").arg(i + 1));
        grids[i]->setFrameShape(QFrame::NoFrame);  // rows x 65 pixels exactly
        grids[i]->setRowCount(2);
    }
    layoutLegalData();
}

void TFPV::layoutLegalData()
{
    std::array<int, 3> records{};
    // A grid without a model counts as empty, which lets the constructor run the layout before
    // models are set.
    for (int i = 0; i < 3; ++i)
        records[i] = grids[i]->rowsModel() ? grids[i]->rowsModel()->rowCount() : 0;
    const auto sections = detail::legalDataLayout(records, FirstTop, LabelHeight);
    int bottom = FirstTop;
    for (int i = 0; i < 3; ++i) {
        labels[i]->setVisible(sections[i].shown);
        grids[i]->setVisible(sections[i].shown);
        if (!sections[i].shown)
            continue;
        // The row count comes first because the height read below depends on it.
        grids[i]->setRowCount(sections[i].rows);
        labels[i]->setGeometry(8, sections[i].labelTop, 400, LabelHeight);
        grids[i]->setGeometry(5, sections[i].gridTop, width() - 10, grids[i]->height());
        bottom = grids[i]->y() + grids[i]->height();
    }
    // With no section shown, bottom stays 8 and the window gets the minimum of 120 pixels.
    resize(width(), std::max(120, bottom + 12));
}
