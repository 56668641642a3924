#include "import/FpuImport.h"

#include "import/TextConversions.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/text/CodePages.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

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

// Prepares a data row in place and splits it into views of it: every run of empty fields inside
// the row becomes zeros (two passes of ";;" -> ";0;"), NUL characters become blanks.
void prepareRow(QString& row, std::vector<QStringView>& fields)
{
    if (row.contains(QStringLiteral(";;"))) {
        row.replace(QStringLiteral(";;"), QStringLiteral(";0;"));
        row.replace(QStringLiteral(";;"), QStringLiteral(";0;"));
    }
    row = textconv::nulToBlank(row);
    textconv::splitAtSeparator(QChar(';'), QStringView(row), &fields);
}

// Whether a line may hold a keyword: all of them contain "..", ".ZACIATOK" or ".DATUM".
bool mayBeKeyword(QByteArrayView line)
{
    return line.contains('.');
}

qint64 pocetOf(QByteArrayView line)
{
    // Characters 9 to the end as an integer, 0 when they are not one.
    bool ok = false;
    const qint64 n = line.size() > 8 ? line.sliced(8).toByteArray().trimmed().toLongLong(&ok) : 0;
    return ok ? n : 0;
}

QString atLine(qsizetype lineNo, const QString& message)
{
    return QStringLiteral("Riadok %1: %2").arg(lineNo).arg(message);
}

} // namespace

std::span<const TableMapping> fpuMappings()
{
    return kMappings;
}

ImportResult importFpu(db::Connection& conn, const FpuImportInput& input, ImportProgress& progress)
{
    const QString fileName = QFileInfo(input.filePath).fileName();
    const QString cku = fileName.left(8);
    progress.areaCode(cku);

    QFile file(input.filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        ImportResult failed;
        failed.message = QStringLiteral("Súbor %1 sa nedá otvoriť: %2").arg(input.filePath, file.errorString());
        return failed;
    }
    const QByteArray data = file.readAll();
    file.close();
    const std::vector<QByteArrayView> lines = splitLines(data);

    // First pass: the record total announced by the file.
    qint64 total = 0;
    for (QByteArrayView line : lines)
        if (line.contains(QByteArrayView("..POCET")))
            total += pocetOf(line);
    progress.total(total);

    return runInTransaction(conn, progress, [&]() -> qint64 {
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
        QString row;
        std::vector<QStringView> fields;

        for (size_t i = 0; i < lines.size(); ++i) {
            const QByteArrayView line = lines[i];
            const qsizetype lineNo = qsizetype(i) + 1;
            const bool keywords = mayBeKeyword(line);
            if (keywords && line.contains(QByteArrayView("..SKUPINA "))) {
                groupOpen = true;
                skupina = asRead(line.sliced(qMin<qsizetype>(10, line.size())));
                polozkytagWas = false;
                items.clear();
                writer = nullptr;
                const QString caption = groupCaption(skupina);
                if (!caption.isEmpty())
                    labelText = caption;
                progress.caption(QStringLiteral("Načitanie tabulku:") + labelText);
            } else if (keywords && line.contains(QByteArrayView("..POLOZKY "))) {
                if (!groupOpen)
                    continue;  // an item line outside any group
                polozkytagWas = true;
                textconv::splitAtSeparator(QChar(';'), asRead(line.sliced(qMin<qsizetype>(10, line.size()))), &items);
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
            } else if (keywords && line.contains(QByteArrayView("..KONTROLA "))) {
                groupOpen = false;
                skupina.clear();
                polozkytagWas = false;
                items.clear();
                writer = nullptr;
            } else if (keywords && line.contains(QByteArrayView(".ZACIATOK Katastr"))) {
                insertKatUdaje(conn, cku, asRead(line.sliced(qMin<qsizetype>(29, line.size()))), datum);
            } else if (keywords && line.contains(QByteArrayView(".DATUM "))) {
                datum = asRead(line.sliced(qMin<qsizetype>(7, line.size())));
            } else if (groupOpen && polozkytagWas) {
                progress.throwIfCancelled();
                row = asRead(line);
                prepareRow(row, fields);
                while (fields.size() != size_t(items.size())) {
                    if (fields.size() > size_t(items.size()))
                        throw ImportError(atLine(lineNo, QStringLiteral(
                            "riadok skupiny %1 má viac polí (%2) ako položiek (%3).")
                            .arg(skupina).arg(fields.size()).arg(items.size())));
                    ++i;
                    if (i >= lines.size() || lines[i].startsWith('.'))
                        throw ImportError(atLine(lineNo, QStringLiteral(
                            "riadok skupiny %1 je neúplný: má %2 polí, položiek je %3.")
                            .arg(skupina).arg(fields.size()).arg(items.size())));
                    // Joined as the row stands, without a separator, and prepared again.
                    row += asRead(lines[i]);
                    prepareRow(row, fields);
                }
                if (!writer)
                    continue;  // a group the program does not import
                try {
                    writer->write([&fields](int idx, QString&) { return fields[size_t(idx)]; });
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
        return counter.count();
    });
}

} // namespace importing
