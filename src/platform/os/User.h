#pragma once

#include <QString>

namespace os {

// The login name of the user the process runs as (effective user id), as the system's user
// database gives it; $USER only when the database has no entry. Safe from any thread.
// The name is not checked for use in a path: callers that build a file name from it validate it.
QString userName();

} // namespace os
