#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the area and application panels: even rows (0, 2, ...) black on silver,
// odd rows black on the window colour, a selected row in the highlight colours; so every heading
// of the area panel stands on silver and its value below it on white. GUI thread.
class InformPanelDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The background of a row.
    static QColor rowColor(int row, bool selected, const QPalette& palette);
};
