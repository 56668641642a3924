#include "tools/common/ToolFiles.h"

#include "core/Error.h"
#include "platform/os/FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#include <cerrno>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace tools {

namespace {

fs::path toFs(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromFs(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// A refusal that no system call gave: the tools' own reason.
[[noreturn]] void fail(const QString& what, const QString& path)
{
    throw core::Error(what + QStringLiteral(": ") + path);
}

// A failed system call on a file or a folder, told by the kind of its errno.
[[noreturn]] void failFile(os::FileAction action, const QString& path, const std::error_code& ec)
{
    throw os::FileError(action, path, os::classifyErrno(ec.value()));
}

[[noreturn]] void failFolder(os::FileAction action, const QString& path, const std::error_code& ec)
{
    throw os::FileError::forFolder(action, path, os::classifyErrno(ec.value()));
}

fs::file_status entryStatus(const QString& path)
{
    std::error_code ec;
    return fs::symlink_status(toFs(path), ec);
}

// Removes a file, a link or a whole folder without following links; a missing entry is fine.
void removeEntry(const QString& path)
{
    std::error_code ec;
    fs::remove_all(toFs(path), ec);
    if (ec)
        failFolder(os::FileAction::Remove, path, ec);
}

// Renames a folder; a failure names the folder the user knows, shown.
void renameFolder(const QString& from, const QString& to, const QString& shown)
{
    std::error_code ec;
    fs::rename(toFs(from), toFs(to), ec);
    if (ec)
        failFolder(os::FileAction::Write, shown, ec);
}

// Makes what was renamed in the folder reach the disk. A refused sync is told as a failed write of
// the entry shown (a file, or a folder when shownIsFolder); a file system that keeps no sync of
// folders (EINVAL) needs none, and a folder this process may not open is synced by the system in
// its time.
void syncFolder(const QString& folder, const QString& shown, bool shownIsFolder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int error = os::syncToDisk(fd);
    ::close(fd);
    if (error == 0 || error == EINVAL)
        return;
    const os::FileFault fault = os::classifyErrno(error);
    if (shownIsFolder)
        throw os::FileError::forFolder(os::FileAction::Write, shown, fault);
    throw os::FileError(os::FileAction::Write, shown, fault);
}

void copyFile(const QString& source, const QString& dest, const QString& shown, bool syncItsFolder);

// Copies the folder from into to (checked to lie inside root). shown is the folder the copy becomes
// for the user (to itself, or the installed folder that a copy beside it replaces): failures name
// it and the files below it, never the copy's own name.
void copyTree(const QString& from, const QString& to, const QString& root, const QString& shown)
{
    const QString target = checkedInside(root, to);
    const fs::file_status st = entryStatus(target);
    if (!fs::exists(st)) {
        std::error_code ec;
        fs::create_directory(toFs(target), ec);
        if (ec)
            failFolder(os::FileAction::Create, shown, ec);
    } else if (!fs::is_directory(st)) {
        fail(QStringLiteral("Namiesto priečinka je tu súbor alebo odkaz"), target);
    }

    std::error_code ec;
    fs::directory_iterator it(toFs(from), ec);
    if (ec)
        failFolder(os::FileAction::Read, from, ec);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const QString source = fromFs(it->path());
        const QString name = fromFs(it->path().filename());
        const fs::file_status sst = it->symlink_status(ec);
        if (ec)
            failFile(os::FileAction::Read, source, ec);
        if (fs::is_symlink(sst)) {
            // Checked before any change; found here only when it appeared since.
            fail(QStringLiteral("Odkaz sa nekopíruje"), source);
        } else if (fs::is_directory(sst)) {
            copyTree(source, target + u'/' + name, root, shown + u'/' + name);
        } else if (fs::is_regular_file(sst)) {
            copyFile(source, checkedInside(root, target + u'/' + name), shown + u'/' + name, false);
        }
        // Sockets, pipes and devices are not program files: left out.
    }
    if (ec)
        failFolder(os::FileAction::Read, from, ec);
    syncFolder(target, shown, true);  // once for all the files renamed into it
}

// The write of the copy that is to become the file shown failed: told as a failed write of that
// file, by the kind of the failure. Called right after the failed call (errno as it left it).
[[noreturn]] void failCopy(const QFileDevice& copy, const QString& shown)
{
    const int error = errno;
    throw os::FileError(os::FileAction::Write, shown, os::classifyFile(copy, os::FileAction::Write, error));
}

// replaceFile on a checked dest; syncItsFolder: sync dest's folder after the rename (a folder copy
// syncs each folder once, when all its files are in).
void copyFile(const QString& source, const QString& dest, const QString& shown, bool syncItsFolder)
{
    if (!isRegularFile(source))
        fail(QStringLiteral("Súbor sa nenašiel"), source);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw os::FileError(os::FileAction::Open, in);

    const QFileInfo destInfo(dest);
    QTemporaryFile tmp(destInfo.path() + QStringLiteral("/.") + destInfo.fileName() + QStringLiteral(".XXXXXX"));
    if (!tmp.open())
        failCopy(tmp, shown);
    QByteArray block;
    do {
        block = in.read(1 << 20);
        if (in.error() != QFileDevice::NoError)
            throw os::FileError(os::FileAction::Read, in);
        if (tmp.write(block) != block.size())
            failCopy(tmp, shown);
    } while (!block.isEmpty());
    if (!tmp.flush())
        failCopy(tmp, shown);

    std::error_code ec;
    fs::permissions(toFs(tmp.fileName()), fs::status(toFs(source)).permissions(), ec);
    if (ec)
        failFile(os::FileAction::Write, shown, ec);
    // The copy's bytes reach the disk before it takes the installed file's name: after a crash
    // the name holds the old file or the whole new one. A refused sync cancels the copy (the
    // temporary file removes itself).
    if (const int error = os::syncToDisk(tmp.handle()); error != 0)
        throw os::FileError(os::FileAction::Write, shown, os::classifyErrno(error));
    tmp.close();
    fs::rename(toFs(tmp.fileName()), toFs(dest), ec);  // on failure the temporary file removes itself
    if (ec)
        failFile(os::FileAction::Write, shown, ec);
    tmp.setAutoRemove(false);
    if (syncItsFolder)
        syncFolder(destInfo.path(), shown, false);
}

// The file flags (chattr) of a regular file or a folder; 0 for other entries and where the file
// system keeps none.
int entryFlags(const QString& path)
{
    const fs::file_status st = entryStatus(path);
    if (!fs::is_regular_file(st) && !fs::is_directory(st))
        return 0;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    int flags = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0)
        flags = 0;
    ::close(fd);
    return flags;
}

// An entry that no one may rename, replace or remove, root included: immutable or append-only.
bool isLocked(const QString& path)
{
    return (entryFlags(path) & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
}

// Why no entry may be made and renamed or removed in the folder: writeFault, or an append-only
// folder (entries may be added there, never renamed or removed).
os::FileFault folderFault(const QString& folder)
{
    const os::FileFault fault = writeFault(folder);
    if (fault == os::FileFault::Other && (entryFlags(folder) & FS_APPEND_FL) != 0)
        return os::FileFault::NoPermission;
    return fault;
}

// The folder in which target is to be made: its own folder, or where folders are still to be made,
// the nearest one that exists.
Obstacle parentObstacle(const QString& target)
{
    const QString parent = QFileInfo(target).path();
    const QString existing = nearestExisting(parent);
    if (existing.isEmpty())
        return {parent, true, os::FileAction::Create, os::FileFault::MissingFolder};
    return {existing, true, os::FileAction::Write, folderFault(existing)};
}

// What keeps the entry at path, with everything in it, from being removed (its own folder aside).
Obstacle removalObstacle(const QString& path)
{
    const fs::file_status st = entryStatus(path);
    if (!fs::exists(st))
        return {};
    const bool folder = fs::is_directory(st);
    if (isLocked(path))
        return {path, folder, os::FileAction::Remove, os::FileFault::NoPermission};
    if (!folder)
        return {};
    if (const os::FileFault fault = folderFault(path); fault != os::FileFault::Other)
        return {path, true, os::FileAction::Remove, fault};
    std::error_code ec;
    fs::directory_iterator it(toFs(path), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec))
        if (Obstacle inside = removalObstacle(fromFs(it->path())); !inside.isEmpty())
            return inside;
    if (ec)
        return {path, true, os::FileAction::Read, os::classifyErrno(ec.value())};
    return {};
}

// The old copies of the folder dest that earlier swaps left beside it: dest.old, dest.old.<n>.
QStringList oldCopies(const QString& dest)
{
    const QFileInfo info(dest);
    const QString base = info.fileName() + QStringLiteral(".old");
    QStringList found;
    for (const QString& name :
         QDir(info.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        bool numbered = false;
        if (name.startsWith(base + u'.'))
            name.mid(base.size() + 1).toUInt(&numbered);
        if (name == base || numbered)
            found << info.path() + u'/' + name;
    }
    return found;
}

// Removes an old copy; one that cannot be removed is named in leftBehind and stays.
void removeOldCopy(const QString& old, QStringList& leftBehind)
{
    try {
        removeEntry(old);
    } catch (const os::FileError& e) {
        leftBehind << e.message() + QStringLiteral(" Ostáva na disku, ďalší beh inštalácie ho odstráni.");
    }
}

} // namespace

QString insideFolder(const QString& root, const QString& path)
{
    if (root.isEmpty() || path.isEmpty() || !QDir::isAbsolutePath(path))
        return {};
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(toFs(QDir::cleanPath(root)), ec);
    if (ec)
        return {};
    const fs::path p = toFs(QDir::cleanPath(path));
    const fs::path parent = fs::weakly_canonical(p.parent_path(), ec);
    if (ec || p.filename().empty() || p.filename() == "..")
        return {};
    const fs::path full = parent / p.filename();
    const fs::path rel = full.lexically_relative(base);
    if (rel.empty() || rel == "." || *rel.begin() == "..")
        return {};
    return fromFs(full);
}

QString checkedInside(const QString& root, const QString& path)
{
    const QString inside = insideFolder(root, path);
    if (inside.isEmpty())
        throw core::Error(outsideReason(root, path));
    return inside;
}

QString outsideReason(const QString& root, const QString& path)
{
    if (!insideFolder(root, path).isEmpty())
        return {};
    if (const QString loop = linkLoop(path); !loop.isEmpty())
        return QStringLiteral("Cesta %1 sa nedá použiť: odkaz %2 tvorí slučku odkazov.").arg(path, loop);
    const QString base = QDir::cleanPath(root) + u'/';
    const QString link = path.startsWith(base) ? firstLink(base, path.mid(base.size())) : QString();
    if (!link.isEmpty())
        return QStringLiteral("Cesta %1 leží mimo priečinka inštalácie %2 (odkaz %3).").arg(path, root, link);
    return QStringLiteral("Cesta %1 leží mimo priečinka inštalácie %2.").arg(path, root);
}

bool isRegularFile(const QString& path)
{
    return fs::is_regular_file(entryStatus(path));
}

bool isRealFolder(const QString& path)
{
    return fs::is_directory(entryStatus(path));
}

bool isLink(const QString& path)
{
    return fs::is_symlink(entryStatus(path));
}

LinkedPath followLinks(const QString& root, const QString& relative)
{
    LinkedPath result;
    QString path = QDir::cleanPath(root);
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const fs::file_status entry = entryStatus(path);
        if (fs::is_symlink(entry)) {
            std::error_code ec;
            const fs::file_status through = fs::status(toFs(path), ec);  // ELOOP for a loop
            if (ec || !fs::exists(through)) {
                result.state = LinkedPath::State::BrokenLink;
                result.brokenLink = path;
                result.loop = ec == std::errc::too_many_symbolic_link_levels;
                return result;
            }
        } else if (!fs::exists(entry)) {
            return result;  // Missing
        }
    }
    std::error_code ec;
    const fs::path canonical = fs::canonical(toFs(path), ec);
    if (ec) {
        // Changed while it was looked at, or a folder on the way cannot be searched.
        result.state = LinkedPath::State::BrokenLink;
        result.brokenLink = path;
        return result;
    }
    result.state = LinkedPath::State::Found;
    result.path = fromFs(canonical);
    return result;
}

QString firstLink(const QString& base, const QString& relative)
{
    QString path = QDir::cleanPath(base);
    for (const QString& part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const fs::file_status entry = entryStatus(path);
        if (fs::is_symlink(entry))
            return path;
        if (!fs::exists(entry))
            return {};
    }
    return {};
}

QString linkBelow(const QString& folder)
{
    std::error_code ec;
    fs::directory_iterator it(toFs(folder), ec);
    if (ec)
        failFolder(os::FileAction::Read, folder, ec);
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const QString path = fromFs(it->path());
        const fs::file_status st = it->symlink_status(ec);
        if (ec)
            failFile(os::FileAction::Read, path, ec);
        if (fs::is_symlink(st))
            return path;
        if (fs::is_directory(st))
            if (const QString link = linkBelow(path); !link.isEmpty())
                return link;
    }
    if (ec)
        failFolder(os::FileAction::Read, folder, ec);
    return {};
}

QString linkLoop(const QString& path)
{
    const QString clean = QDir::cleanPath(path);
    if (!QDir::isAbsolutePath(clean))
        return {};
    QString prefix;
    for (const QString& part : clean.split(u'/', Qt::SkipEmptyParts)) {
        prefix += u'/' + part;
        const fs::file_status entry = entryStatus(prefix);
        if (fs::is_symlink(entry)) {
            std::error_code ec;
            static_cast<void>(fs::status(toFs(prefix), ec));
            if (ec == std::errc::too_many_symbolic_link_levels)
                return prefix;
        } else if (!fs::exists(entry)) {
            return {};
        }
    }
    return {};
}

bool isWritable(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat st;
    if (::stat(name.constData(), &st) != 0)
        return false;
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0 && ::access(name.constData(), W_OK) == 0;
}

os::FileFault writeFault(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    if (::access(name.constData(), W_OK) != 0) {
        const os::FileFault fault = os::classifyErrno(errno);
        return fault == os::FileFault::Other ? os::FileFault::NoPermission : fault;
    }
    return isWritable(path) ? os::FileFault::Other : os::FileFault::NoPermission;
}

QString Obstacle::text() const
{
    return folder ? os::folderErrorText(action, path, fault) : os::fileErrorText(action, path, fault);
}

Obstacle replaceFileObstacle(const QString& target)
{
    if (Obstacle parent = parentObstacle(target); !parent.isEmpty())
        return parent;
    const fs::file_status st = entryStatus(target);
    if (fs::is_directory(st))
        return {target, false, os::FileAction::Write, os::FileFault::IsDirectory};
    if (isLocked(target))
        return {target, false, os::FileAction::Write, os::FileFault::NoPermission};
    return {};
}

Obstacle replaceFolderObstacle(const QString& target)
{
    if (Obstacle parent = parentObstacle(target); !parent.isEmpty())
        return parent;
    const fs::file_status st = entryStatus(target);
    if (fs::is_directory(st)) {
        os::FileFault fault = writeFault(target);
        if (fault == os::FileFault::Other && isLocked(target))
            fault = os::FileFault::NoPermission;
        if (fault != os::FileFault::Other)
            return {target, true, os::FileAction::Write, fault};
    } else if (isLocked(target)) {
        return {target, false, os::FileAction::Write, os::FileFault::NoPermission};
    }
    return removalObstacle(target + QStringLiteral(".new"));
}

QString nearestExisting(const QString& path)
{
    QString p = QDir::cleanPath(path);
    while (!p.isEmpty()) {
        if (QFileInfo::exists(p))
            return p;
        const qsizetype slash = p.lastIndexOf(u'/');
        if (slash < 0)
            return {};
        p = slash == 0 ? QStringLiteral("/") : p.left(slash);
        if (p == QLatin1String("/"))
            return QFileInfo::exists(p) ? p : QString();
    }
    return {};
}

void replaceFile(const QString& source, const QString& target, const QString& root)
{
    const QString dest = checkedInside(root, target);
    copyFile(source, dest, dest, true);
}

void CopyDir(const QString& fromDir, const QString& toDir, const QString& root)
{
    if (!isRealFolder(fromDir))
        fail(QStringLiteral("Priečinok sa nenašiel"), fromDir);
    copyTree(fromDir, toDir, root, checkedInside(root, toDir));
}

bool replaceFolder(const QString& source, const QString& target, const QString& root, QStringList& leftBehind)
{
    if (!isRealFolder(source))
        return false;
    const QString dest = checkedInside(root, target);
    const QString fresh = checkedInside(root, dest + QStringLiteral(".new"));
    const QString parent = QFileInfo(dest).path();

    removeEntry(fresh);  // left over from an interrupted run
    try {
        copyTree(source, fresh, root, dest);
    } catch (...) {
        std::error_code ec;
        fs::remove_all(toFs(fresh), ec);  // the installed folder stays as it was
        throw;
    }
    if (!fs::exists(entryStatus(dest))) {
        renameFolder(fresh, dest, dest);
        syncFolder(parent, dest, true);
        return true;
    }
    for (const QString& earlier : oldCopies(dest))
        removeOldCopy(earlier, leftBehind);
    QString old = dest + QStringLiteral(".old");
    for (int n = 1; fs::exists(entryStatus(old)); ++n)
        old = dest + QStringLiteral(".old.") + QString::number(n);
    renameFolder(dest, old, dest);
    try {
        renameFolder(fresh, dest, dest);
    } catch (...) {
        std::error_code ec;
        fs::rename(toFs(old), toFs(dest), ec);  // put the installed folder back
        throw;
    }
    syncFolder(parent, dest, true);
    // The new folder is in place: removing the old one is clean-up and never fails the swap.
    removeOldCopy(old, leftBehind);
    return true;
}

} // namespace tools
