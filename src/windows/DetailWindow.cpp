#include "windows/DetailWindow.h"

#include "platform/db/RowsModel.h"

#include <QGuiApplication>
#include <QScreen>

namespace detail {

DetailWindow::DetailWindow(const QString& caption, const QSize& size, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(caption);
    resize(size);
}

db::RowsModel* DetailWindow::adopt(std::unique_ptr<db::RowsModel> model)
{
    if (!model)
        return nullptr;
    model->setParent(this);
    return model.release();
}

void DetailWindow::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->geometry();
        move(s.width() / 2 - width() / 2, s.height() / 2 - height() / 2);
    }
}

void DetailWindow::showEvent(QShowEvent* event)
{
    centreOnScreen();
    QDialog::showEvent(event);
}

} // namespace detail
