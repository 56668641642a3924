/*
 * Draws one compared row as a panel: five parcel and share values at fixed places on the left, and
 * the newer and older owner texts in two boxes beside them. For the row being edited it lays two
 * read-only text boxes over the painted ones, so that long texts can be scrolled. Painting and
 * editor both take their places from the memo geometry, which the owner sets along with the
 * captions; the setters only store, so the view has to be updated afterwards.
 */
#include "ownerchange/ZmenaPanelDelegate.h"

#include "core/PanelGridBase.h"
#include "ownerchange/OwnerComparison.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QPainter>
#include <QPlainTextEdit>

namespace {

// Captions take pixel rows 1 to 18 of a panel and the values start at 20, which leaves row 19 free
// between them.
constexpr int kLineHeight = 18;
constexpr int kValueTop = 20;

// Positions are pixels from the panel's left edge. The place of an entry in kFields is also its
// sort order number and the number paint passes for a value, so the entries cannot be reordered
// alone.
struct Field
{
    const char* caption;
    int x;
    int width;
};
// The five captions in sort order, then the hidden birth number.
const Field kFields[] = {
    {"Číslo parcely", 5, 100}, {"Parcela", 110, 50}, {"Výmera", 165, 75}, {"Podiel", 245, 80}, {"Číslo listu vl.", 330, 85},
};

// Goes through the sibling column, so an index of any column in the row will do.
QString text(const QModelIndex& index, int column)
{
    return zmena::valueText(index.siblingAtColumn(column).data(Qt::EditRole));
}

} // namespace

ZmenaPanelDelegate::ZmenaPanelDelegate(std::function<int()> sortOrder, QObject* parent)
    : QStyledItemDelegate(parent), mSortOrder(std::move(sortOrder))
{
}

void ZmenaPanelDelegate::setCaptions(const QString& newer, const QString& older)
{
    mCaptionNewer = newer;
    mCaptionOlder = older;
}

void ZmenaPanelDelegate::setMemoGeometry(int left, int width)
{
    mMemoLeft = left;
    // The lower limit keeps the boxes usable in a narrow window: at 40 pixels the painted text
    // still has 34 after its margins.
    mMemoWidth = qMax(40, width);
}

// The single source for where the boxes lie. With left 420 and width 200 the first starts at 420
// and the second at 625, 5 pixels after the first ends. The height leaves 4 pixels free at the
// panel's bottom.
QRect ZmenaPanelDelegate::memoRect(int which, const QRect& panel) const
{
    const int x = mMemoLeft + (which == 0 ? 0 : mMemoWidth + 5);
    return QRect(panel.left() + x, panel.top() + kValueTop, mMemoWidth, kPanelHeight - kValueTop - 4);
}

QRect ZmenaPanelDelegate::sortLabelRect(int order, const QFont& font) const
{
    // An order outside the table gives an empty rectangle instead of reading past its end.
    if (order < 0 || order >= int(std::size(kFields)))
        return {};
    const QFontMetrics fm(font);
    const Field& f = kFields[order];
    // Relative to the panel, with 2 pixels to spare on both sides of the caption: order 1 starts
    // at 108 for a caption drawn at 110.
    return QRect(f.x - 2, 1, fm.horizontalAdvance(QString::fromUtf8(f.caption)) + 4, kLineHeight);
}

QString ZmenaPanelDelegate::displayText(const QString& value)
{
    QString s = value;
    // The owners of one text are joined by the separator; painted box and editor both pass through
    // here, so they break lines at the same places.
    s.replace(zmena::kLineSeparator, QStringLiteral("\n"));
    return s;
}

QSize ZmenaPanelDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const
{
    // As wide as the grid's viewport: panels never scroll sideways.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // The 900 applies only when the option carries no item view to ask.
    return QSize(view ? view->viewport()->width() : 900, kPanelHeight);
}

void ZmenaPanelDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QRect r = option.rect;
    painter->save();
    // Keeps whatever is wider than the panel from running into its neighbours; the restore at the
    // end gives the view its painter back unchanged.
    painter->setClipRect(r);
    panelgrid::paintGround(painter, option);

    const QFont labelFont = option.font;
    const QFont valueFont = panelgrid::valueFont(labelFont);

    // The top visible panel frames the caption of the sort column.
    if (panelgrid::isTopVisible(option, index.row()))
        panelgrid::paintLabelFrame(painter, sortLabelRect(mSortOrder ? mSortOrder() : 0, labelFont), r.topLeft());

    painter->setPen(option.palette.color(QPalette::WindowText));
    painter->setFont(labelFont);
    // A caption may be longer than its values, so it gets 40 pixels more than the field. "Parcela"
    // may thus run from 110 to 200, although the next field starts at 165.
    for (const Field& f : kFields)
        painter->drawText(QRect(r.left() + f.x, r.top() + 1, f.width + 40, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                          QString::fromUtf8(f.caption));
    painter->drawText(QRect(r.left() + mMemoLeft, r.top() + 1, mMemoWidth, kLineHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      mCaptionNewer);
    painter->drawText(QRect(r.left() + mMemoLeft + mMemoWidth + 5, r.top() + 1, mMemoWidth, kLineHeight),
                      Qt::AlignLeft | Qt::AlignVCenter, mCaptionOlder);

    painter->setFont(valueFont);
    const int y = r.top() + kValueTop;
    // Values, unlike captions, are held to the width of their field.
    auto value = [&](int field, const QString& s, Qt::Alignment a = Qt::AlignLeft) {
        const Field& f = kFields[field];
        painter->drawText(QRect(r.left() + f.x, y, f.width, kLineHeight), a | Qt::AlignVCenter, s);
    };
    value(0, text(index, zmena::CisloParcely));
    value(1, text(index, zmena::Parcela));
    value(2, text(index, zmena::VYM));
    // The share: numerator right-aligned before "/", denominator after it.
    {
        const Field& f = kFields[3];
        const QFontMetrics fm(valueFont);
        const int slash = fm.horizontalAdvance(u'/');
        // With a slash 7 pixels wide, the 80 pixel field gives the numerator 36, and the
        // denominator takes the remaining 37, so the rounding loses nothing and the slashes of all
        // panels line up.
        const int half = (f.width - slash) / 2;
        painter->drawText(QRect(r.left() + f.x, y, half, kLineHeight), Qt::AlignRight | Qt::AlignVCenter,
                          text(index, zmena::CIT));
        painter->drawText(QRect(r.left() + f.x + half, y, slash, kLineHeight), Qt::AlignCenter, QStringLiteral("/"));
        painter->drawText(QRect(r.left() + f.x + half + slash, y, f.width - half - slash, kLineHeight),
                          Qt::AlignLeft | Qt::AlignVCenter, text(index, zmena::MEN));
    }
    value(4, text(index, zmena::CLV));

    // The owner texts, each in its box, word-wrapped and cut at the box.
    painter->setFont(labelFont);
    for (int which = 0; which < 2; ++which) {
        const QRect box = memoRect(which, r);
        painter->setPen(QColor(0xA0, 0xA0, 0xA0));
        painter->setBrush(Qt::white);
        // The outline is drawn one pixel beyond the rectangle's size to the right and below, hence
        // the reduction to stay inside the box.
        painter->drawRect(box.adjusted(0, 0, -1, -1));
        painter->setPen(option.palette.color(QPalette::Text));
        // The narrower clip is for this text alone; without the inner restore the second box would
        // be drawn under the clip of the first and not appear.
        painter->save();
        painter->setClipRect(box.adjusted(1, 1, -1, -1));
        painter->drawText(box.adjusted(3, 1, -3, -1), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          displayText(text(index, which == 0 ? zmena::VLA : zmena::VLA_1)));
        painter->restore();
    }
    painter->restore();
}

QWidget* ZmenaPanelDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    // A transparent panel-sized widget with the two read-only text boxes at the owner texts.
    auto* editor = new QWidget(parent);
    editor->setObjectName(QStringLiteral("ZmenaPanelEditor"));
    // The boxes need the mouse for scrolling and selecting.
    editor->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    // setEditorData and updateEditorGeometry find the boxes by these names and skip one they do
    // not find, so a renamed box would stay empty and unplaced without an error.
    for (const char* name : {"DBMemo1", "DBMemo2"}) {
        auto* memo = new QPlainTextEdit(editor);
        memo->setObjectName(QLatin1String(name));
        memo->setReadOnly(true);
        memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        memo->setFrameShape(QFrame::Box);
    }
    return editor;
}

void ZmenaPanelDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("DBMemo1")))
        memo->setPlainText(displayText(text(index, zmena::VLA)));
    if (auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("DBMemo2")))
        memo->setPlainText(displayText(text(index, zmena::VLA_1)));
}

void ZmenaPanelDelegate::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex&) const
{
    const QRect r = option.rect;
    // Spans both boxes and the gap, 405 pixels for a width of 200, so the editor covers exactly
    // what paint drew and leaves the values on the left visible.
    editor->setGeometry(memoRect(0, r).left(), r.top() + kValueTop, 2 * mMemoWidth + 5, kPanelHeight - kValueTop - 4);
    // Child widgets are placed relative to the editor, not the viewport, so the first box starts
    // at 0 and the second at the width plus 5.
    const QRect local(0, 0, mMemoWidth, kPanelHeight - kValueTop - 4);
    if (auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("DBMemo1")))
        memo->setGeometry(local);
    if (auto* memo = editor->findChild<QPlainTextEdit*>(QStringLiteral("DBMemo2")))
        memo->setGeometry(local.translated(mMemoWidth + 5, 0));
}
