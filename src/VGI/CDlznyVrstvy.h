#pragma once

#include "VGI/MapCacheFile.h"

#include <QList>
#include <QString>

// The marked-object cache: the objects the user marked in the map window, per map file, each
// with its colour (DlzneVrstvy.txt in the program folder). Loaded at start-up, changed by the
// mark and unmark commands, saved when the map window closes. Any thread; every operation waits
// for the loader first.
class CDlznyVrstvy : public MapCacheFile
{
    Q_OBJECT
public:
    struct TRVrstva
    {
        int id = 0;
        qint32 colorVrstvy = 0;
        bool operator==(const TRVrstva&) const = default;
    };
    struct TDlznyVrstvy
    {
        QString menoSuboru;
        QList<TRVrstva> vrstvaList;
    };
    struct TRBoolColor
    {
        bool bl = false;
        qint32 colorVrstve = 0;
    };

    // The platform's window colour (a system colour value), answered for an unmarked object.
    static constexpr qint32 kWindowColor = -16777211;
    // The colour of a mark written without one.
    static constexpr qint32 kDefaultMarkColor = 65535;

    explicit CDlznyVrstvy(const QString& filePath = QString(), QObject* parent = nullptr);
    ~CDlznyVrstvy() override;

    // The first matching mark in the last record of the map that holds one.
    TRBoolColor ContainsMenoSuboruAndVrstvaCislo(int objektCislo, const QString& menoSuboru) const;
    // Marks an object; a number marked already keeps its first colour.
    void setLista(int objVrstvaCislo, const QString& menoSuboru, qint32 colorVrstvy);
    // Removes the object's first mark from every record of the map; a record left without marks
    // goes.
    void deleteFromList(int objVrstvaCislo, const QString& menoSuboru);
    // False when the file was kept because it was read only in part.
    bool saveListToTxt();

    QList<TDlznyVrstvy> records() const;

protected:
    void addLine(const QString& line) override;

private:
    QList<TDlznyVrstvy> tDlznyVrstvyList;
};
