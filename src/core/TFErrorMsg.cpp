/*
 * Fills the shared message window with an error's text and code, and closes it as accepted when OK
 * is clicked.
 */
#include "core/TFErrorMsg.h"

#include "core/MessageWindow.h"

#include <QLabel>
#include <QPushButton>

TFErrorMsg::TFErrorMsg(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FErrorMsg"));
    const QRect imageGeometry(88, 87, 54, 54);
    // build() sets the three control pointers, so connect() and setLabelErrorMsg() rely on it
    // having run.
    messagewindow::build(this, QColor(Qt::red), Label_ErrorMsg, Image1, Button_OK, imageGeometry,
                         messagewindow::errorPicture(imageGeometry.size()));
    connect(Button_OK, &QPushButton::clicked, this, &TFErrorMsg::Button_OKClick);
}

QString TFErrorMsg::composeMessage(const QString& msg, const QString& msgCode)
{
    // A gap before the code's caption comes only from msg: "Chyba " with "004" reads "Chyba Kód
    // riešenia:004".
    return msg + QStringLiteral("Kód riešenia:") + msgCode;
}

void TFErrorMsg::setLabelErrorMsg(const QString& msg, const QString& msgCode)
{
    Label_ErrorMsg->setText(composeMessage(msg, msgCode));
}

void TFErrorMsg::Button_OKClick()
{
    accept();
}
