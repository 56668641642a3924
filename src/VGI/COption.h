#pragma once

#include <QPoint>

// The image size once more, and the two questions the painters ask before drawing a segment:
// is it at least partly inside the image, and does it lie strictly inside the part of the map
// already drawn. A copyable value; GUI thread for the window's instance.
class COption
{
public:
    // Height first.
    void setImageSize(int hg, int wd)
    {
        imageHeight = hg;
        imageWidth = wd;
    }
    int getImageWidth() const { return imageWidth; }
    int getImageHeight() const { return imageHeight; }

    // Decides by the segment's bounding box: true in the eleven arrangements where the box
    // lies in the image or leaves it on one side per direction, or spans it in one direction
    // while staying inside in the other.
    bool getScreeBoolean(QPoint p1, QPoint p2) const;

    // True when both ends lie strictly inside the last and the recent window (map coordinates).
    bool ISvalodiReszhalmaz(double p1x, double p1y, double p2x, double p2y, double lastYmin,
                            double lastXmin, double lastYmax, double lastXmax, double recentYmin,
                            double recentXmin, double recentYmax, double recentXmax) const;
    bool ISvalodiReszhalmaz2(double p1x, double p1y, double p2x, double p2y, double lastYmin,
                             double lastXmin, double lastYmax, double lastXmax, double recentYmin,
                             double recentXmin, double recentYmax, double recentXmax) const;

    bool operator==(const COption&) const = default;

private:
    int imageWidth = 0;
    int imageHeight = 0;
};
