#include "VgiWriter.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <stdexcept>
#include <string>

namespace bench {

namespace {

// The grid node (c, r) moved by a few units, the same for every parcel that shares it, so the
// parcels are irregular quadrilaterals that still meet edge to edge; the area's outer border
// stays straight.
void node(int c, int r, int cols, int rows, double& dy, double& dx)
{
    dy = 0;
    dx = 0;
    const unsigned h = unsigned(c) * 73856093u ^ unsigned(r) * 19349663u;
    if (c > 0 && c < cols)
        dy = double(int(h % 9u) - 4);
    if (r > 0 && r < rows)
        dx = double(int((h / 9u) % 9u) - 4);
}

void num(std::string& out, double v)
{
    char buf[32];
    const int n = std::snprintf(buf, sizeof buf, "%.2f", v);
    out.append(buf, size_t(n));
}

} // namespace

QString writeVgi(const QString& folder, const QString& areaCode, const std::vector<VgiParcel>& parcels,
                 const QString& prefix)
{
    const QString path = QDir(folder).filePath(prefix + areaCode + QStringLiteral(".vgi"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + path.toStdString());

    const int side = int(std::ceil(std::sqrt(double(parcels.size()))));
    const double cell = 20.0;
    const double y0 = 300000.0, x0 = 1200000.0;
    std::string out;
    out.reserve(1 << 20);
    out += "&V " + prefix.toStdString() + areaCode.toStdString() + "\n";
    out += "&R ";
    num(out, y0);
    out += ' ';
    num(out, x0);
    out += ' ';
    num(out, y0 + side * cell);
    out += ' ';
    num(out, x0 + side * cell);
    out += " 1000\n&B ROZSAH=" + prefix.toStdString() + "\n&B AKTUAL=01.02.2011 10:00\n&B VYHLAS=01.01.2011\n";

    for (size_t i = 0; i < parcels.size(); ++i) {
        const VgiParcel& p = parcels[i];
        const double y = y0 + double(i % size_t(side)) * cell;
        const double x = x0 + double(i / size_t(side)) * cell;
        out += "&O KLADPAR " + std::to_string(i + 1) + "\n";
        // Boundary: corners and edge midpoints, closed. An edge on the area's border is drawn
        // with the thick key 2, the others with key 1.
        const int c = int(i % size_t(side)), r = int(i / size_t(side));
        const int rows = int((parcels.size() + size_t(side) - 1) / size_t(side));
        double corner[4][2];  // (0,0) (20,0) (20,20) (0,20) in (dy, dx), moved
        const int cc[4][2] = {{c, r}, {c + 1, r}, {c + 1, r + 1}, {c, r + 1}};
        for (int k = 0; k < 4; ++k) {
            double jy = 0, jx = 0;
            node(cc[k][0], cc[k][1], side, rows, jy, jx);
            corner[k][0] = 20.0 * (cc[k][0] - c) + jy;
            corner[k][1] = 20.0 * (cc[k][1] - r) + jx;
        }
        double ring[9][2];
        for (int k = 0; k < 4; ++k) {
            const double* a = corner[k];
            const double* b = corner[(k + 1) % 4];
            ring[2 * k][0] = a[0];
            ring[2 * k][1] = a[1];
            ring[2 * k + 1][0] = (a[0] + b[0]) / 2;
            ring[2 * k + 1][1] = (a[1] + b[1]) / 2;
        }
        ring[8][0] = ring[0][0];
        ring[8][1] = ring[0][1];
        // The sides in ring order: top (r == 0), right (c == side - 1, seen as larger Y), bottom
        // (the last row), left (c == 0).
        const bool border[4] = {r == 0, c == side - 1, r == rows - 1 || i + size_t(side) >= parcels.size(), c == 0};
        for (int k = 0; k < 9; ++k) {
            out += k == 0 ? "&L P " : "   L ";
            num(out, y + ring[k][0]);
            out += ' ';
            num(out, x + ring[k][1]);
            if (k < 8)
                out += border[k / 2] ? " K=2" : " K=1";
            if (k == 0)
                out += " G=3";
            out += " C=" + std::to_string(k % 3);
            out += '\n';
        }
        if (i % 7 == 0) {  // an inner ring (a building inside the parcel)
            const double inner[5][2] = {{6, 6}, {14, 6}, {14, 14}, {6, 14}, {6, 6}};
            for (int k = 0; k < 5; ++k) {
                out += k == 0 ? "  NL " : "   L ";
                num(out, y + inner[k][0]);
                out += ' ';
                num(out, x + inner[k][1]);
                out += k == 0 ? " 0 K=3\n" : "\n";
            }
        }
        if (i % 3 == 0) {  // land-kind symbol
            out += "&L P ";
            num(out, y + 5);
            out += ' ';
            num(out, x + 15);
            out += " S=" + std::to_string(1 + int(i % 14)) + " U=" + std::to_string(int(i % 400)) + ".5 M=1.0\n";
        }
        std::string number = std::to_string(p.kmen);
        if (p.podl != 0 || p.diel != 0)
            number += "/" + std::to_string(p.podl);
        if (p.diel != 0)
            number += "/" + std::to_string(p.diel);
        out += "&T ";
        num(out, y + 10);
        out += ' ';
        num(out, x + 10);
        out += " '" + number + "' D=2 F=1 H=2.5 K=1 U=0\n";
        if (i % 50 == 0) {  // a street name in CP852: "Nové pole" / "Štúrova ulica"
            out += "&T ";
            num(out, y + 2);
            out += ' ';
            num(out, x + 2);
            out += i % 100 == 0 ? " 'Nov\x82 pole' D=1 H=1.5 U=100\n" : " '\xE6t\xA3rova ulica' D=3 H=1.5 U=50\n";
        }
        if (out.size() > (1 << 20) - 4096) {
            file.write(out.data(), qint64(out.size()));
            out.clear();
        }
    }
    out += "&K\n";
    file.write(out.data(), qint64(out.size()));
    return path;
}

} // namespace bench
