/*
 * Pins down the exact results of the CKiszolgalo helpers, odd ones included, so that a change in
 * behaviour is noticed. The text helpers are checked with plain values. The file helpers run in a
 * temporary program folder, against which relative paths are resolved, and the tests then look at
 * the disk to see what was made, kept or moved. Tests that delete also set up folders outside the
 * program folder and check that these survive. The trash tests redirect the data folder first,
 * since the trash is found through it.
 */
#include "support/LinkedFolder.h"
#include "support/SmallDisk.h"
#include "support/TempProgramFolder.h"
#include "core/CKiszolgalo.h"
#include "core/Error.h"

#include <QDir>
#include <algorithm>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// The user's data folder (and with it the trash) set for a test's lifetime.
struct DataHome
{
    // The old value is saved in the initialiser, before the body overwrites the variable. Nested
    // objects therefore unwind properly: the inner one restores the outer one's path.
    explicit DataHome(const QString& path) : old(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", path.toLocal8Bit()); }
    ~DataHome()
    {
        // An unset variable is read as a null array and must be unset again, as an empty value is
        // not the same thing.
        if (old.isNull())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", old);
    }
    QByteArray old;
};

// A file that cannot be opened gives empty bytes, so comparing with non-empty content also proves
// that the file exists.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(CKiszolgalo, SplitDelimeter1KeepsItsQuirks)
{
    // Blanks separate items just as the delimiter does, and those beside a delimiter add nothing.
    // A delimiter at the very end adds one empty item, and "a;;" still adds just one. A leading
    // delimiter opens a quoted item: in ";a;;b;" the pair in the middle becomes one ";" and the
    // last one closes the item, giving "a;b".
    struct Case { const char* input; QStringList expected; } cases[] = {
        {"a;b", {"a", "b"}},
        {"a b;c", {"a", "b", "c"}},
        {"a;b;", {"a", "b", ""}},
        {"a;;", {"a", ""}},
        {";a", {""}},          // quoted item without its closing delimiter loses its last character
        {";ab", {"a"}},
        {"a;;b;c", {"a", "b", "c"}},  // the empty field is not kept
        {";a;;b;", {"a;b"}},  // quoted, doubled delimiter read as one
        {"  x\t;y ", {"x", "y"}},
        {"", {}},
    };
    // The zero character is joined in as a QChar because a C string would end there. Splitting
    // stops at it: "b" is kept and "c" is lost.
    QStringList withNul;
    CKiszolgalo::SplitDelimeter1(u';', QString("a;b") + QChar(0) + QString(";c"), withNul);
    EXPECT_EQ(withNul, (QStringList{"a", "b"}));
    for (const Case& c : cases) {
        // The old entry must vanish, even for empty input, so the list is cleared and not appended
        // to.
        QStringList out{"stale"};
        CKiszolgalo::SplitDelimeter1(u';', QString::fromUtf8(c.input), out);
        EXPECT_EQ(out, c.expected) << c.input;
    }
}

TEST(CKiszolgalo, TextHelpers)
{
    // No character fails the test in an empty text, so it passes; callers that need a number must
    // check for emptiness themselves.
    EXPECT_TRUE(CKiszolgalo::IsDigit(""));
    EXPECT_TRUE(CKiszolgalo::IsDigit("0123456789"));
    EXPECT_FALSE(CKiszolgalo::IsDigit("12a"));
    EXPECT_FALSE(CKiszolgalo::IsDigit(QString::fromUtf8("١٢")));  // Arabic-Indic digits are not digits here
    EXPECT_FALSE(CKiszolgalo::IsDigit(" 1"));

    const QStringList list{"CisloParcely", "CLV"};
    EXPECT_EQ(CKiszolgalo::StringToCaseSelect("CLV", list), 1);
    // The entry CLV is found although the text is longer and in lower case. By the same rule an
    // empty entry matches XYZ below, at index 1.
    EXPECT_EQ(CKiszolgalo::StringToCaseSelect("clvx", list), 1);
    EXPECT_EQ(CKiszolgalo::StringToCaseSelect("cisloparcely", list), 0);
    EXPECT_EQ(CKiszolgalo::StringToCaseSelect("XYZ", list), -1);
    EXPECT_EQ(CKiszolgalo::StringToCaseSelect("XYZ", {"A", "", "B"}), 1);
    // only a..z are upper-cased
    EXPECT_EQ(CKiszolgalo::StringToCaseSelect(QString::fromUtf8("čislo"), {QString::fromUtf8("ČISLO")}), -1);

    // The filler is repeated as often as characters are missing, here 5 - 2 = 3 times; a text
    // already long enough stays whole. The count ignores the filler's own length: "ab" before "x"
    // for width 3 is added 3 - 1 = 2 times, giving five characters.
    EXPECT_EQ(CKiszolgalo::nullavalKitoltesAtextElejen("0", "12", 5), "00012");
    EXPECT_EQ(CKiszolgalo::fillOustartText("0", "123456", 5), "123456");
    EXPECT_EQ(CKiszolgalo::fillOustartText("ab", "x", 3), "ababx");
    // The last argument chooses the side: true pads on the right, false on the left. Unlike the
    // fill helpers, this one also cuts, so ten characters at width 4 leave "Info".
    EXPECT_EQ(CKiszolgalo::StringPad("Firma", " ", 8, true), "Firma   ");
    EXPECT_EQ(CKiszolgalo::StringPad("Firma", "*", 8, false), "***Firma");
    EXPECT_EQ(CKiszolgalo::StringPad("Informácie", " ", 4, true), "Info");

    // The name ends at its first dot, not the last, and a name without a dot gives an empty
    // result.
    EXPECT_EQ(CKiszolgalo::getFileName("/maps/a.b.vgi"), "a");
    EXPECT_EQ(CKiszolgalo::getFileName("/maps/readme"), "");
    EXPECT_EQ(CKiszolgalo::getFileName(""), "");
    EXPECT_EQ(CKiszolgalo::getFileName("x.vgi"), "x");

    // Positions count from 1, so the slashes stand at 3, 5 and 7, and 0 means that none was found.
    // With 0 and 5 the answer is 5, not the earlier slash at 3.
    EXPECT_EQ(CKiszolgalo::getPositonString("/", "C:/a/b/c", 0, 5), 5);
    EXPECT_EQ(CKiszolgalo::getPositonString("/", "C:/a/b/c", 6, 7), 7);
    EXPECT_EQ(CKiszolgalo::getPositonString("/", "C:/a/b/c", 8, 20), 0);
    EXPECT_EQ(CKiszolgalo::getPositonString("/", "abc", 0, 5), 0);

    EXPECT_EQ(CKiszolgalo::getBooleanInString(true), "True");
    EXPECT_EQ(CKiszolgalo::getDateFormat(), "dd.MM.yyyy");
    // The triangle points down, with its tip at x 80 midway between 70 and 90. It sits at the
    // right end of the header, whose edge is at 10 + 90 = 100.
    EXPECT_EQ(CKiszolgalo::headerTriangle(QRect(10, 40, 90, 30)),
              QPolygon({QPoint(90, 10), QPoint(70, 10), QPoint(80, 30)}));
}

TEST(CKiszolgalo, MakeDirCreatesNestedFoldersBelowTheProgramFolderAndReportsFailure)
{
    TempProgramFolder folder(false);
    // The missing parent "Data" is made as well, and the closing slash does no harm.
    CKiszolgalo::MakeDir("Data/x/y/");
    EXPECT_TRUE(QFileInfo(folder.file("Data/x/y")).isDir());
    CKiszolgalo::MakeDir("Data/x");  // exists: nothing happens
    const QString absolute = folder.file("abs/olute");
    CKiszolgalo::MakeDir(absolute);
    EXPECT_TRUE(QFileInfo(absolute).isDir());

    // A plain file where the parent folder should be makes the creation fail whatever rights the
    // account has.
    folder.write("file", "x");
    try {
        CKiszolgalo::MakeDir("file/sub");
        FAIL() << "no error";
    } catch (const core::Error& e) {
        EXPECT_TRUE(e.message().startsWith("CKiszolgalo.MakeDir Error - ")) << e.message().toStdString();
    }
}

TEST(CKiszolgalo, DeleteDirectoryActsOnlyInsideTheProgramFolderAndNeverFollowsLinks)
{
    TempProgramFolder folder(false);
    QTemporaryDir outside;
    // Opening for writing creates the empty file; the temporary object closes it at the end of the
    // statement.
    QFile(outside.filePath("keep.txt")).open(QIODevice::WriteOnly);

    folder.write("Database/x/a.txt", "a");
    folder.write("Database/x/sub/b.txt", "b");
    ASSERT_TRUE(QFile::link(outside.path(), folder.file("Database/x/sub/link")));

    // Without the second argument set, a folder that has content is refused and nothing in it is
    // touched.
    EXPECT_FALSE(CKiszolgalo::DeleteDirectory("Database/x", false));
    EXPECT_TRUE(QFileInfo::exists(folder.file("Database/x/a.txt")));

    // The link inside goes with the tree, while the file behind it must remain.
    EXPECT_TRUE(CKiszolgalo::DeleteDirectory("Database/x", true));
    EXPECT_FALSE(QFileInfo::exists(folder.file("Database/x")));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep.txt")));

    // outside the program folder, the folder itself, climbing out, a link at the top
    ASSERT_TRUE(QFile::link(outside.path(), folder.file("toOutside")));
    for (const QString& p : {outside.path(), folder.path(), QString("Database/../.."), QString(""),
                             QString("toOutside")})
        EXPECT_FALSE(CKiszolgalo::DeleteDirectory(p, true)) << p.toStdString();
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep.txt")));
    // A refused path comes back as an empty string, which callers have to check before using it.
    EXPECT_EQ(CKiszolgalo::insideProgramFolder("Database/../.."), QString());
}

TEST(CKiszolgalo, WriteFileAppendsUtf8LinesWithCrLf)
{
    TempProgramFolder folder(false);
    CKiszolgalo::WriteFile("INSERT ČKU", "transactionText.txt");
    CKiszolgalo::WriteFile("druhý", "transactionText.txt");
    // Comparing bytes checks the encoding and the line ends together; the second call must not
    // overwrite the first line.
    EXPECT_EQ(readAll(folder.file("transactionText.txt")), QString("INSERT ČKU\r\ndruhý\r\n").toUtf8());

    QDir().mkpath(folder.file("aFolder"));
    try {
        CKiszolgalo::WriteFile("x", "aFolder");
        FAIL() << "no error";
    } catch (const core::Error& e) {
        EXPECT_EQ(e.message(), QStringLiteral("CKiszolgalo.WriteFile FileError - Súbor %1 sa nedá zapísať: je to "
                                              "priečinok, nie súbor.").arg(folder.file("aFolder")));
    }
}

TEST(CKiszolgalo, CopyDirCopiesFilesOnlyAndRenamesOnCollision)
{
    TempProgramFolder folder(false);
    folder.write("tempDir/a.txt", "new a");
    folder.write("tempDir/b.ini", "b");
    folder.write("tempDir/sub/c.txt", "c");
    folder.write("target/a.txt", "old a");

    // On a collision the existing file wins and the new one gets " (2)" before its extension. The
    // pattern does not take the folder "sub" along.
    EXPECT_TRUE(CKiszolgalo::CopyDir("tempDir/*.*", "target"));
    EXPECT_EQ(readAll(folder.file("target/a.txt")), "old a");
    EXPECT_EQ(readAll(folder.file("target/a (2).txt")), "new a");
    EXPECT_TRUE(QFileInfo::exists(folder.file("target/b.ini")));
    EXPECT_FALSE(QFileInfo::exists(folder.file("target/sub")));

    // Without a wildcard the second argument names the target file itself, so b.ini arrives as
    // x.ini. A missing source is answered with false, not with an exception.
    EXPECT_TRUE(CKiszolgalo::CopyDir("tempDir/b.ini", "Reporty/x.ini"));
    EXPECT_EQ(readAll(folder.file("Reporty/x.ini")), "b");
    EXPECT_FALSE(CKiszolgalo::CopyDir("tempDir/missing.ini", "Reporty/y.ini"));
}

TEST(CKiszolgalo, VersionInformationListsPaddedSortedItems)
{
    QStringList lines{"stale"};
    // Item 3 is asked for twice, so six numbers may give five lines at most.
    CKiszolgalo::VersionInformation(lines, {8, 2, 3, 5, 7, 3});
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_LE(lines.size(), 5);
    QStringList sorted = lines;
    std::sort(sorted.begin(), sorted.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(lines, sorted);
    // Labels are padded to 14 characters: "Súbor verzia" has 12 and gets two blanks, then " = "
    // starts at index 14.
    for (const QString& line : lines)
        EXPECT_EQ(line.indexOf(" = "), 14) << line.toStdString();
    EXPECT_TRUE(lines.contains("Súbor verzia   = " + CKiszolgalo::GetAppVersion()));
    EXPECT_EQ(CKiszolgalo::GetAppVersion().count(u'.'), 3);
}

TEST(CKiszolgalo, DelTreeTrashesOnlyInsideTheProgramFolder)
{
    QTemporaryDir home;
    // Must be set before anything is deleted, or the folders would land in the real trash of
    // whoever runs the tests.
    DataHome data(home.filePath("data"));
    TempProgramFolder folder(false);
    folder.write("Database/12345678_1/a.add", "x");
    EXPECT_TRUE(CKiszolgalo::DelTree("Database/12345678_1"));
    EXPECT_FALSE(QFileInfo::exists(folder.file("Database/12345678_1")));
    EXPECT_TRUE(QFileInfo::exists(home.filePath("data/Trash/files/12345678_1/a.add")));

    QTemporaryDir outside;
    QString why;
    // The reason is written through the optional pointer; the call for the missing folder below
    // does without it.
    EXPECT_FALSE(CKiszolgalo::DelTree(outside.path(), &why));
    EXPECT_EQ(why, outside.path() + " nie je v priečinku programu");
    EXPECT_TRUE(QFileInfo(outside.path()).isDir());
    EXPECT_FALSE(CKiszolgalo::DelTree("Database/missing"));
    EXPECT_EQ(CKiszolgalo::insideProgramFolder("Database/../.."), "");
    EXPECT_EQ(CKiszolgalo::insideProgramFolder(folder.path()), "");

    // No trash can be made: the reason, in the user's words; the folder stays.
    folder.write("Database/12345678_2/a.add", "x");
    // The data folder is now INI, where a plain file takes the name Trash, so the folders of the
    // trash cannot be made. This object is destroyed before the outer one, so the original setting
    // comes back last.
    DataHome blocked(folder.file("INI"));
    folder.write("INI/Trash", "not a folder");
    EXPECT_FALSE(CKiszolgalo::DelTree("Database/12345678_2", &why));
    EXPECT_EQ(why, "kôš " + folder.file("INI/Trash") + " sa nedá pripraviť: v ceste je súbor namiesto priečinka");
    EXPECT_TRUE(QFileInfo::exists(folder.file("Database/12345678_2/a.add")));
}

// Database kept on another disk, a link in the program folder: its folders count as the
// program's, go to the trash of that disk under their own name (a folder that is a link goes as
// the link, its target untouched), and a trash the full disk cannot take is told so.
TEST(CKiszolgalo, DelTreeWorksThroughADatabaseFolderKeptElsewhere)
{
    QTemporaryDir home;
    DataHome data(home.filePath("data"));
    SmallDisk disk;
    QTemporaryDir elsewhere;  // where mounting is refused: a folder of the same disk
    TempProgramFolder folder(false);
    folder.write("Database/12345678_1/a.add", "x");
    folder.write("INI/Settings.ini", "x");
    ASSERT_TRUE(moveAndLink(folder.file("Database"), (disk.mounted() ? disk.path() : elsewhere.path()) + "/Database"));
    // A mounted disk has a trash of its own at its top, named after the user's id; otherwise the
    // folder stays on the home trash's disk and goes there.
    const QString trash = disk.mounted() ? disk.path() + "/.Trash-" + QString::number(getuid()) : home.filePath("data/Trash");

    const QString area = folder.file("Database/12345678_1");
    // The result keeps the path through the link instead of resolving it, and drops the closing
    // slash. The trash record further down needs this same path.
    EXPECT_EQ(CKiszolgalo::insideProgramFolder("Database/12345678_1/"), area);
    // A step up behind the link leads where the link's target is, not back into the program.
    EXPECT_EQ(CKiszolgalo::insideProgramFolder("Database/../INI/Settings.ini"), "");
    QString why;
    ASSERT_TRUE(CKiszolgalo::DelTree("Database/12345678_1", &why)) << why.toStdString();
    EXPECT_FALSE(QFileInfo::exists(area));
    EXPECT_TRUE(QFileInfo::exists(trash + "/files/12345678_1/a.add"));
    // Restoring from the trash puts it back through the link.
    EXPECT_TRUE(readAll(trash + "/info/12345678_1.trashinfo").contains("\nPath=" + QFile::encodeName(area) + "\n"));

    QTemporaryDir target;
    QFile::link(target.path(), folder.file("Database/12345678_2"));
    writeFileWithFolders(target.filePath("b.add"), "y");
    ASSERT_TRUE(CKiszolgalo::DelTree("Database/12345678_2", &why)) << why.toStdString();
    // The link itself was moved; had it been followed, a real folder would be here and b.add would
    // be gone from its target.
    EXPECT_TRUE(QFileInfo(trash + "/files/12345678_2").isSymLink());
    EXPECT_EQ(readAll(target.filePath("b.add")), "y");

    // The skip leaves the test here, so the checks above have run either way.
    if (!disk.mounted())
        GTEST_SKIP() << "no small disk could be mounted here to fill";
    // The file has to be written before the disk is filled, since afterwards there would be no
    // room for it.
    folder.write("Database/12345678_3/c.add", "z");
    ASSERT_TRUE(disk.fill());
    EXPECT_FALSE(CKiszolgalo::DelTree("Database/12345678_3", &why));
    EXPECT_TRUE(why.endsWith(": na disku nie je dosť miesta")) << why.toStdString();
    // A failed move must leave the folder complete, with its content unchanged.
    EXPECT_EQ(readAll(folder.file("Database/12345678_3/c.add")), "z");
    disk.release();
}
