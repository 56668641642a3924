/*
 * Turns imported text into its proper letters and cuts fields into pieces. Two paths lead from
 * CP852 text to letters: decodeCp852Letters swaps single characters by a table of pairs, while
 * latin2ConversionBlanked goes back to the byte and decodes that. The splitters that append to a
 * QStringList copy the pieces found by the functions that return or fill views, so the cutting
 * rules stand in one place. The functions keep no state between calls.
 */
#include "import/TextConversions.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/text/CodePages.h"

namespace textconv {

bool readLatin2Setting()
{
    const ini::IniFile settings(os::ProgramFolder::file(files::SettingsIni));
    return settings.value(QStringLiteral("Diakritika"), QStringLiteral("value"), QStringLiteral("Latin2"))
        == QLatin1String("Latin2");
}

QString decodeCp852Letters(const QString& text)
{
    struct Entry { char16_t key; char16_t letter; };
    static constexpr Entry kTable[] = {
        {0x0081, 0x00FC}, {0x0082, 0x00E9}, {0x0084, 0x00E4}, {0x008E, 0x00C4}, {0x0090, 0x00C9},
        {0x0091, 0x0139}, {0x0092, 0x013A}, {0x0093, 0x00F4}, {0x0094, 0x00F6}, {0x0095, 0x013D},
        {0x0096, 0x013E}, {0x0099, 0x00D6}, {0x009A, 0x00DC}, {0x009B, 0x0164}, {0x009C, 0x0165},
        {0x009F, 0x010D}, {0x00A0, 0x00E1}, {0x0104, 0x00ED}, {0x02D8, 0x00F3}, {0x0141, 0x00FA},
        {0x015A, 0x017D}, {0x00A7, 0x017E}, {0x0179, 0x010C}, {0x013E, 0x00C1}, {0x0147, 0x010E},
        {0x00D4, 0x010F}, {0x0150, 0x0147}, {0x00D6, 0x00CD}, {0x0155, 0x00D3}, {0x013A, 0x0148},
        {0x0107, 0x0160}, {0x00E7, 0x0161}, {0x00E9, 0x00DA}, {0x011B, 0x00FD}, {0x00ED, 0x00DD},
    };
    QString out = text;
    // One pass: a replaced letter is never looked up again (é is both a result and a key).
    for (QChar& c : out) {
        const char16_t u = c.unicode();
        // No key of the table lies below 0x80, so plain ASCII skips the linear search.
        if (u < 0x80)
            continue;
        for (const Entry& e : kTable)
            if (e.key == u) {
                c = QChar(e.letter);
                break;
            }
    }
    return out;
}

QByteArray latin2ToUtf8(const QByteArray& bytes)
{
    return text::decodeIso8859_2(bytes).toUtf8();
}

std::array<QStringView, 2> pvzPieces(QStringView pvz)
{
    if (pvz.isEmpty())
        return {};
    if (pvz.size() == 1)
        return {pvz, pvz};
    // "12315" gives "123" and "15". The length is at least 2 here, which first(size - 2) and
    // last(2) need.
    return {pvz.first(pvz.size() - 2), pvz.last(2)};
}

std::array<QStringView, 3> parcelNumberPieces(QStringView number)
{
    const qsizetype n = number.size();
    if (n == 0)
        return {};
    const QStringView part = number.last(1);
    // "123450010" gives "12345", "001" and "0". With exactly four characters the stem is empty:
    // "0010" gives "", "001" and "0".
    if (n >= 4)
        return {number.first(n - 4), number.sliced(n - 4, 3), part};
    if (n >= 2) {
        // Too short for a subdivision: what precedes the part stands for both.
        const QStringView stem = number.first(n - 1);
        // "123" gives "12", "12" and "3".
        return {stem, stem, part};
    }
    return {QStringView(), QStringView(), part};
}

void SplitPVZ(const QString& pvz, QStringList* list)
{
    if (!list || pvz.isEmpty())
        return;
    try {
        // The pieces are views into pvz, so they are copied with toString before they go into the
        // caller's list.
        const auto pieces = pvzPieces(pvz);
        list->append(pieces[0].toString());
        list->append(pieces[1].toString());
    } catch (const std::exception& e) {
        throw core::Error(core::withContext(core::Context::ClassFirst, e, QStringLiteral("SplitPVZ")));
    }
}

void splitParcelNumber(const QString& number, QStringList* list)
{
    if (!list || number.isEmpty())
        return;
    for (QStringView piece : parcelNumberPieces(number))
        list->append(piece.toString());
}

void splitAtSeparator(QChar separator, QStringView line, std::vector<QStringView>* pieces)
{
    if (!pieces)
        return;
    // Clearing comes before the test for an empty line, so pieces of an earlier line never remain.
    // The vector keeps its capacity, which lets a caller reuse it line after line.
    pieces->clear();
    if (line.isEmpty())
        return;
    qsizetype start = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == separator) {
            pieces->push_back(line.sliced(start, i - start));
            start = i + 1;
        }
    }
    // The last piece has no separator behind it and is added here. After a closing separator start
    // equals the size and the piece is empty: "a;" gives "a" and "".
    pieces->push_back(line.sliced(start));
}

void splitAtSeparator(QChar separator, const QString& line, QStringList* list)
{
    if (!list)
        return;
    std::vector<QStringView> pieces;
    splitAtSeparator(separator, QStringView(line), &pieces);
    list->clear();
    for (QStringView piece : pieces)
        list->append(piece.toString());
}

QString nulToBlank(const QString& line)
{
    // Without a NUL the text is returned as it came, sharing its data instead of making a copy.
    if (!line.contains(QChar(0)))
        return line;
    QString out = line;
    out.replace(QChar(0), QChar(' '));
    return out;
}

QString latin2ConversionBlanked(QStringView asRead)
{
    const auto& cp852 = text::byteTable(text::CodePage::Cp852);
    // The buffer starts uninitialised, which holds only because the loop writes one character for
    // each one read.
    QString out(asRead.size(), Qt::Uninitialized);
    QChar* dst = out.data();
    for (qsizetype i = 0; i < asRead.size(); ++i) {
        char16_t c = asRead[i].unicode();
        if (c == u'\'')
            c = u' ';
        if (c >= 0x80) {
            // Example: byte 0x82 was read as U+201A; encoding gives 0x82 back, and CP852 has é
            // there. A negative result means Windows-1250 lacks the character, and the replacement
            // byte is looked up instead.
            const int b = text::encodeChar(text::CodePage::Windows1250, c);
            c = cp852[b < 0 ? uchar(text::kUnmappable) : uchar(b)];
        }
        dst[i] = QChar(c);
    }
    return out;
}

QString apostrophesToBlanks(QString text)
{
    text.replace(QChar('\''), QChar(' '));
    return text;
}

} // namespace textconv
