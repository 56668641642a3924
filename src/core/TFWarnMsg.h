#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The modal notice window: the yellow twin of TFErrorMsg, showing its message without a code.
// GUI thread only; created, filled, shown modally and freed by the caller.
class TFWarnMsg : public QDialog
{
    Q_OBJECT
public:
    explicit TFWarnMsg(QWidget* parent = nullptr);

    // The label reads msg exactly.
    void setLabelErrorMsg(const QString& msg);

    QLabel* Label_ErrorMsg = nullptr;
    QLabel* Image1 = nullptr;
    QPushButton* Button_OK = nullptr;

private:
    void Button_OKClick();
};
