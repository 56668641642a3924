#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>
#include <vector>

// Conversions of the cadastre's imported text and the small routines with which the importers
// take fields apart. Stateless; any thread.
//
// Text of the cadastre's files is read "as read": its bytes decoded as Windows-1250. Text that
// was written in CP852 gets the Latin 2 conversion: the bytes are taken back from the text as read
// (exact, every Windows-1250 byte decodes to its own character) and decoded as CP852 with the
// full 256-byte table. For the 35 letters of the historical letter table this gives the same
// letters; for the CP852 letters that table missed (ŕ, Ŕ, Ô, ů, ...) it gives the right ones.
namespace textconv {

// The code-page setting: true when [Diakritika] value of INI/Settings.ini is exactly "Latin2"
// (case-sensitive); a missing file or key counts as "Latin2".
bool readLatin2Setting();

// The historical letter table in a single pass: each character that is a key of the table
// (the ISO-8859-2 character of a CP852 byte) becomes the CP852 letter; all others stay. Not
// idempotent (í becomes Ý), so a field is converted once at most.
QString decodeCp852Letters(const QString& text);
// Decodes bytes as ISO-8859-2 and returns them as UTF-8.
QByteArray latin2ToUtf8(const QByteArray& bytes);

// Appends the change number (all but the last two characters) and the two-digit year. Two
// characters give an empty number; one character gives it as both. An empty text or no list
// leaves the list untouched.
void SplitPVZ(const QString& pvz, QStringList* list);
// Appends stem, three-character subdivision and one-character part, with the short-input rules
// of the parcel-number code. An empty text or no list leaves the list untouched.
void splitParcelNumber(const QString& number, QStringList* list);
// Clears the list and fills it with the pieces of the line, empty pieces kept; an empty line
// gives no piece.
void splitAtSeparator(QChar separator, const QString& line, QStringList* list);
// The same split as views into line (valid while line lives); the vector is cleared first.
void splitAtSeparator(QChar separator, QStringView line, std::vector<QStringView>* pieces);
// Every NUL character becomes a blank.
QString nulToBlank(const QString& line);

// Every apostrophe becomes a blank.
QString apostrophesToBlanks(QString text);
// The Latin 2 conversion of a text as read (see above), with apostrophes made blanks first, in
// one pass.
QString latin2ConversionBlanked(QStringView asRead);

// The pieces of SplitPVZ (number, year) and of splitParcelNumber (stem, subdivision, part) as
// views into the text; an empty text gives empty pieces.
std::array<QStringView, 2> pvzPieces(QStringView pvz);
std::array<QStringView, 3> parcelNumberPieces(QStringView number);

} // namespace textconv
