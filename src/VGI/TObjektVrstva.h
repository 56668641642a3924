#pragma once

#include "VGI/TObjektPolygon.h"
#include "VGI/TObjektText.h"

#include <QList>
#include <QString>
#include <vector>

// One object of a map (an "&O" record and what follows it): its polygons and texts, the numbers
// of the objects nested in it, and the user's mark. Held by its map.
class TObjektVrstva
{
public:
    void setMenoVrstvy(const QString& v) { menoVrstvy = v; }
    void setCisloObjektu(int v) { cisloObjektu = v; }
    void addObjektPolygonList(TObjektPolygon&& polygon) { objektPolygonList.push_back(std::move(polygon)); }
    void setObjektPolygonList(std::vector<TObjektPolygon>&& polygons) { objektPolygonList = std::move(polygons); }
    void addObjektTextList(TObjektText&& text) { objektTextList.push_back(std::move(text)); }
    void setRetegbenLevoRetegekList(const QList<int>& v) { retegbenLevoRetegekList = v; }
    // Marks or unmarks the object with the colour (a blue-first colour value).
    void setDlznyByMenoVrstvyAndCisloObjektu(bool marked, qint32 color)
    {
        dlzny = marked;
        globalColorVrstve = color;
    }

    const QString& getMenoVrstvy() const { return menoVrstvy; }
    int getCisloObjektu() const { return cisloObjektu; }
    const std::vector<TObjektPolygon>& getObjektPolygonList() const { return objektPolygonList; }
    const std::vector<TObjektText>& getTextList() const { return objektTextList; }
    const QList<int>& getRetegbenLevoRetegekList() const { return retegbenLevoRetegekList; }
    bool getDlzny() const { return dlzny; }
    qint32 getGlobalColorVrstve() const { return globalColorVrstve; }

private:
    QString menoVrstvy;
    int cisloObjektu = 0;
    std::vector<TObjektPolygon> objektPolygonList;
    std::vector<TObjektText> objektTextList;
    QList<int> retegbenLevoRetegekList;
    bool dlzny = false;
    qint32 globalColorVrstve = 0;
};
