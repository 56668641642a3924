#include "ToolFixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct ToolRun {
    int exitCode = -1;
    QString errors;
};

// Copies the built tool beside the fixture's InstallPath.ini and runs it as an installer would,
// without a display.
ToolRun runTool(const ToolInstall& t, const QString& name)
{
    const QString built = qEnvironmentVariable("ORDAVIN_BUILD_DIR") + QStringLiteral("/Ordavin/") + name;
    const QString copy = t.tool() + u'/' + name;
    if (!QFile::exists(copy) && !QFile::copy(built, copy))
        return {};
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(var));
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(t.root());
    p.start(copy, {});
    if (!p.waitForFinished(60000))
        p.kill();
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardError())};
}

} // namespace

TEST(ToolExecutables, VelmorMigratesAnOldInstallationAndFailsOnACatalogueThatIsNoDatabase)
{
    {
        ToolInstall t;
        t.write(QStringLiteral("ordvin"), "program");
        makeOldCatalogue(t.file(QStringLiteral("Database/Default/Default.add")),
                         {{QStringLiteral("KU123456"), QStringLiteral("A1")}});
        makeArea(t.file(QStringLiteral("Database/A1/A1.add")));
        const ToolRun run = runTool(t, QStringLiteral("velmor"));
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        EXPECT_EQ(t.result(), QStringLiteral("True"));
        EXPECT_EQ(queryText(t.file(QStringLiteral("Database/A1/A1.add")), QStringLiteral("SELECT CKU FROM KN_KatUdaje")),
                  QStringLiteral("KU123456"));
        EXPECT_TRUE(t.toolLog(QStringLiteral("Error.txt")).isEmpty());
    }
    {
        ToolInstall t;
        t.write(QStringLiteral("ordvin"), "program");
        t.write(QStringLiteral("Database/Default/Default.add"), QByteArray("no database here ").repeated(64));
        const ToolRun run = runTool(t, QStringLiteral("velmor"));
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_TRUE(run.errors.contains(QStringLiteral("Kód riešenia:???"))) << run.errors.toStdString();
        EXPECT_EQ(t.result(), QString());
        EXPECT_EQ(t.toolLog(QStringLiteral("Error.txt")).size(), 1);
        EXPECT_EQ(t.toolLog(QStringLiteral("ErrorLogFile.log")).size(), 1);
    }
}

TEST(ToolExecutables, DravekCopiesTheStagedProgramOrWritesFalseWithoutIt)
{
    for (bool staged : {true, false}) {
        ToolInstall t;
        t.write(QStringLiteral("ordvin"), "old");
        t.write(QStringLiteral("tempDir/Database/Default/CreateTables.sql"), "new tables");
        if (staged)
            t.write(QStringLiteral("tempDir/ordvin"), "new");
        const ToolRun run = runTool(t, QStringLiteral("dravek"));
        EXPECT_EQ(run.exitCode, staged ? 0 : 1) << run.errors.toStdString();
        EXPECT_EQ(t.result(), staged ? QStringLiteral("True") : QStringLiteral("false"));
        EXPECT_EQ(t.read(QStringLiteral("ordvin")), staged ? QByteArray("new") : QByteArray("old"));
        // The log holds a line for each optional item the staging folder lacks, and the failure.
        EXPECT_EQ(t.toolLog(QStringLiteral("ErrorLogFile.log")).filter(QStringLiteral("povinný")).size(), staged ? 0 : 1);
    }
}

TEST(ToolExecutables, BothToolsRefuseAnInstallPathThatIsNoInstallationAndTouchNothing)
{
    struct Case { const char* name; QString value; bool writeIni; } cases[] = {
        {"missing", QString(), false},
        {"empty", QString(), true},
        {"root", QStringLiteral("/"), true},
        {"relative", QStringLiteral("inst"), true},
        {"no tempDir", QStringLiteral("<inst>"), true},
    };
    for (const char* tool : {"velmor", "dravek"}) {
        for (const Case& c : cases) {
            ToolInstall t;
            t.write(QStringLiteral("ordvin"), "program");
            t.write(QStringLiteral("Database/Default/CreateTables.sql"), "tables");
            if (QString(c.value) == QStringLiteral("<inst>"))
                QDir(t.file(QStringLiteral("tempDir"))).removeRecursively();
            if (c.writeIni)
                t.setInstallPath(c.value == QStringLiteral("<inst>") ? t.inst() : c.value);
            else
                QFile::remove(t.tool() + QStringLiteral("/InstallPath.ini"));
            QFile::copy(qEnvironmentVariable("ORDAVIN_BUILD_DIR") + QStringLiteral("/Ordavin/") + QLatin1String(tool),
                        t.tool() + u'/' + QLatin1String(tool));
            const QStringList before = t.snapshot();

            const ToolRun run = runTool(t, QLatin1String(tool));
            EXPECT_EQ(run.exitCode, 2) << tool << ' ' << c.name;
            EXPECT_EQ(t.snapshot({QStringLiteral("tool/ErrorLogFile.log")}), before) << tool << ' ' << c.name;
            EXPECT_EQ(t.toolLog(QStringLiteral("ErrorLogFile.log")).size(), 1) << tool << ' ' << c.name;
            EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/tempDir/UpdateDB/InstallPath.ini")));
            EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Database/Default/Default.add")));
        }
    }
}
