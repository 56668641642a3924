#pragma once

#include "report/Document.h"

#include <QByteArray>

namespace core {
class Feedback;
}

namespace report {

// Our own RTF writer (Qt has none): the laid-out pages of a document as RTF text. Each line of
// a page becomes a paragraph whose runs stand at tab stops where the layout put them (right-
// and centre-aligned runs at right and centre tabs), lines become paragraph borders, pages end in
// a page break. Characters beyond ASCII are written as \uN with a '?' fallback, so the file is
// plain 7-bit text that every word processor reads with the Slovak letters intact.
QByteArray toRtf(const Document& doc);

// Writes toRtf(doc) through a temporary file that replaces the target only when complete;
// throws core::Error when it cannot be written. A stop cancelled before the target is replaced
// leaves the target as it was (core::SilentAbort).
void writeRtf(const Document& doc, const QString& path, const core::Feedback* stop = nullptr);

} // namespace report
