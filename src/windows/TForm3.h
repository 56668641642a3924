#pragma once

#include <QDialog>

// The about box "O programe": the program's name and version. GUI thread; created, shown
// modally and freed by its caller.
class TForm3 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown
};
