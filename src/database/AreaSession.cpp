/*
 * Holds the name of the open area and announces its changes; an empty name means that none is
 * open, and repeated notices emit nothing.
 */
#include "database/AreaSession.h"

#include "database/AreaPaths.h"

QVariant ViewRecord::value(const QString& column) const
{
    for (int i = 0; i < columns.size() && i < values.size(); ++i)
        if (columns[i].compare(column, Qt::CaseInsensitive) == 0)
            return values[i];
    return {};
}

AreaSession::AreaSession(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("AreaSession"));
}

QString AreaSession::databasePath() const
{
    return isOpen() ? area::databaseFile(mDbName) : QString();
}

void AreaSession::releaseArea(const QString& dbName)
{
    if (dbName.isEmpty())
        return;
    emit areaAboutToBeDeleted(dbName);
    if (dbName == mDbName && mSource.closeArea)
        mSource.closeArea();
    // When closeArea has already led to setClosed, mDbName is empty and this test fails, so
    // areaClosed is emitted once.
    if (dbName == mDbName)
        setClosed();
}

void AreaSession::setOpened(const QString& dbName)
{
    if (isOpen() && mDbName != dbName)
        setClosed();
    const bool was = isOpen();
    mDbName = dbName;
    if (!was && isOpen())
        emit areaOpened(mDbName);
}

void AreaSession::setClosed()
{
    if (!isOpen())
        return;
    // Copied first: slots of areaClosed get the old name while isOpen() is already false.
    const QString closed = mDbName;
    mDbName.clear();
    emit areaClosed(closed);
}
