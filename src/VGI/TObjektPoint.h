#pragma once

// One point of a map: coordinates (Y, X in metres) with the drawing key and the codes of its
// VGI record. A plain value held inside its polygon or text; no heap object per point.
class TObjektPoint
{
public:
    // Sets every field to its default (what a new point has before the parser fills it).
    void refresh() { *this = TObjektPoint(); }
    // Y first, as in the file.
    void setPoint(double y, double x)
    {
        pointY = y;
        pointX = x;
    }
    void setKreslKluc(int v) { kreslKluc = v; }
    void setZostavajuciBod(int v) { zostavajuciBod = v; }
    void setPovodVzniku(int v) { povodVzniku = v; }
    void setBazovyBod(int v) { bazovyBod = v; }
    void setCisloZnaku(int v) { cisloZnaku = v; }
    void setAngle(double v) { angle = v; }
    void setMierkovyFaktor(double v) { mierkovyFaktor = v; }

    double getPointX() const { return pointX; }
    double getPointY() const { return pointY; }
    int getKreslKluc() const { return kreslKluc; }
    int getZostavajuciBod() const { return zostavajuciBod; }
    int getPovodVzniku() const { return povodVzniku; }
    int getBazovyBod() const { return bazovyBod; }
    int getCisloZnaku() const { return cisloZnaku; }
    double getAngle() const { return angle; }
    // A point's height: always 1, as nothing sets it.
    double getVyskaTextu() const { return 1.0; }
    double getMierkovyFakto() const { return mierkovyFaktor; }

    bool operator==(const TObjektPoint&) const = default;

private:
    double pointX = 0;
    double pointY = 0;
    double angle = 0;
    double mierkovyFaktor = 1;
    int kreslKluc = 1;
    int zostavajuciBod = 0;
    int povodVzniku = 0;
    int bazovyBod = 0;
    int cisloZnaku = 0;
};
