#pragma once

#include <QListView>

// A control grid of a data view: one panel per record, all of one height, painted by its
// PanelDelegate. The current record is the current index; Up and Down move it. GUI thread.
class ControlGrid : public QListView
{
    Q_OBJECT
public:
    explicit ControlGrid(QWidget* parent = nullptr);
    // The record whose panel is at the top of the grid; -1 when empty.
    int topRecord() const;
};
