#pragma once

#include <QDialog>

#include <memory>

class QLabel;

namespace db {
class RowsModel;
}

namespace detail {

// The common frame of the detail windows: a tool window without minimize and maximize boxes,
// read-only, closed by Esc, centred on the screen when shown; it owns the models it is given.
// GUI thread; created by its command, shown modally and freed when closed.
class DetailWindow : public QDialog
{
    Q_OBJECT
public:
    DetailWindow(const QString& caption, const QSize& size, QWidget* parent = nullptr);

    // Takes a model over (freed with the window) and returns it.
    db::RowsModel* adopt(std::unique_ptr<db::RowsModel> model);

protected:
    void showEvent(QShowEvent* event) override;
};

// A label in bold type, named `name`, on parent.
QLabel* boldLabel(QWidget* parent, const QString& name, const QString& text);

} // namespace detail
