/*
 * Keeps records of nested object numbers in memory and exchanges them with a text file, one record
 * per line. Operations wait for the loader first and then take mMutex, because waiting with the
 * mutex held could block a loader that needs it. The name set is filled by addLine alone, so
 * setLista does not change what ContainsMenoSuboruInMenoSuboruList answers.
 */
#include "VGI/CVrstvaVrstve.h"

#include "core/CGlobalVar.h"
#include "platform/os/ProgramFolder.h"

CVrstvaVrstve::CVrstvaVrstve(const QString& filePath, QObject* parent)
    : MapCacheFile(filePath.isEmpty() ? os::ProgramFolder::file(CGlobalVar::getVrstvaVrstveFileName()) : filePath, parent)
{
}

CVrstvaVrstve::~CVrstvaVrstve()
{
    // Joined here and not left to the base class, since by then addLine and the lists of this
    // class would be gone.
    stopAndJoin();
}

bool CVrstvaVrstve::ContainsMenoSuboruInMenoSuboruList(const QString& menoSuboru) const
{
    waitLoaded();
    QMutexLocker lock(&mMutex);
    return menoSuboruSet.contains(menoSuboru);
}

QList<int> CVrstvaVrstve::getRetegbenLevoRetegekList(int cisloObjektu, const QString& menoSuboru) const
{
    waitLoaded();
    QMutexLocker lock(&mMutex);
    // Searched from the end, so the last of several records for the same object wins.
    for (auto it = tVrstvaVrstveListList.crbegin(); it != tVrstvaVrstveListList.crend(); ++it)
        if (it->vrstvaID == cisloObjektu && it->menoSuboru == menoSuboru)
            return it->vrstvaIdList;
    return {};
}

void CVrstvaVrstve::setLista(int vrstvaID, int nested, const QString& menoSuboru)
{
    inContext("CVrstvaVrstve.setLista", [&] {
        waitLoaded();
        QMutexLocker lock(&mMutex);
        for (int i = 0; i < tVrstvaVrstveListList.size(); ++i) {
            TVrstvaVrstveList& r = tVrstvaVrstveListList[i];
            if (r.menoSuboru != menoSuboru)
                continue;
            if (r.vrstvaID == vrstvaID) {
                r.vrstvaIdList.append(nested);  // also when it is there already
                return;
            }
            // Keeps a map's records in ascending order: with 3 and 7 present, 5 goes in before 7.
            // A number above all of the map's others is appended to the whole list.
            if (r.vrstvaID > vrstvaID) {
                tVrstvaVrstveListList.insert(i, TVrstvaVrstveList{menoSuboru, vrstvaID, {nested}});
                return;
            }
        }
        tVrstvaVrstveListList.append(TVrstvaVrstveList{menoSuboru, vrstvaID, {nested}});
    });
}

void CVrstvaVrstve::addLine(const QString& line)
{
    // "plan.vgi;12;5;4" becomes object 12 with the nested list 5, 4. Missing pieces read as empty
    // text, so a line with only a name still gives a record.
    const QStringList pieces = line.split(QLatin1Char(';'));
    TVrstvaVrstveList r;
    r.menoSuboru = pieces.value(0);
    r.vrstvaID = numberOrZero(pieces.value(1));
    for (int i = 2; i < pieces.size(); ++i)
        r.vrstvaIdList.append(numberOrZero(pieces[i]));
    if (!menoSuboruSet.contains(r.menoSuboru)) {
        menoSuboruSet.insert(r.menoSuboru);
        menoSuboruList.append(r.menoSuboru);
    }
    tVrstvaVrstveListList.append(std::move(r));
}

bool CVrstvaVrstve::saveListToTxt()
{
    return inContext("CVrstvaVrstve.saveListToTxt", [&] {
        waitLoaded();
        QStringList lines;
        {
            // The lock covers only the building of the lines, so other threads do not wait for the
            // disk.
            QMutexLocker lock(&mMutex);
            for (const TVrstvaVrstveList& r : tVrstvaVrstveListList) {
                QString line = r.menoSuboru + QLatin1Char(';') + QString::number(r.vrstvaID);
                // A list 4, 5 is written as ";5;4", and addLine keeps that order when it is read
                // back.
                for (auto it = r.vrstvaIdList.crbegin(); it != r.vrstvaIdList.crend(); ++it)
                    line += QLatin1Char(';') + QString::number(*it);
                lines.append(line);
            }
        }
        return writeLines(lines);
    });
}

void CVrstvaVrstve::tVrstvaVrstveListListClear()
{
    inContext("CVrstvaVrstve.tVrstvaVrstveListListClear", [&] {
        waitLoaded();
        QMutexLocker lock(&mMutex);
        deleteFile();
        tVrstvaVrstveListList.clear();
        // List and set must be emptied together: addLine adds a name to the list only when the set
        // lacks it.
        menoSuboruList.clear();
        menoSuboruSet.clear();
    });
}

QList<CVrstvaVrstve::TVrstvaVrstveList> CVrstvaVrstve::records() const
{
    waitLoaded();
    QMutexLocker lock(&mMutex);
    // Returns a copy, so the caller can walk it without the lock; later changes do not show in it.
    return tVrstvaVrstveListList;
}

// Compiled here rather than in the folder-wide moc unit, so that linking this class does not pull
// in every other QObject of the map library.
#include "moc_CVrstvaVrstve.cpp"
