/*
 * Checks the three code pages in both directions: whole tables first, then single letters against
 * fixed byte values, then characters that a page can't hold. The round trip alone would accept a
 * table with two letters swapped in both directions, which is why the fixed pairs are needed as
 * well.
 */
#include "platform/text/CodePages.h"

#include <QSet>
#include <gtest/gtest.h>

using text::CodePage;

namespace {
// A page missing from this list is not covered by the round trip test.
constexpr CodePage kPages[] = {CodePage::Cp852, CodePage::Iso8859_2, CodePage::Windows1250};
}

TEST(CodePages, EveryByteDecodesToItsOwnCharacterAndRoundTrips)
{
    QByteArray all;
    // The counter is an int because an 8-bit one would wrap before reaching 256 and never end the
    // loop.
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    for (CodePage page : kPages) {
        const QString decoded = text::decode(page, all);
        ASSERT_EQ(decoded.size(), 256);
        QSet<QChar> seen(decoded.begin(), decoded.end());
        // 256 distinct characters mean that no two bytes share one, without which encoding could
        // not give back the original bytes.
        EXPECT_EQ(seen.size(), 256) << int(page);
        for (int b = 0; b < 0x80; ++b)
            EXPECT_EQ(decoded[b].unicode(), b);
        EXPECT_EQ(text::encode(page, decoded), all) << int(page);
    }
}

TEST(CodePages, SlovakAndCzechLettersPerPage)
{
    struct Case { CodePage page; unsigned char byte; char16_t ch; };
    const Case cases[] = {
        {CodePage::Cp852, 0xEA, u'ŕ'}, {CodePage::Cp852, 0xE8, u'Ŕ'}, {CodePage::Cp852, 0xE2, u'Ô'},
        {CodePage::Cp852, 0x85, u'ů'}, {CodePage::Cp852, 0xD4, u'ď'}, {CodePage::Cp852, 0xD2, u'Ď'},
        {CodePage::Cp852, 0x96, u'ľ'}, {CodePage::Cp852, 0xE7, u'š'}, {CodePage::Cp852, 0xA6, u'Ž'},
        {CodePage::Iso8859_2, 0xB5, u'ľ'}, {CodePage::Iso8859_2, 0xB9, u'š'}, {CodePage::Iso8859_2, 0xEF, u'ď'},
        {CodePage::Iso8859_2, 0x85, u'\u0085'}, {CodePage::Iso8859_2, 0xA1, u'Ą'},
        {CodePage::Windows1250, 0xBE, u'ľ'}, {CodePage::Windows1250, 0x9A, u'š'}, {CodePage::Windows1250, 0x8E, u'Ž'},
        {CodePage::Windows1250, 0x80, u'€'}, {CodePage::Windows1250, 0xE0, u'ŕ'},
        // Undefined in Windows-1250: the C1 control of the same value.
        {CodePage::Windows1250, 0x81, u'\u0081'}, {CodePage::Windows1250, 0x98, u'\u0098'},
    };
    for (const Case& c : cases) {
        const char b = static_cast<char>(c.byte);
        // The view has an explicit length of 1, so the single byte needs no terminating zero.
        EXPECT_EQ(text::decode(c.page, QByteArrayView(&b, 1)), QString(QChar(c.ch))) << int(c.page) << " " << int(c.byte);
        EXPECT_EQ(text::encode(c.page, QString(QChar(c.ch))), QByteArray(1, b));
    }
}

TEST(CodePages, CharactersOutsideThePageBecomeQuestionMarks)
{
    // In Cp852 "ž" is 0xA7, while "€" has no place there and becomes "?".
    EXPECT_EQ(text::encodeCp852(u"a€ž"), QByteArray("a?\xA7"));
    EXPECT_EQ(text::encode(CodePage::Iso8859_2, u"\u4E2D"), QByteArray("?"));
    // Byte 0x85 is taken by another character in Windows-1250, so U+0085 has no byte there.
    // encodeChar reports that as -1, where encode would write "?".
    EXPECT_EQ(text::encodeChar(CodePage::Windows1250, u'\u0085'), -1);
    EXPECT_EQ(text::encodeChar(CodePage::Cp852, u'ů'), 0x85);
    EXPECT_TRUE(text::decodeWindows1250("").isEmpty());
}
