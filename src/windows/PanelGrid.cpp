/*
 * Shows database rows as a scrolling list of equally high panels: a QListView whose delegate
 * paints a whole record at once. The painter walks the grid's items, draws each caption and asks
 * segments for the value, which comes from the window's field painter if one is set and otherwise
 * from joinedFields. fieldText uses the same segments, so it follows what is painted. Until
 * setRowsModel supplies a model, there are no values.
 */
#include "windows/PanelGrid.h"

#include "core/PanelGridBase.h"
#include "platform/db/RowsModel.h"

#include <QPainter>
#include <QStyledItemDelegate>

namespace detail {

namespace {

constexpr int kLineHeight = 18;

// Paints one panel per record: the current panel white, the others the grid's grey; labels in the
// window text colour, fields in bold navy.
class PanelPainter : public QStyledItemDelegate
{
public:
    explicit PanelPainter(PanelGrid* grid) : QStyledItemDelegate(grid), mGrid(grid) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override
    {
        // The width of 880 serves only while the view has given the option no width.
        return QSize(option.rect.width() > 0 ? option.rect.width() : 880, mGrid->panelHeight());
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        painter->save();
        painter->setClipRect(r);
        // The ground colour is kept because hidden pieces are drawn in it further down.
        const QColor ground = panelgrid::paintGround(painter, option);
        QFont labelFont = option.font;
        QFont valueFont = panelgrid::valueFont(labelFont);
        for (const PanelField& item : mGrid->items()) {
            const QString caption = QString::fromUtf8(item.caption);
            if (!caption.isEmpty()) {
                painter->setFont(labelFont);
                painter->setPen(option.palette.color(QPalette::WindowText));
                painter->drawText(QRect(r.left() + item.x, r.top() + item.y, 600, kLineHeight),
                                  Qt::AlignLeft | Qt::AlignVCenter, caption);
            }
            if (!item.fields || !*item.fields)
                continue;
            painter->setFont(valueFont);
            const QList<Segment> pieces = mGrid->segments(index.row(), item);
            // Only a field in one piece can wrap; several pieces are drawn side by side on one
            // line, whatever lines says.
            if (item.lines > 1 && pieces.size() == 1) {
                painter->setPen(QColor(0x00, 0x00, 0x80));
                painter->drawText(QRect(r.left() + item.fx, r.top() + item.y, item.fw, kLineHeight * item.lines),
                                  Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, pieces.first().text);
                continue;
            }
            int x = r.left() + item.fx;
            const QFontMetrics fm(valueFont);
            for (const Segment& s : pieces) {
                painter->setPen(s.visible ? QColor(0x00, 0x00, 0x80) : ground);
                const int w = fm.horizontalAdvance(s.text);
                painter->drawText(QRect(x, r.top() + item.y, std::max(w, 1) + 2, kLineHeight),
                                  Qt::AlignLeft | Qt::AlignVCenter, s.text);
                // Hidden pieces advance x as well, so what follows a zero part keeps its place.
                x += w;
            }
        }
        painter->restore();
    }

private:
    PanelGrid* mGrid;
};

} // namespace

QList<Segment> joinedFields(const db::RowsModel& model, int row, const PanelField& item)
{
    QStringList parts;
    for (const QString& key : QString::fromLatin1(item.fields).split(u'/')) {
        // An unknown column gives an empty text but keeps its slash: "A/B" with B missing shows
        // the value of A followed by "/".
        const int column = model.columnOf(key);
        parts << (column < 0 ? QString() : model.data(model.index(row, column)).toString());
    }
    return {Segment{parts.join(u'/'), true}};
}

PanelGrid::PanelGrid(QList<PanelField> items, int panelHeight, QWidget* parent)
    : QListView(parent), mItems(std::move(items)), mPanelHeight(panelHeight)
{
    panelgrid::setUpView(this);
    setItemDelegate(new PanelPainter(this));
    setRowCount(1);
}

void PanelGrid::setRowsModel(db::RowsModel* model)
{
    // Neither this pointer nor the view owns the model, so it must stay alive while the grid uses
    // it.
    mModel = model;
    setModel(model);
    if (model && model->rowCount() > 0)
        setCurrentIndex(model->index(0, 0));
}

void PanelGrid::setRowCount(int rows)
{
    // Zero or negative counts become 1; three panels of 50 give a height of 150 plus the frame on
    // both sides.
    mRows = std::max(1, rows);
    setFixedHeight(mRows * mPanelHeight + 2 * frameWidth());
}

QList<Segment> PanelGrid::segments(int row, const PanelField& item) const
{
    if (!mModel || row < 0 || row >= mModel->rowCount())
        return {};
    return mPainter ? mPainter(*mModel, row, item) : joinedFields(*mModel, row, item);
}

QString PanelGrid::fieldText(int row, const QString& fields) const
{
    for (const PanelField& item : mItems) {
        // The whole column string must match, and the first matching item wins; with no match the
        // result is empty.
        if (fields != QLatin1String(item.fields))
            continue;
        QString text;
        // A hidden piece becomes as many blanks as it has characters, so 15/0/3 with "/0" hidden
        // reads as 15, two blanks and /3.
        for (const Segment& s : segments(row, item))
            text += s.visible ? s.text : QString(s.text.size(), u' ');
        return text;
    }
    return {};
}

QSize PanelGrid::sizeHint() const
{
    return QSize(880, mRows * mPanelHeight + 2 * frameWidth());
}

} // namespace detail
