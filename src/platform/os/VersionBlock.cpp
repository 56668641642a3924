/*
 * Answers version items by key through a plain chain of comparisons: the numbers and texts are
 * compiled in, while the two name items are worked out from the running executable's path at each
 * call. A key that keys() lists but item() does not fill gives the same empty string as an unknown
 * key.
 */
#include "platform/os/VersionBlock.h"

#include "platform/os/Version.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace os {

namespace {

QString executableName()
{
    return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

} // namespace

QString VersionBlock::fileVersion()
{
    // Each arg() fills the lowest marker left, so the order of the calls is the order of the
    // numbers.
    return QStringLiteral("%1.%2.%3.%4")
        .arg(ORDAVIN_VERSION_MAJOR)
        .arg(ORDAVIN_VERSION_MINOR)
        .arg(ORDAVIN_VERSION_PATCH)
        .arg(ORDAVIN_VERSION_BUILD);
}

QStringList VersionBlock::keys()
{
    return {QStringLiteral("CompanyName"),     QStringLiteral("FileDescription"),
            QStringLiteral("FileVersion"),     QStringLiteral("InternalName"),
            QStringLiteral("LegalCopyright"),  QStringLiteral("LegalTradeMarks"),
            QStringLiteral("OriginalFilename"), QStringLiteral("ProductName"),
            QStringLiteral("ProductVersion"),  QStringLiteral("Comments"),
            QStringLiteral("Author")};
}

QString VersionBlock::item(const QString& key)
{
    if (key == QLatin1String("FileDescription"))
        return QStringLiteral("Ordavin – údaje katastra nehnuteľností");
    if (key == QLatin1String("FileVersion"))
        return fileVersion();
    // Only the last suffix is cut: "tool.exe" gives "tool", "tool.2.exe" gives "tool.2".
    if (key == QLatin1String("InternalName"))
        return QFileInfo(executableName()).completeBaseName();
    if (key == QLatin1String("LegalCopyright"))
        return QStringLiteral("© Ordavin");
    if (key == QLatin1String("OriginalFilename"))
        return executableName();
    if (key == QLatin1String("ProductName"))
        return QStringLiteral("Ordavin");
    // QStringLiteral needs a literal, so ORDAVIN_VERSION has to be a quoted string, unlike the
    // four separate parts.
    if (key == QLatin1String("ProductVersion"))
        return QStringLiteral(ORDAVIN_VERSION);
    // CompanyName, LegalTradeMarks, Comments and Author are not filled.
    return {};
}

} // namespace os
