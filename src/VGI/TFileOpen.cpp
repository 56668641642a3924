#include "VGI/TFileOpen.h"

#include "database/AreaPaths.h"
#include "database/AreaStatements.h"
#include "database/CSQLCommand.h"
#include "database/TDMDefault.h"
#include "core/Error.h"
#include "core/Feedback.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/math/Rounding.h"
#include "platform/text/CodePages.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <atomic>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <thread>
#include <tuple>
#include <utility>

namespace {

constexpr quint64 byteSwapped(quint64 v)
{
    quint64 r = 0;
    for (int i = 0; i < 8; ++i)
        r |= ((v >> (8 * i)) & 0xFF) << (8 * (7 - i));
    return r;
}

bool startsWith(std::string_view s, std::string_view prefix)
{
    return s.size() >= prefix.size() && std::memcmp(s.data(), prefix.data(), prefix.size()) == 0;
}

// At most one sign: a leading "+" is dropped, and then no further sign may follow.
bool dropPlus(std::string_view& s)
{
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        return !s.empty() && s.front() != '+' && s.front() != '-';
    }
    return !s.empty();
}

// Whole numbers: optional sign and decimal digits, nothing else.
bool parseInt(std::string_view s, int& out)
{
    if (!dropPlus(s))
        return false;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// Exact powers of ten as doubles (10^22 is the last one a double holds exactly).
constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11,
                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The plain form of a map's coordinates: "-"? digits ("." digits)?, at most 15 digits in all.
// Its digits make an integer below 2^53 and its scale an exact power of ten, so one division
// gives the correctly rounded value, the same one from_chars gives. False for any other form.
bool parsePlainReal(std::string_view s, double& out)
{
    const char* p = s.data();
    const char* end = p + s.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    const auto digit = [](char c) { return unsigned(c - '0') < 10u; };
    quint64 mantissa = 0;  // may wrap past 19 digits; such a form is refused below
    const char* whole = p;
    while (p < end && digit(*p))
        mantissa = mantissa * 10 + unsigned(*p++ - '0');
    const size_t wholeDigits = size_t(p - whole);
    size_t scale = 0;
    if (p < end && *p == '.') {
        const char* fraction = ++p;
        while (p < end && digit(*p))
            mantissa = mantissa * 10 + unsigned(*p++ - '0');
        scale = size_t(p - fraction);
        if (scale == 0)
            return false;
    }
    if (p != end || wholeDigits == 0 || wholeDigits + scale > 15)
        return false;
    const double v = double(mantissa) / kPow10[scale];
    out = negative ? -v : v;
    return true;
}

// Reals with "." whatever the locale; finite values only.
bool parseReal(std::string_view s, double& out)
{
    if (!dropPlus(s))
        return false;
    if (parsePlainReal(s, out))
        return true;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

// Tokens other than the text of "&T" are 8-bit text of the platform's code page.
QString ansi(std::string_view s)
{
    return text::decodeWindows1250(QByteArrayView(s.data(), qsizetype(s.size())));
}

// A piece of a parcel number: decimal digits only (an empty piece counts as 0).
bool parcelPart(QStringView s, qint64& out)
{
    out = 0;
    if (s.size() > 15)
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        out = out * 10 + (c.unicode() - '0');
    }
    return true;
}

} // namespace

// The lookup connection with the areas of its parcel tables, each read in one statement the
// first time a parcel asks for it.
struct TFileOpen::Lookup
{
    // The first row for a key, as "WHERE CPA_Kmen = ? AND CPA_Podl = ? [AND CPA_Diel = ?] LIMIT 1"
    // over the index (CPA_Kmen, CPA_Podl, CPA_Diel) finds it. A null area is an answer as well.
    struct Row
    {
        qint64 kmen, podl, diel;
        QString vym;
    };
    struct Table
    {
        bool loaded = false;
        std::vector<Row, HugePageAllocator<Row>> byNumber;  // (kmen, podl) with diel 0: the first row of each number
        std::vector<Row, HugePageAllocator<Row>> byPart;    // (kmen, podl, diel): the first row of each part other than 0
    };

    std::unique_ptr<db::Connection> conn;
    // The reader's stop watches the connection: set up before the loading thread starts and
    // taken down after it has been joined, just before the connection closes.
    std::optional<core::Feedback::Watch> watched;
    bool ckuKnown = false;
    QString cku;
    Table pa, ep;

    // The area code and the table the map asks first are read on a thread of their own while the
    // file is parsed (the other one when a parcel falls through to it); the reader's thread takes
    // the connection back (await) before it uses it, at once when the thread has finished.
    std::thread loader;
    std::exception_ptr loadFailure;
    std::atomic<bool> loaderDone{false};

    ~Lookup()
    {
        if (loader.joinable()) {
            conn->interrupt();  // the read is over: what it loads is not needed
            loader.join();
        }
    }

    void loadCku()
    {
        if (ckuKnown)
            return;
        db::Statement q = areasql::getAreaCode().prepare(*conn);
        if (q.step())
            cku = q.text(0);
        ckuKnown = true;
    }

    // The map's file name decides which table is asked first and whether the database is its.
    static bool belongsTo(const QString& cku, const QString& meno)
    {
        return !cku.isEmpty() && QStringView(cku).mid(2, 6) == QStringView(meno).mid(2, 6) && meno.size() >= 8;
    }

    void startLoading(const QString& meno, bool kn_paFirst)
    {
        loader = std::thread([this, meno, kn_paFirst] {
            try {
                loadCku();
                if (belongsTo(cku, meno))
                    table(kn_paFirst);
            } catch (...) {
                loadFailure = std::current_exception();
            }
            loaderDone.store(true, std::memory_order_release);
        });
    }

    // The thread has read its table (a failure, such as a stop's interruption, waits for the end
    // of the read, where a stopped read no longer asks).
    bool loaded() const { return loaderDone.load(std::memory_order_acquire) && !loadFailure; }

    // Waits for the loading thread; its failure is this call's.
    void await()
    {
        if (loader.joinable())
            loader.join();
        if (loadFailure)
            std::rethrow_exception(std::exchange(loadFailure, nullptr));
    }

    Table& table(bool kn_pa)
    {
        Table& t = kn_pa ? pa : ep;
        if (t.loaded)
            return t;
        const UCreateTable::Register reg = kn_pa ? UCreateTable::Register::C : UCreateTable::Register::E;
        {
            db::Statement count = areasql::countParcels(reg).prepare(*conn);
            const size_t rows = count.step() ? size_t(std::max<qint64>(0, count.int64(0))) : 0;
            t.byNumber.clear();
            t.byNumber.reserve(rows);
            t.byPart.clear();
        }
        // Only whole numbers can equal a parcel number's pieces; the index order (null parts
        // first, then by value, then by row) decides which row of a key is the first.
        db::Statement q = areasql::getParcelAreas(reg).prepare(*conn);
        while (q.step()) {
            const qint64 kmen = q.int64(0), podl = q.int64(1);
            const bool sameNumber = !t.byNumber.empty() && t.byNumber.back().kmen == kmen && t.byNumber.back().podl == podl;
            if (!sameNumber)
                t.byNumber.push_back({kmen, podl, 0, q.text(4)});
            const qint64 diel = q.int64(3) != 0 ? q.int64(2) : 0;  // a part 0 is asked through byNumber
            if (diel != 0) {
                const bool samePart = !t.byPart.empty() && t.byPart.back().kmen == kmen && t.byPart.back().podl == podl
                                      && t.byPart.back().diel == diel;
                if (!samePart)
                    t.byPart.push_back({kmen, podl, diel, sameNumber ? q.text(4) : t.byNumber.back().vym});
            }
        }
        t.loaded = true;
        return t;
    }

    static const Row* find(const std::vector<Row, HugePageAllocator<Row>>& rows, qint64 kmen, qint64 podl, qint64 diel)
    {
        const auto key = [](const Row& r) { return std::tie(r.kmen, r.podl, r.diel); };
        const Row probe{kmen, podl, diel, {}};
        const auto it = std::lower_bound(rows.begin(), rows.end(), probe,
                                         [&](const Row& a, const Row& b) { return key(a) < key(b); });
        return it != rows.end() && key(*it) == key(probe) ? &*it : nullptr;
    }

    const QString* area(bool kn_pa, qint64 kmen, qint64 podl, qint64 diel)
    {
        const Table& t = table(kn_pa);
        const Row* r = diel != 0 ? find(t.byPart, kmen, podl, diel) : find(t.byNumber, kmen, podl, 0);
        return r ? &r->vym : nullptr;
    }
};

TFileOpen::TFileOpen(const MapModelContext& context)
    : mContext(context), mMap(std::make_unique<TObjektMapa>())
{
    mMap->setContext(context);
    mTokens.reserve(32);
    mPoints.reserve(64);
}

TFileOpen::~TFileOpen()
{
    setAdsDisConnection1();
}

void TFileOpen::setMenoSuboru(const QString& menoSuboru)
{
    mMap->setMenoSuboru(menoSuboru);
}

std::unique_ptr<TObjektMapa> TFileOpen::takeMap()
{
    mPendingAreas.clear();  // they point into the map
    mTextKeys.clear();
    auto map = std::move(mMap);
    mMap = std::make_unique<TObjektMapa>();
    mMap->setContext(mContext);
    return map;
}

void TFileOpen::setAdsConnection1(core::Feedback* feedback)
{
    core::withErrorContext(core::Context::ClassFirstTight, QStringLiteral("TFileOpen.setAdsConnection1"), [&] {
        setAdsDisConnection1();
        // The area code comes from the file name: characters 3 to 8 must be six digits, so no
        // other name can select a catalogue row.
        const QString code = mMap->getMenoSuboru().mid(2, 6);
        if (!area::isAreaCode(code))
            return;
        const QString catalogue = area::cataloguePath();
        if (!QFileInfo(catalogue).isFile())
            return;
        QString dbName;
        {
            db::Connection cat(catalogue, db::Connection::OpenMode::ReadOnly);
            // The same look-up as the catalogue's own: the newest period of the current organisation.
            db::Statement q = CSQLCommand::getAllColumnFromDatabasesByMapaNameKU(QStringLiteral("KU") + code,
                                                                                 TDMDefault::getIco())
                                  .prepare(cat);
            if (q.step())
                dbName = q.value(QStringLiteral("dbName")).toString().trimmed();
        }
        if (!area::isValidDbName(dbName))
            return;
        const QString path = area::databaseFile(dbName);
        if (!QFileInfo(path).isFile())
            return;
        auto lookup = std::make_unique<Lookup>();
        lookup->conn = std::make_unique<db::Connection>(path, db::Connection::OpenMode::ReadOnly);
        if (feedback)
            lookup->watched.emplace(*feedback, *lookup->conn);
        lookup->startLoading(mMap->getMenoSuboru(), !mapAsksEFirst());
        mLookup = std::move(lookup);
    });
}

void TFileOpen::expectFileSize(qint64 bytes)
{
    mMap->reserveForFile(bytes);
    if (mLookup) {
        try {
            mPendingAreas.reserve(size_t(std::max<qint64>(0, bytes) / TObjektMapa::kFileBytesPerObject));
        } catch (const std::bad_alloc&) {
            // a hint only
        }
    }
}

void TFileOpen::setAdsDisConnection1()
{
    // The loading thread is joined and the stop no longer reaches the connection before it
    // closes (~Lookup).
    mLookup.reset();
}

bool TFileOpen::hasLookupConnection() const
{
    return bool(mLookup);
}

bool TFileOpen::mapAsksEFirst() const
{
    return mMap->getMenoSuboru().startsWith(QLatin1String("UO"), Qt::CaseInsensitive);
}

bool TFileOpen::parcelKey(const QString& text, ParcelKey& key)
{
    // The last blank-separated word; its first three "/" pieces (missing ones count as 0).
    qsizetype end = text.size();
    while (end > 0 && text[end - 1] == QLatin1Char(' '))
        --end;
    if (end == 0)
        return false;
    const qsizetype start = text.lastIndexOf(QLatin1Char(' '), end - 1) + 1;
    QStringView rest = QStringView(text).sliced(start, end - start);
    qint64 piece[3] = {0, 0, 0};
    for (qint64& value : piece) {
        const qsizetype slash = rest.indexOf(QLatin1Char('/'));
        if (!parcelPart(slash < 0 ? rest : rest.first(slash), value))
            return false;
        rest = slash < 0 ? QStringView() : rest.sliced(slash + 1);
    }
    key = {piece[0], piece[1], piece[2]};
    return true;
}

bool TFileOpen::lookupApplies()
{
    if (!mLookup)
        return false;
    Lookup& lk = *mLookup;
    lk.await();
    lk.loadCku();  // the database's own area code; it cannot change while a file is read
    return Lookup::belongsTo(lk.cku, mMap->getMenoSuboru());
}

const QString* TFileOpen::areaOf(const ParcelKey& key)
{
    const bool eFirst = mapAsksEFirst();
    for (bool kn_pa : {!eFirst, eFirst})
        if (const QString* vym = mLookup->area(kn_pa, key.kmen, key.podl, key.diel))
            return vym;
    return nullptr;
}

QString TFileOpen::setVymera(const QString& text)
{
    if (!mLookup)
        return QString();
    return core::withErrorContext(core::Context::ClassFirstTight, QStringLiteral("TFileOpen.setVymera"), [&]() -> QString {
        if (!lookupApplies())
            return QString();
        ParcelKey key;
        if (!parcelKey(text, key))
            return QString();
        const QString* vym = areaOf(key);
        return vym ? *vym : QString();
    });
}

void TFileOpen::resolveAreas()
{
    if (mPendingAreas.empty())
        return;
    struct Done  // owed no more, whatever the look-up does; the room stays for the next ones
    {
        decltype(mPendingAreas)& pending;
        ~Done() { pending.clear(); }
    } done{mPendingAreas};
    core::withErrorContext(core::Context::ClassFirstTight, QStringLiteral("TFileOpen.setVymera"), [&] {
        if (!lookupApplies())
            return;
        for (const PendingArea& p : mPendingAreas)
            if (const QString* vym = areaOf(p.key))
                p.text->setVymera(*vym);
    });
}

void TFileOpen::finishRead()
{
    resolveAreas();
}

void TFileOpen::fail(const QString& what) const
{
    throw core::Error(QStringLiteral("Riadok %1: %2").arg(mLineNumber).arg(what));
}

std::string_view TFileOpen::token(size_t i) const
{
    if (i >= mTokens.size())
        fail(QStringLiteral("chýba údaj č. %1").arg(i));
    return mTokens[i];
}

double TFileOpen::realAt(size_t i) const
{
    double v = 0;
    const std::string_view t = token(i);
    if (!parseReal(t, v))
        fail(QStringLiteral("\"%1\" nie je platné číslo").arg(ansi(t)));
    return v;
}

int TFileOpen::intAt(size_t i) const
{
    int v = 0;
    const std::string_view t = token(i);
    if (!parseInt(t, v))
        fail(QStringLiteral("\"%1\" nie je platné celé číslo").arg(ansi(t)));
    return v;
}

// 1. On a line with "&T", the blanks between its first two apostrophes become "-".
// 2. Every two blanks become ";", left to right without overlap.
// 3. Tokens are the runs of characters other than codes 1 to 32.
// One pass over the line: the prepared characters of each token are copied to mLine, which the
// tokens view; separators are not kept.
void TFileOpen::prepare(std::string_view line)
{
    const size_t n = line.size();
    // The line with eight blanks after it, so that runs of characters are read eight at a time
    // without a test for the end; mLine has the same room for the copies.
    if (mRaw.size() < n + 8) {
        mRaw.resize(std::max(n + 8, mRaw.size() * 2));
        mLine.resize(mRaw.size());
    }
    std::memcpy(mRaw.data(), line.data(), n);
    std::memset(mRaw.data() + n, ' ', 8);
    const char* in = mRaw.data();
    // The blanks protected by step 1 lie in (qa, qb); none when qb <= qa + 1.
    size_t qa = 0, qb = 0;
    if (std::memchr(in, '&', n) && line.find("&T") != std::string_view::npos) {
        const size_t a = line.find('\'');
        const size_t b = a == std::string_view::npos ? a : line.find('\'', a + 1);
        if (b != std::string_view::npos) {
            qa = a;
            qb = b;
        }
    }
    const auto inQuotes = [&](size_t i) { return i > qa && i < qb; };
    mTokens.clear();
    // The first character is never inside the apostrophes.
    mLeadingSemicolon = n > 0 && (in[0] == ';' || (in[0] == ' ' && n > 1 && in[1] == ' ' && !inQuotes(1)));
    char* out = mLine.data();
    char* start = nullptr;  // the open token's first character
    size_t r = 0;
    while (r < n) {
        const unsigned char c = static_cast<unsigned char>(in[r]);
        if (c > ' ' || c == 0) {  // a run of token characters, copied as they stand
            if (!start)
                start = out;
            // Eight at a time up to the first byte below "!" (exact for the lowest one): the
            // blanks after the line's end stop the last run. A NUL is a token character.
            for (;;) {
                quint64 w;
                std::memcpy(&w, in + r, 8);
                std::memcpy(out, &w, 8);
                if constexpr (std::endian::native != std::endian::little)
                    w = byteSwapped(w);
                const quint64 low = (w - 0x2121212121212121ull) & ~w & 0x8080808080808080ull;
                if (!low) {
                    r += 8;
                    out += 8;
                    continue;
                }
                const size_t k = size_t(std::countr_zero(low)) / 8;
                r += k;
                out += k;
                if (r < n && in[r] == 0) {
                    ++r;
                    ++out;
                    continue;
                }
                break;
            }
            continue;
        }
        if (c == ' ') {
            if (inQuotes(r)) {
                if (!start)
                    start = out;
                *out++ = '-';
                ++r;
                continue;
            }
            if (r + 1 < n && in[r + 1] == ' ' && !inQuotes(r + 1)) {
                if (!start)
                    start = out;
                *out++ = ';';
                r += 2;
                continue;
            }
        }
        if (start) {  // a separator ends the open token
            mTokens.emplace_back(start, size_t(out - start));
            start = nullptr;
        }
        ++r;
    }
    if (start)
        mTokens.emplace_back(start, size_t(out - start));
}

void TFileOpen::attachPolygon()
{
    if (isLL) {
        // The points gather in a reused buffer; the polygon gets them in one exact allocation.
        mPolygons.push_back(mMap->storePolygon(mPoints));
        mPoints.clear();
        isLL = false;
    }
}

void TFileOpen::handObjectToMap()
{
    // The object's polygons and texts gather in reused buffers and move to the map's stores.
    const std::span<TObjektText> texts = mMap->storeTexts(mTexts);
    for (const auto& [index, key] : mTextKeys)
        mPendingAreas.push_back({&texts[index], key});
    mObjekt.setStoredItems(mMap->storePolygons(mPolygons), texts);
    mPolygons.clear();
    mTexts.clear();
    mTextKeys.clear();
    mMap->addToObjektVrstvaList(std::move(mObjekt));
    mObjekt = TObjektVrstva();
    // Once the tables are read, the areas are looked up as the objects come.
    if (mLookup && mLookup->loaded())
        resolveAreas();
}

void TFileOpen::getValuesFromFile(std::string_view line)
{
    try {
        readLine(line);
    } catch (...) {
        // The map keeps what was read before the failure, with its areas.
        try {
            resolveAreas();
        } catch (...) {
            // The line's failure is the one to report.
        }
        throw;
    }
}

void TFileOpen::readLine(std::string_view line)
{
    ++mLineNumber;
    if (mEnded)
        return;  // after "&K": the map is complete, nothing may be attached twice
    prepare(line);
    if (mTokens.empty())
        return;  // a blank line
    const std::string_view t0 = mTokens[0];

    if (t0 == "&V")
        mMap->setKatasterMeno(ansi(token(1)));
    if (t0 == "&R") {
        const double ymin = realAt(1), xmin = realAt(2), ymax = realAt(3), xmax = realAt(4);
        mMap->setRozsahVykresu(ymin, xmin, ymax, xmax);
        mMap->setMierka(intAt(5));
    }
    if (t0 == "&B") {
        const std::string_view t1 = token(1);
        const size_t r = t1.find("ROZSAH=");
        if (r != std::string_view::npos)
            mMap->setRozsah(ansi(t1.substr(r + 7)));
        if (t1.find("AKTUAL=") != std::string_view::npos)
            token(2);  // its value spans two tokens
    }
    if (t0 == "&O") {
        // The finished object reaches the map before the new one's fields are read, so a bad
        // number keeps it in the part of the map read so far.
        attachPolygon();
        if (vrstvaCislo)
            handObjectToMap();
        mObjekt = TObjektVrstva();
        mPolygons.clear();
        mTexts.clear();
        mTextKeys.clear();
        const std::string_view meno = token(1);
        if (meno != mLastMeno) {  // object names repeat: share one string
            mLastMeno.assign(meno.data(), meno.size());
            mLastMenoText = ansi(meno);
        }
        mObjekt.setMenoVrstvy(mLastMenoText);
        mObjekt.setCisloObjektu(intAt(2));
        vrstvaCislo = true;
    }

    if (t0 == "&L")
        isL = true;
    else
        isL = isL && mLeadingSemicolon;
    if (isL) {
        const std::string_view t1 = token(1);
        if (t1 == "L") {
            addPoint(2, !isLL);
        } else {
            attachPolygon();
        }
        if (t1 == "P") {
            attachPolygon();
            addPoint(2, true);
        }
        if (t0 == ";NL") {
            attachPolygon();
            addPoint(1, true);
        }
    }

    if (t0 == "&T") {
        attachPolygon();
        readText();
    }
    if (t0 == "&K") {
        attachPolygon();
        handObjectToMap();
        mEnded = true;
        resolveAreas();
    }
}

// Makes a point from tokens yToken (Y) and yToken + 1 (X) with the attributes from token 4 on,
// stamps the current drawing key and appends it, to a new polygon when asked.
void TFileOpen::addPoint(size_t yToken, bool newPolygon)
{
    if (newPolygon) {
        mPoints.clear();
        isLL = true;
    }
    TObjektPoint point;
    point.setPoint(realAt(yToken), realAt(yToken + 1));
    readPointAttributes(point);
    point.setKreslKluc(kreslKluc);
    mPoints.push_back(point);
}

// The first prefix that a token begins with decides; the first value that cannot be read ends
// the line's attributes without a word, keeping those read before it.
void TFileOpen::readPointAttributes(TObjektPoint& point)
{
    for (size_t i = 4; i < mTokens.size(); ++i) {
        const std::string_view t = mTokens[i];
        if (t.size() < 2 || t[1] != '=')
            continue;
        const std::string_view v = t.substr(2);
        int n = 0;
        double d = 0;
        switch (t[0]) {
        case 'B': if (!parseInt(v, n)) return; point.setBazovyBod(n); break;
        case 'C': if (!parseInt(v, n)) return; point.setZostavajuciBod(n); break;
        case 'G': if (!parseInt(v, n)) return; point.setPovodVzniku(n); break;
        case 'K': if (!parseInt(v, n)) return; kreslKluc = n; break;
        case 'S': if (!parseInt(v, n)) return; point.setCisloZnaku(n); break;
        case 'U': if (!parseReal(v, d)) return; point.setAngle(d); break;
        case 'M': if (!parseReal(v, d)) return; point.setMierkovyFaktor(d); break;
        default: break;
        }
    }
}

void TFileOpen::readText()
{
    TObjektText text;
    for (size_t i = 4; i < mTokens.size(); ++i) {
        const std::string_view t = mTokens[i];
        int n = 0;
        double d = 0;
        if (startsWith(t, "D=")) {
            if (!parseInt(t.substr(2), n)) break;
            text.setVztaznyBodText(n);
        } else if (startsWith(t, "F=")) {
            if (!parseInt(t.substr(2), n)) break;
            text.setFontTextu(n);
        } else if (startsWith(t, "H")) {
            // Any token that begins with "H" is the height: the part after its first "H=",
            // or, without one, the token from its second character on.
            const size_t at = t.find("H=");
            if (!parseReal(at == std::string_view::npos ? t.substr(1) : t.substr(at + 2), d)) break;
            text.setVyskaTextu(d);
        } else if (startsWith(t, "K=")) {
            if (!parseInt(t.substr(2), n)) break;
            text.setFarbaTextu(n);
        } else if (startsWith(t, "U=")) {
            if (!parseReal(t.substr(2), d)) break;
            text.setUholTextu(math::roundToInt(d));
        }
    }
    TObjektPoint anchor;
    anchor.setPoint(realAt(1), realAt(2));
    text.setPoint(anchor);
    std::string raw(token(3));
    std::erase_if(raw, [](char c) { return c == '"' || c == '\''; });
    QString decoded = text::decodeCp852(QByteArrayView(raw.data(), qsizetype(raw.size())));
    decoded.replace(QLatin1Char('-'), QLatin1Char(' '));
    // Its area is looked up when the map is complete, from the tables read meanwhile.
    ParcelKey key;
    if (mLookup && parcelKey(decoded, key))
        mTextKeys.push_back({mTexts.size(), key});
    text.setText(decoded);
    mTexts.push_back(std::move(text));
}
