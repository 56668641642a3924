/*
 * Shows an owner or a user above two parcel lists that share one scroll area. Positions come from
 * detail::parcelyLayout, fed with the mode, the window size and the row counts of the lists not
 * hidden, and setFormComponents applies them. setFormValue and resizeEvent run it themselves; code
 * that shows a list or changes its row count has to trigger it afterwards. Both lists draw their
 * fields through parcelPainter.
 */
#include "windows/TFParcely.h"

#include "platform/db/RowsModel.h"
#include "windows/DetailLayouts.h"
#include "windows/DetailPanels.h"

#include <QFrame>
#include <QLabel>
#include <QScrollArea>

namespace {

// Looks the column up by name and gives an empty text when the model lacks it, so no invalid
// column index is passed on.
QString displayed(const db::RowsModel& model, int row, const QString& key)
{
    const int column = model.columnOf(key);
    return column < 0 ? QString() : model.data(model.index(row, column)).toString();
}

// The parcel number with its zero parts hidden; every other field as usual.
QList<detail::Segment> parcelPainter(const db::RowsModel& model, int row, const detail::PanelField& item)
{
    // The field list is compared as text and must match the panel definition exactly, order and
    // slashes included; otherwise the number is drawn as ordinary joined fields.
    if (QLatin1String(item.fields) == QLatin1String("CPA_Kmen/CPA_Podl/CPA_Diel"))
        return detail::parcelNumberSegments(displayed(model, row, QStringLiteral("CPA_Kmen")),
                                            displayed(model, row, QStringLiteral("CPA_Podl")),
                                            displayed(model, row, QStringLiteral("CPA_Diel")));
    return detail::joinedFields(model, row, item);
}

QLabel* caption(QWidget* parent, const char* name, const QString& text, int x)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->move(x, 1);
    return l;
}

} // namespace

TFParcely::TFParcely(QWidget* parent) : DetailWindow(QStringLiteral("Parcely"), QSize(910, 520), parent)
{
    setObjectName(QStringLiteral("FParcely"));
    DBCtrlGrid_VL = new detail::PanelGrid(detail::panels::ownerHeader(), 66, this);
    DBCtrlGrid_VL->setObjectName(QStringLiteral("DBCtrlGrid_VL"));

    Panel_NJ = new QFrame(this);
    Panel_NJ->setObjectName(QStringLiteral("Panel_NJ"));
    caption(Panel_NJ, "Label_CEL", QStringLiteral("CEL"), 10);
    caption(Panel_NJ, "Label_ICO", QStringLiteral("ICO"), 102);
    caption(Panel_NJ, "Label_NAJ", QStringLiteral("Priezvisko, meno a adresa nájomníka"), 262);
    DBCtrlGrid_NJ = new detail::PanelGrid(detail::panels::user(), 22, this);
    DBCtrlGrid_NJ->setObjectName(QStringLiteral("DBCtrlGrid_NJ"));

    Label_Vlastnosti = detail::boldLabel(this, QStringLiteral("Label_Vlastnosti"), QStringLiteral("Vlastnosti parcely:"));

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Created without a parent because setWidget below hands its ownership to the scroll area.
    auto* lists = new QWidget;
    DBCtrlGrid_ParcelyPA = new detail::PanelGrid(detail::panels::parcel(true), detail::ParcelPanelHeight, lists);
    DBCtrlGrid_ParcelyPA->setObjectName(QStringLiteral("DBCtrlGrid_ParcelyPA"));
    DBCtrlGrid_ParcelyEP = new detail::PanelGrid(detail::panels::parcel(false), detail::ParcelPanelHeight, lists);
    DBCtrlGrid_ParcelyEP->setObjectName(QStringLiteral("DBCtrlGrid_ParcelyEP"));
    for (detail::PanelGrid* g : {DBCtrlGrid_ParcelyPA, DBCtrlGrid_ParcelyEP}) {
        g->setFieldPainter(parcelPainter);
        g->setFrameShape(QFrame::NoFrame);  // rows x 50 pixels exactly, so E starts right under C
        g->setRowCount(1);
        g->hide();
    }
    ScrollBox1->setWidget(lists);
    // Both lists are still hidden here, so this first layout counts no rows for either of them.
    setFormComponents();
}

void TFParcely::setFormValue(detail::ParcelyMode mode)
{
    // The mode must be stored first, since the layout reads it from mMode.
    mMode = mode;
    setFormComponents();
}

void TFParcely::setFormComponents()
{
    // isHidden tells whether the list itself was hidden. isVisible would also be false for a shown
    // list while the window is not yet on screen, and its rows would be lost from the layout.
    const int rowsC = DBCtrlGrid_ParcelyPA->isHidden() ? 0 : DBCtrlGrid_ParcelyPA->rowCount();
    const int rowsE = DBCtrlGrid_ParcelyEP->isHidden() ? 0 : DBCtrlGrid_ParcelyEP->rowCount();
    const detail::ParcelyLayout l = detail::parcelyLayout(mMode, width(), height(), rowsC, rowsE);
    Panel_NJ->setVisible(l.userShown);
    DBCtrlGrid_NJ->setVisible(l.userShown);
    Panel_NJ->setGeometry(l.userPanel);
    DBCtrlGrid_NJ->setGeometry(l.userGrid.x(), l.userGrid.y(), l.userGrid.width(), DBCtrlGrid_NJ->height());
    DBCtrlGrid_VL->setVisible(l.ownerShown);
    DBCtrlGrid_VL->setGeometry(0, 0, width() - 15, DBCtrlGrid_VL->height());
    Label_Vlastnosti->move(8, l.labelTop);
    // A low window can leave a negative list height; it is cut to 0.
    ScrollBox1->setGeometry(0, l.listTop, width() - 5, std::max(0, l.listHeight));
    // The lists are 25 pixels narrower than the scroll area, which leaves room for the vertical
    // scroll bar: in a window 910 wide, 880 against 905.
    const int inner = width() - 30;
    DBCtrlGrid_ParcelyPA->setGeometry(0, l.gridCTop, inner, DBCtrlGrid_ParcelyPA->height());
    DBCtrlGrid_ParcelyEP->setGeometry(0, l.gridETop, inner, DBCtrlGrid_ParcelyEP->height());
    // The scroll area reaches the bottom of the lower list; each list scrolls its own records
    // beyond its row count.
    int contentHeight = 0;
    for (detail::PanelGrid* g : {DBCtrlGrid_ParcelyPA, DBCtrlGrid_ParcelyEP})
        if (!g->isHidden())
            contentHeight = std::max(contentHeight, g->y() + g->height());
    // The content widget has no layout of its own and must be sized by hand. If the lower list
    // starts at 100 and is 150 high, the content becomes 253 high; with both lists hidden it is 3.
    ScrollBox1->widget()->resize(inner, contentHeight + 3);
}

void TFParcely::resizeEvent(QResizeEvent* event)
{
    DetailWindow::resizeEvent(event);
    setFormComponents();
}
