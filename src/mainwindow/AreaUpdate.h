#pragma once

#include "import/ImportCommon.h"

#include <QString>

#include <functional>
#include <optional>

// The checks and settings of an update of the open area from an FPU file or a DBF folder, as
// pure functions over files and the selected catalogue row, plus the job that the import window
// runs. The main window does the steps around them (updateFromFpu, updateFromDbf). Any thread.
namespace areaupdate {

// The selected catalogue row's values that an update checks.
struct SelectedRow
{
    QString CKU;     // "KU123456-012015"
    QString Rok;     // "2015"
    QString Mesiac;  // "01"
};

// The header of an FPU file: its lines up to the first group (a "..SKUPINA " line), bytes taken
// as Latin-1 (the header is ASCII); empty when the file cannot be read. The rows of a large file
// are never read for the checks.
QString readFpuHeader(const QString& path);
// The text between the first occurrence of from and the next occurrence of to after it; empty
// when from is missing; the rest of the text when to is missing after it.
QString textBetween(const QString& text, const QString& from, const QString& to);
// The data date D of an FPU text: the first 10 characters between ".DATUM " and ".CAS".
QString fpuDataDate(const QString& text);
// The area code of an FPU header: the second blank-separated token of the first line whose
// first token is ".KATASTRALNE_UZEMIE"; empty when the header has no such line.
QString fpuAreaCode(const QString& header);

// A refused update: the message and its code for the error dialog.
struct Refusal
{
    QString message;
    QString code;
};
// The period and area checks of an FPU file against the selected row: none when the file
// belongs to it. Another month or year (also no ".DATUM ") gives confirmation text 7 with both
// periods and the code "07"; an area code other than the six digits of the row's CKU (also no
// ".KATASTRALNE_UZEMIE" line) gives error text 10 and the code "010".
std::optional<Refusal> checkFpu(const QString& dataDate, const QString& areaCode, const SelectedRow& row);
// The file's name must give the row's area code ("KU" and its six digits, any case): otherwise
// error text 10 and the code "010".
std::optional<Refusal> checkFpuFileName(const QString& path, const SelectedRow& row);

// True for an area code "KU" + six digits + "-" + six digits (letters in any case).
bool isValidCku(const QString& cku);
// The six digits of a valid CKU that name the DBF tables.
QString dbfCode(const QString& cku);
// The first table the DBF import reads (pa, ep, cs, bp, uz, vl, pv + code + ".DBF") missing in the
// folder (names matched without regard to case), as prefix + code; empty when all are there.
QString checkDbfTables(const QString& folder, const QString& code);
// "Chyba!!! Tabulka " + name + " sa nenasla!!"
QString missingTableMessage(const QString& name);

// The data date of a DBF folder, "dd.MM.yyyy": the newest time among its files (folders are
// skipped) in local time, each file's creation time where the file system keeps one, else its
// modification time; "01.01.1990" for a folder without files or any time before that. A folder
// that cannot be listed throws os::FileError naming it and why (importing::listFolder).
QString newestFileDate(const QString& folder);

// INI/DialogInitialDir.ini [lastOpenedDbfPath] value: the folder chosen at the last DBF update,
// read with the current working folder as default.
QString lastDbfFolder();
void saveDbfFolder(const QString& folder);

// What the import window of an update runs.
struct ImportJob
{
    enum class Kind { Fpu, Dbf } kind = Kind::Fpu;
    QString dbName;     // the area database to fill
    QString path;       // the FPU file, or the DBF folder
    QString code;       // DBF: the six digits of the tables' names
    QString dataDate;   // DBF: the data date of the KN_KatUdaje row
    QString tablesScript;  // the schema script when the area lacks tables, else empty
};

// Runs the import window modally for a job and returns how it ended. Only Ok changed the area.
using ImportRunner = std::function<importing::ImportResult(const ImportJob&)>;

} // namespace areaupdate
