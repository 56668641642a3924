/*
 * Gives SQLite Unicode upper(), lower() and LIKE plus a Slovak collation, installed on one
 * connection by registerFunctions(). SQLite then calls the callbacks during a statement; they turn
 * its UTF-8 values into QString and let Qt do the work. likeFunc() goes through the public
 * likeMatch(), and the collation uses a collator from slovakCollator(), so code outside SQL can
 * match and sort as queries do.
 */
#include "platform/db/Functions.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QCollator>
#include <QLocale>
#include <QString>
#include <sqlite3.h>

#include <memory>

namespace db {

namespace {

// The text call comes first: it converts the value to UTF-8, and the byte count then fits that
// text. SQL NULL gives a null QString.
QString argText(sqlite3_value* v)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? QString::fromUtf8(p, sqlite3_value_bytes(v)) : QString();
}

// SQLITE_TRANSIENT makes SQLite copy the bytes, as u is gone on return. A null QString would come
// out as empty text, so callers handle NULL themselves.
void resultText(sqlite3_context* ctx, const QString& s)
{
    const QByteArray u = s.toUtf8();
    sqlite3_result_text(ctx, u.constData(), int(u.size()), SQLITE_TRANSIENT);
}

void upperFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(argv[0]).toUpper());
}

void lowerFunc(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    resultText(ctx, argText(argv[0]).toLower());
}

// like(pattern, text [, escape]) as SQLite calls it for "text LIKE pattern [ESCAPE e]".
void likeFunc(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    QChar esc;
    if (argc == 3) {
        const QString e = argText(argv[2]);
        if (e.size() != 1) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        esc = e.at(0);
    }
    sqlite3_result_int(ctx, likeMatch(argText(argv[0]), argText(argv[1]), esc) ? 1 : 0);
}

// The lengths are in bytes and the strings need not end in a zero. A result of 0 makes the values
// equal for GROUP BY, DISTINCT and unique indexes under this collation too.
int slovakCompare(void* user, int n1, const void* s1, int n2, const void* s2)
{
    auto* collator = static_cast<QCollator*>(user);
    const QString a = QString::fromUtf8(static_cast<const char*>(s1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(s2), n2);
    const int c = collator->compare(a, b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

void destroyCollator(void* user)
{
    delete static_cast<QCollator*>(user);
}

} // namespace

// On a mismatch the run of the last '%' grows by one character and matching resumes behind it.
// Pattern "a%b" on "axbyb": '%' sets starT to 1, 'x' moves it to 2, 'b' matches with text left
// over, so it moves to 3 and then 4, where the last 'b' ends both.
bool likeMatch(const QString& pattern, const QString& text, QChar escape)
{
    const QString p = pattern.toCaseFolded();
    const QString t = text.toCaseFolded();
    // Iterative matcher with backtracking to the last '%'.
    qsizetype pi = 0, ti = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size()) {
            const QChar pc = p.at(pi);
            // An escaped character matches only itself; a mismatch drops to the backtracking
            // below. An escape that ends the pattern has nothing to escape and is compared as a
            // plain character.
            if (!escape.isNull() && pc == escape && pi + 1 < p.size()) {
                if (p.at(pi + 1) == t.at(ti)) { pi += 2; ++ti; continue; }
            } else if (pc == u'%') {
                starP = pi++;
                starT = ti;
                continue;
            } else if (pc == u'_' || pc == t.at(ti)) {
                ++pi; ++ti;
                continue;
            }
        }
        if (starP < 0)
            return false;
        pi = starP + 1;
        ti = ++starT;
    }
    // The text is used up, so only '%' may remain, each matching an empty run: "ab%" matches "ab".
    while (pi < p.size() && p.at(pi) == u'%')
        ++pi;
    return pi == p.size();
}

QCollator slovakCollator()
{
    QCollator collator{QLocale(QLocale::Slovak, QLocale::Slovakia)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Without numeric mode "10" sorts before "2".
    collator.setNumericMode(false);
    return collator;
}

void registerFunctions(sqlite3* db)
{
    auto check = [db](int rc, const char* what) {
        if (rc != SQLITE_OK)
            throw Error(QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromUtf8(sqlite3_errmsg(db))), rc,
                        sqlite3_extended_errcode(db));
    };
    // Made first, so a failure anywhere below frees it; SQLite owns it only once the collation
    // is registered (a refused registration does not call the destructor).
    auto collator = std::make_unique<QCollator>(slovakCollator());
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    check(sqlite3_create_function(db, "upper", 1, flags, nullptr, upperFunc, nullptr, nullptr), "upper");
    check(sqlite3_create_function(db, "lower", 1, flags, nullptr, lowerFunc, nullptr, nullptr), "lower");
    // SQLite looks functions up by name and argument count, so LIKE with and without ESCAPE needs
    // an entry each.
    check(sqlite3_create_function(db, "like", 2, flags, nullptr, likeFunc, nullptr, nullptr), "like");
    check(sqlite3_create_function(db, "like", 3, flags, nullptr, likeFunc, nullptr, nullptr), "like");
    check(sqlite3_create_collation_v2(db, Connection::kSlovakCollation, SQLITE_UTF8, collator.get(), slovakCompare,
                                      destroyCollator),
          Connection::kSlovakCollation);
    collator.release();
}

} // namespace db
