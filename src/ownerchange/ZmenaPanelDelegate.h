#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Paints one panel (100 pixels high) of the owner-change grid per result row: the captions
// "Číslo parcely", "Parcela", "Výmera", "Podiel", "Číslo listu vl." over the row's values, and two
// word-wrapped owner texts under their captions ("Meno vlastníka roku: <date>"), the newer name
// and the older owners, whose "\n\r" separators show as one line break each. The current panel
// is white; the top visible one frames the caption of the sort column. The current panel also
// gets read-only scrollable text boxes over the two owner texts (a persistent editor), so long
// lists can be read whole. Reads the row from the model's columns (zmena::Column). GUI thread;
// owned by its grid.
class ZmenaPanelDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 100;

    explicit ZmenaPanelDelegate(std::function<int()> sortOrder, QObject* parent = nullptr);

    // The two owner captions (Label7, Label8).
    void setCaptions(const QString& newer, const QString& older);
    // The left edge of the owner texts and their width (arrangeControls).
    void setMemoGeometry(int left, int width);
    QRect memoRect(int which, const QRect& panel) const;
    // The caption's place in a panel for a sort order.
    QRect sortLabelRect(int order, const QFont& font) const;
    // An owner text as shown: each "\n\r" one line break.
    static QString displayText(const QString& value);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}
    void updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<int()> mSortOrder;
    QString mCaptionNewer;
    QString mCaptionOlder;
    int mMemoLeft = 420;
    int mMemoWidth = 250;
};
