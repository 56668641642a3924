/*
 * Turns an SqlCommand into a prepared statement with its values bound, or into readable text for a
 * log. exec goes through prepare, so both bind in the same way. escapeLike stands apart: it
 * readies a text for use inside a LIKE pattern.
 */
#include "database/SqlCommand.h"

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <algorithm>

db::Statement SqlCommand::prepare(db::Connection& conn) const
{
    db::Statement st(conn, sql);
    for (const auto& [name, value] : params)
        st.bind(name, value);
    return st;
}

void SqlCommand::exec(db::Connection& conn) const
{
    prepare(conn).exec();
}

QString SqlCommand::toLogText() const
{
    // Longer names first, so ":idvl" is not replaced as ":id" followed by "vl".
    auto sorted = params;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    QString text = sql;
    for (const auto& [name, value] : sorted) {
        QString literal;
        if (value.isNull())
            literal = QStringLiteral("NULL");
        else if (value.typeId() == QMetaType::QString)
            literal = QLatin1Char('\'') + value.toString().replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
        else if (value.typeId() == QMetaType::Bool)
            literal = value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        else
            literal = value.toString();
        // Replaces every occurrence, so a name used twice in the SQL is filled in at both places.
        text.replace(name, literal);
    }
    return text;
}

QString escapeLike(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        // The backslash is escaped as well, or it would act on the character after it. "50%_a"
        // becomes "50\%\_a".
        if (c == u'\\' || c == u'%' || c == u'_')
            out += u'\\';
        out += c;
    }
    return out;
}
