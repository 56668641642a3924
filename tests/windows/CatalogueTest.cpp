/*
 * Drives the catalogue's windows and field checks against a real SQLite catalogue in a temporary
 * program folder, then compares what the user sees with the rows, folders, trash and log left
 * behind. SetUp of the shared fixture redirects the trash, lets a derived fixture move folders,
 * connects the catalogue and only then fills it. A test queues its answers in ui, works a window,
 * and reads the outcome from ui.shown, the grid and the catalogue. The module pointer, the
 * organisation number and XDG_DATA_HOME belong to the whole process, so TearDown resets them for
 * the next test.
 */
#include "core/CGlobalVar.h"
#include "core/CUsersConsolWindowText.h"
#include "core/TFErrorMsg.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/AreaSession.h"
#include "database/TDM.h"
#include "database/TDMDefault.h"
#include "platform/db/Connection.h"
#include "platform/db/Rows.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "support/FileSizeLimit.h"
#include "support/LinkedFolder.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"
#include "windows/CatalogueGrid.h"
#include "windows/TFAddEditKatastUzem.h"
#include "windows/TKatastralneUzemia.h"
#include "windows/TVyberKU.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>
#include <unistd.h>

using namespace catalogueedit;

namespace {

// The three names below start with these eight digits. The inserted row whose dbName starts with
// 99999999 belongs to another organisation and must stay out of the lists.
const QString kIco = QStringLiteral("12345678");
const QString kOpen = QStringLiteral("12345678010101011220");
const QString kOther = QStringLiteral("12345678020101011220");
// Has a row in the catalogue, but SetUp makes no folder for it. CatalogueKeptElsewhere puts a link
// under this name.
const QString kNoFolder = QStringLiteral("12345678030101011220");

// A catalogue with three areas of the organisation (the first open, the second with a database,
// the third without) and one of another organisation.
struct Catalogue : ::testing::Test
{
    // Members are destroyed in reverse order: the catalogue module goes first, then the disk, and
    // last this folder, which may hold a link to that disk. Reordering the members changes this.
    TempProgramFolder folder;
    std::optional<SmallDisk> disk;  // unmounted after the catalogue closes
    QTemporaryDir elsewhere;
    // Connected in SetUp rather than on construction, because placeFolders may still have to move
    // the folder the catalogue lives in.
    TDMDefault catalogueModule;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    QByteArray oldDataHome;

    // Runs before the catalogue is opened and the areas are made.
    virtual void placeFolders() {}
    // Keeps a folder of the program (relative) on a small disk of its own, or where mounting is
    // refused in another folder, the folder in the program a link to it.
    void keepElsewhere(const QString& relative)
    {
        // The object is made even where mounting is refused, so that mounted() can be asked later;
        // trash() and the small-disk test choose their way by it.
        disk.emplace();
        ASSERT_TRUE(moveAndLink(folder.file(relative), (disk->mounted() ? disk->path() : elsewhere.path()) + "/kept"));
    }
    // The trash that takes a folder of the program's Database kept elsewhere.
    QString trash() const
    {
        // A mounted disk has a trash of its own at its top, named after the user's number, for
        // example .Trash-1000 for user 1000. Otherwise the trash is the one below XDG_DATA_HOME,
        // which SetUp points into the test's folder.
        return disk && disk->mounted() ? disk->path() + "/.Trash-" + QString::number(getuid()) : folder.file("home/share/Trash");
    }

    // The order matters: environment, folders, module pointer, connection, rows, area databases.
    // Each step relies on the ones before it.
    void SetUp() override
    {
        // The trash inside the test's folder.
        oldDataHome = qgetenv("XDG_DATA_HOME");
        // The desktop trash is the folder Trash below XDG_DATA_HOME. Without this line deleted
        // areas would land in the real trash of whoever runs the tests.
        qputenv("XDG_DATA_HOME", folder.file("home/share").toUtf8());
        // Called from here and not from a constructor, where the override of a derived fixture
        // would not be reached.
        placeFolders();
        // A failed ASSERT inside placeFolders or keepElsewhere leaves just that function, so the
        // failure has to be asked for here to stop the setup.
        ASSERT_FALSE(HasFatalFailure());
        // Points at a member of this fixture, so it must not outlive the test; TearDown clears it.
        DMDefault = &catalogueModule;
        CGlobalVar::instance().setTxtIco(kIco);
        ASSERT_TRUE(catalogueModule.setConnectToDefDB());
        // The tests count on the IDs 1 to 4 in this order: kOther is ID 2 and kNoFolder ID 3, as
        // the logged DELETE statements and the calls of edit(3, ...) show.
        catalogueModule.getAdsConnection().exec(QStringLiteral(
            "INSERT INTO databases (CkuMenoSuboru, Rok, Mesiac, CKU, Nazov, selected, dbName, dbObec, dbOkres) VALUES"
            " ('KU800001', '2024', '05', 'KU800001-052024', 'Žilina', 1, '12345678010101011220', 'Žilina', 'Žilina'),"
            " ('KU800002', '2023', '01', 'KU800002-012023', 'Bratislava', 0, '12345678020101011220', 'Bratislava', 'Bratislava I'),"
            " ('KU800003', '2022', '12', 'KU800003-122022', 'Čadca', 0, '12345678030101011220', 'Čadca', 'Čadca'),"
            " ('KU900001', '2024', '05', 'KU900001-052024', 'Cudzie', 0, '99999999010101011220', 'Cudzie', 'Cudzie')"));
        // The folder comes first, since SQLite creates a missing file but not a missing directory.
        // The connection is a temporary that ends with its statement, so no handle stays on the
        // area's database.
        for (const QString& name : {kOpen, kOther}) {
            QDir().mkpath(area::folder(name));
            db::Connection(area::databaseFile(name), db::Connection::OpenMode::Create);
        }
    }
    void TearDown() override
    {
        // Cleared while the module still exists; the members are destroyed after TearDown.
        DMDefault = nullptr;
        CGlobalVar::instance().setTxtIco(QString());
        // Null means that the variable was not set at all, which is different from set but empty,
        // so it is removed again instead of being set to an empty value.
        if (oldDataHome.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", oldDataHome);
    }
    // Finds the row by its area name, so it works in whatever order the list is sorted. The area
    // must be in the list: a failed ASSERT ends this helper, not the calling test.
    void select(TKatastralneUzemia& window, const QString& dbName)
    {
        const int row = shown(window.DBGrid1, "dbName").indexOf(dbName);
        ASSERT_GE(row, 0);
        window.DBGrid1->setCurrentIndex(window.DBGrid1->rowsModel()->index(row, 0));
    }
    // A log that was never written reads as an empty text, so comparing with "" covers both a
    // missing and an empty file.
    QString log() const
    {
        QFile f(folder.file("transactionText.txt"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The columns go into the statement as they are, so "*" gives whole rows. Rows of other
    // organisations are included. The order is by ID, so position 2 is ID 3 as long as no earlier
    // row is gone. Fields are joined by a bar, as in "KU900001-052024|...|0".
    QStringList catalogueRows(const QString& columns = QStringLiteral("CKU"))
    {
        QStringList out;
        const db::Rows rows = catalogueModule.getDataSource(QStringLiteral("SELECT %1 FROM databases ORDER BY ID").arg(columns));
        for (const QVariantList& r : rows.rows) {
            QStringList v;
            for (const QVariant& x : r)
                v << x.toString();
            out << v.join(u'|');
        }
        return out;
    }
    // Reads the model in its present order, so a comparison of lists also checks the sorting. The
    // grid must hold a db::RowsModel, because the static_cast does not check it.
    static QStringList shown(const QTableView* grid, const char* field)
    {
        const auto* m = static_cast<const db::RowsModel*>(grid->model());
        QStringList out;
        for (int r = 0; r < m->rowCount(); ++r)
            out << m->value(r, QLatin1String(field)).toString();
        return out;
    }
    // Runs check on the modal window that opens next, then closes it.
    static void onNextModal(std::function<void(QWidget*)> check)
    {
        // The timer fires once an event loop runs, which is the one of the modal window. Call this
        // before the step that opens the window, because that step does not return until the
        // window is closed.
        QTimer::singleShot(0, [check] {
            QWidget* w = QApplication::activeModalWidget();
            ASSERT_NE(w, nullptr);
            check(w);
            // The check may have closed the window itself, for example by saving. If it is still
            // open it is closed here, or the test would hang in the modal loop.
            if (w->isVisible())
                w->close();
        });
    }
};

} // namespace

TEST(CatalogueEdit, FieldChecks)
{
    // Two inputs are corrected and still pass, both with code 017: "XY123456" keeps its digits and
    // gets the right prefix, while "KU12A456" has its digits replaced by zeros. "KU12345" is one
    // character short and is refused with its text unchanged.
    const struct {
        const char* input;
        QString text;
        bool ok;
        QString code;
    } area[] = {
        {"ku123456", "KU123456", true, ""},
        {"XY123456", "KU123456", true, "017"},
        {"KU12A456", "KU000000", true, "017"},
        {"KU12345", "KU12345", false, "???"},
    };
    for (const auto& c : area) {
        SCOPED_TRACE(c.input);
        const Check r = checkCkuMenoSuboru(c.input);
        EXPECT_EQ(r.text, c.text);
        EXPECT_EQ(r.ok, c.ok);
        EXPECT_EQ(r.code, c.code);
    }
    EXPECT_EQ(checkCkuMenoSuboru("KU12345").message, "ČKU: " + getErrorText(16) + "!!");
    // One character is padded with a zero before it is judged, so "5" becomes "05" and passes,
    // while "a" becomes "0a" and fails. The bounds are tested from outside with 00 and 13.
    const struct {
        const char* input;
        QString text;
        bool ok;
    } months[] = {{"5", "05", true}, {"12", "12", true}, {"00", "00", false}, {"13", "13", false},
                  {"a", "0a", false}, {"", "", false}};
    for (const auto& c : months) {
        SCOPED_TRACE(c.input);
        const Check r = checkMesiac(c.input);
        EXPECT_EQ(r.ok, c.ok);
        // The text of a refused month is left unchecked; the table's value for it is for reading.
        if (c.ok) {
            EXPECT_EQ(r.text, c.text);
        }
    }
    EXPECT_TRUE(checkRok("2024").ok);
    EXPECT_FALSE(checkRok("20a4").ok);
    EXPECT_FALSE(checkRok("202").ok);
    EXPECT_FALSE(checkFilled("Obec: ", "  ").ok);
    // The month stands before the year: "05" and "2024" give "052024" after the dash, and the area
    // code is put in capitals. With the one-digit month "5" nothing is composed and the last
    // argument comes back as it was.
    EXPECT_EQ(composedCku("ku123456", "2024", "05", "x"), "KU123456-052024");
    EXPECT_EQ(composedCku("KU123456", "2024", "5", "x"), "x");
}

// The code is typed in small letters and the month as "3", so finding KU700001-032025 in the
// catalogue proves that both corrections reached the saved row and not just the fields.
TEST_F(Catalogue, AddSavesANewRowWithItsOwnIdAndName)
{
    TFAddEditKatastUzem editor(kIco);
    editor.add();
    editor.show();
    EXPECT_TRUE(editor.BitBtn_Ulozit->isEnabled());  // a new row counts as changed
    editor.Edit_CKUMenoSuboru->setText("ku700001");
    editor.Edit_Rok->setText("2025");
    editor.Edit_Mesiac->setText("3");
    editor.Edit_Nazov->setText("Nová");
    editor.Edit_Obec->setText("Obec");
    editor.Edit_Okres->setText("Okres");
    editor.BitBtn_Ulozit->click();
    EXPECT_TRUE(ui.shown.isEmpty()) << ui.shown.value(0).message.toStdString();
    ASSERT_TRUE(editor.getUlozilBool());
    EXPECT_EQ(editor.getUlozeneCKU(), "KU700001-032025");
    EXPECT_FALSE(editor.isVisible());
    // The row is looked up by its composed code and its ID compared with the one the editor
    // reports, so that callers can find the new row by getUlozeneID. The test does not fix the
    // generated area name, so its form and its organisation prefix are checked instead.
    const db::Rows row = catalogueModule.getDataSource(
        QStringLiteral("SELECT ID, CkuMenoSuboru, Mesiac, selected, dbName FROM databases WHERE CKU = 'KU700001-032025'"));
    ASSERT_EQ(row.rowCount(), 1);
    EXPECT_EQ(row.value(0, "ID").toString(), editor.getUlozeneID());
    EXPECT_EQ(row.value(0, "CkuMenoSuboru").toString(), "KU700001");
    EXPECT_EQ(row.value(0, "Mesiac").toString(), "03");
    EXPECT_EQ(row.value(0, "selected").toInt(), 0);
    EXPECT_TRUE(area::isValidDbName(row.value(0, "dbName").toString()));
    EXPECT_TRUE(row.value(0, "dbName").toString().startsWith(kIco));
}

TEST_F(Catalogue, SaveRefusesADuplicateAndABadMonth)
{
    TFAddEditKatastUzem editor(kIco);
    // These values repeat the stored row with ID 3, so nothing counts as changed and saving stays
    // disabled.
    editor.edit(3, "KU800003", "2022", "12", "Čadca", "KU800003-122022", "Čadca", "Čadca", kNoFolder, "False");
    editor.show();
    EXPECT_FALSE(editor.BitBtn_Ulozit->isEnabled());
    // The area code of another row of the organisation: error 9, nothing saved.
    editor.Edit_CKUMenoSuboru->setText("KU800002");
    // With the year and month below the fields compose KU800002-012023, the code already stored in
    // the row with ID 2.
    editor.Edit_Rok->setText("2023");
    editor.Edit_Mesiac->setText("01");
    editor.BitBtn_Ulozit->click();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].code, "009");
    EXPECT_EQ(ui.shown[0].message, getErrorText(9));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.getUlozilBool());
    // A month 13: refused at saving, even without leaving the field.
    ui.shown.clear();
    // Back to the row's own area code, so that the duplicate is out of the way and the month is
    // what saving refuses.
    editor.Edit_CKUMenoSuboru->setText("KU800003");
    editor.Edit_Mesiac->setText("13");
    editor.BitBtn_Ulozit->click();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_TRUE(ui.shown[0].message.startsWith("Mesiac: "));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(catalogueRows().at(2), "KU800003-122022");
    // The same code as another organisation's row is no duplicate; the row keeps its name.
    ui.shown.clear();
    editor.Edit_CKUMenoSuboru->setText("KU900001");
    // This composes KU900001-052024, exactly the code of the row with ID 4. Duplicates are
    // therefore looked for within one organisation and not in the whole table.
    editor.Edit_Rok->setText("2024");
    editor.Edit_Mesiac->setText("05");
    editor.BitBtn_Ulozit->click();
    EXPECT_TRUE(ui.shown.isEmpty());
    EXPECT_EQ(editor.getUlozeneID(), "3");
    EXPECT_EQ(catalogueRows("CKU, dbName, selected").at(2), "KU900001-052024|" + kNoFolder + "|0");
}

TEST_F(Catalogue, ASaveTheCatalogueRefusesIsReportedInTheChangesForm)
{
    TFAddEditKatastUzem editor(kIco);
    editor.edit(3, "KU800003", "2022", "12", "Čadca", "KU800003-122022", "Čadca", "Čadca", kNoFolder, "False");
    editor.show();
    editor.Edit_Nazov->setText("Čadca 2");
    // Makes SQLite refuse writes on this connection while reads still work, so the editor gets as
    // far as its write and fails there. It must be the module's own connection, since the setting
    // holds per connection.
    catalogueModule.getAdsConnection().exec("PRAGMA query_only = 1");
    editor.BitBtn_Ulozit->click();
    catalogueModule.getAdsConnection().exec("PRAGMA query_only = 0");
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].code, "???");
    EXPECT_TRUE(ui.shown[0].message.endsWith(" - DatabaseError TDMDefault.adsConnExecute2 - Error >>TFAddEditKatastUzem.ulozitUdaje"))
        << ui.shown[0].message.toStdString();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.getUlozilBool());
    EXPECT_EQ(catalogueRows("Nazov").at(2), "Čadca");
}

TEST_F(Catalogue, EditorClosingAsksWithChanges)
{
    using A = dialogs::Ui::Answer;
    // Abort keeps the editor open with nothing saved, No closes it without saving, and Yes saves
    // and closes. Each round starts with a new editor and one queued answer.
    for (A answer : {A::Abort, A::No, A::Yes}) {
        SCOPED_TRACE(int(answer));
        ui.shown.clear();
        ui.confirmAnswers = {answer};
        TFAddEditKatastUzem editor(kIco);
        editor.edit(3, "KU800003", "2022", "12", "Čadca", "KU800003-122022", "Čadca", "Čadca", kNoFolder, "False");
        editor.show();
        editor.Edit_Nazov->setText("Čadca 2");
        EXPECT_TRUE(editor.BitBtn_Ulozit->isEnabled());
        editor.BitBtn_Cancel->click();
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].message, CUsersConsolWindowText::getText(10) + "?");
        EXPECT_EQ(editor.isVisible(), answer == A::Abort);
        EXPECT_EQ(editor.getUlozilBool(), answer == A::Yes);
    }
    // The new name comes from the last round, answered with Yes.
    EXPECT_EQ(catalogueRows("Nazov").at(2), "Čadca 2");
}

TEST_F(Catalogue, ListShowsTheOrganisationsRowsSortedByAClickedColumn)
{
    TKatastralneUzemia window(kIco, nullptr);
    window.show();
    // Before any click the list is sorted by the file name, and KU900001 of the other organisation
    // is missing.
    EXPECT_EQ(shown(window.DBGrid1, "CkuMenoSuboru"), (QStringList{"KU800001", "KU800002", "KU800003"}));
    QHeaderView* header = window.DBGrid1->horizontalHeader();
    EXPECT_GT(header->height(), 10);  // the titles show
    const int nazov = window.DBGrid1->rowsModel()->columnOf("Nazov");
    // A press without a release must be enough to sort. The point lies 5 pixels inside the left
    // edge of the title and halfway down the header.
    QTest::mousePress(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(nazov) + 5, header->height() / 2));
    // Slovak order: "Č" after "B".
    EXPECT_EQ(shown(window.DBGrid1, "Nazov"), (QStringList{"Bratislava", "Čadca", "Žilina"}));
    EXPECT_EQ(window.DBGrid1->sortField(), "Nazov");
    // A press beside the titles sorts nothing.
    window.sortBy("ID");
    EXPECT_EQ(window.DBGrid1->sortField(), "Nazov");
    EXPECT_TRUE(window.BitBtn_Edit->isEnabled());
}

TEST_F(Catalogue, EditThroughTheListRefreshesTheRow)
{
    TKatastralneUzemia window(kIco, nullptr);
    window.show();
    // In the first order row 1 is KU800002, Bratislava, with ID 2.
    window.DBGrid1->setCurrentIndex(window.DBGrid1->rowsModel()->index(1, 0));
    // Queued before the key is sent, because the key opens the editor modally and keyClick returns
    // after it has closed.
    onNextModal([](QWidget* w) {
        auto* editor = qobject_cast<TFAddEditKatastUzem*>(w);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->Edit_Nazov->text(), "Bratislava");
        editor->Edit_Nazov->setText("Bratislava - Staré Mesto");
        editor->BitBtn_Ulozit->click();
    });
    QTest::keyClick(window.DBGrid1, Qt::Key_E);
    EXPECT_EQ(shown(window.DBGrid1, "Nazov").at(1), "Bratislava - Staré Mesto");
    // Reading the list again must not lose the place: the edited row is still the current one.
    EXPECT_EQ(window.currentId(), 2);
}

TEST_F(Catalogue, DeletingAnotherAreaARowAndNo)
{
    TKatastralneUzemia window(kIco, nullptr);
    window.show();
    // Searches again at each call, because the row numbers shift after a deletion.
    auto select = [&](const QString& dbName) {
        const int row = shown(window.DBGrid1, "dbName").indexOf(dbName);
        window.DBGrid1->setCurrentIndex(window.DBGrid1->rowsModel()->index(row, 0));
    };
    // "No": nothing goes, the list is read again.
    select(kOther);
    // No answer has been queued in questionAnswers, and the question then counts as answered with
    // No.
    window.deleteRow();
    // The number tells how the deletion ended: 0 nothing was deleted, 1 the open area, 2 another
    // area with its folder, 3 a row without a database.
    EXPECT_EQ(window.getWhatSelected(), 0);
    EXPECT_TRUE(QFileInfo::exists(area::folder(kOther)));
    // Another area: its folder leaves for the trash, then its row.
    ui.questionAnswers = {true};
    ui.shown.clear();
    select(kOther);
    window.deleteRow();
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].message, CUsersConsolWindowText::getText(3));
    EXPECT_EQ(window.getWhatSelected(), 2);
    EXPECT_FALSE(QFileInfo::exists(area::folder(kOther)));
    // A row without a database: the row only.
    ui.questionAnswers = {true};
    select(kNoFolder);
    window.deleteRow();
    EXPECT_EQ(window.getWhatSelected(), 3);
    EXPECT_EQ(shown(window.DBGrid1, "dbName"), QStringList{kOpen});
    // Four rows less the two deleted: the open area and the other organisation's row remain.
    EXPECT_EQ(catalogueRows().size(), 2);  // the other organisation's row stays
}

TEST_F(Catalogue, AfterADeletionTheListIsSortedByTheFileNameWhateverTheAnswer)
{
    // The No round has to run first, since the Yes round removes KU800003, which the No round
    // expects to find.
    const struct {
        bool yes;
        QStringList left;
    } answers[] = {{false, {"KU800001", "KU800002", "KU800003"}}, {true, {"KU800001", "KU800002"}}};
    for (const auto& a : answers) {
        SCOPED_TRACE(a.yes ? "Yes" : "No");
        TKatastralneUzemia window(kIco, nullptr);
        window.show();
        window.sortBy("Nazov");
        // By name the order is Bratislava, Čadca, Žilina, which gives the codes 2, 3, 1. It
        // differs from the order by file name, so the change back after the deletion is visible.
        ASSERT_EQ(shown(window.DBGrid1, "CkuMenoSuboru"), (QStringList{"KU800002", "KU800003", "KU800001"}));
        window.DBGrid1->setCurrentIndex(window.DBGrid1->rowsModel()->index(1, 0));  // Čadca, no database
        ui.questionAnswers = {a.yes};
        window.deleteRow();
        EXPECT_EQ(shown(window.DBGrid1, "CkuMenoSuboru"), a.left);
        EXPECT_EQ(window.DBGrid1->sortField(), "CkuMenoSuboru");
    }
}

TEST_F(Catalogue, DeletingTheOpenAreaReleasesItFirst)
{
    TDM dm;
    ASSERT_TRUE(dm.CreateConnectionWithPath(kOpen));
    AreaSession session;
    session.setOpened(kOpen);
    // Set inside the handler, to prove that the signal comes while the area is still connected and
    // its file still in place, not after the folder has gone.
    bool connectedAtRelease = false;
    // A holder of the area's database lets it go on the session's signal.
    QObject::connect(&session, &AreaSession::areaAboutToBeDeleted, [&](const QString& name) {
        EXPECT_EQ(name, kOpen);
        connectedAtRelease = dm.isConnected() && QFileInfo::exists(area::databaseFile(kOpen));
        // The lambda runs directly within the emit, so the connection is closed before the window
        // goes on with the deletion.
        dm.Disconnect();
    });
    TKatastralneUzemia window(kIco, &session);
    window.show();
    ui.questionAnswers = {true};
    window.deleteRow();  // the first row is the open area's
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].message, CUsersConsolWindowText::getText(2));
    EXPECT_TRUE(connectedAtRelease);
    EXPECT_FALSE(dm.isConnected());
    EXPECT_EQ(window.getWhatSelected(), 1);
    EXPECT_FALSE(QFileInfo::exists(area::folder(kOpen)));
    EXPECT_FALSE(shown(window.DBGrid1, "dbName").contains(kOpen));
}

// A catalogue that cannot be written keeps the area whole, its row and its folder, for the open
// area and another one alike; the message says so and nothing was deleted.
TEST_F(Catalogue, ACatalogueThatCannotBeWrittenKeepsTheAreaWhole)
{
    struct Case { const char* name; QString dbName; bool open; };
    // Neither round deletes anything, so both start from the same catalogue and folders.
    for (const Case& c : {Case{"another area", kOther, false}, Case{"the open area", kOpen, true}}) {
        SCOPED_TRACE(c.name);
        AreaSession session;
        if (c.open)
            session.setOpened(kOpen);
        QStringList released;
        QObject::connect(&session, &AreaSession::areaAboutToBeDeleted, [&](const QString& name) { released << name; });
        TKatastralneUzemia window(kIco, &session);
        window.show();
        const int row = shown(window.DBGrid1, "dbName").indexOf(c.dbName);
        window.DBGrid1->setCurrentIndex(window.DBGrid1->rowsModel()->index(row, 0));
        // Another program holds the catalogue's write lock.
        db::Connection other(area::cataloguePath());
        // Takes the write lock at once, without changing anything. Reading stays possible, so the
        // list can still be shown.
        other.exec("BEGIN IMMEDIATE");
        // A refused write then fails immediately. Waiting would be pointless, as the lock is
        // released further down on this same thread.
        catalogueModule.getAdsConnection().exec("PRAGMA busy_timeout = 0");
        ui.shown.clear();
        ui.questionAnswers = {true};
        QTest::mouseClick(window.BitBtn_Vymazat, Qt::LeftButton);
        other.exec("ROLLBACK");
        // The first message is the question, the second the error.
        ASSERT_EQ(ui.shown.size(), 2);
        EXPECT_EQ(ui.shown[1].kind, "error");
        EXPECT_TRUE(ui.shown[1].message.contains("Záznam aj priečinok oblasti zostávajú.")) << ui.shown[1].message.toStdString();
        EXPECT_EQ(window.getWhatSelected(), 0);
        // The holders of the open area are told to let go before the row is written, so the signal
        // is sent even though the deletion then fails.
        EXPECT_EQ(released, c.open ? QStringList{kOpen} : QStringList{});
        EXPECT_TRUE(QFileInfo::exists(area::databaseFile(c.dbName)));
        // The whole listing is compared, so that a folder left over under another name would show
        // up too.
        EXPECT_EQ(QDir(folder.file("Database")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
                  (QStringList{kOpen, kOther, "Default"}));
        EXPECT_TRUE(shown(window.DBGrid1, "dbName").contains(c.dbName));
        EXPECT_TRUE(catalogueRows("dbName").contains(c.dbName));
        EXPECT_FALSE(QFileInfo::exists(folder.file("transactionText.txt")));
    }
}

// The catalogue on a small disk of its own.
struct CatalogueOnASmallDisk : Catalogue
{
    // Moves just the catalogue's folder. The areas stay on the program folder's disk, so a lack of
    // room hits the catalogue and not the area.
    void placeFolders() override { keepElsewhere("Database/Default"); }
};

// The disk fills: the deletion of the row cannot be committed. Nothing moves (the folder is not
// in the trash), nothing is logged, and the same delete goes through once there is room again.
TEST_F(CatalogueOnASmallDisk, ADeleteWhoseCommitFailsKeepsRowAndFolderTogether)
{
    TKatastralneUzemia window(kIco, nullptr);
    window.show();
    select(window, kOther);
    const QStringList before = catalogueRows("*");
    const QString homeTrash = folder.file("home/share/Trash");  // the areas are on the home's disk
    std::optional<FileSizeLimit> limit;
    // Two ways to make the commit fail. A mounted disk is filled; otherwise files may not grow
    // beyond the present size of the -wal file, where SQLite appends the changes of a commit.
    if (disk->mounted())
        ASSERT_TRUE(disk->fill());
    else  // the catalogue's log of changes (-wal) cannot grow
        limit.emplace(QFileInfo(area::cataloguePath() + "-wal").size());
    ui.questionAnswers = {true};
    QTest::mouseClick(window.BitBtn_Vymazat, Qt::LeftButton);
    // Lifted so that the second deletion below can write. On the mounted disk no limit was set and
    // this does nothing; there disk->release() makes the room.
    limit.reset();
    ASSERT_EQ(ui.shown.size(), 2);
    EXPECT_EQ(ui.shown[1].kind, "error");
    EXPECT_TRUE(ui.shown[1].message.startsWith("Záznam oblasti sa nedá vymazať: Databázu "
                                               + QDir::toNativeSeparators(area::cataloguePath())
                                               + " sa nedá použiť: na disku nie je dosť miesta. Záznam aj priečinok "
                                                 "oblasti zostávajú."))
        << ui.shown[1].message.toStdString();
    EXPECT_EQ(window.getWhatSelected(), 0);
    EXPECT_EQ(catalogueRows("*"), before);
    EXPECT_TRUE(shown(window.DBGrid1, "dbName").contains(kOther));
    EXPECT_TRUE(QFileInfo::exists(area::databaseFile(kOther)));
    EXPECT_FALSE(QFileInfo::exists(homeTrash + "/files/" + kOther));
    EXPECT_EQ(log(), "");

    disk->release();
    ui.shown.clear();
    ui.questionAnswers = {true};
    select(window, kOther);
    QTest::mouseClick(window.BitBtn_Vymazat, Qt::LeftButton);
    EXPECT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(window.getWhatSelected(), 2);
    EXPECT_FALSE(catalogueRows("dbName").contains(kOther));
    EXPECT_FALSE(QFileInfo::exists(area::folder(kOther)));
    EXPECT_TRUE(QFileInfo::exists(homeTrash + "/files/" + kOther + "/" + kOther + ".add"));
    // One line for two attempts: the failed one left no trace. kOther is the row with ID 2.
    EXPECT_EQ(log(), "DELETE FROM databases WHERE ID = 2\r\n");
}

// The row's deletion is committed, then the trash refuses the folder: the row comes back with its
// ID and every field and the message says why. Where even that fails, the message says that the
// row is gone and where the folder is.
TEST_F(Catalogue, AFolderTheTrashRefusesGetsItsRowBackOrIsToldWhereItIs)
{
    // A plain file stands where the trash needs a directory, so creating Trash below it fails.
    folder.write("home/share", "not a folder");  // no trash can be made
    const QStringList before = catalogueRows("*");
    // Just the fixed beginning of the message. The reason after the last colon is not compared;
    // the end is checked separately with the case's tail.
    const QString refused = "Priečinok oblasti " + QDir::toNativeSeparators(area::folder(kOther))
        + " sa nepodarilo presunúť do koša: kôš " + QDir::toNativeSeparators(folder.file("home/share/Trash"))
        + " sa nedá pripraviť: ";
    // The case that loses the row comes last, because the first one needs kOther in the catalogue
    // and leaves it there.
    const struct {
        const char* name;
        bool putBackFails;
        QString tail;
    } cases[] = {
        {"the row is put back", false, "Záznam aj priečinok oblasti zostávajú. - TDMDefault.DeleteDatabase "},
        {"the row cannot be put back", true,
         "Záznam oblasti sa nedá vrátiť späť: refused. Záznam oblasti je vymazaný z katalógu, jej priečinok zostáva: "
             + QDir::toNativeSeparators(area::folder(kOther)) + ". - TDMDefault.DeleteDatabase "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The trigger blocks INSERT but not DELETE, so the row's deletion is still committed and
        // it is putting the row back that fails. Its text "refused" reappears in the expected
        // tail.
        if (c.putBackFails)
            catalogueModule.getAdsConnection().exec(
                "CREATE TRIGGER refuse BEFORE INSERT ON databases BEGIN SELECT RAISE(ABORT, 'refused'); END");
        TKatastralneUzemia window(kIco, nullptr);
        window.show();
        select(window, kOther);
        ui.shown.clear();
        ui.questionAnswers = {true};
        QTest::mouseClick(window.BitBtn_Vymazat, Qt::LeftButton);
        ASSERT_EQ(ui.shown.size(), 2);
        EXPECT_TRUE(ui.shown[1].message.startsWith(refused)) << ui.shown[1].message.toStdString();
        EXPECT_TRUE(ui.shown[1].message.endsWith(c.tail)) << ui.shown[1].message.toStdString();
        // The blank at the end of the tail separates the method's name from the solution code that
        // composeMessage adds.
        EXPECT_TRUE(TFErrorMsg::composeMessage(ui.shown[1].message, ui.shown[1].code)
                        .endsWith("TDMDefault.DeleteDatabase Kód riešenia:???"));
        // Reported as 0 in both cases, even where the row could not be put back.
        EXPECT_EQ(window.getWhatSelected(), 0);
        // before[1] is the row of kOther. Whole rows in the order of their IDs are compared, so a
        // row put back under a new ID would fail here.
        const QStringList left = c.putBackFails ? QStringList{before[0], before[2], before[3]} : before;
        EXPECT_EQ(catalogueRows("*"), left);
        EXPECT_EQ(shown(window.DBGrid1, "dbName").contains(kOther), !c.putBackFails);
        EXPECT_TRUE(QFileInfo::exists(area::databaseFile(kOther)));
        EXPECT_EQ(log(), "");
    }
}

// Database kept on another disk: a link in the program folder.
struct CatalogueKeptElsewhere : Catalogue
{
    // The outside folder that the link of kNoFolder leads to. Its database file must survive the
    // deletion.
    QTemporaryDir linkedArea;
    void placeFolders() override
    {
        // Moved first, so that the link made below through the program folder already lands in the
        // new place. The area folders that SetUp creates later go there as well.
        keepElsewhere("Database");
        // An area folder that is itself a link to a folder outside.
        writeFileWithFolders(linkedArea.filePath(kNoFolder + ".add"), "area");
        ASSERT_TRUE(QFile::link(linkedArea.path(), folder.file("Database/" + kNoFolder)));
    }
};

// Areas are deleted there as anywhere: each folder goes to the trash of the disk it is on under
// its own name, so that restoring it gives it back through the link; a folder that is a link goes
// as the link, its target untouched.
TEST_F(CatalogueKeptElsewhere, DeletingAnAreaWorks)
{
    TKatastralneUzemia window(kIco, nullptr);
    window.show();
    for (const QString& name : {kOther, kNoFolder}) {
        SCOPED_TRACE(name.toStdString());
        ui.shown.clear();
        ui.questionAnswers = {true};
        select(window, name);
        QTest::mouseClick(window.BitBtn_Vymazat, Qt::LeftButton);
        ASSERT_EQ(ui.shown.size(), 1) << ui.shown.last().message.toStdString();
        // kNoFolder gives 2 here and not 3 as in the plain fixture, because its link leads to a
        // folder with a database file.
        EXPECT_EQ(window.getWhatSelected(), 2);
        EXPECT_FALSE(catalogueRows("dbName").contains(name));
        EXPECT_FALSE(QFileInfo::exists(area::folder(name)));
        // The trash keeps a .trashinfo file for each entry with the place it came from. The path
        // expected is the one area::folder gives, which a restore would use.
        QFile info(trash() + "/info/" + name + ".trashinfo");
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        EXPECT_TRUE(info.readAll().contains("\nPath=" + QFile::encodeName(area::folder(name)) + "\n"));
    }
    EXPECT_TRUE(QFileInfo::exists(trash() + "/files/" + kOther + "/" + kOther + ".add"));
    // Asks about the entry itself. A copied folder in its place would also exist, but would not be
    // a link.
    EXPECT_TRUE(QFileInfo(trash() + "/files/" + kNoFolder).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(linkedArea.filePath(kNoFolder + ".add")));
    EXPECT_EQ(log(), "DELETE FROM databases WHERE ID = 2\r\nDELETE FROM databases WHERE ID = 3\r\n");
}

TEST_F(Catalogue, AreaChoiceSortsAndChooses)
{
    TVyberKU choice(catalogueModule.getAdsConnection(), kIco);
    choice.show();
    EXPECT_EQ(shown(choice.DBGrid1, "CKU"), (QStringList{"KU800001-052024", "KU800002-012023", "KU800003-122022"}));
    // Sorted by district the rows are Bratislava I, Čadca, Žilina, so row 1 chosen below is the
    // area kNoFolder.
    choice.sortByColumn(3);  // Okres
    EXPECT_EQ(shown(choice.DBGrid1, "dbOkres"), (QStringList{"Bratislava I", "Čadca", "Žilina"}));
    choice.DBGrid1->setCurrentIndex(choice.DBGrid1->model()->index(1, 0));
    choice.BitBtn_Vybrat->click();
    // The window returns the area name, while the code and the year of the chosen row go to
    // CGlobalVar for the rest of the program.
    EXPECT_EQ(choice.getSelectedCellValue(), kNoFolder);
    EXPECT_EQ(CGlobalVar::instance().getkufileName(), "KU800003-122022");
    EXPECT_EQ(CGlobalVar::instance().getUdajeZRoka(), "2022");

    // Closing without choosing leaves the value empty, which is how a caller tells it from a
    // choice.
    TVyberKU closed(catalogueModule.getAdsConnection(), kIco);
    closed.show();
    closed.BitBtn_Zavriet->click();
    EXPECT_EQ(closed.getSelectedCellValue(), "");
}

TEST_F(Catalogue, EveryTitleOfBothListsClearsTheSortTriangle)
{
    TKatastralneUzemia catalogueWindow(kIco, nullptr);
    TVyberKU choice(catalogueModule.getAdsConnection(), kIco);
    // The two windows have different classes, so both are cast to QWidget* to share one list; the
    // grid is then found by its object name.
    for (QWidget* w : {static_cast<QWidget*>(&catalogueWindow), static_cast<QWidget*>(&choice)}) {
        w->show();
        auto* grid = w->findChild<CatalogueGrid*>(QStringLiteral("DBGrid1"));
        ASSERT_NE(grid, nullptr);
        QHeaderView* header = grid->horizontalHeader();
        const QFontMetrics metrics(header->font());
        for (int c = 0; c < grid->rowsModel()->columnCount(); ++c) {
            const QString title = grid->rowsModel()->headerData(c, Qt::Horizontal).toString();
            SCOPED_TRACE(title.toStdString());
            QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                              QPoint(header->sectionViewportPosition(c) + 5, header->height() / 2));
            // Makes sure that the click really sorted by this column, since the triangle stands in
            // the title of the sorted one.
            ASSERT_EQ(grid->sortField(), grid->fieldOfColumn(c));
            // The centred title ends left of the triangle, which takes the cell's right end as
            // wide as the title row is high.
            const int width = header->sectionSize(c);
            // A centred title ends at half the sum of cell and text width, and 2 pixels must stay
            // free before the triangle. With a cell 120 wide and 24 high the limit is 94: a title
            // 60 wide ends at 90 and fits, one 70 wide ends at 95 and does not.
            EXPECT_LE((width + metrics.horizontalAdvance(title)) / 2, width - header->height() - 2);
        }
    }
}
