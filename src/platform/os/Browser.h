#pragma once

#include <QString>

namespace os {

// Opens a page or a file in the desktop's browser or default viewer. A text with a scheme
// ("https://...", "file:///...") is taken as a URL; anything else is a local path, relative ones
// resolved against the program folder. Returns whether the desktop accepted the request.
// GUI thread only.
[[nodiscard]] bool openInBrowser(const QString& fileOrUrl);

} // namespace os
