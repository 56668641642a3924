#pragma once

#include <QListView>

// A control grid of a data view: one panel per record, all of one height, painted by its
// PanelDelegate. The current record is the current index; Up and Down move it. GUI thread.
//
// With a row count set (the main window's layout sets trunc(G / rows pixels)), the panels share
// the grid's height: each is the viewport's height divided by the row count, so exactly that many
// records show. Without one, a panel is the view's own rows pixels high.
class ControlGrid : public QListView
{
    Q_OBJECT
public:
    explicit ControlGrid(QWidget* parent = nullptr);
    // The record whose panel is at the top of the grid; -1 when empty.
    int topRecord() const;

    // Panels per screen (at least 1); 0 lets the panels keep their own height.
    void setRowCount(int rows);
    int rowCount() const { return mRowCount; }
    // Height of one panel for the viewport's height, or fallback without a row count.
    int panelHeight(int fallback) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    int mRowCount = 0;
};
