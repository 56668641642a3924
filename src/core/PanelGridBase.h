#pragma once

#include <QColor>
#include <QFont>

class QAbstractItemView;
class QListView;
class QPainter;
class QPoint;
class QRect;
class QStyleOptionViewItem;

// What the control grids of panels share: the list-view settings of a grid with one panel per
// record, and the ground each panel is painted on (the current panel white, the others grey, a
// grey line at the bottom, the framed label of the top visible panel). GUI thread.
namespace panelgrid {

// Uniform rows, one selected row, no editing, scrolling by whole panels, no horizontal scroll
// bar, a styled frame.
void setUpView(QListView* view);

// The record whose panel is at the top of the view; -1 when empty.
int topVisibleRow(const QAbstractItemView* view);
// Whether the panel painted with option shows the view's top visible record.
bool isTopVisible(const QStyleOptionViewItem& option, int row);

// Fills the panel's ground and draws its bottom line; returns the ground's colour.
QColor paintGround(QPainter* painter, const QStyleOptionViewItem& option);
// The font of the record's values: the panel's font, bold.
QFont valueFont(const QFont& labelFont);

// Colour of the frame behind the label the grid is searched by: pale cyan ($FFFFDE blue first).
inline QColor searchLabelColor() { return QColor(0xDE, 0xFF, 0xFF); }
// Frames a label (frame in panel coordinates) of the panel at topLeft; nothing for a null frame.
void paintLabelFrame(QPainter* painter, const QRect& frame, const QPoint& topLeft);

} // namespace panelgrid
