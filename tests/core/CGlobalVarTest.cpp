#include "support/TempProgramFolder.h"
#include "core/CGlobalVar.h"
#include "core/FileNames.h"
#include "platform/os/ProgramFolder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

// Workers write the state while the GUI thread reads it: a reader sees a value whole, one that was
// written, never a torn or freed one. Before anything is set it sees "" or false.
TEST(CGlobalVar, ValuesWrittenOnOneThreadAreReadWholeOnAnother)
{
    CGlobalVar g;
    EXPECT_EQ(g.getDbFolderName(), QString());
    EXPECT_EQ(g.getTxtIco(), QString());
    EXPECT_FALSE(g.GetSettingHladat());

    const QString shortYear = QStringLiteral("2011");
    const QString longName = QString(500, u'K');
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) {
            g.setUdajeZRoka(i % 2 ? shortYear : longName);
            g.SetSettingVyznacitParcelu(i % 2 == 1);
        }
        g.setKufileName("KU123456-052011");
        done = true;
    });
    int foreign = 0;
    while (!done) {
        const QString v = g.getUdajeZRoka();
        if (!v.isEmpty() && v != shortYear && v != longName)
            ++foreign;
    }
    writer.join();
    EXPECT_EQ(foreign, 0);
    EXPECT_EQ(g.getUdajeZRoka(), "2011");
    EXPECT_EQ(g.getkufileName(), "KU123456-052011");
    EXPECT_TRUE(g.GetSettingVyznacitParcelu());
    EXPECT_FALSE(g.GetSettingUkazatMiesto());
}

// The fixed names are spelled as the files are on disk, so they are found on a case-sensitive
// file system: the shipped folders, the settings file, and the map caches and settings that
// earlier runs left in the program folder.
TEST(CGlobalVar, FixedNamesFindTheFilesOfTheProgramFolder)
{
    TempProgramFolder folder;
    folder.write("INI/Settings.ini", "[Zobrazit]\r\nValue=True\r\n");
    CGlobalVar g;
    g.setIniDirPath(os::ProgramFolder::file(files::IniFolder) + u'/');
    EXPECT_TRUE(QFileInfo::exists(g.getIniDirPath() + CGlobalVar::getSettingsFileName()));
    EXPECT_TRUE(QFileInfo(folder.file(CGlobalVar::getReportPath())).isDir());
    EXPECT_TRUE(QFileInfo(folder.file(CGlobalVar::getDefReportPath())).isDir());
    EXPECT_EQ(CGlobalVar::getReportPath(), "Reporty");
    EXPECT_EQ(CGlobalVar::getDefReportPath(), "DefReporty");

    EXPECT_EQ(CGlobalVar::getVrstvaVrstveFileName(), "VrstvaVrstve.txt");
    EXPECT_EQ(CGlobalVar::getDlzneVrstvyFileName(), "DlzneVrstvy.txt");
    EXPECT_EQ(CGlobalVar::getConfigIniFileName(), "Config.ini");
    EXPECT_TRUE(QString(files::ConfigIni).endsWith(u'/' + CGlobalVar::getConfigIniFileName()));
}
