#pragma once

#include "core/PanelGridBase.h"
#include "mainwindow/DataViews.h"

#include <QStyledItemDelegate>

#include <functional>

// Paints one panel of a data view per record, as the control grids did: the labels and the
// record's fields at their places, the current panel white, and in the top visible panel a pale
// cyan ground behind the label the view is searched by. The flats panel sets its number texts
// from the record's kind of space. Reads the record from a db::RowsModel. GUI thread; owned by
// its grid.
class PanelDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // sortLabel gives the name of the label to frame (MainWindowState::sortLabel).
    PanelDelegate(const dataviews::DataViewDef& view, std::function<QString()> sortLabel, QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Colour of the frame behind the search label: pale cyan (panelgrid::searchLabelColor).
    static QColor searchLabelColor() { return panelgrid::searchLabelColor(); }
    // The label framed in the top panel: the one sortLabel names; null when the panel has none.
    const dataviews::PanelItem* framedItem() const;
    // The place of a label in a panel (empty when the layout has no such label).
    QRect labelRect(const QString& name, const QFont& font) const;

private:
    const dataviews::DataViewDef& mView;
    std::function<QString()> mSortLabel;
};
