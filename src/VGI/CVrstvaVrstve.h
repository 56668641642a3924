#pragma once

#include "VGI/MapCacheFile.h"

#include <QList>
#include <QSet>
#include <QString>

// The nested-object cache: per map file and object number, the numbers of the objects that lie
// inside it (VrstvaVrstve.txt in the program folder). Filled by the map model's detection while
// maps are read with marking on, loaded at start-up, saved when the map window closes, emptied
// with its file by a new map project. Any thread; every operation waits for the loader first.
class CVrstvaVrstve : public MapCacheFile
{
    Q_OBJECT
public:
    struct TVrstvaVrstveList
    {
        QString menoSuboru;
        int vrstvaID = 0;
        QList<int> vrstvaIdList;
    };

    // The file, by default VrstvaVrstve.txt in the program folder.
    explicit CVrstvaVrstve(const QString& filePath = QString(), QObject* parent = nullptr);
    ~CVrstvaVrstve() override;

    // Whether the file named the map at start-up (names the detection adds later are not in it).
    bool ContainsMenoSuboruInMenoSuboruList(const QString& menoSuboru) const;
    // The nested list of the last record of that map and object; empty when there is none.
    QList<int> getRetegbenLevoRetegekList(int cisloObjektu, const QString& menoSuboru) const;
    // Records that object nested lies inside object vrstvaID of the map.
    void setLista(int vrstvaID, int nested, const QString& menoSuboru);
    // Writes the file anew (nested numbers last first); false when the file was kept because
    // it was read only in part.
    bool saveListToTxt();
    // Deletes the file and empties both lists (a new map project).
    void tVrstvaVrstveListListClear();

    QList<TVrstvaVrstveList> records() const;

protected:
    void addLine(const QString& line) override;

private:
    QList<TVrstvaVrstveList> tVrstvaVrstveListList;
    QStringList menoSuboruList;
    QSet<QString> menoSuboruSet;
};
