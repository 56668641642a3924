/*
 * Edits one catalogue row in a dialog, checking each field when it is left and all of them again
 * before saving. The caller starts with add or edit, which set the row's identity and the mInitial
 * snapshot that rowChanged compares with. Leaving a field leads through fieldLeft to checkField,
 * which applies one of the check functions, writes back the corrected text and rebuilds the
 * composed code. Saving runs controllBeforePost and then ulozitUdaje, which refuses a duplicate
 * code, stores the row and renews the snapshot. mChecking and mSkipNextCheck hold back the delayed
 * field checks.
 */
#include "windows/TFAddEditKatastUzem.h"

#include "core/CUsersConsolWindowText.h"
#include "core/Error.h"
#include "core/MessageTexts.h"
#include "database/CSQLCommand.h"
#include "database/CatalogueStatements.h"
#include "database/TDMDefault.h"
#include "platform/dialogs/Ui.h"

#include <QApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace catalogueedit {

namespace {

bool allDigits(const QString& s)
{
    // The plus sign makes an empty text fail, and only the digits 0 to 9 count, not those of other
    // scripts.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(s).hasMatch();
}

Check fail(const QString& text, const QString& label, const QString& message)
{
    return Check{text, false, label + message, QStringLiteral("???")};
}

} // namespace

// Only a wrong length fails. Other errors are repaired and still pass, with message 017 for the
// user: "XX12a456" becomes "KU000000", while "ku123456" becomes "KU123456" without a message, as
// the prefix is put in capitals before it is compared.
Check checkCkuMenoSuboru(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 8)
        return fail(text, QStringLiteral("ČKU: "), getErrorText(16) + QStringLiteral("!!"));
    QString prefix = t.left(2).toUpper();
    QString digits = t.mid(2);
    bool replaced = false;
    if (prefix != QLatin1String("KU")) {
        prefix = QStringLiteral("KU");
        replaced = true;
    }
    if (!allDigits(digits)) {
        digits = QStringLiteral("000000");
        replaced = true;
    }
    Check c{prefix + digits, true, {}, {}};
    if (replaced) {
        c.message = QStringLiteral("ČKU: ") + getErrorText(17) + QStringLiteral("!!");
        c.code = QStringLiteral("017");
    }
    return c;
}

Check checkRok(const QString& text)
{
    const QString t = text.trimmed();
    if (t.size() != 4)
        return fail(text, QStringLiteral("Rok: "), getErrorText(16) + QStringLiteral("!!"));
    if (!allDigits(t))
        return fail(text, QStringLiteral("Rok: "), QStringLiteral("Rok musí mať štyri číslice!!"));
    return Check{t, true, {}, {}};
}

Check checkMesiac(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fail(text, QStringLiteral("Mesiac: "), getErrorText(16) + QStringLiteral("!!"));
    // Padding comes before the tests, so "3" passes as "03". Text longer than two characters is
    // not shortened by rightJustified and fails on its size; "00" and "13" fail on the range.
    const QString padded = t.rightJustified(2, u'0');
    if (padded.size() != 2 || !allDigits(padded) || padded.toInt() < 1 || padded.toInt() > 12)
        return fail(padded, QStringLiteral("Mesiac: "), QStringLiteral("Mesiac musí byť od 01 do 12!!"));
    return Check{padded, true, {}, {}};
}

Check checkFilled(const QString& label, const QString& text)
{
    if (text.trimmed().isEmpty())
        return fail(text, label, getErrorText(16) + QStringLiteral("!!"));
    // The text goes back with its outer blanks; ulozitUdaje trims it when it fills the row.
    return Check{text, true, {}, {}};
}

QString composedCku(const QString& cku, const QString& rok, const QString& mesiac, const QString& current)
{
    const QString c = cku.trimmed();
    const QString r = rok.trimmed();
    const QString m = mesiac.trimmed();
    // Until all three parts have their full length, the code shown so far is kept. Only lengths
    // are tested here; the content of year and month is left to their own checks.
    if (c.size() != 8 || r.size() != 4 || m.size() != 2)
        return current;
    // The length of 8 is already certain, so this check cannot fail and serves to normalise the
    // area part. KU123456, 2024 and 03 give "KU123456-032024", exactly the 15 characters that
    // Edit_CKU accepts.
    const Check area = checkCkuMenoSuboru(c);
    return area.text + u'-' + m + r;
}

} // namespace catalogueedit

using namespace catalogueedit;

void TCatalogueEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    setStyleSheet(QStringLiteral("background-color: yellow;"));
    // Selecting waits for the event loop, because the mouse press that brought the focus would
    // otherwise place the cursor afterwards and undo the selection.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}

void TCatalogueEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // White is provisional: the check started by left() may turn the field red.
    setStyleSheet(QStringLiteral("background-color: white;"));
    emit left();
}

TFAddEditKatastUzem::TFAddEditKatastUzem(const QString& ico, QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mIco(ico)
{
    setObjectName(QStringLiteral("FAddEditKatastUzem"));
    setWindowTitle(QStringLiteral("Editácia - Katastrálne územia"));
    auto* form = new QFormLayout;
    // Builds one checked field and wires it up: keys go to eventFilter, leaving it to fieldLeft,
    // and each text change, including those by setText, to updateSaveButton.
    auto edit = [this, form](const char* name, const QString& label, int limit) {
        auto* e = new TCatalogueEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(limit);
        e->installEventFilter(this);
        connect(e, &TCatalogueEdit::left, this, [this, e] { fieldLeft(e); });
        connect(e, &QLineEdit::textChanged, this, &TFAddEditKatastUzem::updateSaveButton);
        form->addRow(label, e);
        return e;
    };
    Edit_CKUMenoSuboru = edit("Edit_CKUMenoSuboru", QStringLiteral("ČKU:"), 8);
    Edit_Rok = edit("Edit_Rok", QStringLiteral("Rok:"), 4);
    Edit_Mesiac = edit("Edit_Mesiac", QStringLiteral("Mesiac:"), 2);
    Edit_Nazov = edit("Edit_Nazov", QStringLiteral("Názov:"), 40);
    Edit_Obec = edit("Edit_Obec", QStringLiteral("Obec:"), 50);
    Edit_Okres = edit("Edit_Okres", QStringLiteral("Okres:"), 50);
    Edit_CKU = new QLineEdit(this);
    Edit_CKU->setObjectName(QStringLiteral("Edit_CKU"));
    Edit_CKU->setMaxLength(15);
    // The composed code is never typed; rebuildCku fills it, and its change signal then updates
    // the save button.
    Edit_CKU->setReadOnly(true);
    Edit_CKU->setEnabled(false);
    Edit_CKU->setFocusPolicy(Qt::NoFocus);
    connect(Edit_CKU, &QLineEdit::textChanged, this, &TFAddEditKatastUzem::updateSaveButton);
    form->addRow(QStringLiteral("ČKU s mesiac a rok:"), Edit_CKU);

    BitBtn_Ulozit = new QPushButton(QStringLiteral("Uložiť"), this);
    BitBtn_Ulozit->setObjectName(QStringLiteral("BitBtn_Ulozit"));
    BitBtn_Cancel = new QPushButton(QStringLiteral("Koniec"), this);
    BitBtn_Cancel->setObjectName(QStringLiteral("BitBtn_Cancel"));
    for (QPushButton* b : {BitBtn_Ulozit, BitBtn_Cancel}) {
        // Buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
        // one of them.
        b->setAutoDefault(false);
        b->installEventFilter(this);
    }
    connect(BitBtn_Ulozit, &QPushButton::clicked, this, [this] {
        if (saveIfValid())
            accept();
    });
    connect(BitBtn_Cancel, &QPushButton::clicked, this, &TFAddEditKatastUzem::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn_Ulozit);
    buttons->addWidget(BitBtn_Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setTabOrder(Edit_CKUMenoSuboru, Edit_Rok);
    setTabOrder(Edit_Rok, Edit_Mesiac);
    setTabOrder(Edit_Mesiac, Edit_Nazov);
    setTabOrder(Edit_Nazov, Edit_Obec);
    setTabOrder(Edit_Obec, Edit_Okres);
    setTabOrder(Edit_Okres, BitBtn_Ulozit);
    setTabOrder(BitBtn_Ulozit, BitBtn_Cancel);
    resize(460, 300);
    updateSaveButton();
}

void TFAddEditKatastUzem::add()
{
    // A negative ID marks a new row: rowChanged then reports a change at once, and ulozitUdaje
    // generates a database name.
    globID = -1;
    globDBName.clear();
    globSelected.clear();
    mInitial = {};
    // Edit_CKU has to be cleared too, since composedCku keeps the current code while the parts are
    // incomplete and would carry over that of the previous row.
    for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_CKUMenoSuboru), static_cast<QLineEdit*>(Edit_Rok),
                         static_cast<QLineEdit*>(Edit_Mesiac), static_cast<QLineEdit*>(Edit_Nazov),
                         static_cast<QLineEdit*>(Edit_Obec), static_cast<QLineEdit*>(Edit_Okres), Edit_CKU})
        e->clear();
    // Fields that were already empty send no change signal, so the button is updated explicitly.
    updateSaveButton();
}

void TFAddEditKatastUzem::edit(qint64 parID, const QString& parEditCKUMenoSuboruText, const QString& parEditRokText,
                               const QString& parEditMesiacText, const QString& parEditNazovText,
                               const QString& parEditCKUText, const QString& parEditObecText,
                               const QString& parEditOkresText, const QString& parDBName, const QString& parSelected)
{
    globID = parID;
    globDBName = parDBName;
    globSelected = parSelected;
    // The snapshot has its own order, which differs from the parameters: file code, composed code,
    // year, month, name, Obec, Okres. rowChanged and ulozitUdaje list the fields in the same
    // order, and all three must change together.
    mInitial = {parEditCKUMenoSuboruText, parEditCKUText, parEditRokText, parEditMesiacText,
                parEditNazovText, parEditObecText, parEditOkresText};
    Edit_CKUMenoSuboru->setText(parEditCKUMenoSuboruText);
    Edit_CKU->setText(parEditCKUText);
    Edit_Rok->setText(parEditRokText);
    Edit_Mesiac->setText(parEditMesiacText);
    Edit_Nazov->setText(parEditNazovText);
    Edit_Obec->setText(parEditObecText);
    Edit_Okres->setText(parEditOkresText);
    updateSaveButton();
}

bool TFAddEditKatastUzem::rowChanged() const
{
    if (globID < 0)
        return true;  // a new row always counts as changed
    // Comparison is by position with mInitial. Position 0 is left out, so a new area code counts
    // only once rebuildCku has carried it into position 1.
    const QString now[7] = {Edit_CKUMenoSuboru->text(), Edit_CKU->text(), Edit_Rok->text(), Edit_Mesiac->text(),
                            Edit_Nazov->text(), Edit_Obec->text(), Edit_Okres->text()};
    // The area code's file part counts through the composed code, as it always did.
    for (int i = 1; i < 7; ++i)
        if (now[i] != mInitial[i])
            return true;
    return false;
}

void TFAddEditKatastUzem::updateSaveButton()
{
    // The fields are connected to this method before the button is created, hence the test.
    if (BitBtn_Ulozit)
        BitBtn_Ulozit->setEnabled(rowChanged());
}

void TFAddEditKatastUzem::rebuildCku()
{
    Edit_CKU->setText(composedCku(Edit_CKUMenoSuboru->text(), Edit_Rok->text(), Edit_Mesiac->text(), Edit_CKU->text()));
}

// Returns whether the field may stay as it is; a widget other than the six checked fields passes
// untouched.
bool TFAddEditKatastUzem::checkField(QLineEdit* edit, bool showErrors)
{
    Check c;
    if (edit == Edit_CKUMenoSuboru)
        c = checkCkuMenoSuboru(edit->text());
    else if (edit == Edit_Rok)
        c = checkRok(edit->text());
    else if (edit == Edit_Mesiac)
        c = checkMesiac(edit->text());
    else if (edit == Edit_Nazov)
        c = checkFilled(QStringLiteral("Názov: "), edit->text());
    else if (edit == Edit_Obec)
        c = checkFilled(QStringLiteral("Obec: "), edit->text());
    else if (edit == Edit_Okres)
        c = checkFilled(QStringLiteral("Okres: "), edit->text());
    else
        return true;
    // The correction must be in the field before rebuildCku reads it: with "3" instead of "03" the
    // month would be too short and the old code would remain.
    if (c.ok && c.text != edit->text())
        edit->setText(c.text);
    if (c.ok)
        rebuildCku();
    edit->setStyleSheet(c.ok ? QStringLiteral("background-color: white;") : QStringLiteral("background-color: red;"));
    // A message can accompany a passed check, as when the area code was repaired, so this does not
    // depend on c.ok.
    if (showErrors && !c.message.isEmpty())
        dialogs::ui().error(c.message, c.code);
    if (!c.ok) {
        edit->setFocus();
        // Red is set again because gaining the focus paints the field yellow in focusInEvent.
        edit->setStyleSheet(QStringLiteral("background-color: red;"));
    }
    return c.ok;
}

void TFAddEditKatastUzem::fieldLeft(TCatalogueEdit* edit)
{
    // The check runs after the focus has moved, never inside the focus change itself (an error
    // box there would fight the focus).
    QTimer::singleShot(0, this, [this, edit] {
        // A check already in progress, such as one whose error box is still open, turns away the
        // checks timed meanwhile; a closed dialog needs none.
        if (mChecking || !isVisible())
            return;
        // Set by Esc in a field and used up by one check, so the next field left is checked again.
        if (mSkipNextCheck) {
            mSkipNextCheck = false;
            return;
        }
        // Going to the cancel button skips the check, so a wrong field does not stop the user from
        // leaving.
        if (QApplication::focusWidget() == BitBtn_Cancel)
            return;
        mChecking = true;
        checkField(edit);
        mChecking = false;
    });
}

bool TFAddEditKatastUzem::controllBeforePost()
{
    // Holds off the checks from fieldLeft while the fields are gone through here.
    mChecking = true;
    bool ok = true;
    try {
        for (QLineEdit* e : {static_cast<QLineEdit*>(Edit_CKUMenoSuboru), static_cast<QLineEdit*>(Edit_Rok),
                             static_cast<QLineEdit*>(Edit_Mesiac), static_cast<QLineEdit*>(Edit_Nazov),
                             static_cast<QLineEdit*>(Edit_Obec), static_cast<QLineEdit*>(Edit_Okres)}) {
            // Stops at the first failure, so one field is reported and keeps the focus. When all
            // six pass, Edit_CKU has been composed anew from the corrected parts, which
            // ulozitUdaje relies on.
            if (!checkField(e)) {
                ok = false;
                break;
            }
        }
    } catch (const std::exception& e) {
        dialogs::ui().error(core::errorClassName(e) + QStringLiteral(" - ") + core::errorMessage(e),
                            QStringLiteral("???"));
        ok = false;
    }
    mChecking = false;
    return ok;
}

bool TFAddEditKatastUzem::ulozitUdaje()
{
    const QString cku = Edit_CKU->text().trimmed().toUpper();
    try {
        const db::Rows same = DMDefault->getDataSource(catalogue::countOtherRowsWithCku(mIco, cku, globID));
        // An empty result counts as no duplicate. With one, nothing is stored and the dialog stays
        // open at the area code.
        if (!same.isEmpty() && same.value(0, QStringLiteral("numOfValue")).toLongLong() > 0) {
            dialogs::ui().error(getErrorText(9), QStringLiteral("009"));
            Edit_CKUMenoSuboru->setFocus();
            return false;
        }
        DatabasesRow row;
        row.ID = globID;
        row.CKU = cku;
        row.Nazov = Edit_Nazov->text().trimmed();
        row.dbObec = Edit_Obec->text().trimmed();
        row.dbOkres = Edit_Okres->text().trimmed();
        row.Rok = Edit_Rok->text().trimmed();
        row.CkuMenoSuboru = Edit_CKUMenoSuboru->text().trimmed();
        row.Mesiac = Edit_Mesiac->text().trimmed();
        if (globID < 0) {
            row.dbName = DMDefault->generateDbName();
            row.selected = QStringLiteral("False");
        } else {
            // An existing row keeps its database name and selected mark; an empty mark is stored
            // as "False".
            row.dbName = globDBName;
            row.selected = globSelected.isEmpty() ? QStringLiteral("False") : globSelected;
        }
        // The members below change only after this call returns. If it throws, the old ID and
        // snapshot remain and the row still counts as changed.
        const qint64 id = DMDefault->saveDatabasesRow(row);
        mSaved = true;
        mSavedCku = cku;
        mSavedId = QString::number(id);
        // What is saved is the row's state now: no further change to ask about.
        globID = id;
        globDBName = row.dbName;
        globSelected = row.selected;
        // Taken from the fields rather than from the trimmed row, because rowChanged compares the
        // fields' raw texts.
        mInitial = {Edit_CKUMenoSuboru->text(), Edit_CKU->text(), Edit_Rok->text(), Edit_Mesiac->text(),
                    Edit_Nazov->text(), Edit_Obec->text(), Edit_Okres->text()};
        updateSaveButton();
        return true;
    } catch (const std::exception& e) {
        dialogs::ui().error(core::withContext(core::Context::MessageFirst, e, QStringLiteral("TFAddEditKatastUzem.ulozitUdaje")),
                            QStringLiteral("???"));
        return false;
    }
}

bool TFAddEditKatastUzem::saveIfValid()
{
    // Nothing is written unless the checks pass; false tells the callers to keep the dialog open.
    return controllBeforePost() && ulozitUdaje();
}

void TFAddEditKatastUzem::reject()
{
    // Also reached through Esc and the window's close box, which QDialog routes here. A new row
    // asks even when nothing was typed, because rowChanged is true for it.
    if (rowChanged()) {
        switch (dialogs::ui().confirm(QString(), CUsersConsolWindowText::getText(10) + u'?')) {
        case dialogs::Ui::Answer::Yes:
            // A failed save keeps the dialog open. After a successful one it still ends as
            // rejected, so mSaved and not the dialog result shows that a row was stored.
            if (!saveIfValid())
                return;
            break;
        case dialogs::Ui::Answer::No:
            break;
        case dialogs::Ui::Answer::Abort:
            return;
        }
    }
    QDialog::reject();
}

bool TFAddEditKatastUzem::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool shift = key->modifiers() & Qt::ShiftModifier;
    // The filter also sits on the two buttons; their keys fall through to QDialog, as do Enter and
    // the arrows with Shift held.
    const bool inEdit = qobject_cast<TCatalogueEdit*>(watched) != nullptr;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        if (inEdit && !shift) {
            // Moving the focus starts the check of the field just left; returning true keeps the
            // key from also acting on the field or the dialog.
            focusNextChild();
            return true;
        }
        break;
    case Qt::Key_Up:
        if (inEdit && !shift) {
            focusPreviousChild();
            return true;
        }
        break;
    case Qt::Key_Escape:
        if (inEdit) {
            // Esc leaves the field without its check and goes to "Uložiť"; a second Esc closes.
            mSkipNextCheck = true;
            (BitBtn_Ulozit->isEnabled() ? BitBtn_Ulozit : BitBtn_Cancel)->setFocus();
            return true;
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}
