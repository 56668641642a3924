#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One solution text of the update tool's table.
struct TErroTextFromCSV {
    qint32 kod = -1;
    QString text;
};

// The update tool's table of solution texts, read from CSV/ErroTextRiesenie.csv beside the tool
// when it is created: a header line, then "code;text" lines. The texts are ISO-8859-2 except the
// bytes 0x9A, 0x9D and 0x9E, which are "š", "ť" and "ž" as in Windows-1250. A missing file leaves
// the table empty; a file that cannot be read is logged in ErrorLogFile.log and raised, so the
// tool does not start. Created once by the tool's main() and read-only afterwards.
class CErrorText
{
public:
    // Loads the file of the tool's folder (os::ProgramFolder).
    CErrorText();
    // Loads the given file (tests).
    explicit CErrorText(const QString& path);

    const QList<TErroTextFromCSV>& TErroTextFromCSVList() const { return mList; }

    // One line of the file (without its line end) as an entry.
    static TErroTextFromCSV parseLine(const QByteArray& line);
    // The text bytes as characters (ISO-8859-2 with the three Windows-1250 letters).
    static QString decodeText(const QByteArray& bytes);

private:
    void readErrorTextExcel(const QString& path);
    QList<TErroTextFromCSV> mList;
};
