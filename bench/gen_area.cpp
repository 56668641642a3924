// Writes a synthetic cadastral area, the same data twice: as an FPU exchange file
// KU<code>.FPU and as a DBF folder (pa/ep/cs/bp/uz/vl/pv<code>.DBF, pv with its .FPT memo file);
// and the area's VGI map KN<code>.vgi of the same parcels (with "uo", two maps: UO<code>.vgi).
// Deterministic: the same arguments give the same bytes. Texts are CP852, as the cadastre writes.
//
//   gen_area OUTDIR [N=50000] [CODE=123456] [PERIOD=1] [uo]
//
// OUTDIR/KU<code>.FPU, OUTDIR/KN<code>.vgi and OUTDIR/dbf/ are written. N is the number of parcels (registers C and E).
// The map holds the parcels of both registers; with "uo" the register C parcels go to KN<code>.vgi
// and the register E parcels to their own UO<code>.vgi over the same ground, as real maps have
// them (the demo's maps; the benchmarks keep the one map).
// PERIOD 2 writes a later period of the same area (data of 20.06.2025 instead of 15.01.2015): the
// same rows, except that every twentieth owner share has changed, alternately its share and its
// owner, with the change year 25 (between the two periods' years).

#include "platform/text/CodePages.h"

#include "VgiWriter.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <shapefil.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

// A small fixed generator, so the data never depend on the library's distributions.
struct Rng
{
    quint64 s;
    explicit Rng(quint64 seed) : s(seed) {}
    quint32 next()
    {
        s = s * 6364136223846793005ULL + 1442695040888963407ULL;
        return quint32(s >> 33);
    }
    int in(int lo, int hi) { return lo + int(next() % quint32(hi - lo + 1)); }
    template <class T, size_t n> const T& pick(const T (&a)[n]) { return a[next() % n]; }
};

const char* const kFirstMale[] = {"Ján", "Ľudovít", "Ďurko", "Ondrej", "Štefan", "Jozef", "Ľubomír", "Pavol", "Tomáš", "Mikuláš"};
const char* const kFirstFemale[] = {"Mária", "Ľubica", "Anna", "Zuzana", "Ôľga", "Katarína", "Božena", "Jana", "Dáša", "Helena"};
const char* const kSurname[] = {"Kováč", "Hrivnák", "Ďurčo", "Šťastný", "Múdry", "Horváth", "Ŕačko", "Ľahký", "Novák", "Čierny",
                                "Podhradský", "Baláž", "Ôsvald", "Šimko", "Žiak", "Kráľ", "Poláček", "Ďuriš", "Vŕba", "Hôrka"};
const char* const kStreet[] = {"Hlavná", "Školská", "Ružová", "Poľná", "Záhradná", "Štúrova", "Kôstková", "Ďumbierska", "Dlhá"};
const char* const kTown[] = {"Ordavinovo", "Brezno", "Poltár", "Žiar nad Hronom", "Kôprovce", "Ďurkovce", "Ľubietová"};
const char* const kKind[] = {"Rodinný dom", "Garáž", "Hospodárska budova", "Bytový dom", "Chata", "Iná budova"};
const char* const kTitle[] = {
    "Kúpna zmluva V 1234/2009 zo dňa 12.3.2009",
    "Osvedčenie o dedičstve 5D 211/2011, Dnot 88/2011",
    "Darovacia zmluva V 777/2014 - ďalšie vlastnícke práva",
    "Rozhodnutie o pozemkových úpravách, právoplatné 1.6.2002",
    "Zámenná zmluva V 92/2012; vecné bremeno v prospech ďalšieho vlastníka",
};

int pickInt(Rng& rng, std::initializer_list<int> values)
{
    return *(values.begin() + rng.next() % values.size());
}

QByteArray cp852(const QString& s)
{
    return text::encodeCp852(s);
}
QByteArray cp852(const char* utf8)
{
    return cp852(QString::fromUtf8(utf8));
}

// One table of the area: its item codes and rows of raw (CP852) values.
struct Table
{
    const char* group;             // FPU group
    const char* prefix;            // DBF table prefix
    std::vector<std::string> items;      // item codes (FPU "KN-" + code, DBF field name but see dbfFieldName)
    std::vector<char> kinds;             // 'N' number, 'C' text, 'M' memo (DBF); FPU writes all as text
    std::vector<std::vector<QByteArray>> rows;
};

QByteArray num(qint64 v) { return QByteArray::number(v); }
QByteArray pvz(int number, int year) { return num(number) + QByteArray::number(year).rightJustified(2, '0'); }

// The keys follow the cadastre: a parcel number (CPA) is unique within its register, a user's
// sheet number (CEL) is unique per user, an owner is unique by sheet and serial number
// (CLV, PCS), a building by its number (PEC) and a flat by building, entrance and number. Every
// reference (parcel to sheet and user, building to parcel, flat and right to owner) points at a
// row that exists; code columns hold codes of the code tables.
std::vector<Table> generate(int n, int period)
{
    Rng rng(20240501);
    const int parcelsC = n * 7 / 10;
    const int parcelsE = n - parcelsC;
    const int sheets = std::max(1, n / 4);
    const int users = std::max(1, n / 20);
    const int buildings = parcelsC > 0 ? std::max(1, n / 10) : 0;
    const int flats = buildings > 0 ? std::max(1, n / 10) : 0;
    const int flatsPerBuilding = 10;

    // Owners and rights first: the other tables refer to the owners of a sheet.
    Table vl{"KN-VL", "vl", {"CLV", "PCS", "CIT", "MEN", "VLA", "ICO", "RCI", "PVZ", "TID", "TVL", "DRU", "STA", "STB", "TUC",
                             "KPV", "CPO", "DOP", "MEV", "MNO", "MST", "PRV", "PSC", "PRI", "ROD", "ROV", "STT", "TIP", "TIZ", "ULC"},
             {'N', 'N', 'N', 'N', 'C', 'C', 'C', 'C', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C', 'C',
              'C', 'C', 'C', 'C', 'C'}, {}};
    Table pv{"KN-PV", "pv", {"CDE", "CLV", "PCS", "POZ", "PVZ", "DRF", "IDN", "IDT", "KPV", "IDU"},
             {'N', 'N', 'N', 'M', 'C', 'N', 'N', 'N', 'N', 'C'}, {}};
    std::vector<int> ownersOn(size_t(sheets) + 1, 0);
    for (int sheet = 1; sheet <= sheets; ++sheet) {
        const int owners = rng.in(1, 3);
        ownersOn[size_t(sheet)] = owners;
        for (int o = 1; o <= owners; ++o) {
            const bool male = rng.next() % 2;
            const QString first = QString::fromUtf8(male ? rng.pick(kFirstMale) : rng.pick(kFirstFemale));
            const QString surname = QString::fromUtf8(rng.pick(kSurname));
            const QString street = QString::fromUtf8(rng.pick(kStreet));
            const QString town = QString::fromUtf8(rng.pick(kTown));
            const QString vla = surname + " " + first + ", " + street + " " + QString::number(rng.in(1, 200)) + ", " + town;
            vl.rows.push_back({num(sheet), num(o), num(1), num(owners), cp852(vla), QByteArray(),
                               num(rng.in(400101, 995131)) + "/" + num(rng.in(100, 9999)), pvz(rng.in(1, 999), rng.in(0, 24)),
                               num(1), num(rng.in(1, 3)), num(pickInt(rng, {1, 2, 3, 4, 5, 7, 8})), num(rng.in(0, 1)),
                               num(rng.in(0, 1)), num(0), num(rng.in(1, 5)), cp852(QString::number(rng.in(1, 200))), QByteArray(),
                               cp852(town), cp852(first), cp852(town), cp852(surname), num(rng.in(97401, 98999)),
                               cp852(surname), cp852(surname.left(4) + "ová"), QByteArray(), cp852("Slovenská republika"),
                               QByteArray(), QByteArray(), cp852(street)});
        }
        const int rights = rng.in(1, 2);
        for (int r = 0; r < rights; ++r) {
            QByteArray poz = cp852(rng.pick(kTitle));
            if (rng.next() % 5 == 0)
                poz += "\r\n" + cp852("Poznámka: ďalší záznam k listu vlastníctva č. ") + num(sheet);
            pv.rows.push_back({num(r == 0 ? 3 : rng.in(1, 2)), num(sheet), num(rng.in(1, owners)), poz,
                               pvz(rng.in(1, 999), rng.in(0, 24)), num(rng.in(0, 3)), num(sheet * 10 + r), num(rng.in(1, 9)),
                               num(rng.in(1, 5)), num(rng.in(1000, 99999))});
        }
    }
    // The later period: every twentieth share changed, without drawing from the generator, so
    // everything else stays as in the first period.
    if (period == 2) {
        for (size_t i = 0; i < vl.rows.size(); i += 20) {
            auto& row = vl.rows[i];
            if ((i / 20) % 2 == 0)
                row[3] = num(row[3].toLongLong() + 1);  // MEN: another share
            else
                row[4] = cp852(QStringLiteral("Nový vlastník ") + QString::number(i) + QStringLiteral(", Hlavná 1, Ordavinovo"));
            row[7] = pvz(int(i % 999) + 1, 25);
        }
    }
    auto anySheet = [&] { return 1 + rng.in(0, sheets - 1); };

    // Users: one sheet number each; about every third parcel C has a user, the rest none (0).
    Table nj{"KN-NJ", "uz", {"CEL", "ICO", "NAJ", "PVZ", "SEK", "SIP", "TID"}, {'N', 'C', 'C', 'N', 'N', 'N', 'N'}, {}};
    for (int i = 0; i < users; ++i) {
        const QString name = QString::fromUtf8(rng.pick(kSurname)) + " " + QString::fromUtf8(rng.pick(kFirstMale));
        nj.rows.push_back({num(1 + i), num(30000000 + rng.in(0, 999999)), cp852(name), pvz(rng.in(1, 999), rng.in(0, 24)),
                           num(rng.in(0, 3)), num(rng.in(0, 5)), num(rng.in(1, 9))});
    }

    Table pa{"KN-PA", "pa", {"CPA", "CEL", "CLV", "VYM", "DRP", "DON", "DRV", "UMP", "PKK", "PVZ", "CLM", "CEN", "PRP", "SPN"},
             {'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'C', 'N', 'N', 'N', 'N'}, {}};
    for (int i = 0; i < parcelsC; ++i) {
        const int stem = 1 + i / 3;
        const int podl = i % 3;
        const qint64 cpa = qint64(stem) * 10000 + podl * 10;
        const int user = i % 3 == 0 ? 1 + rng.in(0, users - 1) : 0;
        pa.rows.push_back({num(cpa), num(user), num(anySheet()), num(rng.in(20, 25000)),
                           num(pickInt(rng, {2, 3, 5, 7, 10, 11, 13, 14})), num(pickInt(rng, {0, 0, 0, 0, 0, 101, 105, 201, 301, 501})),
                           num(pickInt(rng, {1, 2, 3, 4, 5, 7, 8})), num(rng.in(1, 2)), num(rng.in(1, 38)),
                           pvz(rng.in(1, 999), rng.in(0, 24)), num(rng.in(1, 30)), num(rng.in(0, 9)), num(rng.in(0, 2)),
                           num(rng.in(0, 5))});
    }
    Table ep{"KN-EP", "ep", {"CPA", "CLV", "VYM", "DRP", "DRV", "PVZ", "CLM", "CPU", "NDP", "PCP", "PRP", "SPN", "UMP"},
             {'N', 'N', 'N', 'N', 'N', 'C', 'N', 'N', 'N', 'N', 'N', 'N', 'N'}, {}};
    for (int i = 0; i < parcelsE; ++i) {
        const qint64 cpa = qint64(1 + i / 2) * 10000 + (i % 2) * 10;
        ep.rows.push_back({num(cpa), num(anySheet()), num(rng.in(50, 40000)), num(pickInt(rng, {2, 3, 7, 10})),
                           num(pickInt(rng, {1, 2, 3, 4, 5, 7, 8})), pvz(rng.in(1, 999), rng.in(0, 24)), num(rng.in(1, 30)),
                           num(rng.in(0, 3)), num(rng.in(0, 2)), num(rng.in(1, 12)), num(rng.in(0, 2)), num(rng.in(0, 5)),
                           num(rng.in(1, 2))});
    }

    // Buildings, each on its own parcel C and on that parcel's sheet; the first ones hold the flats.
    Table cs{"KN-CS", "cs", {"CPA", "CLV", "DRS", "PEC", "PKK", "PVZ", "VYM"}, {'N', 'N', 'N', 'N', 'C', 'C', 'N'}, {}};
    const int flatHouses = (flats + flatsPerBuilding - 1) / flatsPerBuilding;
    for (int i = 0; i < buildings; ++i) {
        const auto& parcel = pa.rows[size_t(i) * 7 % pa.rows.size()];
        const char* kind = i < flatHouses ? "Bytový dom" : rng.pick(kKind);
        cs.rows.push_back({parcel[0], parcel[2], num(rng.in(1, 20)), num(1 + i), cp852(kind),
                           pvz(rng.in(1, 999), rng.in(0, 24)), num(rng.in(20, 900))});
    }

    // Flats and non-residential spaces: building (PEC), entrance (CIV) and number (CIP) unique;
    // each belongs to an owner (CLV, PCS) of its sheet.
    Table bp{"KN-BP", "bp", {"BNP", "CIB", "CIP", "CIT", "CIV", "CLV", "CNP", "MEN", "PCS", "PEC", "PVZ", "VYM", "MSS"},
             {'N', 'N', 'N', 'N', 'C', 'N', 'C', 'N', 'N', 'N', 'C', 'N', 'N'}, {}};
    for (int i = 0; i < flats; ++i) {
        const int house = std::min(i / flatsPerBuilding, buildings - 1);
        const int within = i - house * flatsPerBuilding;
        const int sheet = anySheet();
        const int men = rng.in(1000, 10000);
        bp.rows.push_back({num(rng.in(1, 2)), num(rng.in(1, 9)), num(1 + within), num(rng.in(1, men)),
                           num(1 + within / 5), num(sheet), num(1 + i % 12), num(men),
                           num(rng.in(1, ownersOn[size_t(sheet)])), cs.rows[size_t(house)][3], pvz(rng.in(1, 999), rng.in(0, 24)),
                           num(rng.in(40, 120)), num(rng.in(0, 1))});
    }
    return {pa, ep, cs, bp, nj, vl, pv};
}

bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

QByteArray fpuText(const std::vector<Table>& tables, const QString& code, int period)
{
    QByteArray out;
    out += period == 2 ? ".DATUM 20.06.2025\r\n.CAS 10:00:00\r\n" : ".DATUM 15.01.2015\r\n.CAS 10:00:00\r\n";
    out += ".KATASTRALNE_UZEMIE " + code.toLatin1() + " " + cp852("Ordavinovo") + "\r\n";
    out += ".ZACIATOK Katastralne uzemie " + cp852("Ordavinovo") + "\r\n";
    for (const Table& t : tables) {
        out += QByteArray("..SKUPINA ") + t.group + "\r\n";
        out += "..POCET " + num(qint64(t.rows.size())) + "\r\n";
        QByteArray items = "..POLOZKY ";
        for (size_t i = 0; i < t.items.size(); ++i)
            items += (i ? ";" : "") + QByteArray("KN-") + t.items[i].c_str();
        out += items + "\r\n";
        for (const auto& row : t.rows) {
            QByteArray line;
            for (size_t i = 0; i < row.size(); ++i) {
                QByteArray v = row[i];
                v.replace(';', ',').replace("\r\n", " ");
                line += (i ? ";" : "") + v;
            }
            out += line + "\r\n";
        }
        out += "..KONTROLA " + num(qint64(t.rows.size())) + "\r\n";
    }
    return out;
}

void be32(QByteArray& b, quint32 v)
{
    for (int i = 3; i >= 0; --i)
        b.append(char((v >> (8 * i)) & 0xFF));
}
void le(QByteArray& b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// The DBF tables name their fields after the item codes, except the user's name (UZI).
std::string dbfFieldName(const Table& t, size_t column)
{
    if (QByteArray(t.prefix) == "uz" && t.items[column] == "NAJ")
        return "UZI";
    return t.items[column];
}

int widthOf(const Table& t, size_t column)
{
    if (t.kinds[column] == 'N')
        return 12;
    if (t.kinds[column] == 'M')
        return 10;
    int w = 1;
    for (const auto& row : t.rows)
        w = std::max(w, int(row[column].size()));
    return std::min(w, 254);
}

// Tables without memo through shapelib.
bool writeDbf(const QString& dir, const Table& t, const QString& code)
{
    const QString base = dir + "/" + t.prefix + code;
    DBFHandle h = DBFCreate(QFile::encodeName(base).constData());
    if (!h)
        return false;
    for (size_t c = 0; c < t.items.size(); ++c)
        DBFAddField(h, dbfFieldName(t, c).c_str(), t.kinds[c] == 'N' ? FTInteger : FTString, widthOf(t, c), 0);
    for (size_t r = 0; r < t.rows.size(); ++r)
        for (size_t c = 0; c < t.items.size(); ++c) {
            const QByteArray& v = t.rows[r][c];
            if (v.isEmpty())
                DBFWriteNULLAttribute(h, int(r), int(c));
            else if (t.kinds[c] == 'N')
                DBFWriteIntegerAttribute(h, int(r), int(c), v.toInt());
            else
                DBFWriteStringAttribute(h, int(r), int(c), v.constData());
        }
    DBFClose(h);
    QFile::remove(base + ".cpg");
    // The cadastre's names are upper case.
    return QFile::rename(base + ".dbf", dir + "/" + QString(t.prefix).toUpper() + code + ".DBF");
}

// The rights table as FoxPro writes it: the memo field holds a block number of the .FPT file.
bool writeDbfWithMemo(const QString& dir, const Table& t, const QString& code)
{
    const quint32 blockSize = 64;
    QByteArray fpt(512, '\0');
    fpt[7] = char(blockSize);
    QByteArray dbf;
    std::vector<int> widths;
    int recordLength = 1;
    for (size_t c = 0; c < t.items.size(); ++c) {
        widths.push_back(widthOf(t, c));
        recordLength += widths.back();
    }
    dbf.append(char(0xF5));
    dbf.append(char(115)).append(char(1)).append(char(15));
    le(dbf, quint32(t.rows.size()), 4);
    le(dbf, quint32(32 + 32 * t.items.size() + 1), 2);
    le(dbf, quint32(recordLength), 2);
    dbf.append(QByteArray(20, '\0'));
    for (size_t c = 0; c < t.items.size(); ++c) {
        QByteArray d(dbfFieldName(t, c).c_str());
        d.resize(11, '\0');
        d.append(t.kinds[c]);
        d.append(QByteArray(4, '\0'));
        d.append(char(widths[c])).append('\0');
        d.append(QByteArray(14, '\0'));
        dbf.append(d);
    }
    dbf.append(char(0x0D));
    for (const auto& row : t.rows) {
        dbf.append(' ');
        for (size_t c = 0; c < t.items.size(); ++c) {
            const QByteArray& v = row[c];
            if (t.kinds[c] == 'M') {
                QByteArray pointer(10, ' ');
                if (!v.isEmpty()) {
                    const quint32 block = quint32(fpt.size()) / blockSize;
                    be32(fpt, 1);
                    be32(fpt, quint32(v.size()));
                    fpt.append(v);
                    while (fpt.size() % blockSize)
                        fpt.append('\0');
                    pointer = QByteArray::number(block).rightJustified(10, ' ');
                }
                dbf.append(pointer);
            } else if (t.kinds[c] == 'N') {
                dbf.append(v.rightJustified(widths[c], ' ', true));
            } else {
                dbf.append(v.leftJustified(widths[c], ' ', true));
            }
        }
    }
    dbf.append(char(0x1A));
    QByteArray next;
    be32(next, quint32(fpt.size()) / blockSize);
    fpt.replace(0, 4, next);
    const QString name = QString(t.prefix).toUpper() + code;
    return writeFile(dir + "/" + name + ".DBF", dbf) && writeFile(dir + "/" + name + ".FPT", fpt);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: gen_area OUTDIR [N=50000] [CODE=123456] [PERIOD=1] [uo]\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    const int n = argc > 2 ? std::atoi(argv[2]) : 50000;
    const QString code = argc > 3 ? QString::fromLatin1(argv[3]) : QStringLiteral("123456");
    const int period = argc > 4 ? std::atoi(argv[4]) : 1;
    const bool ownUoMap = argc > 5 && QByteArray(argv[5]) == "uo";
    if (n < 1 || code.size() != 6 || (period != 1 && period != 2) || (argc > 5 && !ownUoMap)) {
        std::fprintf(stderr, "N must be positive, CODE six digits, PERIOD 1 or 2 and the last word uo\n");
        return 2;
    }
    const QString dbfDir = out + "/dbf";
    if (!QDir().mkpath(dbfDir))
        return 1;
    const std::vector<Table> tables = generate(n, period);
    if (!writeFile(out + "/KU" + code + ".FPU", fpuText(tables, code, period)))
        return 1;
    for (const Table& t : tables) {
        const bool ok = QByteArray(t.prefix) == "pv" ? writeDbfWithMemo(dbfDir, t, code) : writeDbf(dbfDir, t, code);
        if (!ok) {
            std::fprintf(stderr, "cannot write table %s\n", t.prefix);
            return 1;
        }
    }
    // The area's map: every parcel of registers C and E with its number and area, or the two
    // registers' parcels in a map each.
    std::vector<bench::VgiParcel> parcels, eParcels;
    for (const Table& t : tables) {
        const bool c = QByteArray(t.prefix) == "pa";
        if (!c && QByteArray(t.prefix) != "ep")
            continue;
        for (const auto& row : t.rows) {
            const qint64 cpa = row[0].toLongLong();
            (c || !ownUoMap ? parcels : eParcels)
                .push_back({cpa / 10000, (cpa % 10000) / 10, cpa % 10, row[c ? 3 : 2].toLongLong()});
        }
    }
    QString vgi = bench::writeVgi(out, code, parcels);
    if (ownUoMap)
        vgi += QStringLiteral(" ") + bench::writeVgi(out, code, eParcels, QStringLiteral("UO"));
    qint64 rows = 0;
    for (const Table& t : tables)
        rows += qint64(t.rows.size());
    std::printf("parcels=%d rows=%lld fpu=%s dbf=%s vgi=%s\n", n, rows, qPrintable(out + "/KU" + code + ".FPU"),
                qPrintable(dbfDir), qPrintable(vgi));
    return 0;
}
