#include "VGI/TObjektMapa.h"

#include "VGI/CDlznyVrstvy.h"
#include "VGI/CVrstvaVrstve.h"
#include "VGI/PointStore.h"
#include "core/Error.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <unordered_map>

namespace {

// Exact (X, Y) of a point as the hash key; -0.0 counts as 0.0, as == does.
struct PointKey
{
    double x, y;
    bool operator==(const PointKey& o) const { return x == o.x && y == o.y; }
};

struct PointKeyHash
{
    size_t operator()(const PointKey& k) const noexcept
    {
        const double x = k.x == 0 ? 0.0 : k.x;
        const double y = k.y == 0 ? 0.0 : k.y;
        quint64 a, b;
        std::memcpy(&a, &x, sizeof a);
        std::memcpy(&b, &y, sizeof b);
        quint64 h = a * 0x9E3779B97F4A7C15ull;
        h ^= b + 0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
        return size_t(h ^ (h >> 31));
    }
};

struct PolygonRef
{
    int objekt;
    int polygon;
    bool operator==(const PolygonRef&) const = default;
};

} // namespace

// Every point of the map's polygons -> the polygons that hold it (each polygon once per point).
struct TObjektMapa::PointIndex
{
    std::unordered_map<PointKey, std::vector<PolygonRef>, PointKeyHash> polygonsAt;
};

TObjektMapa::TObjektMapa() : mPointStore(std::make_unique<PointStore>()) {}

TObjektPolygon TObjektMapa::storePolygon(const std::vector<TObjektPoint>& points)
{
    return TObjektPolygon(mPointStore->add(points.data(), points.size()), mPointStore.get(), int(points.size()));
}
TObjektMapa::~TObjektMapa() = default;

void TObjektMapa::reserveForFile(qint64 bytes)
{
    // An object of a cadastral map takes a few hundred bytes of its file. Only a hint: without the
    // room the list grows as it is read.
    try {
        objektVrstvaList.reserve(size_t(std::max<qint64>(0, bytes) / kFileBytesPerObject));
    } catch (const std::bad_alloc&) {
    }
}

void TObjektMapa::addToObjektVrstvaList(TObjektVrstva&& objekt)
{
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TObjektMapa.addToObjektVrstvaList"), [&] {
        if (mContext.vyznacitParcelu) {
            if (mNesting == Nesting::Undecided) {
                mNesting = Nesting::Detect;
                CVrstvaVrstve* cache = mContext.vrstvaVrstve;
                if (cache && cache->fileExists()) {
                    cache->waitLoaded();
                    if (cache->ContainsMenoSuboruInMenoSuboruList(menoSuboru))
                        mNesting = Nesting::FromCache;
                }
                if (mNesting == Nesting::Detect)
                    mPointIndex = std::make_unique<PointIndex>();
            }
            if (mNesting == Nesting::FromCache) {
                objekt.setRetegbenLevoRetegekList(
                    mContext.vrstvaVrstve->getRetegbenLevoRetegekList(objekt.getCisloObjektu(), menoSuboru));
            } else {
                findNesting(objekt);
                indexPolygons(objekt, int(objektVrstvaList.size()));
            }
            CDlznyVrstvy* marks = mContext.dlznyVrstvy;
            if (marks && marks->fileExists()) {
                marks->waitLoaded();
                const CDlznyVrstvy::TRBoolColor mark =
                    marks->ContainsMenoSuboruAndVrstvaCislo(objekt.getCisloObjektu(), menoSuboru);
                if (mark.bl)
                    objekt.setDlznyByMenoVrstvyAndCisloObjektu(true, mark.colorVrstve);
            }
        }
        objektVrstvaList.push_back(std::move(objekt));
    });
}

// For each polygon P of the new object and each earlier object E in list order: P is found in E
// when some polygon Q of E has as many points as P and every point of P has a point of Q with the
// same X and Y. Only polygons that hold P's first point can qualify, so the index of points
// gives the candidates; the pairs come out in the order of the full comparison.
void TObjektMapa::findNesting(const TObjektVrstva& objekt)
{
    if (!mContext.vrstvaVrstve || objektVrstvaList.empty())
        return;
    const auto& index = mPointIndex->polygonsAt;
    for (const TObjektPolygon& p : objekt.getObjektPolygonList()) {
        if (p.isEmpty())
            continue;
        const auto& points = p.getObjektPointList();
        const auto first = index.find(PointKey{points.front().getPointX(), points.front().getPointY()});
        if (first == index.end())
            continue;
        int lastFound = -1;  // candidates come in ascending (object, polygon) order
        for (const PolygonRef& q : first->second) {
            if (q.objekt == lastFound)
                continue;  // the rest of E's polygons are not examined
            const TObjektPolygon& qPolygon = objektVrstvaList[size_t(q.objekt)].getObjektPolygonList()[size_t(q.polygon)];
            if (qPolygon.count() != p.count())
                continue;
            int count = 0;
            for (const TObjektPoint& pt : points) {
                const auto at = index.find(PointKey{pt.getPointX(), pt.getPointY()});
                if (at == index.end())
                    break;
                bool inQ = false;
                for (const PolygonRef& r : at->second)
                    if (r == q) {
                        inQ = true;
                        break;
                    }
                if (!inQ)
                    break;
                ++count;
            }
            if (count > 0 && count == p.count()) {
                lastFound = q.objekt;
                mContext.vrstvaVrstve->setLista(objektVrstvaList[size_t(q.objekt)].getCisloObjektu(),
                                                objekt.getCisloObjektu(), menoSuboru);
            }
        }
    }
}

void TObjektMapa::indexPolygons(const TObjektVrstva& objekt, int objektIndex)
{
    auto& index = mPointIndex->polygonsAt;
    const auto& polygons = objekt.getObjektPolygonList();
    for (size_t pi = 0; pi < polygons.size(); ++pi) {
        const PolygonRef ref{objektIndex, int(pi)};
        for (const TObjektPoint& pt : polygons[pi].getObjektPointList()) {
            auto& refs = index[PointKey{pt.getPointX(), pt.getPointY()}];
            if (refs.empty() || !(refs.back() == ref))
                refs.push_back(ref);
        }
    }
}
