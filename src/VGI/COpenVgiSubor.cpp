/*
 * Copies chosen map files into one folder and reads them one by one, and can read a listed set of
 * files from that folder again on a second thread. Both ways hand their maps to mCanvas and add
 * their names to listVGIFileName, against which duplicates are checked. The open command works
 * directly on the GUI thread; the second thread reaches the canvas and the lists only through
 * post, whose queued calls run in the order sent. The job must be cancelled before it is joined,
 * or the join lasts until all reading is done.
 */
#include "VGI/COpenVgiSubor.h"

#include "VGI/CImageCanvas.h"
#include "VGI/CReadVgiSilently.h"
#include "VGI/CVrstvaVrstve.h"
#include "VGI/TFileOpen.h"
#include "VGI/TProgressVGI.h"
#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "platform/dialogs/Ui.h"
#include "platform/os/FileErrors.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QThread>

namespace {

QString openedFileFolder()
{
    // cleanPath leaves no trailing slash, so callers can append "/" and a name.
    return QDir::cleanPath(os::ProgramFolder::file(files::OpenedFileFolder));
}

// Whether a path lies inside the folder; an existing file is judged by its real location.
bool insideFolder(const QString& path, const QString& folder)
{
    const QFileInfo info(path);
    // The canonical path resolves links and "..", so a link in the folder that points elsewhere
    // counts as outside. A missing file has no canonical path and is judged by its cleaned text
    // alone.
    QString resolved = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
    QString base = QFileInfo(folder).canonicalFilePath();
    if (base.isEmpty())
        base = QDir::cleanPath(folder);
    // The added slash keeps a sibling such as "OpenedFileOld/a.vgi" from matching the folder
    // "OpenedFile".
    return !resolved.isEmpty() && resolved.startsWith(base + QLatin1Char('/'));
}

// A name read from CopiedFiels.txt: a bare file name, nothing that leaves the folder.
bool isBareFileName(const QString& name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
        && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// A file that cannot be opened gives an empty list, just as an empty file does. Line ends of both
// kinds are accepted: "a.vgi\r\n" gives "a.vgi". Blank lines are dropped, other spaces are kept.
QStringList readLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines;
    for (QByteArray line : f.readAll().split('\n')) {
        while (line.endsWith('\r'))
            line.chop(1);
        if (!line.isEmpty())
            lines << QString::fromUtf8(line);
    }
    return lines;
}

void showError8(const QString& failure)
{
    dialogs::ui().error(getErrorText(8) + failure + QLatin1Char(' '), QStringLiteral("008"));
}

} // namespace

COpenVgiSubor::COpenVgiSubor(CImageCanvas& canvas, const MapModelContext& caches, MarkingSetting vyznacitParcelu,
                             QObject* parent)
    : QObject(parent), mCanvas(canvas), mCaches(caches), mVyznacitParcelu(std::move(vyznacitParcelu))
{
}

COpenVgiSubor::~COpenVgiSubor()
{
    // The order matters: the cancel lets the wait end early. Waiting on the GUI thread cannot
    // deadlock with post, because a queued call never blocks its sender.
    suspendThread();
    waitReopening();
}

MapModelContext COpenVgiSubor::context() const
{
    MapModelContext c = mCaches;
    // The setting is asked for afresh on each call; without a callback it counts as off.
    c.vyznacitParcelu = mVyznacitParcelu ? mVyznacitParcelu() : false;
    return c;
}

void COpenVgiSubor::post(std::function<void()> f)
{
    // Calls still waiting when this object is destroyed are discarded by Qt, so the captured this
    // is never used after its end.
    QMetaObject::invokeMethod(this, std::move(f), Qt::QueuedConnection);
}

bool COpenVgiSubor::isReopening() const
{
    // The thread may have finished while its last queued calls still wait; endOfRead, not this,
    // tells that the maps have arrived.
    return mReopen && !mReopen->isFinished();
}

void COpenVgiSubor::waitReopening()
{
    if (mReopen)
        mReopen->wait();
}

void COpenVgiSubor::suspendThread()
{
    // Only requests the stop and returns at once; before the first openSavedVGIPath there is
    // nothing to cancel.
    if (mReopenFeedback)
        mReopenFeedback->cancel();
}

QString COpenVgiSubor::shortenPath(const QString& path)
{
    const int len = int(path.size());
    if (len <= 50)
        return path;
    // Example with 55 characters: in "/home/user/projects/maps/region/north/district/plan.vgi"
    // head is 24 and lastSlash is 46. As 47 >= 30, the end is "/plan.vgi" and the result is
    // "/home/user/projects/maps/.../plan.vgi".
    const int lastSlash = int(path.lastIndexOf(QLatin1Char('/')));  // 0-based
    const int head = int(path.left(25).lastIndexOf(QLatin1Char('/')));
    const QString start = head >= 0 ? path.left(head + 1) : QString();
    const QString end = lastSlash + 1 >= len - 25 ? path.mid(lastSlash) : path;
    return start + QStringLiteral("...") + end;
}

// ---- the open command ----

void COpenVgiSubor::opnDialog2(bool opAlone)
{
    stav.store(1, std::memory_order_release);
    opendiaogExecuted = false;
    const QStringList chosen = mChooser ? mChooser()
                                        : dialogs::ui().openFileNames(QString(), QString(),
                                                                      QStringLiteral("Subory (*.vgi *.VGI)"));
    // Nothing has been cleared up to here, so a cancelled dialog leaves the current project as it
    // was.
    if (chosen.isEmpty())
        return;
    opendiaogExecuted = true;

    if (opAlone) {
        mCanvas.clearPovodneRozmery();
        mCanvas.clearYminXminYmaxXmax();
        if (mCaches.vrstvaVrstve)
            mCaches.vrstvaVrstve->tVrstvaVrstveListListClear();
        // Must run before the copying below, or it would delete the new copies too.
        deletePreviousCopies(chosen);
        mCanvas.listObjectMapaClear();
        listVGIFileName.clear();
        listVGIFilePath.clear();
    }

    for (const QString& file : chosen) {
        // Names alone decide: of "a/plan.vgi" and "b/plan.vgi" only the first is loaded, since
        // both would need the same place in the folder.
        const QString name = QFileInfo(file).fileName();
        // The name is checked before the copy, so a loaded map's copy is never replaced.
        if (listVGIFileName.contains(name))
            continue;
        QString copy;
        try {
            copy = copyIntoOpenedFile(file);
        } catch (const std::exception& e) {
            showError8(core::errorMessage(e));
            // A failed copy costs only this file; an exception from the reading below ends the
            // whole command.
            continue;
        }
        listVGIFileName.append(name);
        listVGIFilePath.append(copy);
        std::unique_ptr<TObjektMapa> map;
        QString failure;
        try {
            TProgressVGI progress(context());
            progress.SetFilePathLabel(shortenPath(copy));
            progress.setFilePath(file);
            progress.exec();
            map = progress.takeMap();
            failure = progress.failure();
        } catch (const std::exception& e) {
            stav.store(-1, std::memory_order_release);
            throw core::Error(core::withContext(core::Context::MessageFirst, e, QStringLiteral("COpenVgiSubor.opnDialog2")));
        }
        // A map and a failure can come together: what was read before the failure is kept and the
        // error is shown after it.
        if (map)
            mCanvas.addListObjectMapa(std::shared_ptr<TObjektMapa>(std::move(map)));
        if (!failure.isEmpty())
            showError8(failure);
    }
}

QString COpenVgiSubor::copyIntoOpenedFile(const QString& file)
{
    const QString name = QFileInfo(file).fileName();
    const QString target = openedFileFolder() + QLatin1Char('/') + name;
    if (!QFileInfo(file).isFile())
        throw core::Error(QStringLiteral("Súbor %1 neexistuje.").arg(file));
    // The name is noted before the copy is made, so even a copy broken off halfway is known to
    // deletePreviousCopies.
    if (!QFileInfo::exists(target))
        CKiszolgalo::WriteFile(name, os::ProgramFolder::file(files::CopiedFielsTxt));
    const QFileInfo source(file);
    // Copying a file onto itself must be avoided. A missing target has an empty canonical path,
    // which cannot equal that of the existing source.
    if (source.canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return target;  // chosen from the folder itself: it is its own copy
    // A link of that name is replaced by the copy, never written through.
    if (QFileInfo(target).isSymLink())
        QFile::remove(target);
    try {
        os::copyFile(file, target);
    } catch (const os::FileError& e) {
        throw core::Error(QStringLiteral("Súbor %1 sa nedá skopírovať do %2: %3.")
                              .arg(file, openedFileFolder(), os::faultText(e.fault(), e.path())));
    }
    return target;
}

void COpenVgiSubor::deletePreviousCopies(const QStringList& spared)
{
    const QString list = os::ProgramFolder::file(files::CopiedFielsTxt);
    if (!QFileInfo::exists(list))
        return;
    QSet<QString> keep;
    // Canonical paths are compared, so a chosen file is recognised even when it was picked through
    // a link or another spelling of its path.
    for (const QString& f : spared)
        keep.insert(QFileInfo(f).canonicalFilePath());
    const QString folder = openedFileFolder();
    for (const QString& name : readLines(list)) {
        if (!isBareFileName(name))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        const QFileInfo info(path);
        // A bare name may still be a link to a file elsewhere, hence the second check by real
        // location.
        if (!info.isFile() || !insideFolder(path, folder))
            continue;
        // A file the user has just chosen from this folder is read, not deleted.
        if (keep.contains(info.canonicalFilePath()))
            continue;
        QFile::remove(path);
    }
    QFile::remove(list);
}

// ---- the reopening ----

void COpenVgiSubor::openSavedVGIPath()
{
    stav.store(1, std::memory_order_release);
    if (mReopen)
        return;  // it runs once per program run
    endOfRead.store(false, std::memory_order_release);
    // The thread gets a bare pointer to this object. It stays valid because the check above lets
    // it be created only once and the destructor joins the thread first.
    mReopenFeedback = std::make_unique<core::Feedback>();
    // Copied here on the GUI thread, because the job must not read the live list.
    const QStringList known = listVGIFileName;
    mReopen.reset(QThread::create([this, known, feedback = mReopenFeedback.get()] { reopen(known, *feedback); }));
    mReopen->setObjectName(QStringLiteral("COpenVgiSubor"));
    mReopen->start();
}

void COpenVgiSubor::reopen(QStringList knownNames, core::Feedback& feedback)
{
    auto stopped = [&feedback] {
        if (!feedback.isCancelled())
            return false;
        CReadVgiSilently::logTerminated(QStringLiteral("Terminated-COpenVgiSubor"));
        return true;
    };
    const QString folder = openedFileFolder();
    QStringList paths;
    for (const QString& line : readLines(os::ProgramFolder::file(files::OpenedFileTxt))) {
        if (stopped())
            return;
        if (insideFolder(line, folder))
            paths << line;
    }
    // Taken once, so that all files of this run are read with the same marking setting.
    const MapModelContext ctx = context();
    // Queued ahead of every map, so the clearing cannot remove one that this job adds.
    post([this, paths] {
        listVGIFilePath += paths;
        mCanvas.listObjectMapaClear();
    });
    QSet<QString> names(knownNames.begin(), knownNames.end());
    for (const QString& path : paths) {
        if (stopped())
            return;
        if (!QFileInfo(path).isFile())
            continue;  // passed over and kept in the list
        const QString name = QFileInfo(path).fileName();
        if (names.contains(name)) {
            // A repeated name ends the whole run, not just this file: stav becomes -1, but no
            // message appears because the failure text is empty.
            post([this] { finishReopening(true, QString()); });
            return;
        }
        names.insert(name);
        post([this, name] { listVGIFileName.append(name); });

        TFileOpen parser(ctx);
        CReadVgiSilently reader;
        reader.setFilePath(path);
        bool completed = false;
        QString failure;
        // An exception leaving the thread's function would end the program, so it is carried on as
        // text.
        try {
            completed = reader.fileBolvasas(parser, feedback);
        } catch (const std::exception& e) {
            failure = core::errorMessage(e);
        }
        if (!failure.isEmpty()) {
            // std::function needs copyable captures, so the map travels in a shared_ptr. Map and
            // error go in one call, which puts the map in place before the message.
            std::shared_ptr<TObjektMapa> part(parser.takeMap());
            post([this, part, failure] {
                mCanvas.addListObjectMapa(part);
                finishReopening(true, failure);
            });
            return;
        }
        // No failure and not completed means a stop: the partly read map is dropped and the end
        // flag stays down.
        if (!completed) {
            CReadVgiSilently::logTerminated(QStringLiteral("Terminated-COpenVgiSubor"));
            return;
        }
        std::shared_ptr<TObjektMapa> map(parser.takeMap());
        post([this, map] { mCanvas.addListObjectMapa(map); });
        // The check at the top of the loop does not run after the last file; without this one, a
        // stop at that moment would be reported as a normal end.
        if (stopped())
            return;
    }
    post([this] { finishReopening(false, QString()); });
}

void COpenVgiSubor::finishReopening(bool failed, const QString& failure)
{
    // Set before endOfRead is released, so a thread that sees the raised flag also sees the -1.
    if (failed)
        stav.store(-1, std::memory_order_release);
    if (!failure.isEmpty())
        showError8(failure);
    endOfRead.store(true, std::memory_order_release);
    emit reopeningEnded();
}

// Compiled here rather than in the folder-wide moc unit, so that linking this class does not pull
// in every other QObject of the map library.
#include "moc_COpenVgiSubor.cpp"
