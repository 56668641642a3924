#pragma once

#include "VGI/ItemStore.h"
#include "VGI/TObjektPolygon.h"
#include "VGI/TObjektText.h"

#include <QList>
#include <QString>
#include <span>

// One object of a map (an "&O" record and what follows it): its polygons and texts, the numbers
// of the objects nested in it, and the user's mark. Held by its map; an object read from a file
// views its items in the map's stores.
class TObjektVrstva
{
public:
    void setMenoVrstvy(const QString& v) { menoVrstvy = v; }
    void setCisloObjektu(int v) { cisloObjektu = v; }
    void addObjektPolygonList(TObjektPolygon&& polygon) { objektPolygonList.add(std::move(polygon)); }
    void addObjektTextList(TObjektText&& text) { objektTextList.add(std::move(text)); }
    // The object's polygons and texts kept in its map's stores (the reader's way).
    void setStoredItems(std::span<const TObjektPolygon> polygons, std::span<const TObjektText> texts)
    {
        objektPolygonList.view(polygons);
        objektTextList.view(texts);
    }
    void setRetegbenLevoRetegekList(const QList<int>& v) { retegbenLevoRetegekList = v; }
    // Marks or unmarks the object with the colour (a blue-first colour value).
    void setDlznyByMenoVrstvyAndCisloObjektu(bool marked, qint32 color)
    {
        dlzny = marked;
        globalColorVrstve = color;
    }

    const QString& getMenoVrstvy() const { return menoVrstvy; }
    int getCisloObjektu() const { return cisloObjektu; }
    std::span<const TObjektPolygon> getObjektPolygonList() const { return objektPolygonList.items(); }
    std::span<const TObjektText> getTextList() const { return objektTextList.items(); }
    const QList<int>& getRetegbenLevoRetegekList() const { return retegbenLevoRetegekList; }
    bool getDlzny() const { return dlzny; }
    qint32 getGlobalColorVrstve() const { return globalColorVrstve; }

private:
    QString menoVrstvy;
    int cisloObjektu = 0;
    ObjectItems<TObjektPolygon> objektPolygonList;
    ObjectItems<TObjektText> objektTextList;
    QList<int> retegbenLevoRetegekList;
    bool dlzny = false;
    qint32 globalColorVrstve = 0;
};
