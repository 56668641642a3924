#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <array>

namespace text {

// The three 8-bit code pages of the cadastre's data, as 256-entry byte tables of our own: Qt and
// iconv miss or reject some of their bytes. Bytes 0x00-0x7F are ASCII in all three.
//
// Every byte decodes to one character, and no two bytes of one page to the same character, so
// encode(decode(bytes)) gives the bytes back for every byte value. Windows-1250 leaves the bytes
// 0x81, 0x83, 0x88, 0x90 and 0x98 undefined; they decode to the C1 control character of the same
// value (U+0081 ...), as Windows itself does. A character that a page cannot encode becomes
// kUnmappable ('?').
//
// Stateless and thread-safe.
enum class CodePage { Cp852, Iso8859_2, Windows1250 };

inline constexpr char kUnmappable = '?';

// The character of every byte of a code page.
const std::array<char16_t, 256>& byteTable(CodePage page);

QString decode(CodePage page, QByteArrayView bytes);
QByteArray encode(CodePage page, QStringView text);
// The byte of a character, or -1 when the page has none.
int encodeChar(CodePage page, char16_t ch);

inline QString decodeCp852(QByteArrayView bytes) { return decode(CodePage::Cp852, bytes); }
inline QByteArray encodeCp852(QStringView text) { return encode(CodePage::Cp852, text); }
inline QString decodeIso8859_2(QByteArrayView bytes) { return decode(CodePage::Iso8859_2, bytes); }
inline QString decodeWindows1250(QByteArrayView bytes) { return decode(CodePage::Windows1250, bytes); }
inline QByteArray encodeWindows1250(QStringView text) { return encode(CodePage::Windows1250, text); }

} // namespace text
