/*
 * Draws a horizontal header cell by cell instead of leaving it to the style. Qt calls
 * paintSection() for a section, which fills the cell with the colour titleColour() picks, adds the
 * edges and then writes the caption. Colour, text and alignment are read from the model at each
 * painting, so nothing is cached here.
 */
#include "core/TitleHeader.h"

#include <QPainter>

TitleHeader::TitleHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

QColor TitleHeader::titleColour(int logicalIndex) const
{
    if (model()) {
        const QVariant v = model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole);
        // The model may answer with a colour or a brush; an invalid colour or a brush without a
        // pattern counts as none and falls through to the default.
        if (v.canConvert<QColor>() && v.value<QColor>().isValid())
            return v.value<QColor>();
        if (v.canConvert<QBrush>() && v.value<QBrush>().style() != Qt::NoBrush)
            return v.value<QBrush>().color();
    }
    return mDefault.isValid() ? mDefault : palette().color(QPalette::Button);
}

// The base implementation is not called, so what it would add, such as the sort arrow, is not
// drawn.
void TitleHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    painter->save();
    painter->fillRect(rect, titleColour(logicalIndex));
    // Raised edges as the classic grid drew them: light top-left, dark bottom-right.
    painter->setPen(palette().color(QPalette::Light));
    painter->drawLine(rect.topLeft(), rect.topRight());
    painter->drawLine(rect.topLeft(), rect.bottomLeft());
    // The dark edges go last, so the two corners they share with the light ones end up dark.
    painter->setPen(palette().color(QPalette::Dark));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    if (model()) {
        const QString text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        const QVariant align = model()->headerData(logicalIndex, orientation(), Qt::TextAlignmentRole);
        const Qt::Alignment alignment =
            align.isValid() ? Qt::Alignment(align.toInt()) : defaultAlignment();
        painter->setFont(font());
        painter->setPen(palette().color(QPalette::WindowText));
        // Adding AlignVCenter centres a caption vertically when the model gives only a horizontal
        // alignment; 4 pixels stay free on either side.
        painter->drawText(rect.adjusted(4, 0, -4, 0), int(alignment | Qt::AlignVCenter), text);
    }
    painter->restore();
}
