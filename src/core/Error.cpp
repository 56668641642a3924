/*
 * Turns a caught exception into one line of text for the user. errorMessage and errorClassName
 * each find their part from the exception's dynamic type, and withContext joins both with the
 * place of the failure in the order that the chosen form sets.
 */
#include "core/Error.h"

#include "platform/db/Error.h"
#include "platform/os/FileErrors.h"

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace core {

// The base class gets UTF-8 bytes for what(); the QString is kept beside it so that errorMessage
// needs no decoding.
Error::Error(const QString& message)
    : std::runtime_error(message.toStdString()), mMessage(message)
{
}

QString errorMessage(const std::exception& e)
{
    if (auto* own = dynamic_cast<const Error*>(&e))
        return own->message();
    if (auto* dbError = dynamic_cast<const db::Error*>(&e))
        return dbError->message();
    if (auto* fileError = dynamic_cast<const os::FileError*>(&e))
        return fileError->message();
    return QString::fromUtf8(e.what());
}

QString errorClassName(const std::exception& e)
{
    // Classes derived from these two get the fixed name as well, since dynamic_cast matches them
    // before typeid is asked.
    if (dynamic_cast<const os::FileError*>(&e))
        return QStringLiteral("FileError");
    if (dynamic_cast<const db::Error*>(&e))
        return QStringLiteral("DatabaseError");
    const char* mangled = typeid(e).name();
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                std::free);
    const QString full = QString::fromUtf8(status == 0 && name ? name.get() : mangled);
    // The user sees the kind of the failure, not where the program keeps its class; the standard
    // library's failures are plain errors to the user.
    if (full.startsWith(QLatin1String("std::")))
        return QStringLiteral("Error");
    // Cuts the namespace: "core::Error" has its "::" at 4, and mid(6) leaves "Error".
    const qsizetype at = full.lastIndexOf(QLatin1String("::"));
    return at < 0 ? full : full.mid(at + 2);
}

QString withContext(Context form, const std::exception& e, const QString& where)
{
    const QString message = errorMessage(e);
    const QString cls = errorClassName(e);
    switch (form) {
    case Context::MessageFirst:
        return message + QStringLiteral(" - ") + cls + QStringLiteral(" >>") + where;
    case Context::ClassFirst:
        return cls + QStringLiteral(" - ") + message + QStringLiteral(" >>") + where;
    case Context::ClassFirstTight:
        return cls + QStringLiteral(" - ") + message + QStringLiteral(">>") + where;
    case Context::NameFirst:
        return where + u' ' + cls + QStringLiteral(" - ") + message;
    }
    // Reached only with a form that no case names.
    return message;
}

} // namespace core
