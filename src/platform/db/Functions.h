#pragma once

#include <QCollator>
#include <QString>

struct sqlite3;

namespace db {

// Registers on one connection: upper(x), lower(x) (Unicode), like(p, x) and like(p, x, esc)
// (Unicode, case-insensitive) and the Slovak collation. Each connection gets its own collator,
// which the connection frees. Throws db::Error when SQLite refuses one of them (the collator is
// freed then too), so no connection runs without them.
void registerFunctions(sqlite3* db);

// A collator set as the Slovak collation of every connection is: Slovak, case-insensitive,
// digits compared as characters. For orders made outside SQL that must agree with it.
QCollator slovakCollator();

// Case-insensitive Unicode LIKE: '%' any run, '_' one character, escape optional (0 = none).
bool likeMatch(const QString& pattern, const QString& text, QChar escape = QChar());

} // namespace db
