#pragma once

#include <QList>
#include <QListView>

#include <functional>

namespace db {
class RowsModel;
}

namespace detail {

// One label of a detail panel with the field(s) shown beside it. fields joins several result
// columns with '/' ("PVZC/PVZR"); they are shown joined with "/". A label without fields is a
// caption alone, a field without caption a value alone.
struct PanelField
{
    const char* name;     // the label's name ("Label12"), "" for none
    const char* caption;  // the label's text
    int x;
    int y;
    const char* fields;   // result column(s), "" for a caption alone
    int fx;               // field position and width
    int fw;
    int lines = 1;        // word-wrapped over this many lines
};

// A piece of a painted field: its text and whether it shows. A hidden piece keeps its place and
// is painted in the panel's own colour: that is how a zero part of a parcel number is hidden.
struct Segment
{
    QString text;
    bool visible = true;
    bool operator==(const Segment&) const = default;
};

// A control grid of a detail window: one panel of a fixed height per record, painted with the
// labels and the record's fields at their places; read-only. Its row count is the number of
// panels it shows at once (the grid is that many panels high); the records beyond scroll. The
// model is owned by the window, the grid only shows it. GUI thread.
class PanelGrid : public QListView
{
    Q_OBJECT
public:
    PanelGrid(QList<PanelField> items, int panelHeight, QWidget* parent = nullptr);

    void setRowsModel(db::RowsModel* model);
    db::RowsModel* rowsModel() const { return mModel; }
    // The number of panels shown at once (at least 1); the grid's height follows.
    void setRowCount(int rows);
    int rowCount() const { return mRows; }
    int panelHeight() const { return mPanelHeight; }
    const QList<PanelField>& items() const { return mItems; }

    // The pieces painted for one field of a record; by default the display texts of the field's
    // columns joined with "/". A window replaces it for its special number painters.
    using FieldPainter = std::function<QList<Segment>(const db::RowsModel&, int row, const PanelField&)>;
    void setFieldPainter(FieldPainter painter) { mPainter = std::move(painter); }
    QList<Segment> segments(int row, const PanelField& item) const;
    // The text a field shows for a record (the visible pieces; hidden ones as blanks).
    QString fieldText(int row, const QString& fields) const;

    QSize sizeHint() const override;

private:
    QList<PanelField> mItems;
    int mPanelHeight;
    int mRows = 1;
    db::RowsModel* mModel = nullptr;
    FieldPainter mPainter;
};

// The default pieces of a field: each column's display text, joined with "/".
QList<Segment> joinedFields(const db::RowsModel& model, int row, const PanelField& item);

} // namespace detail
