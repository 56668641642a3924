/*
 * Checks the text helpers of the import with literal inputs and results: recoding misread letters,
 * cutting numbers and lines into pieces, blanking NULs and reading the diacritics setting. For the
 * CP852 cases, bytes first pass through fromCp1250Bytes and the conversion must then recover the
 * CP852 letters from that text. The tests share no state, and the last one writes its settings
 * file in a temporary program folder.
 */
#include "import/TextConversions.h"

#include "platform/text/CodePages.h"
#include "support/TempProgramFolder.h"

#include <gtest/gtest.h>

using namespace textconv;

namespace {
// Makes the misread text the conversion starts from: CP852 byte 0xE7 (š) read as Windows-1250
// becomes ç.
QString fromCp1250Bytes(const QByteArray& b) { return text::decodeWindows1250(b); }
}

// The Latin 2 conversion over every byte: ASCII unchanged but the apostrophe (a blank), the 35
// bytes of the letter table give its letters (the chain traps among them), the rest their CP852
// letters.
TEST(TextConversions, Latin2ConversionOfEveryByte)
{
    struct Letter { unsigned char byte; char16_t letter; };
    const Letter letterTable[] = {
        {0x81, u'ü'}, {0x82, u'é'}, {0x84, u'ä'}, {0x8E, u'Ä'}, {0x90, u'É'}, {0x91, u'Ĺ'},
        {0x92, u'ĺ'}, {0x93, u'ô'}, {0x94, u'ö'}, {0x95, u'Ľ'}, {0x96, u'ľ'}, {0x99, u'Ö'},
        {0x9A, u'Ü'}, {0x9B, u'Ť'}, {0x9C, u'ť'}, {0x9F, u'č'}, {0xA0, u'á'}, {0xA1, u'í'},
        {0xA2, u'ó'}, {0xA3, u'ú'}, {0xA6, u'Ž'}, {0xA7, u'ž'}, {0xAC, u'Č'}, {0xB5, u'Á'},
        {0xD2, u'Ď'}, {0xD4, u'ď'}, {0xD5, u'Ň'}, {0xD6, u'Í'}, {0xE0, u'Ó'}, {0xE5, u'ň'},
        {0xE6, u'Š'}, {0xE7, u'š'}, {0xE9, u'Ú'}, {0xEC, u'ý'}, {0xED, u'Ý'},
    };
    for (int b = 0; b < 256; ++b) {
        const QByteArray byte(1, char(b));
        const QString converted = latin2ConversionBlanked(fromCp1250Bytes(byte));
        ASSERT_EQ(converted.size(), 1);
        if (b < 0x80) {
            EXPECT_EQ(converted[0].unicode(), b == '\'' ? ' ' : b);
        } else {
            // Holds for all 128 upper bytes, so the Windows-1250 step may not merge or drop any of
            // them, even those that code page leaves unassigned, such as 0x81.
            EXPECT_EQ(converted, text::decodeCp852(byte)) << b;
        }
    }
    // The loop above only compares two decoders; these literals would also catch an error common
    // to both.
    for (const Letter& l : letterTable)
        EXPECT_EQ(latin2ConversionBlanked(fromCp1250Bytes(QByteArray(1, char(l.byte)))), QString(QChar(l.letter)))
            << int(l.byte);
    // Letters the historical letter table (decodeCp852Letters) misses.
    EXPECT_EQ(latin2ConversionBlanked(fromCp1250Bytes("\xEA\xE8\xE2\x85")), QStringLiteral("ŕŔÔů"));
    // The phrase of the cadastre's rights, written in CP852.
    EXPECT_EQ(latin2ConversionBlanked(fromCp1250Bytes("\xD2" "al\xE7ie vlastn\xA1" "cke pr\xA0va")),
              QStringLiteral("Ďalšie vlastnícke práva"));
}

TEST(TextConversions, LetterTableIsOnePassAndNotIdempotent)
{
    // Chained keys: é is a result (of U+0082) and a key (for Ú); one pass gives é.
    EXPECT_EQ(decodeCp852Letters(QStringLiteral("\u0082\u0092\u0096\u0099\u0104\u0150")), QStringLiteral("éĺľÖíŇ"));
    // Both letters are keys as well as results, so decoding text twice spoils it: U+0082 gives é,
    // and a second pass would give Ú.
    EXPECT_EQ(decodeCp852Letters(QStringLiteral("íé")), QStringLiteral("ÝÚ"));
    EXPECT_EQ(decodeCp852Letters(QString()), QString());
    // Latin 2 is ISO 8859-2 here: 0xB5 is ľ, while the CP852 conversion above turns the same byte
    // into Á.
    EXPECT_EQ(latin2ToUtf8(QByteArray("\xB5\xA9")), QStringLiteral("ľŠ").toUtf8());
}

TEST(TextConversions, SplitsKeepTheirShortInputRules)
{
    struct Case { const char* in; QStringList pvz; QStringList parcel; };
    // SplitPVZ cuts off the last two characters, splitParcelNumber the last one and the three
    // before it. When too few remain, the leading piece repeats them: "123" leaves "12" before its
    // last digit, giving "12", "12", "3".
    const Case cases[] = {
        {"123456789", {"1234567", "89"}, {"12345", "678", "9"}},
        {"12345", {"123", "45"}, {"1", "234", "5"}},
        {"1234", {"12", "34"}, {"", "123", "4"}},
        {"123", {"1", "23"}, {"12", "12", "3"}},
        {"45", {"", "45"}, {"4", "4", "5"}},
        {"7", {"7", "7"}, {"", "", "7"}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        // The "x" must survive: SplitPVZ appends to the list, whereas splitAtSeparator below
        // replaces its contents.
        QStringList pvz{"x"};
        SplitPVZ(QString::fromLatin1(c.in), &pvz);
        EXPECT_EQ(pvz, QStringList{"x"} + c.pvz) << c.in;
        QStringList parcel;
        splitParcelNumber(QString::fromLatin1(c.in), &parcel);
        EXPECT_EQ(parcel, c.parcel) << c.in;
    }
    SplitPVZ(QStringLiteral("12"), nullptr);  // no list: nothing happens

    struct Sep { const char* line; QStringList pieces; };
    // Three separators give four pieces, empty ones included; only an empty line gives none.
    const Sep seps[] = {{"", {}}, {"a;b", {"a", "b"}}, {"a;", {"a", ""}}, {";", {"", ""}}, {";a;;b", {"", "a", "", "b"}}};
    for (const Sep& s : seps) {
        QStringList list{"old"};
        splitAtSeparator(QChar(';'), QString::fromLatin1(s.line), &list);
        EXPECT_EQ(list, s.pieces) << s.line;
    }
    EXPECT_EQ(nulToBlank(QString()), QString());
    // The explicit length 3 keeps the text from ending at its NUL.
    EXPECT_EQ(nulToBlank(QString::fromLatin1("a\0b", 3)), QStringLiteral("a b"));
}

TEST(TextConversions, SettingIsLatin2OnlyWhenExactlySo)
{
    TempProgramFolder folder(false);
    EXPECT_TRUE(readLatin2Setting());  // no file
    folder.write("INI/Settings.ini", "[Other]\r\nvalue=x\r\n");
    EXPECT_TRUE(readLatin2Setting());  // no key
    // A missing setting means Latin 2, but a present value must match exactly, case included.
    const std::pair<const char*, bool> cases[] = {{"Latin2", true}, {"latin2", false}, {"Windows1250", false}};
    for (const auto& [value, latin2] : cases) {
        folder.write("INI/Settings.ini", QByteArray("[diakritika]\r\nVALUE=") + value + "\r\n");
        EXPECT_EQ(readLatin2Setting(), latin2) << value;
    }
}
