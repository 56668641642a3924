#include "import/FpuImport.h"

#include "import/TextConversions.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/os/FileErrors.h"
#include "platform/text/CodePages.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <limits>

#include <sqlite3.h>

namespace importing {
namespace {

using P = Part;
using T = Text;

// Group "KN-PA" -> KN_PA, all numbers.
const Column kPA[] = {
    {"CEN", "CEN"}, {"CEL_FK", "CEL"}, {"CLM", "CLM"}, {"CLV", "CLV"}, {"CPA_PK", "CPA"},
    {"CPA_Kmen", "CPA", P::Kmen, true, T::None, "0", true},
    {"CPA_Podl", "CPA", P::Podl, true, T::None, "0", true},
    {"CPA_Diel", "CPA", P::Diel, true, T::None, "0", true},
    {"DON", "DON"}, {"DRP", "DRP"}, {"DRV", "DRV"}, {"PKK", "PKK"}, {"PRP", "PRP"},
    {"PVZC", "PVZ", P::PvzC, true, T::None, "0", true},
    {"PVZR", "PVZ", P::PvzR, true, T::None, "0", true},
    {"SPN", "SPN"}, {"UMP", "UMP"}, {"VYM", "VYM"},
};
const Column kEP[] = {
    {"CLM", "CLM"}, {"CLV", "CLV"}, {"CPA", "CPA"},
    {"CPA_Kmen", "CPA", P::Kmen, true, T::None, "0", true},
    {"CPA_Podl", "CPA", P::Podl, true, T::None, "0", true},
    {"CPA_Diel", "CPA", P::Diel, true, T::None, "0", true},
    {"CPU", "CPU"}, {"DRP", "DRP"}, {"DRV", "DRV"}, {"NDP", "NDP"}, {"PCP", "PCP"}, {"PRP", "PRP"},
    {"PVZC", "PVZ", P::PvzC, true, T::None, "0", true},
    {"PVZR", "PVZ", P::PvzR, true, T::None, "0", true},
    {"SPN", "SPN"}, {"UMP", "UMP"}, {"VYM", "VYM"},
};
const Column kCS[] = {
    {"CLV", "CLV"}, {"CPA_FK", "CPA"},
    {"CPA_Kmen", "CPA", P::Kmen, true, T::None, "0", true},
    {"CPA_Podl", "CPA", P::Podl, true, T::None, "0", true},
    {"CPA_Diel", "CPA", P::Diel, true, T::None, "0", true},
    {"DRS", "DRS"}, {"PEC", "PEC"},
    {"PKK", "PKK", P::Whole, false, T::Latin2ElseBlanked, ""},
    {"PVZC", "PVZ", P::PvzC, true, T::None, "0", true},
    {"PVZR", "PVZ", P::PvzR, true, T::None, "0", true},
    {"VYM", "VYM"},
};
const Column kBP[] = {
    {"BNP", "BNP"}, {"CIB", "CIB"}, {"CIP", "CIP"}, {"CIT", "CIT"},
    {"CIV", "CIV", P::Whole, false, T::Converted, "0"},
    {"CLV", "CLV"},
    {"CNP", "CNP", P::Whole, false, T::Converted, "0"},
    {"MEN", "MEN"}, {"PCS", "PCS"}, {"PEC", "PEC"},
    {"PVZC", "PVZ", P::PvzC, true, T::None, "0", true},
    {"PVZR", "PVZ", P::PvzR, true, T::None, "0", true},
    {"VYM", "VYM"}, {"MSS", "MSS"},
};
const Column kNJ[] = {
    {"CEL_PK", "CEL"},
    {"ICO", "ICO", P::Whole, false, T::AsRead, "0"},
    {"NAJ", "NAJ", P::Whole, false, T::Latin2ElseBlanked, ""},
    {"PVZ", "PVZ"}, {"SEK", "SEK"}, {"SIP", "SIP"}, {"TID", "TID"},
};
const Column kVL[] = {
    {"CIT", "CIT"}, {"CLV", "CLV"},
    {"CPO", "CPO", P::Whole, false, T::Converted, ""},
    {"DOP", "DOP", P::Whole, false, T::Converted, ""},
    {"DRU", "DRU"},
    {"ICO", "ICO", P::Whole, false, T::Converted, ""},
    {"MEN", "MEN"},
    {"MEV", "MEV", P::Whole, false, T::Converted, ""},
    {"MNO", "MNO", P::Whole, false, T::Latin2ElseAsRead, ""},
    {"MST", "MST", P::Whole, false, T::Converted, ""},
    {"PCS", "PCS"},
    {"PRI", "PRI", P::Whole, false, T::Latin2ElseBlanked, ""},
    {"PRV", "PRV", P::Whole, false, T::Converted, ""},
    {"PSC", "PSC", P::Whole, false, T::Converted, ""},
    {"PVZC", "PVZ", P::PvzC, true, T::None, "0", true},
    {"PVZR", "PVZ", P::PvzR, true, T::None, "0", true},
    {"RCI", "RCI", P::Whole, false, T::Converted, ""},
    {"ROD", "ROD", P::Whole, false, T::Converted, ""},
    {"ROV", "ROV", P::Whole, false, T::Converted, ""},
    {"TID", "TID"}, {"STA", "STA"}, {"STB", "STB"},
    {"STT", "STT", P::Whole, false, T::Converted, ""},
    {"TIP", "TIP", P::Whole, false, T::Converted, ""},
    {"TIZ", "TIZ", P::Whole, false, T::Converted, ""},
    {"TVL", "TVL"}, {"TUC", "TUC"},
    {"ULC", "ULC", P::Whole, false, T::Converted, ""},
    {"VLA", "VLA", P::Whole, false, T::Latin2ElseBlanked, "", false, false, 300},
    {"KPV", "KPV"},
};
const Column kPV[] = {
    {"CDE", "CDE"}, {"CLV", "CLV"}, {"PCS", "PCS"},
    {"POZ", "POZ", P::Whole, false, T::PozFpu, ""},
    {"PVZC", "PVZ", P::PvzC, true, T::None, "0", true},
    {"PVZR", "PVZ", P::PvzR, true, T::None, "0", true},
    {"DRF", "DRF"}, {"IDN", "IDN"}, {"IDT", "IDT"}, {"KPV", "KPV"},
    {"IDU", "IDU", P::Whole, false, T::AsRead, ""},
};

const TableMapping kMappings[] = {
    {"KN_PA", kPA}, {"KN_EP", kEP}, {"KN_CS", kCS}, {"KN_BP", kBP},
    {"KN_NJ", kNJ}, {"KN_VL", kVL}, {"KN_PV", kPV},
};

// Mapping index of a group; -1 for a group whose rows are discarded.
int mappingOf(const QString& group)
{
    static const QHash<QString, int> groups = {
        {"KN-PA", 0}, {"KN-EP", 1}, {"KN-CS", 2}, {"KN-BP", 3},
        {"KN-NJ", 4}, {"KN-UZ", 4}, {"KN-VL", 5}, {"KN-PV", 6},
    };
    return groups.value(group, -1);
}

// The file's lines without their line ends.
std::vector<QByteArrayView> splitLines(const QByteArray& data)
{
    std::vector<QByteArrayView> lines;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype nl = data.indexOf('\n', start);
        qsizetype end = nl < 0 ? data.size() : nl;
        qsizetype stop = end;
        if (stop > start && data[stop - 1] == '\r')
            --stop;
        lines.emplace_back(data.constData() + start, stop - start);
        start = end + 1;
    }
    return lines;
}

QString asRead(QByteArrayView line)
{
    return text::decodeWindows1250(line);
}

// A data row with its continuation lines, prepared and split as the whole joined row would be:
// every run of empty fields inside the row becomes zeros (two passes of ";;" -> ";0;"), NUL
// characters become blanks, the fields are the pieces between ";". Each line is prepared once:
// the row so far holds no ";;", so only a ";" at its end can pair with the next line's start,
// and the preparation starts again from there. Joining is linear in the row's length.
class JoinedRow
{
public:
    void start(const QString& line)
    {
        mRow.clear();
        mStarts.assign(1, 0);
        append(line);
    }
    void append(const QString& line)
    {
        const qsizetype from = mRow.endsWith(QChar(';')) ? mRow.size() - 1 : mRow.size();
        QString tail = mRow.sliced(from) + line;
        if (tail.contains(QStringLiteral(";;"))) {
            tail.replace(QStringLiteral(";;"), QStringLiteral(";0;"));
            tail.replace(QStringLiteral(";;"), QStringLiteral(";0;"));
        }
        tail = textconv::nulToBlank(tail);
        mRow.truncate(from);
        mRow += tail;
        while (mStarts.back() > from)
            mStarts.pop_back();
        for (qsizetype i = from; i < mRow.size(); ++i)
            if (mRow[i] == QChar(';'))
                mStarts.push_back(i + 1);
    }
    // An empty row has no field.
    size_t fieldCount() const { return mRow.isEmpty() ? 0 : mStarts.size(); }
    QStringView field(size_t i) const
    {
        const qsizetype end = i + 1 < mStarts.size() ? mStarts[i + 1] - 1 : mRow.size();
        return QStringView(mRow).sliced(mStarts[i], end - mStarts[i]);
    }

private:
    QString mRow;
    std::vector<qsizetype> mStarts{0};  // where each field begins
};

// The line from its first character that is not a blank: a keyword line begins with its keyword
// after optional blanks, and the keyword's character positions count from there.
QByteArrayView keywordPart(QByteArrayView line)
{
    qsizetype i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    return line.sliced(i);
}

// Whether a line begins, after optional blanks, with keyword. Text of a data row that only holds a
// keyword somewhere inside is no keyword line.
bool startsWithKeyword(QByteArrayView line, QByteArrayView keyword)
{
    return keywordPart(line).startsWith(keyword);
}

// Whether a line is one of the format's keyword or header lines: after optional blanks one of
// its keywords, followed by a blank or the line's end. Only such a line ends a broken data row;
// a continuation line may well begin with "." (the rest of a date, a decimal part).
bool isKeywordLine(QByteArrayView line)
{
    static const QByteArrayView keywords[] = {".DATUM", ".CAS", ".KATASTRALNE_UZEMIE", ".ZACIATOK",
                                              "..SKUPINA", "..POCET", "..POLOZKY", "..KONTROLA"};
    const QByteArrayView part = keywordPart(line);
    if (!part.startsWith('.'))
        return false;
    for (QByteArrayView keyword : keywords)
        if (part.startsWith(keyword) && (part.size() == keyword.size() || part[keyword.size()] == ' '))
            return true;
    return false;
}

// The count of a "..POCET" line: characters 9 to the end as a whole number from 0 to 2^31 - 1;
// -1 when they are anything else.
qint64 pocetOf(QByteArrayView line)
{
    line = keywordPart(line);
    const QVariant n = line.size() > 8 ? parseNumber(asRead(line.sliced(8))) : QVariant();
    if (n.typeId() != QMetaType::LongLong)
        return -1;
    const qint64 v = n.toLongLong();
    return v >= 0 && v <= std::numeric_limits<qint32>::max() ? v : -1;
}

QString atLine(qsizetype lineNo, const QString& message)
{
    return QStringLiteral("Riadok %1: %2").arg(lineNo).arg(message);
}

} // namespace

QString areaCodeOfFpuName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    static const QRegularExpression form(QStringLiteral("^KU[0-9]{6}(?![0-9])"), QRegularExpression::CaseInsensitiveOption);
    return form.match(name).hasMatch() ? name.left(8).toUpper() : QString();
}

ImportResult importFpu(db::Connection& conn, const FpuImportInput& input, ImportProgress& progress)
{
    ImportResult failed;
    const QString fileName = QFileInfo(input.filePath).fileName();
    const QString cku = areaCodeOfFpuName(input.filePath);
    progress.areaCode(cku.isEmpty() ? fileName.left(8) : cku);
    if (cku.isEmpty()) {
        failed.message = QStringLiteral("Názov súboru %1 neudáva kód katastrálneho územia (KU a šesť číslic).")
                             .arg(fileName);
        return failed;
    }

    QFile file(input.filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        failed.message = os::FileError(os::FileAction::Open, file).message();
        return failed;
    }
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        failed.message = os::FileError(os::FileAction::Read, file).message();
        return failed;
    }
    file.close();
    const std::vector<QByteArrayView> lines = splitLines(data);

    // First pass: the record total announced by the file, and whether it holds any group.
    qint64 total = 0;
    bool anyGroup = false;
    for (QByteArrayView line : lines) {
        if (startsWithKeyword(line, "..POCET"))
            total += qMax<qint64>(0, pocetOf(line));
        anyGroup = anyGroup || startsWithKeyword(line, "..SKUPINA ");
    }
    progress.total(total);
    if (!anyGroup) {
        failed.message = QStringLiteral("Súbor %1 neobsahuje žiadnu skupinu údajov (..SKUPINA): "
                                        "je prázdny alebo poškodený.").arg(fileName);
        return failed;
    }

    return runInTransaction(conn, progress, input.tablesScript, [&]() -> qint64 {
        RowCounter counter(progress);
        counter.setTotal(total);
        std::vector<std::unique_ptr<RowWriter>> writers(std::size(kMappings));
        // "..SKUPINA " opens a group with an empty item list, "..POLOZKY " sets the open group's
        // item list, "..KONTROLA " closes the group. A data row goes only to the open group's
        // table with that group's own items, so a group left without its "..KONTROLA " never
        // hands rows to the group after it.
        bool groupOpen = false;
        QString skupina;
        bool polozkytagWas = false;
        QStringList items;
        RowWriter* writer = nullptr;
        QString datum;
        QString labelText;
        JoinedRow row;
        // The open group's count: its "..POCET" lines before its item line announce how many
        // rows it holds (-1: no count), checked when the group ends.
        qsizetype groupLine = 0;
        qint64 groupPocet = -1;
        qint64 groupRows = 0;
        auto endGroup = [&](qsizetype lineNo) {
            if (groupOpen && groupPocet >= 0 && groupRows < groupPocet)
                throw ImportError(atLine(lineNo, QStringLiteral(
                    "počet riadkov skupiny %1 z riadku %2 je %3, jej ..POCET udáva %4: súbor je neúplný.")
                    .arg(skupina).arg(groupLine).arg(groupRows).arg(groupPocet)));
            groupOpen = false;
        };

        for (size_t i = 0; i < lines.size(); ++i) {
            const QByteArrayView line = lines[i];
            const qsizetype lineNo = qsizetype(i) + 1;
            // The character positions count from the keyword.
            const QByteArrayView keyword = keywordPart(line);
            if (keyword.startsWith("..SKUPINA ")) {
                endGroup(lineNo);
                groupOpen = true;
                groupLine = lineNo;
                groupPocet = -1;
                groupRows = 0;
                skupina = asRead(keyword.sliced(10));
                polozkytagWas = false;
                items.clear();
                writer = nullptr;
                const QString caption = groupCaption(skupina);
                if (!caption.isEmpty())
                    labelText = caption;
                progress.caption(QStringLiteral("Načitanie tabulku:") + labelText);
            } else if (keyword.startsWith("..POLOZKY ")) {
                if (!groupOpen)
                    continue;  // an item line outside any group
                polozkytagWas = true;
                textconv::splitAtSeparator(QChar(';'), asRead(keyword.sliced(10)), &items);
                const int m = mappingOf(skupina);
                writer = nullptr;
                if (m >= 0) {
                    if (!writers[m])
                        writers[m] = std::make_unique<RowWriter>(conn, kMappings[m], input.latin2, true);
                    writer = writers[m].get();
                    std::vector<int> indexes;
                    for (const Column& c : kMappings[m].columns)
                        indexes.push_back(int(items.indexOf(QStringLiteral("KN-") + QLatin1String(c.field))));
                    writer->setFieldIndexes(std::move(indexes));
                    writer->setMissingRequired([&skupina](const Column& c) {
                        return QStringLiteral("chýba povinná položka KN-%1 v skupine %2.")
                            .arg(QLatin1String(c.field), skupina);
                    });
                }
            } else if (keyword.startsWith("..KONTROLA ")) {
                endGroup(lineNo);
                skupina.clear();
                polozkytagWas = false;
                items.clear();
                writer = nullptr;
            } else if (keyword.startsWith(".ZACIATOK Katastr")) {
                insertKatUdaje(conn, cku, asRead(keyword.sliced(qMin<qsizetype>(29, keyword.size()))), datum);
            } else if (keyword.startsWith(".DATUM ")) {
                datum = asRead(keyword.sliced(7));
            } else if (groupOpen && !polozkytagWas) {
                if (keyword.startsWith("..POCET")) {
                    const qint64 n = pocetOf(line);
                    if (n >= 0)
                        groupPocet = qMax<qint64>(groupPocet, 0) + n;
                }
            } else if (groupOpen) {
                // A blank line holds no field: before a data line it joins it and adds nothing;
                // before the group's keyword line or the file's end it has nothing to join, and is
                // passed over.
                if (keywordPart(line).isEmpty()) {
                    size_t next = i + 1;
                    while (next < lines.size() && keywordPart(lines[next]).isEmpty())
                        ++next;
                    if (next >= lines.size() || isKeywordLine(lines[next])) {
                        i = next - 1;
                        continue;
                    }
                }
                progress.throwIfCancelled();
                row.start(asRead(line));
                const size_t itemCount = size_t(items.size());
                while (row.fieldCount() != itemCount) {
                    if (row.fieldCount() > itemCount)
                        throw ImportError(atLine(lineNo, QStringLiteral(
                            "riadok skupiny %1 má viac polí (%2) ako položiek (%3).")
                            .arg(skupina).arg(row.fieldCount()).arg(itemCount)));
                    ++i;
                    if (i >= lines.size() || isKeywordLine(lines[i]))
                        throw ImportError(atLine(lineNo, QStringLiteral(
                            "riadok skupiny %1 je neúplný: má %2 polí, položiek je %3.")
                            .arg(skupina).arg(row.fieldCount()).arg(itemCount)));
                    // Joined as the row stands, without a separator.
                    progress.throwIfCancelled();
                    row.append(asRead(lines[i]));
                }
                ++groupRows;
                if (!writer)
                    continue;  // a group the program does not import
                try {
                    writer->write([&row](int idx, QString&) { return row.field(size_t(idx)); });
                } catch (const ImportError& e) {
                    throw ImportError(atLine(lineNo, e.message()));
                } catch (const db::Error& e) {
                    if (e.code() == SQLITE_INTERRUPT)
                        throw;
                    throw ImportError(atLine(lineNo, e.message()));
                }
                counter.add();
            }
        }
        endGroup(qsizetype(lines.size()));
        return counter.count();
    });
}

} // namespace importing
