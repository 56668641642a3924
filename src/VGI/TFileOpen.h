#pragma once

#include "VGI/TObjektMapa.h"

#include <QString>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core { class Feedback; }
namespace db { class Connection; class Statement; }

// The VGI parser: turns the lines of one map file into a TObjektMapa and looks up the area of
// every parcel whose number stands in a map text, in the area database that belongs to the map.
// One instance reads one file, on one thread (the reader's); it owns the map it fills until the
// reader takes it. The reader's Feedback, cancelled from any thread, interrupts the look-up.
//
// A reader calls, in order: setMenoSuboru, setAdsConnection1, getValuesFromFile for every line,
// setAdsDisConnection1 (also after a failure), then takeMap.
class TFileOpen
{
public:
    explicit TFileOpen(const MapModelContext& context = MapModelContext());
    ~TFileOpen();
    TFileOpen(const TFileOpen&) = delete;
    TFileOpen& operator=(const TFileOpen&) = delete;

    // The map's file name without folder and extension; it keys the caches and binds the map to
    // its area ("KN123456" belongs to the area "KU123456").
    void setMenoSuboru(const QString& menoSuboru);
    // Opens the lookup connection on the area database of the map, read-only, when the
    // catalogue has the area and its database exists; otherwise texts get no area. While it is
    // open, a cancel of feedback (which must outlive it) interrupts its statements.
    void setAdsConnection1(core::Feedback* feedback = nullptr);
    // Reads one line (8-bit, without its line end). A line without tokens is skipped. Raises
    // core::Error on a line that cannot be read; the map keeps what was read before it. The
    // areas of the texts are looked up when "&K" completes the map, when a line fails, or at
    // finishRead, from the tables a thread of the look-up reads meanwhile.
    void getValuesFromFile(std::string_view line);
    // The file has ended: looks up the areas still owed (a file without "&K").
    void finishRead();
    void setAdsDisConnection1();
    // The size of the file to be read: room for its objects and owed areas is taken at once.
    void expectFileSize(qint64 bytes);

    bool hasLookupConnection() const;
    // The area of the parcel whose number ends the text; "" when there is none.
    QString setVymera(const QString& text);

    TObjektMapa& map() { return *mMap; }
    std::unique_ptr<TObjektMapa> takeMap();

private:
    struct Lookup;
    struct ParcelKey
    {
        qint64 kmen = 0, podl = 0, diel = 0;
    };
    struct PendingArea
    {
        TObjektText* text;
        ParcelKey key;
    };

    void readLine(std::string_view line);
    bool mapAsksEFirst() const;
    static bool parcelKey(const QString& text, ParcelKey& key);
    // Waits for the look-up's loading; true when the area database belongs to the map's area.
    bool lookupApplies();
    const QString* areaOf(const ParcelKey& key);
    void resolveAreas();

    void prepare(std::string_view line);
    [[noreturn]] void fail(const QString& what) const;
    std::string_view token(size_t i) const;
    double realAt(size_t i) const;
    int intAt(size_t i) const;
    void attachPolygon();
    void handObjectToMap();
    void addPoint(size_t yToken, bool newPolygon);
    void readPointAttributes(TObjektPoint& point);
    void readText();

    MapModelContext mContext;
    std::unique_ptr<TObjektMapa> mMap;
    TObjektVrstva mObjekt;
    std::vector<TObjektPoint> mPoints;  // the open polygon
    bool vrstvaCislo = false;  // an "&O" has been read (the object in hand before it is never handed over)
    std::vector<TObjektPolygon> mPolygons;  // the current object's polygons
    std::vector<TObjektText> mTexts;        // and texts
    std::vector<std::pair<size_t, ParcelKey>> mTextKeys;  // the parcel numbers of mTexts
    std::vector<PendingArea, HugePageAllocator<PendingArea>> mPendingAreas;  // texts handed to the map whose areas are owed
    std::string mLastMeno;
    QString mLastMenoText;
    bool isL = false;
    bool isLL = false;
    bool mEnded = false;  // "&K" was read: later records belong to no object
    int kreslKluc = 1;
    qint64 mLineNumber = 0;

    std::string mRaw;                    // the line being prepared, with room after it
    std::string mLine;                   // the prepared tokens' characters
    bool mLeadingSemicolon = false;      // the prepared line begins with ";"
    std::vector<std::string_view> mTokens;

    std::unique_ptr<Lookup> mLookup;
};
