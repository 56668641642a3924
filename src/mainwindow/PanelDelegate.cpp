/*
 * Paints one record as a panel of labels and values, placed by the item list of the view's
 * definition. The record's values come from the RowsModel by field key, and item positions are
 * relative to the panel's top left corner. The sort label is asked for through a callback at each
 * paint, so a change of the search label shows at the next repaint without telling the delegate.
 */
#include "mainwindow/PanelDelegate.h"

#include "database/ViewTables.h"
#include "mainwindow/ControlGrid.h"
#include "platform/db/RowsModel.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kLineHeight = dataviews::PanelLineHeight;

// Empty parts keep their slash, so the place of each key stays readable: values 12, null and 3
// give "12//3".
QString fieldText(const db::RowsModel* model, int row, const QString& fields)
{
    QStringList parts;
    for (const QString& key : fields.split(u'/'))
        parts << dataviews::displayText(model->value(row, key));
    return parts.join(u'/');
}

} // namespace

PanelDelegate::PanelDelegate(const dataviews::DataViewDef& view, std::function<QString()> sortLabel, QObject* parent)
    : QStyledItemDelegate(parent), mView(view), mSortLabel(std::move(sortLabel))
{
}

QSize PanelDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // A ControlGrid may change the layout's panel height; in another widget the height is used as
    // it stands.
    const auto* grid = qobject_cast<const ControlGrid*>(option.widget);
    const int height = grid ? grid->panelHeight(mView.panelHeight) : mView.panelHeight;
    // 900 is the fallback while the option carries no usable width.
    return QSize(option.rect.width() > 0 ? option.rect.width() : 900, height);
}

// The result points into mView.items and must not outlive them. It is null when no label is set or
// this view has no label of that name.
const dataviews::PanelItem* PanelDelegate::framedItem() const
{
    const QString name = mSortLabel ? mSortLabel() : QString();
    if (name.isEmpty())
        return nullptr;
    for (const dataviews::PanelItem& item : mView.items)
        if (name == QLatin1String(item.name))
            return &item;
    return nullptr;
}

QRect PanelDelegate::labelRect(const QString& name, const QFont& font) const
{
    if (name.isEmpty())
        return {};
    const QFontMetrics fm(font);
    // The frame leaves 2 pixels on each side of the text: with x = 10 and a caption 50 wide it
    // starts at 8 and is 54 wide. An unknown name gives an empty rectangle.
    for (const dataviews::PanelItem& item : mView.items)
        if (name == QLatin1String(item.name))
            return QRect(item.x - 2, item.y, fm.horizontalAdvance(QString::fromUtf8(item.caption)) + 4, kLineHeight);
    return {};
}

void PanelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The index must come straight from a RowsModel; with a proxy model in between the cast fails
    // and nothing is drawn.
    const auto* model = qobject_cast<const db::RowsModel*>(index.model());
    if (!model)
        return;
    const int row = index.row();
    const QRect r = option.rect;
    painter->save();
    // Labels are drawn into boxes 600 pixels wide, so the clip keeps them from running out of this
    // panel.
    painter->setClipRect(r);

    // The current panel is white, the others keep the grid's colour.
    panelgrid::paintGround(painter, option);

    QFont labelFont = option.font;
    QFont valueFont = panelgrid::valueFont(labelFont);

    // The top visible panel (not necessarily the first record) frames the search label.
    if (panelgrid::isTopVisible(option, row))
        panelgrid::paintLabelFrame(painter, labelRect(mSortLabel ? mSortLabel() : QString(), labelFont), r.topLeft());

    dataviews::FlatsTexts flats;
    const bool isFlats = mView.view == viewtables::DataView::Flats;
    // Worked out once before the loop, since four different labels take their text from this one
    // result.
    if (isFlats)
        flats = dataviews::flatsTexts(model->value(row, QStringLiteral("BNP")).toString(),
                                      model->value(row, QStringLiteral("CNP")).toString(),
                                      model->value(row, QStringLiteral("CIB")).toString());

    for (const dataviews::PanelItem& item : mView.items) {
        QString caption = QString::fromUtf8(item.caption);
        // Only these four labels depend on the record; the others keep the caption from the
        // layout. A text that comes back empty leaves its label undrawn.
        if (isFlats) {
            const QLatin1String name(item.name);
            if (name == QLatin1String("Label_Byty_CisloBytu"))
                caption = flats.numberLabel;
            else if (name == QLatin1String("Label_Byty_CNP"))
                caption = flats.cnp;
            else if (name == QLatin1String("Label25"))
                caption = flats.separator;
            else if (name == QLatin1String("Label_Byty_CIB"))
                caption = flats.cib;
        }
        if (!caption.isEmpty()) {
            painter->setFont(labelFont);
            painter->setPen(option.palette.color(QPalette::Text));
            painter->drawText(QRect(r.left() + item.x, r.top() + item.y, 600, kLineHeight),
                              Qt::AlignLeft | Qt::AlignVCenter, caption);
        }
        // A label alone has no field keys, and both a null pointer and an empty string count as
        // none.
        if (item.fields && *item.fields) {
            painter->setFont(valueFont);
            painter->setPen(QColor(0x00, 0x00, 0x80));
            const QString text = fieldText(model, row, QString::fromLatin1(item.fields));
            const int lines = item.wrap ? 2 : 1;
            // The value starts at the same y as its label but has its own x and width. A wrapped
            // field is 30 pixels high instead of 15, so the layout must leave the line below it
            // free.
            const QRect box(r.left() + item.fx, r.top() + item.y, item.fw, kLineHeight * lines);
            painter->drawText(box, (item.wrap ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop, text);
        }
    }
    // Undoes the clip, font and pen together; the early return above comes before save(), so the
    // two calls stay paired.
    painter->restore();
}
