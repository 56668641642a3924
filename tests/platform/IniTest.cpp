#include "platform/ini/IniFile.h"
#include "platform/os/FileErrors.h"
#include "support/FailingSync.h"
#include "support/FileSizeLimit.h"
#include "support/ImmutableFile.h"
#include "support/ReadOnlyFolder.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(IniFile, ReadsCrLfFilesWithNamesInAnyCase)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("BasedConfig.ini");
    writeAll(path, "\xEF\xBB\xBF; comment\r\n[Hladat]\r\nvalue=True\r\n[ ukazatMiesto ]\r\n Value =false\r\n"
                   "[Diakritika]\rvalue=Latin2\r");
    ini::IniFile ini(path);
    EXPECT_EQ(ini.value("HLADAT", "VALUE"), "True");
    EXPECT_EQ(ini.value("UkazatMiesto", "value"), "false");
    EXPECT_EQ(ini.value("diakritika", "value"), "Latin2");
    EXPECT_EQ(ini.value("Hladat", "missing", "False"), "False");
    EXPECT_EQ(ini.value("missing", "value", "False"), "False");
    EXPECT_TRUE(ini.readBool("hladat", "value", false));
    EXPECT_FALSE(ini.readBool("ukazatMiesto", "value", true));  // only "True" counts
    EXPECT_TRUE(ini.readBool("VyznacitParcelu", "value", true)); // missing: the default
    EXPECT_EQ(ini.sections(), QStringList({"Hladat", "ukazatMiesto", "Diakritika"}));
    EXPECT_EQ(ini.keys("UKAZATMIESTO"), QStringList({"Value"}));
}

TEST(IniFile, MissingFileReadsAsEmptyAndWriteCreatesFolders)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("INI/deeper/Settings.ini");
    ini::IniFile ini(path);
    EXPECT_FALSE(ini.exists());
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.value("Zobrazit", "Value", "False"), "False");

    ini.writeBool("Zobrazit", "Value", true);
    EXPECT_EQ(readAll(path), "[Zobrazit]\r\nValue=True\r\n");
    EXPECT_TRUE(ini::IniFile(path).readBool("zobrazit", "value", false));
}

TEST(IniFile, ValuesRoundTripVerbatim)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    const QStringList values = {"a=b", "x;y", "1,2,3", "  lead and trail  ", "", "\"quoted\"",
                                "Žltý kôň; č=ch", "C:\\maps\\a.vgi", "[not a section]"};
    {
        ini::IniFile ini(path);
        for (int i = 0; i < values.size(); ++i)
            ini.setValue("S", QString("k%1").arg(i), values[i]);
    }
    ini::IniFile again(path);
    for (int i = 0; i < values.size(); ++i)
        EXPECT_EQ(again.value("s", QString("K%1").arg(i), "missing"), values[i]) << i;
    EXPECT_THROW(again.setValue("S", "k", "two\r\nlines"), ini::Error);
    EXPECT_THROW(again.setValue("S", "a=b", "v"), ini::Error);
}

TEST(IniFile, WritesKeepForeignLinesAndReplaceInPlace)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    writeAll(path, "orphan=1\n[Diakritika]\n; chosen by the user\nvalue=Latin2\n\n"
                   "[Unknown]\nfoo=bar\n\n[SelectedDBGrid]\nValue=1\n");
    ini::IniFile ini(path);
    ini.setValue("DIAKRITIKA", "VALUE", "Windows1250");   // replaced in place, the key keeps its spelling
    ini.setValue("diakritika", "other", "x");             // added to the section, before the blank
    ini.setValue("PorovRok", "8001002011Large", "01.01.2011");
    ini.removeKey("selecteddbgrid", "value");
    EXPECT_EQ(readAll(path), "orphan=1\r\n[Diakritika]\r\n; chosen by the user\r\nvalue=Windows1250\r\n"
                             "other=x\r\n\r\n[Unknown]\r\nfoo=bar\r\n\r\n[SelectedDBGrid]\r\n"
                             "[PorovRok]\r\n8001002011Large=01.01.2011\r\n");
    ini::IniFile again(path);
    EXPECT_EQ(again.sections(), QStringList({"Diakritika", "Unknown", "SelectedDBGrid", "PorovRok"}));
    EXPECT_EQ(again.value("Diakritika", "value"), "Windows1250");
}

TEST(IniFile, TwoObjectsOnOneFileKeepEachOthersWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.ini");
    ini::IniFile first(path);
    ini::IniFile second(path);
    first.setValue("A", "k", "1");
    second.setValue("B", "k", "2");
    ini::IniFile again(path);
    EXPECT_EQ(again.value("a", "k"), "1");
    EXPECT_EQ(again.value("b", "k"), "2");
}

TEST(IniFile, WriteFailureIsReported)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("file"), "x");
    ini::IniFile ini(dir.filePath("file/sub/a.ini"));  // a file stands where a folder is needed
    try {
        ini.setValue("A", "k", "1");
        ADD_FAILURE() << "no error";
    } catch (const os::FileError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Súbor %1 sa nedá zapísať: priečinok %2 neexistuje.")
                                   .arg(dir.filePath("file/sub/a.ini"), dir.filePath("file/sub")));
    }
    // A folder in the file's place.
    QDir().mkpath(dir.filePath("Settings.ini"));
    try {
        ini::IniFile(dir.filePath("Settings.ini")).setValue("A", "k", "1");
        ADD_FAILURE() << "no error";
    } catch (const os::FileError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Súbor %1 sa nedá zapísať: je to priečinok, nie súbor.").arg(dir.filePath("Settings.ini")));
    }
}

// A write whose folder cannot be made, or whose file cannot be created in its folder, is told by
// why: a read-only disk, a folder without rights, an immutable folder; never as a missing folder.
// Rows whose refusal cannot be set up here (no tmpfs mounted, no immutable flag) are left out.
TEST(IniFile, AFolderThatCannotBeMadeIsToldByItsKind)
{
    QTemporaryDir dir;
    SmallDisk disk;
    const bool readOnlyDisk = disk.mounted() && disk.setReadOnly(true);
    QDir().mkpath(dir.filePath("locked"));
    QDir().mkpath(dir.filePath("frozen"));
    const QString readOnly = QStringLiteral("disk je prístupný len na čítanie");
    const QString noRights = QStringLiteral("chýba oprávnenie na prístup");
    struct Case {
        const char* name;
        QString path;
        QString reason;
        // Sets the refusal up; holds it while the result lives; nothing when it cannot be had here.
        std::function<std::shared_ptr<void>()> refuse;
    };
    const auto onReadOnlyDisk = [&]() -> std::shared_ptr<void> {
        return readOnlyDisk ? std::make_shared<int>(0) : nullptr;
    };
    const Case cases[] = {
        {"missing folder on a read-only disk", disk.path() + "/Settings/sub/a.ini", readOnly, onReadOnlyDisk},
        {"file in an existing folder of a read-only disk", disk.path() + "/a.ini", readOnly, onReadOnlyDisk},
        {"missing folder in a folder without rights", dir.filePath("locked/sub/a.ini"), noRights,
         [&]() -> std::shared_ptr<void> {
             auto folder = std::make_shared<ReadOnlyFolder>(dir.filePath("locked"));
             return folder->holds() ? folder : nullptr;
         }},
        {"missing folder in an immutable folder", dir.filePath("frozen/sub/a.ini"), noRights,
         [&]() -> std::shared_ptr<void> {
             auto folder = std::make_shared<ImmutableFile>(dir.filePath("frozen"));
             return folder->holds() ? folder : nullptr;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::shared_ptr<void> refusal = c.refuse();
        if (!refusal) {
            std::printf("[ NOTE     ] left out here: %s\n", c.name);
            continue;
        }
        try {
            ini::IniFile(c.path).setValue("A", "k", "1");
            ADD_FAILURE() << "written";
        } catch (const os::FileError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Súbor %1 sa nedá zapísať: %2.").arg(c.path, c.reason));
        }
        EXPECT_FALSE(QFileInfo::exists(c.path));
    }
}

// A disk that fills while the file is replaced, in the middle or at its last byte (still buffered
// when the write ends): the write fails as a full disk and the file stays as it was, alone.
TEST(IniFile, AFullDiskKeepsTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    writeAll(path, "[Zobrazit]\r\nValue=True\r\n");
    const QByteArray before = readAll(path);
    const qint64 newSize = before.size() + QByteArray("[Diakritika]\r\nvalue=Windows1250\r\n").size();
    for (const qint64 point : FileSizeLimit::pointsIn(newSize)) {
        SCOPED_TRACE(point);
        try {
            FileSizeLimit full(point);
            ini::IniFile(path).setValue("Diakritika", "value", "Windows1250");
            ADD_FAILURE() << "written on a full disk";
        } catch (const os::FileError& e) {
            EXPECT_EQ(e.message(), diskFullText(path));
        }
        EXPECT_EQ(readAll(path), before);
        EXPECT_EQ(folderEntries(dir.path()), QStringList{"Settings.ini"});
    }
    ini::IniFile(path).setValue("Diakritika", "value", "Windows1250");
    EXPECT_EQ(QFileInfo(path).size(), newSize);
}

// A disk that cannot write the new settings back (their sync fails, EIO): the write is told as a
// disk error naming Settings.ini, and the settings stay as they were, with nothing beside them.
TEST(IniFile, ASyncTheDiskRefusesKeepsTheFileAsItWas)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("INI/Settings.ini");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("INI")));
    writeAll(path, "[Zobrazit]\r\nValue=True\r\n");
    const QByteArray before = readAll(path);
    {
        const FailingSync failing(dir.filePath("INI"));
        try {
            ini::IniFile(path).setValue("Diakritika", "value", "Windows1250");
            ADD_FAILURE() << "written though the disk did not keep it";
        } catch (const os::FileError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Súbor %1 sa nedá zapísať: disk hlási chybu pri čítaní alebo zápise.").arg(path));
        }
        EXPECT_GT(failing.refused(), 0);
    }
    EXPECT_EQ(readAll(path), before);
    EXPECT_EQ(folderEntries(dir.filePath("INI")), QStringList{"Settings.ini"});
}

TEST(IniFile, BatchWriteLandsWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Settings.ini");
    writeAll(path, "[Zobrazit]\nValue=True\n[Diakritika]\nvalue=Latin2\n");
    ini::IniFile ini(path);
    // Two sections in one write; the foreign section stays.
    ini.setValues({{"Diakritika", "value", "Windows1250"}, {"tlacListVlastnictva", "CParCis", "False"},
                   {"tlacListVlastnictva", "EParCis", "True"}});
    EXPECT_EQ(readAll(path), "[Zobrazit]\r\nValue=True\r\n[Diakritika]\r\nvalue=Windows1250\r\n"
                             "[tlacListVlastnictva]\r\nCParCis=False\r\nEParCis=True\r\n");
    // A bad entry anywhere in the batch writes nothing, not even the entries before it.
    const QByteArray before = readAll(path);
    EXPECT_THROW(ini.setValues({{"Diakritika", "value", "Latin2"}, {"A", "bad=key", "1"}}), ini::Error);
    EXPECT_EQ(readAll(path), before);
}
