/*
 * Keeps each thread's connections in a thread_local map from path key to owned Connection, so
 * lookups need no lock, and takes every path through keyOf() so that close() finds what get()
 * stored.
 */
#include "platform/db/ThreadConnections.h"

#include <QFileInfo>

#include <map>
#include <memory>

namespace db {

namespace {

using Map = std::map<QString, std::unique_ptr<Connection>>;

Map& connections()
{
    thread_local Map map;  // destroyed, and its connections closed, when the thread ends
    return map;
}

QString keyOf(const QString& path)
{
    // These are SQLite's own names, not paths; a relative path is resolved against the current
    // directory.
    if (path == QLatin1String(":memory:") || path.startsWith(QLatin1String("file:")))
        return path;
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

Connection& ThreadConnections::get(const QString& path, Connection::OpenMode mode)
{
    auto& map = connections();
    const QString key = keyOf(path);
    auto it = map.find(key);
    // The connection is built before it enters the map: when its constructor throws, no entry
    // stays behind and the next get() tries again.
    if (it == map.end())
        it = map.emplace(key, std::make_unique<Connection>(path, mode)).first;
    return *it->second;
}

void ThreadConnections::close(const QString& path)
{
    connections().erase(keyOf(path));
}

void ThreadConnections::closeAll()
{
    connections().clear();
}

int ThreadConnections::count()
{
    return int(connections().size());
}

} // namespace db
