/*
 * Looks up the login name of the effective user in the system's user database with the reentrant
 * call, and falls back to the environment.
 */
#include "platform/os/User.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

namespace os {

QString userName()
{
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    if (size <= 0)
        size = 16384;
    std::vector<char> buffer(static_cast<size_t>(size));
    passwd entry{};
    passwd* result = nullptr;
    // A user without an entry gives 0 with a null result, so both are tested; pw_name points into
    // buffer and is copied before it goes.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result
        && result->pw_name)
        return QString::fromLocal8Bit(result->pw_name);
    return qEnvironmentVariable("USER");
}

} // namespace os
