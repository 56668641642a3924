#pragma once

#include <QDialog>

class QCheckBox;
class QPushButton;
class QStackedWidget;
class QTreeWidget;

// "Konfigurácia": the three map settings of VGI/INI/BasedConfig.ini (search under the cursor,
// the place on the overview map, marking parcels), each "True" or "False" under key "value".
// The values live in the dialog; the first click on a box starts an edit (also when the box is
// clicked back). "Uložiť" writes the file, sets the program's flags (exactly "True" is on) and
// shows the restart notice once; closing with an edit asks Yes/No/Abort. Modal; GUI thread.
class TFBaseConfig : public QDialog
{
    Q_OBJECT
public:
    explicit TFBaseConfig(QWidget* parent = nullptr);

    QTreeWidget* TV = nullptr;
    QStackedWidget* PageControl1 = nullptr;
    QCheckBox* DBCheckBox_Hladanie = nullptr;
    QCheckBox* DBCheckBox_Image2 = nullptr;
    QCheckBox* DBCheckBox_SelectParcely = nullptr;
    QPushButton* Button1 = nullptr;      // "Uložiť"
    QPushButton* Button2 = nullptr;      // "Koniec"
    QPushButton* Button_Help = nullptr;  // "Pomocník"

protected:
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Button1Click();
    void insertIntoBasedConfig();
    void updateCaptions();

    QString basegConfigIniFilePath;
    bool mEditing = false;
    bool mSaved = false;
};
