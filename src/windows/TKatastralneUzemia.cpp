/*
 * Shows an organisation's catalogue rows in a grid and lets the user add, change and delete them.
 * Buttons, context menu, double click and keys lead to the same three methods, and these finish by
 * reading the list again through reload(), given the ID of the row that should be current. After a
 * cancelled or failed edit the list is left as it stands, while a deletion rereads it even after
 * "No". mSortField carries the chosen order from one reload to the next, and mResult keeps the
 * outcome of the last deletion that succeeded for the caller to read.
 */
#include "windows/TKatastralneUzemia.h"

#include "core/Colors.h"
#include "core/CUsersConsolWindowText.h"
#include "core/Error.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/AreaSession.h"
#include "database/CatalogueStatements.h"
#include "database/TDMDefault.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "windows/CatalogueGrid.h"
#include "windows/HelpPage.h"
#include "windows/ScreenCentre.h"
#include "windows/TFAddEditKatastUzem.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A null field gives an empty text. The check is needed because a null variant of a number type
// can convert to "0".
QString text(const db::RowsModel* m, int row, const char* field)
{
    const QVariant v = m->value(row, QLatin1String(field));
    return v.isNull() ? QString() : v.toString();
}

// The flag is accepted as "1" or as "True" in any letter case; a null field becomes an empty text
// and so counts as not selected.
bool isSelectedRow(const db::RowsModel* m, int row)
{
    const QString s = text(m, row, "selected");
    return s == QLatin1String("1") || s.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0;
}

// The same file, compared as paths (folders resolved; case matters on this system).
bool sameFile(const QString& a, const QString& b)
{
    // canonicalFilePath() is empty for a file that does not exist. Without the emptiness check two
    // different missing files would compare as equal.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

} // namespace

TKatastralneUzemia::TKatastralneUzemia(const QString& ico, AreaSession* session, QWidget* parent)
    : QDialog(parent), mIco(ico), mSession(session)
{
    setObjectName(QStringLiteral("KatastralneUzemia"));
    setWindowTitle(QStringLiteral("Katastrálne územia"));
    resize(860, 480);

    DBGrid1 = new CatalogueGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Odd records sky blue, even ones the inactive caption colour, the current row green, the open
    // area's row (selected) red over all.
    DBGrid1->setRowColour([this](int row, bool current) {
        // The order of the tests sets the priority: the open area stays red even while it is the
        // current row.
        if (isSelectedRow(DBGrid1->rowsModel(), row))
            return QColor(0xFF, 0x80, 0x80);
        if (current)
            return QColor(0x90, 0xEE, 0x90);
        // Records are counted from 1 and rows from 0, so row 0 is record 1, an odd one. The
        // current row has already returned above, hence the false.
        return colors::rowColour(row + 1, false);
    });
    connect(DBGrid1, &CatalogueGrid::sortRequested, this, &TKatastralneUzemia::sortBy);
    // The grid has the focus most of the time, and a table view uses typed letters to search its
    // cells. The filter takes P, E and Delete before that happens.
    DBGrid1->installEventFilter(this);
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { editRow(); });

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(QStringLiteral("Opraviť"), this, [this] { editRow(); })->setObjectName("Opravit1");
    PopupMenu1->addAction(QStringLiteral("Vymazať"), this, [this] { deleteRow(); })->setObjectName("Vymazat1");
    DBGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(DBGrid1, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // "Edit" is enabled only while the list has rows, so an empty list opens no menu. For a
        // scroll area the position arrives in viewport coordinates, which is why the viewport maps
        // it.
        if (BitBtn_Edit->isEnabled())
            PopupMenu1->exec(DBGrid1->viewport()->mapToGlobal(p));
    });

    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press one of them.
        b->setAutoDefault(false);
        return b;
    };
    BitBtn_Pridat = button("BitBtn_Pridat", QStringLiteral("Pridať"));
    BitBtn_Edit = button("BitBtn_Edit", QStringLiteral("Edit"));
    BitBtn_Vymazat = button("BitBtn_Vymazat", QStringLiteral("Vymazať"));
    BitBtn_Zavriet = button("BitBtn_Zavriet", QStringLiteral("Zavrieť okno"));
    BitBtn_Pomocnik = button("BitBtn_Pomocnik", QStringLiteral("Pomocník"));
    connect(BitBtn_Pridat, &QPushButton::clicked, this, &TKatastralneUzemia::addRow);
    connect(BitBtn_Edit, &QPushButton::clicked, this, &TKatastralneUzemia::editRow);
    connect(BitBtn_Vymazat, &QPushButton::clicked, this, &TKatastralneUzemia::deleteRow);
    connect(BitBtn_Zavriet, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn_Pomocnik, &QPushButton::clicked, this, &openHelpPage);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn_Pridat);
    buttons->addWidget(BitBtn_Edit);
    buttons->addWidget(BitBtn_Vymazat);
    buttons->addStretch();
    buttons->addWidget(BitBtn_Zavriet);
    buttons->addWidget(BitBtn_Pomocnik);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    centreOnScreen(*this);
    // Comes last because it fills the grid and sets the state of the buttons, which must all exist
    // by now.
    reload();
}

// Reads the rows before touching the grid, then takes the columns off, replaces the rows and puts
// the columns back. The sort mark, the current row and the buttons follow, since they depend on
// the new content.
void TKatastralneUzemia::reload(qint64 currentId)
{
    db::Rows rows = DMDefault->getDataSource(catalogue::getOrganisationRows(mIco, mSortField));
    db::RowsModel* m = DBGrid1->rowsModel();
    m->setColumns({});
    m->setRows(std::move(rows));
    // The four hidden fields (ID, CKU, selected, dbName) are not shown.
    const struct {
        const char* key;
        const char* title;
        int width;
    } shown[] = {{"CkuMenoSuboru", "ČKU", 110}, {"Rok", "Rok", 60},     {"Mesiac", "Mesiac", 60},
                 {"Nazov", "Názov", 220},        {"dbObec", "Obec", 170}, {"dbOkres", "Okres", 170}};
    QList<db::GridColumn> columns;
    for (const auto& s : shown) {
        db::GridColumn c;
        c.key = QLatin1String(s.key);
        c.header = QString::fromUtf8(s.title);
        c.titleColor = colors::SkyBlue;
        columns << c;
    }
    m->setColumns(columns);
    // The widths go to the view: a width in the column list would also give the titles a height.
    for (int c = 0; c < columns.size(); ++c)
        DBGrid1->setColumnWidth(c, shown[c].width);
    DBGrid1->fitTitles();
    DBGrid1->setSortField(mSortField);
    // The first row is the fallback when the wanted ID is not in the list, and -1 means an empty
    // list. With IDs 7, 9 and 12, currentId 9 makes row 1 current; once 9 is deleted, row 0 is.
    int current = m->rowCount() > 0 ? 0 : -1;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->value(r, QStringLiteral("ID")).toLongLong() == currentId)
            current = r;
    if (current >= 0)
        DBGrid1->setCurrentIndex(m->index(current, 0));
    updateButtons();
}

qint64 TKatastralneUzemia::currentId() const
{
    const QModelIndex i = DBGrid1->currentIndex();
    return i.isValid() ? DBGrid1->rowsModel()->value(i.row(), QStringLiteral("ID")).toLongLong() : -1;
}

// The state of "Edit" is more than display: the context menu, the E and Delete keys and
// deleteRow() all test it, so it has to be refreshed after each change of the rows.
void TKatastralneUzemia::updateButtons()
{
    const bool rows = DBGrid1->rowsModel()->rowCount() > 0;
    BitBtn_Pridat->setEnabled(true);
    BitBtn_Edit->setEnabled(rows);
    BitBtn_Vymazat->setEnabled(rows);
}

void TKatastralneUzemia::sortBy(const QString& field)
{
    // The name goes on into the catalogue statement, so a field outside sortFields() is ignored
    // and the old order stays.
    if (!catalogue::sortFields().contains(field))
        return;
    mSortField = field;
    // currentId() is evaluated before reload() starts to replace the rows, so the same record
    // stays current at its new place.
    reload(currentId());
}

void TKatastralneUzemia::addRow()
{
    qint64 saved = -1;
    {
        // The block frees the editor before the list is read again. saved stays -1 unless the
        // editor reports a save, and then no reload happens.
        TFAddEditKatastUzem editor(mIco, this);
        editor.add();
        editor.exec();
        if (editor.getUlozilBool())
            saved = editor.getUlozeneID().toLongLong();
    }
    if (saved >= 0)
        reload(saved);
}

void TKatastralneUzemia::editRow()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid())
        return;
    const db::RowsModel* m = DBGrid1->rowsModel();
    const int r = i.row();
    qint64 saved = -1;
    try {
        TFAddEditKatastUzem editor(mIco, this);
        // The values go to the editor as texts, with null fields empty. The selected flag is
        // brought to "True" or "False", however the row spells it.
        editor.edit(m->value(r, QStringLiteral("ID")).toLongLong(), text(m, r, "CkuMenoSuboru"), text(m, r, "Rok"),
                    text(m, r, "Mesiac"), text(m, r, "Nazov"), text(m, r, "CKU"), text(m, r, "dbObec"),
                    text(m, r, "dbOkres"), text(m, r, "dbName"),
                    isSelectedRow(m, r) ? QStringLiteral("True") : QStringLiteral("False"));
        editor.exec();
        if (editor.getUlozilBool())
            saved = editor.getUlozeneID().toLongLong();
    } catch (const std::exception& e) {
        dialogs::ui().error(getErrorText(9) + QStringLiteral(" ") + core::errorMessage(e), QStringLiteral("009"));
    }
    if (saved >= 0)
        reload(saved);
}

// Works out first what kind of row it is, then asks, then deletes. The ID and the name are taken
// from the row beforehand, because the reload at the end replaces the rows.
void TKatastralneUzemia::deleteRow()
{
    const QModelIndex i = DBGrid1->currentIndex();
    if (!i.isValid() || !BitBtn_Edit->isEnabled())
        return;
    DBGrid1->setFocus();
    const db::RowsModel* m = DBGrid1->rowsModel();
    const qint64 id = m->value(i.row(), QStringLiteral("ID")).toLongLong();
    const QString dbName = text(m, i.row(), "dbName");
    // Only a valid name becomes a path: any other row is deleted as a row without a database.
    const QString dictionary = area::isValidDbName(dbName) ? area::databaseFile(dbName) : QString();
    const bool exists = !dictionary.isEmpty() && QFileInfo::exists(dictionary);
    // True only when the database file exists and is the very file the session has open; a null
    // session stops the test before it is used.
    const bool open = exists && mSession && mSession->isOpen() && sameFile(dictionary, mSession->databasePath());
    // For example, a valid name whose file exists but is not the session's gives AreaDeleted, and
    // the question is then text 3 instead of 2.
    const int result = open ? OpenAreaDeleted : exists ? AreaDeleted : RowDeleted;
    try {
        if (dialogs::ui().question(QString(), CUsersConsolWindowText::getText(open ? 2 : 3))) {
            // Every holder of the open area's database lets it go before its files do.
            if (open)
                mSession->releaseArea(dbName);
            const QString notice = DMDefault->DeleteDatabase(id, dbName);
            // Set only after the deletion has returned. "No" or an exception leaves the value of
            // an earlier deletion in place.
            mResult = result;
            if (!notice.isEmpty())
                dialogs::ui().warning(notice);
        }
    } catch (const std::exception& e) {
        dialogs::ui().error(core::errorMessage(e), QStringLiteral("???"));
    }
    // Also after "No" and after a failure: the list is read again, sorted by the file name.
    mSortField = QStringLiteral("CkuMenoSuboru");
    // After a deletion the ID is no longer found and the first row becomes current; after "No" the
    // same record is selected again.
    reload(id);
}

// Returns true when the key is used up. Combinations with Ctrl or Alt are passed on, while Shift
// makes no difference. Delete and E are used up even when "Edit" is disabled, so they never reach
// the grid's own search.
bool TKatastralneUzemia::handleKey(QKeyEvent* event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_P:
        addRow();
        return true;
    case Qt::Key_Delete:
        if (BitBtn_Edit->isEnabled())
            deleteRow();
        return true;
    case Qt::Key_E:
        if (BitBtn_Edit->isEnabled())
            editRow();
        return true;
    default:
        return false;
    }
}

bool TKatastralneUzemia::eventFilter(QObject* watched, QEvent* event)
{
    // The type is tested before the cast, as only key events may be treated as QKeyEvent.
    // Returning true keeps the grid from seeing the key and the dialog from handling it a second
    // time.
    if (event->type() == QEvent::KeyPress && handleKey(static_cast<QKeyEvent*>(event)))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Serves keys that reach the dialog from elsewhere, for instance when a button has the focus and
// ignores the letter.
void TKatastralneUzemia::keyPressEvent(QKeyEvent* event)
{
    if (!handleKey(event))
        QDialog::keyPressEvent(event);
}
