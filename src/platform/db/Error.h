#pragma once

#include <QString>
#include <stdexcept>

namespace db {

// A failed SQLite call: the message, SQLite's result and extended codes and the SQL that failed.
class Error : public std::runtime_error
{
public:
    Error(const QString& message, int code = 1, int extendedCode = 1, const QString& sql = {});

    QString message() const { return mMessage; }
    int code() const { return mCode; }
    int extendedCode() const { return mExtendedCode; }
    QString sql() const { return mSql; }

private:
    QString mMessage;
    int mCode;
    int mExtendedCode;
    QString mSql;
};

} // namespace db
