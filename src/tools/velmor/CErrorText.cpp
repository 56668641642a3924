/*
 * Loads a table of codes and texts from a semicolon-separated file, once, during construction.
 * Each line is split as raw bytes and only its text field is decoded afterwards, because the file
 * mixes two code pages. A missing file gives an empty table, while a failure to open or read is
 * logged and raised again with its class name in the text.
 */
#include "tools/velmor/CErrorText.h"

#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/os/FileErrors.h"
#include "platform/os/ProgramFolder.h"
#include "platform/text/CodePages.h"
#include "tools/common/TFErrorMsg.h"

#include <QFile>
#include <QStringList>

CErrorText::CErrorText() : CErrorText(os::ProgramFolder::file(files::ErroTextRiesenieCsv))
{
}

CErrorText::CErrorText(const QString& path)
{
    readErrorTextExcel(path);
}

QString CErrorText::decodeText(const QByteArray& bytes)
{
    const auto& iso = text::byteTable(text::CodePage::Iso8859_2);
    QString result;
    result.reserve(bytes.size());
    for (char ch : bytes) {
        // Where char is signed, 0x9A would be negative: it would match none of the cases and be no
        // valid table index.
        const auto b = static_cast<unsigned char>(ch);
        switch (b) {
        // ISO-8859-2 has only control characters at these three positions, so no letter is lost.
        // Its own codes for the same letters, 0xB9, 0xBB and 0xBE, still go through the table.
        case 0x9A: result += QChar(0x0161); break;  // š
        case 0x9D: result += QChar(0x0165); break;  // ť
        case 0x9E: result += QChar(0x017E); break;  // ž
        default: result += QChar(iso[b]); break;
        }
    }
    return result;
}

TErroTextFromCSV CErrorText::parseLine(const QByteArray& line)
{
    // Blanks become "<>" so that the split does not cut the text at them.
    QByteArray protectedLine = line;
    // For example "12;Zavrite program" becomes "12;Zavrite<>program"; after the split the code is
    // 12 and the text gets its blank back.
    protectedLine.replace(' ', "<>");
    QStringList items;
    // Latin-1 keeps every byte as one character, so the text's bytes survive the split.
    CKiszolgalo::SplitDelimeter1(u';', QString::fromLatin1(protectedLine), items);
    TErroTextFromCSV entry;
    if (!items.isEmpty()) {
        bool ok = false;
        const int code = items[0].toInt(&ok);
        // A code that is not a number gives -1, the same as an entry without one, and the text is
        // still kept.
        entry.kod = ok ? code : -1;
    }
    if (items.size() >= 2)
        entry.text = decodeText(items[1].toLatin1()).replace(QStringLiteral("<>"), QStringLiteral(" "));
    return entry;
}

void CErrorText::readErrorTextExcel(const QString& path)
{
    if (!QFile::exists(path))
        return;
    try {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw os::FileError(os::FileAction::Open, file);
        file.readLine();  // header
        while (!file.atEnd()) {
            QByteArray line = file.readLine();
            // Handles both "\n" and "\r\n"; a "\r" left behind would become part of the text.
            while (line.endsWith('\n') || line.endsWith('\r'))
                line.chop(1);
            mList.append(parseLine(line));
        }
        // The loop can also stop on a read error, so this keeps a partly read table from passing
        // as complete.
        if (file.error() != QFileDevice::NoError)
            throw os::FileError(os::FileAction::Read, file);
    } catch (const std::exception& e) {
        const QString text = QStringLiteral("CErrorText.readErrorTextExcel ") + core::errorClassName(e)
                             + QStringLiteral(" - ") + core::errorMessage(e);
        tools::appendErrorLog(text);
        throw core::Error(text);
    }
}
