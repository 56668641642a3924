#pragma once

#include <QByteArray>

class QSaveFile;

namespace report {

// The writes of the exports (CSV, RTF, PDF) through a QSaveFile, which replaces its target only
// when committed (os::commitSaveFile). Each throws os::FileError naming the file, in Slovak by the
// kind of the fault.

// Opens the file for writing.
void openForWriting(QSaveFile& file);
// Writes all bytes. A file that takes fewer without an error has run out of room on its disk.
void writeAll(QSaveFile& file, const QByteArray& bytes);
// Tells a write that fell short, in the same way.
[[noreturn]] void throwShortWrite(const QSaveFile& file);

} // namespace report
