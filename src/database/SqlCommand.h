#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace db {
class Connection;
class Statement;
}

// One statement built by a builder: its SQL text with named parameters (":name") and the
// values bound to them. Builders are pure functions that return these; values never become
// part of the SQL text.
struct SqlCommand
{
    QString sql;
    QList<QPair<QString, QVariant>> params;  // ":name" -> value

    SqlCommand& bind(const QString& name, const QVariant& value)
    {
        params.append({name, value});
        return *this;
    }

    // Prepares the statement on conn and binds the values.
    db::Statement prepare(db::Connection& conn) const;
    // Runs a statement that yields no rows.
    void exec(db::Connection& conn) const;
    // The text with every parameter written as an SQL literal (texts quoted, apostrophes
    // doubled): for logs, never for running.
    QString toLogText() const;
};

// Escapes '\', '%' and '_' for a LIKE pattern with ESCAPE '\'.
QString escapeLike(const QString& text);
