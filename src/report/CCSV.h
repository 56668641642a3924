#pragma once

#include "platform/db/Rows.h"

#include <QString>
#include <QStringList>

namespace core {
class Feedback;
}

// Writes rows to a ";"-separated text file with a header line of captions: the owner exports.
//
// The file: the captions joined by ";" (no line when there are none), then one line per row with
// each field's text in the rows' column order, every line ended by CR LF. A field whose text is
// empty (null included) is written "<ch=empthy>". A field that holds ";", a double quote or a
// line break is enclosed in double quotes with its quotes doubled, so it stays one field.
// Numbers are written as the views show them (whole numbers without decimals). Text is
// Windows-1250; a character the code page lacks becomes '?'.
//
// The file is written to a temporary file beside the target, which replaces the target (an
// existing file is overwritten) only when everything is written: a failed export leaves the
// target as it was and no partial file.
class CCSV
{
public:
    // Throws core::Error "CCSV.createCSV <class> - <message>" on any failure. A stop that is
    // cancelled ends the writing between rows and before the target is replaced: the target
    // stays as it was.
    static void createCSV2(const QStringList& header, const QString& filePath, const db::Rows& dataset,
                           const core::Feedback* stop = nullptr);
    // The bytes of the file that createCSV2 writes; a cancelled stop ends it (core::SilentAbort).
    static QByteArray toCsv(const QStringList& header, const db::Rows& dataset, const core::Feedback* stop = nullptr);
    // The text of one field as written (placeholder and quoting applied).
    static QString fieldText(const QVariant& value);

    static constexpr const char* kEmpty = "<ch=empthy>";
};
