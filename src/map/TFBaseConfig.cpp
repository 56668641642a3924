/*
 * A settings dialog for three on/off options kept in an ini file. The constructor loads the check
 * boxes from the file, and a click on one only updates the captions and sets mEditing. Saving goes
 * through insertIntoBasedConfig(), called by Button1 or by the question asked on closing, which
 * writes the file and passes the same values to CGlobalVar. mEditing decides whether there is
 * anything to save or ask about, and a save clears it only after all three values went through.
 */
#include "map/TFBaseConfig.h"

#include "core/CGlobalVar.h"
#include "core/CUsersConsolWindowText.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Browser.h"
#include "platform/os/ProgramFolder.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

TFBaseConfig::TFBaseConfig(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FBaseConfig"));
    setWindowTitle(QStringLiteral("Konfigurácia"));
    // Kept as a member because loading here and saving later must use the same file.
    basegConfigIniFilePath = os::ProgramFolder::file(files::BasedConfigIni);

    TV = new QTreeWidget(this);
    TV->setHeaderHidden(true);
    TV->setFixedWidth(170);
    auto* node = new QTreeWidgetItem(TV, {QStringLiteral("Základne parametre")});
    TV->setCurrentItem(node);
    PageControl1 = new QStackedWidget(this);
    auto* page = new QWidget(PageControl1);
    auto* form = new QFormLayout(page);
    DBCheckBox_Hladanie = new QCheckBox(page);
    DBCheckBox_Image2 = new QCheckBox(page);
    DBCheckBox_SelectParcely = new QCheckBox(page);
    DBCheckBox_Hladanie->setObjectName(QStringLiteral("DBCheckBox_Hladanie"));
    DBCheckBox_Image2->setObjectName(QStringLiteral("DBCheckBox_Image2"));
    DBCheckBox_SelectParcely->setObjectName(QStringLiteral("DBCheckBox_SelectParcely"));
    form->addRow(QStringLiteral("Hľadanie:"), DBCheckBox_Hladanie);
    form->addRow(QStringLiteral("Ukázať miesto kde sme :"), DBCheckBox_Image2);
    form->addRow(QStringLiteral("Vyznačiť parcely:"), DBCheckBox_SelectParcely);
    PageControl1->addWidget(page);

    Button1 = new QPushButton(QStringLiteral("Uložiť"), this);
    Button2 = new QPushButton(QStringLiteral("Koniec"), this);
    Button_Help = new QPushButton(QStringLiteral("Pomocník"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button2->setObjectName(QStringLiteral("Button2"));
    Button_Help->setObjectName(QStringLiteral("Button_Help"));
    // Push buttons in a QDialog are auto-default, so Enter could press one of them. Turning that
    // off leaves Enter free for moving between the check boxes in keyPressEvent().
    for (QPushButton* b : {Button1, Button2, Button_Help})
        b->setAutoDefault(false);

    auto* body = new QHBoxLayout;
    body->addWidget(TV);
    body->addWidget(PageControl1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    buttons->addWidget(Button_Help);
    auto* root = new QVBoxLayout(this);
    root->addLayout(body, 1);
    root->addLayout(buttons);

    // The one row of settings, from the file (a missing value is unchecked).
    const ini::IniFile ini(basegConfigIniFilePath);
    const auto load = [&](QCheckBox* box, QLatin1String section) {
        // Only the exact text "True" checks the box; any other value, such as "1", leaves it
        // unchecked.
        box->setChecked(ini.value(section, files::BasedConfigKey) == QLatin1String("True"));
    };
    load(DBCheckBox_Hladanie, files::BasedConfigHladat);
    load(DBCheckBox_Image2, files::BasedConfigUkazatMiesto);
    load(DBCheckBox_SelectParcely, files::BasedConfigVyznacitParcelu);
    // Loading does not emit clicked(), so the captions have to be set once by hand.
    updateCaptions();

    // clicked() comes from the user's action and not from setChecked(), so loading does not count
    // as an edit. Clicking a box twice restores its state but still leaves mEditing set.
    for (QCheckBox* box : {DBCheckBox_Hladanie, DBCheckBox_Image2, DBCheckBox_SelectParcely})
        connect(box, &QCheckBox::clicked, this, [this] {
            mEditing = true;
            updateCaptions();
        });
    connect(TV, &QTreeWidget::itemClicked, this, [this] { PageControl1->setCurrentIndex(0); });
    connect(Button1, &QPushButton::clicked, this, &TFBaseConfig::Button1Click);
    // close() runs closeEvent(), so leaving by this button also asks about unsaved changes.
    connect(Button2, &QPushButton::clicked, this, &QDialog::close);
    connect(Button_Help, &QPushButton::clicked, this, [] {
        // Help context 2113: the map settings' part of the help page.
        const QString page = os::ProgramFolder::file(files::HelpPage);
        // The fragment is added after the path has become a URL; as part of the path its "#" would
        // be encoded as %23 and no longer select a place in the page.
        if (!os::openInBrowser(QUrl::fromLocalFile(page).toString() + QStringLiteral("#2113")))
            dialogs::ui().warning(QStringLiteral("Pomocníka sa nepodarilo otvoriť: ") + page);
    });
}

void TFBaseConfig::updateCaptions()
{
    for (QCheckBox* box : {DBCheckBox_Hladanie, DBCheckBox_Image2, DBCheckBox_SelectParcely})
        box->setText(box->isChecked() ? QStringLiteral("Zapnutý") : QStringLiteral("Vypnutý"));
}

void TFBaseConfig::insertIntoBasedConfig()
{
    ini::IniFile ini(basegConfigIniFilePath);
    // Writes one box and returns its state, so that the file and CGlobalVar receive the same
    // value.
    const auto put = [&](QCheckBox* box, QLatin1String section) {
        ini.writeBool(section, files::BasedConfigKey, box->isChecked());
        return box->isChecked();
    };
    CGlobalVar& g = CGlobalVar::instance();
    g.SetSettingHladat(put(DBCheckBox_Hladanie, files::BasedConfigHladat));
    g.SetSettingUkazatMiesto(put(DBCheckBox_Image2, files::BasedConfigUkazatMiesto));
    g.SetSettingVyznacitParcelu(put(DBCheckBox_SelectParcely, files::BasedConfigVyznacitParcelu));
    // Reached only when nothing above has thrown. After a failure mEditing stays set, and the next
    // attempt writes all three values again.
    mEditing = false;
}

void TFBaseConfig::Button1Click()
{
    // With nothing edited the button just closes the dialog, without writing the file or showing
    // the message.
    if (!mEditing) {
        close();
        return;
    }
    try {
        insertIntoBasedConfig();
    } catch (const std::exception& e) {
        dialogs::ui().error(QStringLiteral("TFBaseConfig.insertIntoBasedConfig>> ") + core::errorMessage(e), QStringLiteral("???"));
        // The dialog stays open with its edits, so the user can try again.
        return;
    }
    // mEditing is false by now, so closeEvent() does not ask, and the message appears after the
    // dialog has closed.
    close();
    dialogs::ui().information(windowTitle(), CUsersConsolWindowText::getText(6));
}

void TFBaseConfig::closeEvent(QCloseEvent* e)
{
    // Yes saves and closes, No closes without saving, and Abort keeps the dialog open with its
    // edits.
    if (mEditing) {
        switch (dialogs::ui().confirm(windowTitle(), CUsersConsolWindowText::getText(10))) {
        case dialogs::Ui::Answer::Yes:
            try {
                insertIntoBasedConfig();
            } catch (const std::exception& ex) {
                dialogs::ui().error(QStringLiteral("TFBaseConfig.insertIntoBasedConfig>> ") + core::errorMessage(ex),
                                    QStringLiteral("???"));
                // A failed save must not close the dialog, or the edits would be lost; ignoring
                // the event keeps it open.
                e->ignore();
                return;
            }
            break;
        case dialogs::Ui::Answer::No:
            // The edits count as given up, so another close event does not ask again.
            mEditing = false;
            break;
        case dialogs::Ui::Answer::Abort:
            e->ignore();
            return;
        }
    }
    QDialog::closeEvent(e);
}

void TFBaseConfig::keyPressEvent(QKeyEvent* e)
{
    // QDialog would close on Escape. Here the key only moves the focus, so it neither closes the
    // dialog nor raises the question about saving.
    if (e->key() == Qt::Key_Escape) {
        Button1->setFocus();  // the control before "Koniec"
        return;
    }
    // Applies only while a check box has the focus and Shift is not held; in other cases these
    // keys go on to QDialog.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter || e->key() == Qt::Key_Right)
        && !(e->modifiers() & Qt::ShiftModifier) && qobject_cast<QCheckBox*>(focusWidget())) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}
