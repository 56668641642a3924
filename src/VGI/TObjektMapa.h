#pragma once

#include "VGI/PointStore.h"
#include "VGI/ItemStore.h"
#include "VGI/TObjektVrstva.h"

#include <QString>
#include <memory>
#include <vector>

class CVrstvaVrstve;
class CDlznyVrstvy;

// What handing objects to a map needs from outside: the "mark parcels" setting and the two
// caches (both may be absent when marking is off).
struct MapModelContext
{
    bool vyznacitParcelu = false;
    CVrstvaVrstve* vrstvaVrstve = nullptr;
    CDlznyVrstvy* dlznyVrstvy = nullptr;
};

// One loaded map: its extent, scale, names and objects in file order. Built on a reader's
// thread, then handed to the GUI thread, which owns it in the list of loaded maps.
//
// Handing an object to the map (addToObjektVrstvaList), with marking on:
// 1. when the nested-object cache's file exists, wait for the cache; if it knows the map, the
//    object takes its nested list from it;
// 2. otherwise find the earlier objects that hold one of the object's polygons point for point
//    and record the pairs in the cache only (a point index keeps this near linear);
// 3. when the marked-object cache's file exists, wait for it and apply the object's mark.
class TObjektMapa
{
public:
    using ObjektVrstvaList = std::vector<TObjektVrstva, HugePageAllocator<TObjektVrstva>>;

    TObjektMapa();
    ~TObjektMapa();
    TObjektMapa(const TObjektMapa&) = delete;
    TObjektMapa& operator=(const TObjektMapa&) = delete;

    void setContext(const MapModelContext& context) { mContext = context; }

    void setMenoSuboru(const QString& v) { menoSuboru = v; }
    // Ymin, Xmin, Ymax, Xmax in this order.
    void setRozsahVykresu(double ymin, double xmin, double ymax, double xmax)
    {
        Ymin = ymin;
        Xmin = xmin;
        Ymax = ymax;
        Xmax = xmax;
    }
    void setMierka(int v) { mierka = v; }
    void setRozsah(const QString& v) { rozsah = v; }
    void setKatasterMeno(const QString& v) { katasterMeno = v; }
    void setObecName(const QString& v) { obecName = v; }
    void setOkresName(const QString& v) { okresName = v; }
    void addToObjektVrstvaList(TObjektVrstva&& objekt);
    // Room for the objects of a file of this size, so the list does not grow by copies while it
    // is read: room the file does not use is address space only.
    void reserveForFile(qint64 bytes);
    // A polygon of these points, kept in the map's point store (the parser's polygons).
    TObjektPolygon storePolygon(const std::vector<TObjektPoint>& points);
    // Moves an object's polygons and texts into the map's stores (the parser's objects).
    std::span<const TObjektPolygon> storePolygons(std::span<TObjektPolygon> polygons) { return mPolygonStore.add(polygons); }
    std::span<TObjektText> storeTexts(std::span<TObjektText> texts) { return mTextStore.add(texts); }

    const QString& getMenoSuboru() const { return menoSuboru; }
    double getMinY() const { return Ymin; }
    double getMaxY() const { return Ymax; }
    double getMinX() const { return Xmin; }
    double getMaxX() const { return Xmax; }
    int getMierka() const { return mierka; }
    const QString& getRozsah() const { return rozsah; }
    const QString& getKatasterMeno() const { return katasterMeno; }
    const QString& getObecName() const { return obecName; }
    const QString& getOkresName() const { return okresName; }
    const ObjektVrstvaList& getObjektVrstvaList() const { return objektVrstvaList; }
    // For the mark and unmark commands of the map window (GUI thread).
    TObjektVrstva& objektVrstva(int i) { return objektVrstvaList[size_t(i)]; }

    static constexpr qint64 kFileBytesPerObject = 256;

private:
    void findNesting(const TObjektVrstva& objekt);
    void indexPolygons(const TObjektVrstva& objekt, int objektIndex);

    QString menoSuboru;
    double Ymin = 0, Ymax = 0, Xmin = 0, Xmax = 0;
    ObjektVrstvaList objektVrstvaList;
    int mierka = 0;
    QString rozsah;
    QString obecName;
    QString okresName;
    QString katasterMeno;

    std::unique_ptr<PointStore> mPointStore;
    ItemStore<TObjektPolygon> mPolygonStore;
    ItemStore<TObjektText> mTextStore;
    MapModelContext mContext;
    enum class Nesting { Undecided, FromCache, Detect };
    Nesting mNesting = Nesting::Undecided;
    struct PointIndex;
    std::unique_ptr<PointIndex> mPointIndex;  // only while detecting
};
