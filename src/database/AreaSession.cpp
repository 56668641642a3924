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

QString AreaSession::folderPath() const
{
    return isOpen() ? area::folder(mDbName) : QString();
}

QString AreaSession::databasePath() const
{
    return isOpen() ? area::databaseFile(mDbName) : QString();
}

int AreaSession::currentView() const
{
    return mSource.currentView ? mSource.currentView() : -1;
}

ViewRecord AreaSession::record(int view) const
{
    return isOpen() && mSource.record ? mSource.record(view) : ViewRecord{};
}

void AreaSession::reloadViews()
{
    if (isOpen() && mSource.reloadViews)
        mSource.reloadViews();
}

void AreaSession::releaseArea(const QString& dbName)
{
    if (dbName.isEmpty())
        return;
    emit areaAboutToBeDeleted(dbName);
    if (dbName == mDbName && mSource.closeArea)
        mSource.closeArea();
    if (dbName == mDbName)
        setClosed();
}

void AreaSession::setOpened(const QString& dbName, const QString& viewsPath)
{
    if (isOpen() && mDbName != dbName)
        setClosed();
    const bool was = isOpen();
    mDbName = dbName;
    mViewsPath = viewsPath;
    if (!was && isOpen())
        emit areaOpened(mDbName);
}

void AreaSession::setClosed()
{
    if (!isOpen())
        return;
    const QString closed = mDbName;
    mDbName.clear();
    mViewsPath.clear();
    emit areaClosed(closed);
}
