#pragma once

#include <QColor>
#include <QHeaderView>

// The column titles of the program's data grids: each title cell is filled with its column's own
// title colour (the model's header BackgroundRole), or with the header's default title colour
// when the column has none, and its caption is written in the title font with the column's
// alignment. It paints the cells itself, so the colours hold under every style and platform
// (offscreen included), where a style may ignore a header's background brush. GUI thread; owned
// by its view.
class TitleHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit TitleHeader(QWidget* parent = nullptr);

    // The colour of titles whose column sets none; invalid for the palette's button colour.
    void setDefaultTitleColour(const QColor& colour) { mDefault = colour; }
    // The colour the cell of a section is filled with.
    QColor titleColour(int logicalIndex) const;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    QColor mDefault;
};
