#include "ToolFixtures.h"

#include "core/Error.h"
#include "platform/dialogs/Ui.h"
#include "tools/common/ToolUi.h"
#include "tools/velmor/TFUpdate.h"
#include "tools/velmor/UpdateJob.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class RecordingSink : public velmor::UpdateSink
{
public:
    void show(const QString& text, Pause) override { texts << text; }
    void connected(bool on) override { connections << on; }
    void note(const QString& text) override { notes << text; }
    QStringList texts;
    QList<bool> connections;
    QStringList notes;
};

QString area(const QString& dbName)
{
    return QStringLiteral("Database/") + dbName + u'/' + dbName + QStringLiteral(".add");
}

// An installation of the older schema: an 8-character code with its area, a migrated area, a
// code with an apostrophe, a missing area, a dbName that leaves Database/, and a code of neither
// length.
void makeOldInstallation(const ToolInstall& t)
{
    t.write(QStringLiteral("ordvin"), "program");
    makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")),
                     {{QStringLiteral("KU123456"), QStringLiteral("12345678_A")},
                      {QStringLiteral("KU654321-032019"), QStringLiteral("12345678_B")},
                      {QStringLiteral("KU1'3456"), QStringLiteral("12345678_C")},
                      {QStringLiteral("KU777777"), QStringLiteral("12345678_D")},
                      {QStringLiteral("KU888888"), QStringLiteral("../evil")},
                      {QStringLiteral("KU12345678901"), QStringLiteral("12345678_F")}});
    makeArea(t.file(area(QStringLiteral("12345678_A"))));
    makeArea(t.file(area(QStringLiteral("12345678_B"))), QStringLiteral("ZACHOVAJ"));
    makeArea(t.file(area(QStringLiteral("12345678_C"))));
    makeArea(t.file(QStringLiteral("evil.add")));  // where Database/../evil/../evil.add points
    makeArea(t.file(area(QStringLiteral("12345678_F"))));
}

} // namespace

TEST(Velmor, OldSchemaCatalogueAndAreasAreMigratedAndASecondRunChangesNothing)
{
    ToolInstall t;
    makeOldInstallation(t);
    RecordingSink sink;
    velmor::updateInstallation(t.folder(), sink);

    const QString catalogue = t.file(QStringLiteral("Database/Default/Default.add"));
    struct Row { QString cku, file, rok, mesiac; } expected[] = {
        {QStringLiteral("KU123456-012015"), QStringLiteral("KU123456"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU654321-032019"), QStringLiteral("KU654321"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU1'3456-012015"), QStringLiteral("KU1'3456"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU777777-012015"), QStringLiteral("KU777777"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU888888-012015"), QStringLiteral("KU888888"), QStringLiteral("2015"), QStringLiteral("01")},
        {QStringLiteral("KU12345678901"), QString(), QStringLiteral("2015"), QStringLiteral("01")},
    };
    for (int id = 1; id <= 6; ++id) {
        const Row& r = expected[id - 1];
        const QString where = QStringLiteral(" FROM databases WHERE ID = %1").arg(id);
        EXPECT_EQ(queryText(catalogue, QStringLiteral("SELECT CKU") + where), r.cku) << id;
        EXPECT_EQ(queryText(catalogue, QStringLiteral("SELECT coalesce(CkuMenoSuboru, '')") + where), r.file) << id;
        EXPECT_EQ(queryText(catalogue, QStringLiteral("SELECT Rok") + where), r.rok) << id;
        EXPECT_EQ(queryText(catalogue, QStringLiteral("SELECT Mesiac") + where), r.mesiac) << id;
    }

    const QString selectCku = QStringLiteral("SELECT coalesce(CKU, 'NULL') FROM KN_KatUdaje");
    EXPECT_EQ(queryText(t.file(area(QStringLiteral("12345678_A"))), selectCku), QStringLiteral("KU123456"));
    EXPECT_EQ(queryText(t.file(area(QStringLiteral("12345678_B"))), selectCku), QStringLiteral("ZACHOVAJ"));
    EXPECT_EQ(queryText(t.file(area(QStringLiteral("12345678_C"))), selectCku), QStringLiteral("KU1'3456"));
    EXPECT_EQ(queryText(t.file(area(QStringLiteral("12345678_F"))), selectCku), QStringLiteral("KU123456"));
    EXPECT_FALSE(dump(t.file(QStringLiteral("evil.add"))).contains(QStringLiteral("CKU")));
    EXPECT_FALSE(QFileInfo::exists(t.file(QStringLiteral("Database/12345678_D"))));

    EXPECT_EQ(t.result(), QStringLiteral("True"));
    EXPECT_EQ(sink.connections, (QList<bool>{true, false}));
    EXPECT_EQ(sink.texts.mid(0, 5),
              (QStringList{QString(), QStringLiteral("Pripojenie ku databázu"), QStringLiteral("Vytvorenie stĺpca: 'Rok','Mesiac' "),
                           QStringLiteral("Implicitne nastavené '2015' "), QStringLiteral("Updated 0 / 6")}));
    EXPECT_EQ(sink.texts[5], QStringLiteral("Updated db: 12345678_A - ( 1 / 6 )"));
    EXPECT_EQ(sink.texts[9], QStringLiteral("Updated db: ../evil - ( 5 / 6 )"));
    EXPECT_EQ(sink.texts.last(), QStringLiteral("Koniec"));
    ASSERT_EQ(sink.notes.size(), 3) << sink.notes.join(u'\n').toStdString();
    EXPECT_TRUE(sink.notes[0].contains(QStringLiteral("\"KU12345678901\"")));
    EXPECT_TRUE(sink.notes[1].contains(QStringLiteral("12345678_D")));
    EXPECT_TRUE(sink.notes[2].contains(QStringLiteral("\"../evil\"")));

    // A second run: every database dumps the same.
    QStringList paths{catalogue};
    for (const char* name : {"12345678_A", "12345678_B", "12345678_C", "12345678_F"})
        paths << t.file(area(QLatin1String(name)));
    QStringList before;
    for (const QString& p : paths)
        before << dump(p);
    RecordingSink again;
    velmor::updateInstallation(t.folder(), again);
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(dump(paths[i]), before[i]) << paths[i].toStdString();
}

TEST(Velmor, EmptyCatalogueEndsAfterZeroOfZero)
{
    ToolInstall t;
    QDir().mkpath(t.file(QStringLiteral("Database")));
    makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")), {});
    RecordingSink sink;
    velmor::updateInstallation(t.folder(), sink);
    EXPECT_TRUE(sink.texts.contains(QStringLiteral("Updated 0 / 0")));
    EXPECT_EQ(t.result(), QStringLiteral("True"));
}

TEST(Velmor, FirstInstallationPlacesTheStagedCatalogueOrFailsWithoutOne)
{
    for (bool staged : {true, false}) {
        ToolInstall t;
        t.write(QStringLiteral("tempDir/ordvin"), "program");
        t.write(QStringLiteral("tempDir/Database/Default/CreateTables.sql"), "CREATE TABLE x(a);");
        if (staged)
            makeOldCatalogue(t.file(QStringLiteral("tempDir/Database/Default/Default.add")),
                             {{QStringLiteral("KU123456"), QStringLiteral("A")}});
        RecordingSink sink;
        if (staged) {
            velmor::updateInstallation(t.folder(), sink);
            EXPECT_EQ(t.read(QStringLiteral("Database/Default/Default.add")),
                      t.read(QStringLiteral("tempDir/Database/Default/Default.add")));
            EXPECT_EQ(t.read(QStringLiteral("Database/Default/CreateTables.sql")), QByteArray("CREATE TABLE x(a);"));
            EXPECT_EQ(t.result(), QStringLiteral("True"));
            EXPECT_TRUE(sink.connections.isEmpty());  // no script ran
        } else {
            EXPECT_THROW(velmor::updateInstallation(t.folder(), sink), core::Error);
            EXPECT_EQ(t.result(), QString());
        }
    }
}

TEST(Velmor, DbNamesThatAreNotOneFolderAreRejected)
{
    struct Case { const char* name; bool valid; } cases[] = {
        {"12345678_20240101120000", true}, {"Obec-2", true}, {"", false}, {".", false}, {"..", false},
        {"a/b", false}, {"a\\b", false}, {"../x", false}, {"Default", false}, {"a b", false},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false},  // 51 characters
    };
    for (const Case& c : cases)
        EXPECT_EQ(velmor::isValidDbName(QString::fromUtf8(c.name)), c.valid) << c.name;
}

TEST(Velmor, WindowShowsTheRunAndClosesItselfWhenItEnds)
{
    ToolInstall t;
    makeOldInstallation(t);
    TFUpdate w(t.folder(), 0, 0);
    QSignalSpy finished(&w, &TFUpdate::finished);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Obnova"));
    EXPECT_EQ(w.size(), QSize(378, 111));
    EXPECT_EQ(w.Label_Information->text(), QStringLiteral("Informácie"));
    EXPECT_TRUE(w.Label_Information->font().bold());
    EXPECT_EQ(w.Panel_DBPripojen->text(), QStringLiteral("Odpojeny od: "));
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_EQ(finished[0][0].toInt(), tools::ExitOk);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.Label_Information->text(), QStringLiteral("Koniec"));
    EXPECT_EQ(w.Panel_DBPripojen->text(), QStringLiteral("Odpojeny od: ") + t.folder().path() + u'/');
    EXPECT_EQ(w.Panel_DBPripojen->palette().color(QPalette::Window), QColor(Qt::red));
    EXPECT_EQ(t.result(), QStringLiteral("True"));
}

TEST(Velmor, ACatalogueThatIsNoDatabaseFailsWithBothLogsAndNoTrue)
{
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "program");
    t.write(QStringLiteral("Database/Default/Default.add"), QByteArray("this is not a database file").repeated(100));
    t.folder().writeResult(QStringLiteral("True"));  // left by the copy tool
    tools::ToolUi toolUi;
    dialogs::setUi(&toolUi);
    TFUpdate w(t.folder(), 0, 0);
    QSignalSpy finished(&w, &TFUpdate::finished);
    w.show();
    ASSERT_TRUE(finished.wait(10000));
    dialogs::setUi(nullptr);
    EXPECT_EQ(finished[0][0].toInt(), tools::ExitFailed);
    EXPECT_NE(t.result(), QStringLiteral("True"));

    const QStringList errorTxt = t.toolLog(QStringLiteral("Error.txt"));
    ASSERT_EQ(errorTxt.size(), 1);
    EXPECT_TRUE(errorTxt[0].startsWith(u'0'));
    EXPECT_TRUE(errorTxt[0].startsWith(QStringLiteral("0Katalóg databáz sa nepodarilo obnoviť: ")))
        << errorTxt[0].toStdString();
    EXPECT_TRUE(errorTxt[0].endsWith(QStringLiteral(" - Error"))) << errorTxt[0].toStdString();
    const QStringList log = t.toolLog(QStringLiteral("ErrorLogFile.log"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains(QStringLiteral(" - Chyba: "))) << log[0].toStdString();
    EXPECT_TRUE(log[0].endsWith(QStringLiteral(" - ThreadIamWorking.DoHandleException>> ")));
}

TEST(Velmor, ACatalogueLinkedToADatabaseOutsideIsNotWrittenThrough)
{
    ToolInstall t;
    t.write(QStringLiteral("ordvin"), "program");
    const QString outside = t.root() + QStringLiteral("/outside.add");
    makeOldCatalogue(outside, {{QStringLiteral("KU123456"), QStringLiteral("A")}});
    QDir().mkpath(t.file(QStringLiteral("Database/Default")));
    QFile::link(outside, t.file(QStringLiteral("Database/Default/Default.add")));
    const QString before = dump(outside);
    RecordingSink sink;
    EXPECT_THROW(velmor::updateInstallation(t.folder(), sink), core::Error);
    EXPECT_EQ(dump(outside), before);
    EXPECT_EQ(t.result(), QString());
}
