#include "support/TempProgramFolder.h"
#include "core/CGlobalVar.h"
#include "core/FileNames.h"
#include "platform/os/ProgramFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

TEST(CGlobalVar, StartsEmptyAndKeepsWhatIsSet)
{
    CGlobalVar g;
    EXPECT_EQ(g.getDbFolderName(), QString());
    EXPECT_EQ(g.getTxtIco(), QString());
    EXPECT_FALSE(g.GetSettingHladat());
    EXPECT_EQ(g.getpmInteger(), 0);
    EXPECT_EQ(g.getAdsTableUzivatelia(), nullptr);

    g.setUdajeZRoka("2011");
    g.setKufileName("KU123456-052011");
    g.SetSettingVyznacitParcelu(true);
    EXPECT_EQ(g.getUdajeZRoka(), "2011");
    EXPECT_EQ(g.getkufileName(), "KU123456-052011");
    EXPECT_TRUE(g.GetSettingVyznacitParcelu());
    EXPECT_FALSE(g.GetSettingUkazatMiesto());
}

TEST(CGlobalVar, FixedNamesFindTheShippedSettingsFile)
{
    TempProgramFolder folder(false);
    folder.write("INI/Settings.ini", "[Zobrazit]\r\nValue=True\r\n");
    CGlobalVar g;
    g.setIniDirPath(os::ProgramFolder::file(files::IniFolder) + u'/');
    EXPECT_TRUE(QFileInfo::exists(g.getIniDirPath() + CGlobalVar::getSettingsFileName()));

    EXPECT_EQ(CGlobalVar::getVrstvaVrstveFileName(), "VrstvaVrstve.txt");
    EXPECT_EQ(CGlobalVar::getDlzneVrstvyFileName(), "DlzneVrstvy.txt");
    EXPECT_EQ(CGlobalVar::getConfigIniFileName(), "Config.ini");
    EXPECT_EQ(CGlobalVar::getReportPath(), "Reporty");
    EXPECT_EQ(CGlobalVar::getDefReportPath(), "DefReporty");
}
