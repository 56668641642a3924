/*
 * Gives the detail windows their frame, model ownership and placing; adopted models live until the
 * window is destroyed.
 */
#include "windows/DetailWindow.h"

#include "platform/db/RowsModel.h"
#include "windows/ScreenCentre.h"

#include <QLabel>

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
    // The window becomes the owner before the unique_ptr lets go, so the model has an owner
    // throughout.
    model->setParent(this);
    return model.release();
}

void DetailWindow::showEvent(QShowEvent* event)
{
    // Runs at every show event, so a moved window returns to the centre when shown again.
    centreOnScreen(*this);
    QDialog::showEvent(event);
}

QLabel* boldLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    QFont bold = l->font();
    bold.setBold(true);
    l->setFont(bold);
    return l;
}

} // namespace detail
