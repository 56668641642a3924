#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The modal error window: a red, borderless box with the message and its solution code.
// GUI thread only; the caller creates it, fills it with setLabelErrorMsg, shows it modally and
// frees it (dialogs::ui().error() does all of that).
class TFErrorMsg : public QDialog
{
    Q_OBJECT
public:
    explicit TFErrorMsg(QWidget* parent = nullptr);

    // The label reads msg, "Kód riešenia:" and msgCode, joined with nothing in between.
    void setLabelErrorMsg(const QString& msg, const QString& msgCode);
    static QString composeMessage(const QString& msg, const QString& msgCode);

    QLabel* Label_ErrorMsg = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button_OK = nullptr;

private:
    void Button_OKClick();
};
