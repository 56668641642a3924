/*
 * Decides whether a file or folder may update the selected area, and remembers the DBF folder. For
 * an FPU file, readFpuHeader supplies the text from which fpuDataDate and fpuAreaCode take the two
 * values that checkFpu compares with the row; checkFpuFileName compares the file's name
 * separately. For a DBF folder, dbfCode gives the digits that checkDbfTables looks for, and
 * newestFileDate supplies a date. A refusal is returned as a value, and an empty optional means
 * the check passed.
 */
#include "mainwindow/AreaUpdate.h"

#include "core/CUsersConsolWindowText.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "import/DbfFolder.h"
#include "import/DbfImport.h"
#include "import/FpuImport.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace areaupdate {

namespace {

const QLatin1String DialogDirSection("lastOpenedDbfPath");
const QLatin1String DialogDirKey("value");

QStringList blankTokens(const QString& line)
{
    // Runs of blanks count as one separator, so columns padded with blanks still give the right
    // token number.
    return line.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

QString readFpuHeader(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray header;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        // The test comes before the append, so the group line itself stays out of the header. A
        // file without such a line is read to its end.
        if (line.contains("..SKUPINA "))
            break;
        // readLine keeps the line end, which fpuAreaCode needs to split the header into lines
        // again.
        header += line;
    }
    return QString::fromLatin1(header);
}

QString textBetween(const QString& text, const QString& from, const QString& to)
{
    const qsizetype start = text.indexOf(from);
    if (start < 0)
        return {};
    const qsizetype begin = start + from.size();
    // The search starts behind from, so an earlier occurrence of to cannot end the text.
    const qsizetype end = text.indexOf(to, begin);
    return end < 0 ? text.mid(begin) : text.mid(begin, end - begin);
}

QString fpuDataDate(const QString& text)
{
    // ".DATUM 01.02.2015 .CAS" gives "01.02.2015". The cut to 10 characters also bounds the result
    // when ".CAS" is missing and the rest of the text comes back.
    return textBetween(text, QStringLiteral(".DATUM "), QStringLiteral(".CAS")).left(10);
}

QString fpuAreaCode(const QString& header)
{
    for (QString line : header.split(u'\n')) {
        // The split at the line feed leaves the carriage return of a CR LF line end, which would
        // otherwise stick to the last token, here the area code.
        while (line.endsWith(u'\r'))
            line.chop(1);
        const QStringList tokens = blankTokens(line);
        if (!tokens.isEmpty() && tokens.first() == QLatin1String(".KATASTRALNE_UZEMIE"))
            return tokens.value(1);
    }
    return {};
}

std::optional<Refusal> checkFpu(const QString& dataDate, const QString& areaCode, const SelectedRow& row)
{
    const QString rowPeriod = row.Mesiac + u'.' + row.Rok;
    // "01.02.2015" gives "02.2015", the form of the row's month, dot and year. Without a date this
    // is empty and cannot match, because the row's side holds at least the dot. The period is
    // checked first, so a file wrong in both respects is refused for its period.
    const QString filePeriod = dataDate.mid(3, 7);
    if (rowPeriod != filePeriod)
        return Refusal{CUsersConsolWindowText::getText(7) + QStringLiteral(" Údaje sú databáze z roku ") + rowPeriod
                           + QStringLiteral(" ,súbore z roku ") + filePeriod + u' ',
                       QStringLiteral("07")};
    // The whole six-digit code: a prefix ("1", "12345") or no code at all is another area.
    if (!area::isAreaCode(areaCode) || row.CKU.left(8).toUpper() != QStringLiteral("KU") + areaCode)
        return Refusal{getErrorText(10), QStringLiteral("010")};
    return std::nullopt;
}

std::optional<Refusal> checkFpuFileName(const QString& path, const SelectedRow& row)
{
    const QString code = importing::areaCodeOfFpuName(path);
    // The empty code needs its own test: a row with an empty CKU would otherwise equal it. The
    // comparison is case-sensitive and only the row's side is raised to upper case here.
    if (code.isEmpty() || code != row.CKU.left(8).toUpper())
        return Refusal{getErrorText(10), QStringLiteral("010")};
    return std::nullopt;
}

bool isValidCku(const QString& cku)
{
    static const QRegularExpression form(QStringLiteral("^KU[0-9]{6}-[0-9]{6}$"),
                                         QRegularExpression::CaseInsensitiveOption);
    return form.match(cku).hasMatch();
}

QString dbfCode(const QString& cku)
{
    // "KU123456-012015" gives "123456"; an invalid code gives an empty text.
    return isValidCku(cku) ? cku.mid(2, 6) : QString();
}

QString checkDbfTables(const QString& folder, const QString& code)
{
    const QStringList prefixes = importing::dbfTablePrefixes();
    for (const QString& prefix : prefixes)
        if (importing::findDbfTable(folder, prefix, code).isEmpty())
            return prefix + code;
    return {};
}

QString missingTableMessage(const QString& name)
{
    return QStringLiteral("Chyba!!! Tabulka ") + name + QStringLiteral(" sa nenasla!!");
}

QString newestFileDate(const QString& folder)
{
    // The starting value is also the lower limit, since only a later time replaces it.
    QDateTime newest(QDate(1990, 1, 1), QTime(0, 0));
    // Listed as the DBF import lists the folder: one that cannot be listed is told, never dated as
    // a folder without files.
    const QDir dir(folder);
    for (const importing::FolderEntry& listed : importing::listFolder(folder)) {
        if (listed.isFolder)
            continue;
        const QFileInfo entry(dir.filePath(listed.name));
        // Linux keeps a creation (birth) time only on some file systems.
        QDateTime t = entry.birthTime();
        if (!t.isValid())
            t = entry.lastModified();
        // The result shows only the day, so the zone matters: a file of 31.01. at 23:30 UTC counts
        // as 01.02. one hour east.
        t = t.toLocalTime();
        if (t.isValid() && t > newest)
            newest = t;
    }
    return newest.toString(QStringLiteral("dd.MM.yyyy"));
}

QString lastDbfFolder()
{
    // The section and key are the ones saveDbfFolder writes, so both must change together.
    return ini::IniFile(os::ProgramFolder::file(files::DialogInitialDirIni))
        .value(DialogDirSection, DialogDirKey, QDir::currentPath());
}

void saveDbfFolder(const QString& folder)
{
    ini::IniFile(os::ProgramFolder::file(files::DialogInitialDirIni)).setValue(DialogDirSection, DialogDirKey, folder);
}

} // namespace areaupdate
