#pragma once

#include <QByteArray>

class QSaveFile;

namespace report {

// The writes of the exports (CSV, RTF, PDF) through a QSaveFile, which replaces its target only
// when committed (os::commitSaveFile). Each throws os::FileError naming the file, in Slovak by the
// kind of the fault.

// Opens the file for writing.
void openForWriting(QSaveFile& file);
// Writes all bytes.
void writeAll(QSaveFile& file, const QByteArray& bytes);
// Tells a write that fell short by its kind, with errno as the failed write left it (a write cut
// short by a full disk or the file-size limit leaves the reason there only).
[[noreturn]] void throwShortWrite(const QSaveFile& file, int systemErrno);

} // namespace report
