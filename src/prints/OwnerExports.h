#pragma once

#include "database/SqlCommand.h"

#include <QString>
#include <QStringList>

namespace core {
class Feedback;
}
namespace db {
class Connection;
}

// The owner exports of the "Export" node: every owner of every parcel to CSV, and the owners'
// areas per parcel to RTF (template Rep31.pts) or CSV. The window asks for the file; these write
// it. A failure is raised as core::Error with the export's name after the message; the target
// file is then left as it was (written through a temporary file). They run on a worker with a
// connection of its own: a stop that is cancelled ends them between rows, in the layout of the
// RTF or before the target is replaced (the connection's statement the caller has interrupted by
// core::Feedback::Watch), and the target stays as it was.
namespace prints {

// Every parcel C and E with each owner of its sheet and its land kind, duplicates removed:
// Číslo, Vlastníci, VYM, DRP, podiel, parcela.
SqlCommand exportVlastnikovSql();
QStringList exportVlastnikovHeader();
void exportVlastnikov(db::Connection& conn, const QString& path, const core::Feedback* stop = nullptr);

QStringList exportVymeraVlastnikovHeader();
enum class AreasFormat { Rtf, Csv };
void exportVymeraVlastnikov(db::Connection& conn, const QString& path, AreasFormat format,
                            const core::Feedback* stop = nullptr);

// The dialogs' filters; the areas export writes what the chosen filter names.
inline constexpr const char* kCsvFilter = "CSV súbor (*.csv)";
inline constexpr const char* kRtfFilter = "RTF dokument (*.rtf)";
AreasFormat formatOfFilter(const QString& filter);
// The file name with the suffix when the name has none ("vlastnici" -> "vlastnici.csv"); a typed
// suffix is kept.
QString withDefaultSuffix(const QString& path, const QString& suffix);

inline constexpr const char* kAreasTemplate = "Rep31.pts";

} // namespace prints
