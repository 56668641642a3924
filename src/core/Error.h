#pragma once

#include <QString>
#include <exception>
#include <stdexcept>
#include <utility>

namespace core {

// A failure of the program with the text the user is shown. Thrown by the services and windows;
// what() gives the text as UTF-8.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message);
    QString message() const { return mMessage; }

private:
    QString mMessage;
};

// The shapes in which the program adds context to a caught failure before raising it again.
enum class Context {
    MessageFirst,   // "<message> - <class> >><where>"   (services and data modules)
    ClassFirst,     // "<class> - <message> >><where>"   (main window's start-up steps)
    ClassFirstTight,// "<class> - <message>>><where>"    (main window's layout)
    NameFirst,      // "<where> <class> - <message>"     (utility, CSV and DBF import classes)
};

// The text of any caught exception (UTF-8 what(), or the program's own message).
QString errorMessage(const std::exception& e);
// The short name of a caught exception's kind as the messages show it: "Error" (the program's own
// failures and the standard library's), "FileError" (a file not read or written), "DatabaseError"
// (a failed SQLite call), or another class's name without its namespace; never a qualified C++ type.
QString errorClassName(const std::exception& e);
// The caught failure's message with the program's context added in the given shape.
QString withContext(Context form, const std::exception& e, const QString& where);

// Runs f; a failure is raised again as core::Error with the context added. Never swallows.
template <class F>
decltype(auto) withErrorContext(Context form, const QString& where, F&& f)
{
    try {
        return std::forward<F>(f)();
    } catch (const std::exception& e) {
        throw Error(withContext(form, e, where));
    }
}

} // namespace core
