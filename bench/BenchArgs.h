#pragma once

#include <QLatin1String>
#include <QString>
#include <QStringList>

// Takes "NAME VALUE" out of a benchmark's arguments and gives VALUE, or an empty text when NAME
// is not there (or has no value).
inline QString takeOption(QStringList& args, const char* name)
{
    const qsizetype i = args.indexOf(QLatin1String(name));
    if (i < 0 || i + 1 >= args.size())
        return QString();
    const QString value = args[i + 1];
    args.remove(i, 2);
    return value;
}
