/*
 * Keeps the marks of map objects in memory as an ordered list of records, one per line of the
 * cache file, and answers, changes and writes them back. Lines become records through addLine; the
 * public operations then wait for the loading and take mMutex before touching the list. One map
 * may own several records, so lookups and removals go through the whole list instead of stopping
 * at the first record with the right name.
 */
#include "VGI/CDlznyVrstvy.h"

#include "core/CGlobalVar.h"
#include "platform/os/ProgramFolder.h"

CDlznyVrstvy::CDlznyVrstvy(const QString& filePath, QObject* parent)
    : MapCacheFile(filePath.isEmpty() ? os::ProgramFolder::file(CGlobalVar::getDlzneVrstvyFileName()) : filePath, parent)
{
}

CDlznyVrstvy::~CDlznyVrstvy()
{
    // The loading has to end here, while the list and the addLine override still exist; by the
    // time the base destructor runs both are gone.
    stopAndJoin();
}

CDlznyVrstvy::TRBoolColor CDlznyVrstvy::ContainsMenoSuboruAndVrstvaCislo(int objektCislo, const QString& menoSuboru) const
{
    waitLoaded();
    QMutexLocker lock(&mMutex);
    // Records are searched from the back but marks inside a record from the front. With records
    // A{5 red} and A{5 blue} the answer is blue; with one record A{5 red, 5 blue} it is red.
    for (auto it = tDlznyVrstvyList.crbegin(); it != tDlznyVrstvyList.crend(); ++it) {
        if (it->menoSuboru != menoSuboru)
            continue;
        for (const TRVrstva& mark : it->vrstvaList)
            if (mark.id == objektCislo)
                return TRBoolColor{true, mark.colorVrstvy};
    }
    return TRBoolColor{false, kWindowColor};
}

void CDlznyVrstvy::setLista(int objVrstvaCislo, const QString& menoSuboru, qint32 colorVrstvy)
{
    inContext("CDlznyVrstvy.setLista", [&] {
        waitLoaded();
        QMutexLocker lock(&mMutex);
        int last = -1;
        for (int i = 0; i < tDlznyVrstvyList.size(); ++i) {
            const TDlznyVrstvy& r = tDlznyVrstvyList[i];
            if (r.menoSuboru != menoSuboru)
                continue;
            for (const TRVrstva& mark : r.vrstvaList)
                if (mark.id == objVrstvaCislo)
                    return;  // marked already: the first colour stays
            last = i;
        }
        // The last record of the map takes the new mark. If that record has no marks, as a line
        // with only a name produces, it is left alone and a new record goes to the end.
        if (last >= 0 && !tDlznyVrstvyList[last].vrstvaList.isEmpty())
            tDlznyVrstvyList[last].vrstvaList.append(TRVrstva{objVrstvaCislo, colorVrstvy});
        else
            tDlznyVrstvyList.append(TDlznyVrstvy{menoSuboru, {TRVrstva{objVrstvaCislo, colorVrstvy}}});
    });
}

void CDlznyVrstvy::deleteFromList(int objVrstvaCislo, const QString& menoSuboru)
{
    inContext("CDlznyVrstvy.deleteFromList", [&] {
        waitLoaded();
        QMutexLocker lock(&mMutex);
        // Going backwards keeps the indexes still to be visited valid when record i is removed.
        for (int i = tDlznyVrstvyList.size() - 1; i >= 0; --i) {
            TDlznyVrstvy& r = tDlznyVrstvyList[i];
            if (r.menoSuboru != menoSuboru)
                continue;
            for (int j = 0; j < r.vrstvaList.size(); ++j) {
                if (r.vrstvaList[j].id == objVrstvaCislo) {
                    r.vrstvaList.removeAt(j);
                    if (r.vrstvaList.isEmpty())
                        tDlznyVrstvyList.removeAt(i);
                    // Leaving the loop is required, not just quicker: r refers to a record that
                    // may have been removed just above.
                    break;
                }
            }
        }
    });
}

void CDlznyVrstvy::addLine(const QString& line)
{
    // The line "a;12-255;7;9--5" gives record a with mark 12 in colour 255, mark 7 in the default
    // colour and mark 9 in colour -5.
    const QStringList pieces = line.split(QLatin1Char(';'));
    TDlznyVrstvy r;
    r.menoSuboru = pieces.value(0);
    for (int i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        const int dash = piece.indexOf(QLatin1Char('-'));
        if (dash < 0)
            r.vrstvaList.append(TRVrstva{numberOrZero(piece), kDefaultMarkColor});
        else  // a second "-" right after the first is the colour's own sign
            r.vrstvaList.append(TRVrstva{numberOrZero(piece.left(dash)), numberOrZero(piece.mid(dash + 1))});
    }
    tDlznyVrstvyList.append(std::move(r));
}

bool CDlznyVrstvy::saveListToTxt()
{
    return inContext("CDlznyVrstvy.saveListToTxt", [&] {
        waitLoaded();
        QStringList lines;
        {
            // The lock covers only the building of the text, so other threads are not held up
            // while the file is written.
            QMutexLocker lock(&mMutex);
            for (const TDlznyVrstvy& r : tDlznyVrstvyList) {
                QString line = r.menoSuboru;
                // Marks are written last first: a record holding 1, 2 is stored as 2, 1 and loads
                // in that order.
                for (auto it = r.vrstvaList.crbegin(); it != r.vrstvaList.crend(); ++it)
                    line += QLatin1Char(';') + QString::number(it->id) + QLatin1Char('-') + QString::number(it->colorVrstvy);
                lines.append(line);
            }
        }
        return writeLines(lines);
    });
}

QList<CDlznyVrstvy::TDlznyVrstvy> CDlznyVrstvy::records() const
{
    waitLoaded();
    QMutexLocker lock(&mMutex);
    return tDlznyVrstvyList;
}

// Compiled here rather than in the folder-wide moc unit, so that linking this class does not pull
// in every other QObject of the map library.
#include "moc_CDlznyVrstvy.cpp"
