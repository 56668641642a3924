/*
 * Copies the seven DBF tables of one area into their KN_ tables, driven by the column lists below.
 * importDbf goes over kTables twice: first it adds up the record counts, which also finds a
 * missing table before the database is touched, then it reads the tables inside runInTransaction.
 * For each table, readTable matches the listed columns to the fields of the file, opens the memo
 * file if one is needed and hands every record not marked deleted to a RowWriter, which fetches
 * values through a callback. One RowCounter runs through all tables, and errors leave as
 * exceptions that name the reader at fault.
 */
#include "import/DbfImport.h"

#include "import/DbfFolder.h"
#include "import/DbfReader.h"
#include "import/MemoFile.h"

#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/os/ProgramFolder.h"
#include "platform/text/CodePages.h"

#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace importing {
namespace {

using P = Part;
using T = Text;

// Each row names a column of the KN_ table and then the DBF field it is filled from. One field may
// feed several columns: CPA goes whole into CPA_PK and in parts into CPA_Kmen, CPA_Podl and
// CPA_Diel.
const Column kPA[] = {
    {"CEN", "CEN", P::Whole, true, T::None, "0", false, true},
    {"CEL_FK", "CEL", P::Whole, true, T::None, "0", true, true},
    {"CLM", "CLM", P::Whole, true, T::None, "0", false, true},
    {"CLV", "CLV", P::Whole, true, T::None, "0", true},
    {"CPA_PK", "CPA", P::Whole, true, T::None, "0", true},
    {"CPA_Kmen", "CPA", P::Kmen, true, T::None, "0", true},
    {"CPA_Podl", "CPA", P::Podl, true, T::None, "0", true},
    {"CPA_Diel", "CPA", P::Diel, true, T::None, "0", true},
    {"DON", "DON"}, {"DRP", "DRP"}, {"DRV", "DRV"}, {"PKK", "PKK"}, {"PRP", "PRP"},
    {"PVZC", "PVZ", P::PvzC}, {"PVZR", "PVZ", P::PvzR},
    {"SPN", "SPN", P::Whole, true, T::None, "0", false, true},
    {"UMP", "UMP", P::Whole, true, T::None, "0", false, true},
    {"VYM", "VYM", P::Whole, true, T::None, "0", false, true},
};
// The whole CPA value keeps the plain name CPA here, while KN_PA stores it as CPA_PK and KN_CS as
// CPA_FK, so rows cannot be copied between the lists unchanged.
const Column kEP[] = {
    {"CLM", "CLM", P::Whole, true, T::None, "0", false, true},
    {"CLV", "CLV", P::Whole, true, T::None, "0", true},
    {"CPA", "CPA", P::Whole, true, T::None, "0", true},
    {"CPA_Kmen", "CPA", P::Kmen, true, T::None, "0", true},
    {"CPA_Podl", "CPA", P::Podl, true, T::None, "0", true},
    {"CPA_Diel", "CPA", P::Diel, true, T::None, "0", true},
    {"CPU", "CPU"}, {"DRP", "DRP"}, {"DRV", "DRV"},
    {"NDP", "NDP", P::Whole, true, T::None, "0", false, true},
    {"PCP", "PCP", P::Whole, true, T::None, "0", false, true},
    {"PRP", "PRP", P::Whole, true, T::None, "0", false, true},
    {"PVZC", "PVZ", P::PvzC}, {"PVZR", "PVZ", P::PvzR},
    {"SPN", "SPN", P::Whole, true, T::None, "0", false, true},
    {"UMP", "UMP", P::Whole, true, T::None, "0", false, true},
    {"VYM", "VYM", P::Whole, true, T::None, "0", false, true},
};
// PKK has a text mode of its own here, unlike the PKK row of KN_PA, which leaves everything to the
// defaults.
const Column kCS[] = {
    {"CLV", "CLV", P::Whole, true, T::None, "0", true},
    {"CPA_FK", "CPA", P::Whole, true, T::None, "0", true},
    {"CPA_Kmen", "CPA", P::Kmen, true, T::None, "0", true},
    {"CPA_Podl", "CPA", P::Podl, true, T::None, "0", true},
    {"CPA_Diel", "CPA", P::Diel, true, T::None, "0", true},
    {"DRS", "DRS"}, {"PEC", "PEC"},
    {"PKK", "PKK", P::Whole, false, T::TableOnlyLatin2ElseBlanked, ""},
    {"PVZC", "PVZ", P::PvzC}, {"PVZR", "PVZ", P::PvzR},
    {"VYM", "VYM"},
};
const Column kBP[] = {
    {"BNP", "BNP", P::Whole, true, T::None, "0", true},
    {"CIB", "CIB", P::Whole, true, T::None, "0", true},
    {"CIP", "CIP", P::Whole, true, T::None, "0", false, true},
    {"CIT", "CIT"},
    {"CIV", "CIV", P::Whole, false, T::Blanked, "0"},
    {"CLV", "CLV", P::Whole, true, T::None, "0", true},
    {"CNP", "CNP", P::Whole, false, T::Blanked, "0"},
    {"MEN", "MEN"},
    {"PCS", "PCS", P::Whole, true, T::None, "0", true},
    {"PEC", "PEC"},
    {"PVZC", "PVZ", P::PvzC}, {"PVZR", "PVZ", P::PvzR},
    {"VYM", "VYM"}, {"MSS", "MSS"},
};
// NAJ is filled from the field UZI; in the other rows of all the lists the two names agree, apart
// from a suffix.
const Column kUZ[] = {
    {"CEL_PK", "CEL", P::Whole, true, T::None, "0", true},
    {"ICO", "ICO", P::Whole, false, T::Converted, "0"},
    {"NAJ", "UZI", P::Whole, false, T::Converted, ""},
    {"PVZ", "PVZ"}, {"SEK", "SEK"}, {"SIP", "SIP"},
    {"TID", "TID", P::Whole, true, T::TableOnlyLatin2ElseAsRead},
};
// The values are positional: VLA has to spell out both flags before its 300, and PVZC everything
// before its last true. Leaving one out would hand the values after it to the wrong members.
const Column kVL[] = {
    {"CIT", "CIT"},
    {"CLV", "CLV", P::Whole, true, T::None, "0", true},
    {"ICO", "ICO", P::Whole, false, T::Converted, ""},
    {"MEN", "MEN"},
    {"PCS", "PCS", P::Whole, true, T::None, "0", true},
    {"PVZC", "PVZ", P::PvzC, true, T::None, "0", false, false, 0, true},
    {"PVZR", "PVZ", P::PvzR},
    {"RCI", "RCI", P::Whole, false, T::Converted, ""},
    {"TID", "TID"}, {"TVL", "TVL"},
    {"VLA", "VLA", P::Whole, false, T::Latin2ElseAsRead, "", false, false, 300},
    {"CPO", "CPO", P::Whole, false, T::Converted, ""},
    {"DOP", "DOP", P::Whole, false, T::Converted, ""},
    {"DRU", "DRU"},
    {"MEV", "MEV", P::Whole, false, T::Converted, ""},
    {"MNO", "MNO", P::Whole, false, T::Latin2ElseAsRead, ""},
    {"MST", "MST", P::Whole, false, T::Converted, ""},
    {"PRV", "PRV", P::Whole, false, T::Converted, ""},
    {"PSC", "PSC", P::Whole, false, T::Converted, ""},
    {"PRI", "PRI", P::Whole, false, T::Latin2ElseAsRead, ""},
    {"ROD", "ROD", P::Whole, false, T::Converted, ""},
    {"ROV", "ROV", P::Whole, false, T::Converted, ""},
    {"STA", "STA"}, {"STB", "STB"},
    {"STT", "STT", P::Whole, false, T::Converted, ""},
    {"TIP", "TIP", P::Whole, false, T::Converted, ""},
    {"TIZ", "TIZ", P::Whole, false, T::Converted, ""},
    {"TUC", "TUC"},
    {"ULC", "ULC", P::Whole, false, T::Converted, ""},
    {"KPV", "KPV"},
};
// No row says whether its field is a memo; readTable learns that from the field type in the file
// itself.
const Column kPV[] = {
    {"CDE", "CDE"},
    {"CLV", "CLV", P::Whole, true, T::None, "0", true},
    {"PCS", "PCS"},
    {"POZ", "POZ", P::Whole, false, T::PozDbf, "0"},
    {"PVZC", "PVZ", P::PvzC}, {"PVZR", "PVZ", P::PvzR},
    {"DRF", "DRF"}, {"IDN", "IDN"}, {"IDT", "IDT"}, {"KPV", "KPV"},
    {"IDU", "IDU", P::Whole, false, T::Converted, ""},
};

// Ties a DBF file to its target: prefix and the area code give the file name, mapping the KN_
// table and its columns. The reader and group texts do not affect which rows are read.
struct DbfTable
{
    // The case does not matter, as files are matched without regard to it: "pa" with code 123456
    // also finds PA123456.dbf.
    const char* prefix;
    const char* reader;   // the reader's name in error messages
    const char* group;    // caption and stale log name
    TableMapping mapping;
};

// Counting, reading and dbfTablePrefixes all walk this array, so a new entry takes part in each of
// them. The order here is the order of reading. A prefix need not resemble its table: "uz" fills
// KN_NJ.
const DbfTable kTables[] = {
    {"pa", "readPaDBF", "KN-PA", {"KN_PA", kPA}},
    {"ep", "readEpDBF", "KN-EP", {"KN_EP", kEP}},
    {"cs", "readCsDBF", "KN-CS", {"KN_CS", kCS}},
    {"bp", "readBpDBF", "KN-BP", {"KN_BP", kBP}},
    {"uz", "readUzDBF", "KN-NJ", {"KN_NJ", kUZ}},
    {"vl", "readVlDBF", "KN-VL", {"KN_VL", kVL}},
    {"pv", "readPvDBF", "KN-PV", {"KN_PV", kPV}},
};

// Unlike findDbfTable it does not return an empty path: a missing table throws an error with its
// name and folder.
QString tablePath(const QString& folder, const char* prefix, const QString& code)
{
    const QString path = findDbfTable(folder, QLatin1String(prefix), code);
    if (path.isEmpty())
        throw core::Error(QStringLiteral("Tabuľka %1%2.DBF sa nenašla v priečinku %3.")
                              .arg(QLatin1String(prefix), code, folder));
    return path;
}

// Reads one table into its KN_ table; counts its records through counter.
void readTable(db::Connection& conn, const DbfTable& table, const DbfImportInput& input,
               ImportProgress& progress, RowCounter& counter)
{
    // Old logs of this group are removed from the program folder (never elsewhere).
    QFile::remove(os::ProgramFolder::file(QLatin1String(table.group) + QStringLiteral(".txt")));

    const QString path = tablePath(input.folder, table.prefix, input.code);
    DbfReader dbf(path);
    const TableMapping& mapping = table.mapping;

    // Runs parallel to mapping.columns: entry i is the field index of column i. Columns cut from
    // the same field repeat its index; if CPA is field 2, entries 4 to 7 of KN_PA are all 2.
    std::vector<int> indexes;
    bool anyMemo = false;
    for (const Column& c : mapping.columns) {
        const int idx = dbf.fieldIndex(c.field);
        if (idx < 0 && c.required)
            throw core::Error(QStringLiteral("V tabuľke %1 chýba povinné pole %2.")
                                  .arg(dbf.fileName(), QLatin1String(c.field)));
        if (idx >= 0) {
            const DbfReader::Field& f = dbf.fields()[size_t(idx)];
            // A value of a type the reader does not know would come out as a wrong number or text.
            if (!DbfReader::isReadableType(f.type))
                throw core::Error(QStringLiteral("Pole %1 tabuľky %2 je typu \"%3\", ktorý import nevie prečítať.")
                                      .arg(QString::fromLatin1(f.name), dbf.fileName(), QString(QLatin1Char(f.type))));
            // Only mapped fields count, so a memo field that no column uses does not call for an
            // .FPT file.
            anyMemo = anyMemo || f.type == 'M';
        }
        // A missing optional field is entered too, with its negative index; skipping it would
        // shift all later columns.
        indexes.push_back(idx);
    }

    // Memo fields keep their texts in the memo file beside the table.
    std::unique_ptr<MemoFile> memo;
    // Opened before the first record, so a missing memo file stops the table before any of its
    // rows is written.
    if (anyMemo) {
        const QString memoPath = findMemoFile(path);
        if (memoPath.isEmpty())
            throw core::Error(QStringLiteral("K tabuľke %1 sa nenašiel súbor poznámok .FPT.").arg(dbf.fileName()));
        memo = std::make_unique<MemoFile>(memoPath);
    }

    RowWriter writer(conn, mapping, input.latin2, false);
    writer.setFieldIndexes(indexes);
    // Declared outside the loop because the callback below captures it by reference to name the
    // record in its error text.
    qint64 record = 0;
    QByteArray bytes;
    // Gives the writer the text of one field. The returned view points into storage, so it holds
    // only as long as the caller keeps that string unchanged. idx must be a real field index; a
    // negative one would turn into a huge position.
    auto value = [&](int idx, QString& storage) -> QStringView {
        if (dbf.fields()[size_t(idx)].type == 'M') {
            const QByteArrayView pointer = dbf.raw(idx);
            QByteArray memoText;
            try {
                // memo is set whenever this line is reached for a mapped column: the same field
                // type 'M' made the code above open it.
                memoText = memo->read(memoBlock(pointer.data(), int(pointer.size())));
            } catch (const core::Error& e) {
                // Records are numbered from 0 and the message counts from 1. The file name and
                // inner message are filled in by one call, so a percent sign in the name is not
                // taken for the place of the message.
                throw core::Error(QStringLiteral("Poznámka poľa %1 záznamu %2 tabuľky %3 sa nedá prečítať: %4")
                                      .arg(QString::fromLatin1(dbf.fields()[size_t(idx)].name))
                                      .arg(record + 1)
                                      .arg(dbf.fileName(), e.message()));
            }
            storage = text::decodeWindows1250(memoText);
        } else {
            storage = text::decodeWindows1250(dbf.text(idx, bytes));
        }
        return storage;
    };
    const qint64 records = dbf.recordCount();
    for (record = 0; record < records; ++record) {
        progress.throwIfCancelled();
        dbf.read(record);
        // Deleted records are skipped but still counted, because the total comes from
        // recordCount(). With 100 records, 3 of them deleted, 97 are written and the counter moves
        // by 100.
        if (!dbf.isDeleted())
            writer.write(value);
        counter.add();
    }
}

} // namespace

QStringList dbfTablePrefixes()
{
    QStringList prefixes;
    for (const DbfTable& t : kTables)
        prefixes << QLatin1String(t.prefix);
    return prefixes;
}

ImportResult importDbf(db::Connection& conn, const DbfImportInput& input, ImportProgress& progress)
{
    ImportResult failed;
    progress.areaCode(input.code);
    if (!isAreaCode(input.code)) {
        failed.message = QStringLiteral("Kód katastrálneho územia \"%1\" nemá šesť číslic.").arg(input.code);
        return failed;
    }

    // Failures up to the end of this count are returned in the result's message and not thrown;
    // conn has not been used by then.
    qint64 total = 0;
    try {
        for (const DbfTable& t : kTables)
            total += DbfReader(tablePath(input.folder, t.prefix, input.code)).recordCount();
    } catch (const std::exception& e) {
        failed.message = core::errorMessage(e) + QStringLiteral(" ") + core::errorClassName(e)
                       + QStringLiteral("- <<TMyThread.getPocetViet>>");
        return failed;
    }
    progress.total(total);

    // The function reports trouble only by throwing; its return value is the number of records
    // gone through, deleted ones included.
    return runInTransaction(conn, progress, input.tablesScript, [&]() -> qint64 {
        insertKatUdaje(conn, QStringLiteral(""), QStringLiteral(""), input.dataDate);
        // Shared by all tables, so the count runs on: after tables of 100 and 50 records it stands
        // at 150.
        RowCounter counter(progress);
        counter.setTotal(total);
        for (const DbfTable& t : kTables) {
            progress.caption(QStringLiteral("Načitanie tabulku:") + groupCaption(QLatin1String(t.group)));
            // Handlers are tried in the order written. An abort passes through unchanged, and
            // db::Error has to come before std::exception so that its code can be looked at.
            try {
                readTable(conn, t, input, progress, counter);
            } catch (const core::SilentAbort&) {
                throw;
            } catch (const db::Error& e) {
                // SQLite returns this code when a running statement was interrupted; it is passed
                // on as it is, without the reader's name, so the caller can still recognise it.
                if (e.code() == SQLITE_INTERRUPT)
                    throw;
                // The added context names the table's reader: a failure in "uz" carries
                // TFProcessReadDBF.readUzDBF.
                throw core::Error(core::withContext(core::Context::NameFirst, e,
                                                    QStringLiteral("TFProcessReadDBF.") + QLatin1String(t.reader)));
            } catch (const std::exception& e) {
                throw core::Error(core::withContext(core::Context::NameFirst, e,
                                                    QStringLiteral("TFProcessReadDBF.") + QLatin1String(t.reader)));
            }
        }
        return counter.count();
    });
}

} // namespace importing
