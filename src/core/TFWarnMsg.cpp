/*
 * Shows a notice in the shared message window and closes it as accepted when OK is clicked.
 */
#include "core/TFWarnMsg.h"

#include "core/MessageWindow.h"

#include <QLabel>
#include <QPushButton>

TFWarnMsg::TFWarnMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FWarnMsg"));
    const QRect imageGeometry(88, 78, 65, 63);
    // Has to come before connect(): Button_OK is null until build() sets it.
    messagewindow::build(this, QColor(Qt::yellow), Label_ErrorMsg, Image1, Button_OK, imageGeometry,
                         messagewindow::warningPicture(imageGeometry.size()));
    connect(Button_OK, &QPushButton::clicked, this, &TFWarnMsg::Button_OKClick);
}

void TFWarnMsg::setLabelErrorMsg(const QString& msg)
{
    Label_ErrorMsg->setText(msg);
}

void TFWarnMsg::Button_OKClick()
{
    accept();
}
