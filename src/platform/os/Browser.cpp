#include "platform/os/Browser.h"

#include "platform/os/ProgramFolder.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

namespace os {

bool openInBrowser(const QString& fileOrUrl)
{
    if (fileOrUrl.isEmpty())
        return false;
    const QUrl given(fileOrUrl, QUrl::StrictMode);
    // A one-letter scheme would be a Windows drive ("C:/..."), never a URL.
    const bool isUrl = given.isValid() && given.scheme().size() > 1;
    const QUrl url = isUrl ? given : QUrl::fromLocalFile(QDir::cleanPath(
        QDir::isAbsolutePath(fileOrUrl) ? fileOrUrl : ProgramFolder::file(fileOrUrl)));
    return QDesktopServices::openUrl(url);
}

} // namespace os
