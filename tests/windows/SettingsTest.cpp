/*
 * Drives the settings dialog against an INI file in a temporary program folder and checks both
 * sides: what the dialog shows for a given file, and what the file holds after saving or closing.
 * Tests prepare the file first, since the dialog under test is constructed afterwards, then click
 * its public controls. The file is read back through a separate IniFile, and questions and errors
 * land in a RecordingUi, which also supplies the answers.
 */
#include "core/CUsersConsolWindowText.h"
#include "import/TextConversions.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "support/TempProgramFolder.h"
#include "windows/TFZakladneNastavenia.h"

#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct Settings : ::testing::Test
{
    TempProgramFolder folder;
    dialogs::RecordingUi ui;
    dialogs::RecordingUi::Scope scope{ui};
    QString file() const { return folder.file("INI/Settings.ini"); }
    QString value(const char* section, const char* key) const
    {
        return ini::IniFile(file()).value(section, key, "<none>");
    }
    // Entry i of printKeys() names check box i. The result follows that index order, so expected
    // lists must be written in the same order.
    static QStringList checked(const TFZakladneNastavenia& d)
    {
        QStringList out;
        for (int i = 0; i < 16; ++i)
            if (d.checkBoxes[i]->isChecked())
                out << TFZakladneNastavenia::printKeys()[i];
        return out;
    }
};

} // namespace

TEST_F(Settings, DefaultsWithoutFileOrSection)
{
    // An empty content stands for no file at all; the second holds only a section that has nothing
    // to do with these settings. Both must give the same defaults, and defaults alone don't count
    // as a change.
    for (const QByteArray& content : {QByteArray(), QByteArray("[Zobrazit]\r\nValue=True\r\n")}) {
        QFile::remove(file());
        if (!content.isEmpty())
            folder.write("INI/Settings.ini", content);
        TFZakladneNastavenia d;
        EXPECT_TRUE(d.RadioButton_Latin2->isChecked());
        EXPECT_EQ(checked(d), (QStringList{"CParCis", "EParCis"}));
        EXPECT_FALSE(d.settingsChanged());
        EXPECT_FALSE(d.BitBtn_Ulozit->isEnabled());
    }
}

TEST_F(Settings, LowerCaseLatin2IsWindows1250AndCountsAsAChange)
{
    folder.write("INI/Settings.ini", "[Diakritika]\r\nvalue=latin2\r\n");
    TFZakladneNastavenia d;
    EXPECT_TRUE(d.RadioButton_Win1250->isChecked());
    // No control was touched: the dialog already differs from the file on opening, so saving is
    // offered at once.
    EXPECT_TRUE(d.settingsChanged());
    EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
    EXPECT_FALSE(textconv::readLatin2Setting());  // the imports take the text as Windows-1250
}

TEST_F(Settings, RoundTripWritesBothGroupsAndKeepsOtherSections)
{
    folder.write("INI/Settings.ini", "[Zobrazit]\r\nValue=True\r\n[SelectedDBGrid]\r\nValue=parcelyC\r\n");
    {
        // The inner block destroys the first dialog before the file is checked and a second one is
        // opened, so the second can only know the choices from the file.
        TFZakladneNastavenia d;
        d.show();
        d.RadioButton_Win1250->click();
        d.checkBoxes[0]->click();   // CParCis off
        d.checkBoxes[11]->click();  // ENesDP on
        EXPECT_TRUE(d.BitBtn_Ulozit->isEnabled());
        d.BitBtn_Ulozit->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
    EXPECT_EQ(value("Diakritika", "value"), "Windows1250");
    EXPECT_EQ(value("tlacListVlastnictva", "CParCis"), "False");
    EXPECT_EQ(value("tlacListVlastnictva", "ENesDP"), "True");
    // This box was neither clicked nor on by default, so its entry shows that saving writes
    // unchanged boxes too.
    EXPECT_EQ(value("tlacListVlastnictva", "ECisZmen"), "False");
    EXPECT_EQ(value("Zobrazit", "Value"), "True");
    EXPECT_EQ(value("SelectedDBGrid", "Value"), "parcelyC");
    TFZakladneNastavenia again;
    EXPECT_TRUE(again.RadioButton_Win1250->isChecked());
    EXPECT_EQ(checked(again), (QStringList{"EParCis", "ENesDP"}));
    EXPECT_FALSE(again.BitBtn_Ulozit->isEnabled());
}

TEST_F(Settings, ClosingAsksOnlyWithChanges)
{
    {
        TFZakladneNastavenia d;
        d.show();
        d.BitBtn_Cancel->click();
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(ui.shown.isEmpty());
    }
    const QString question = CUsersConsolWindowText::getText(10) + "?";
    using A = dialogs::Ui::Answer;
    // Abort keeps the dialog open and No closes it, both without writing. Yes writes first: box 0
    // is CParCis, on by default, so the single click turns it off and "False" is stored.
    const struct {
        A answer;
        bool staysOpen;
        QString written;
    } cases[] = {{A::Abort, true, "<none>"}, {A::No, false, "<none>"}, {A::Yes, false, "False"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.answer));
        QFile::remove(file());
        ui.shown.clear();
        // The answer has to be in place before Escape is sent, because the question is asked while
        // that key is handled.
        ui.confirmAnswers = {c.answer};
        TFZakladneNastavenia d;
        d.show();
        d.checkBoxes[0]->setFocus();
        d.checkBoxes[0]->click();
        // A check box has no use for Escape, so the key passes on to the dialog, which treats it
        // as closing.
        QTest::keyClick(d.checkBoxes[0], Qt::Key_Escape);
        ASSERT_EQ(ui.shown.size(), 1);
        EXPECT_EQ(ui.shown[0].kind, "confirm");
        EXPECT_EQ(ui.shown[0].message, question);
        EXPECT_EQ(d.isVisible(), c.staysOpen);
        EXPECT_EQ(value("tlacListVlastnictva", "CParCis"), c.written);
    }
}

TEST_F(Settings, UnwritableFileIsReportedAndTheDialogStaysOpen)
{
    QDir().mkpath(file());  // a folder where the file should be
    TFZakladneNastavenia d;
    d.show();
    d.RadioButton_Win1250->click();
    d.BitBtn_Ulozit->click();
    EXPECT_TRUE(d.isVisible());
    ASSERT_EQ(ui.shown.size(), 1);
    EXPECT_EQ(ui.shown[0].kind, "exception");
    // After a failed save the choice still counts as unsaved, so it isn't lost and can be saved
    // again.
    EXPECT_TRUE(d.settingsChanged());
}
