#pragma once

#include "report/Document.h"

#include <QFont>
#include <QList>

namespace report {

// The font of a document's font spec, the same for measuring a text and for painting it: pixel
// sizes in document units, so the page's scale alone decides the size on a device.
QFont toQFont(const FontSpec& spec);

// Where the content of a page goes: the page less the margins (left, top, right, bottom in mm),
// in document units.
struct PageFrame
{
    double left = 0, top = 0, right = 0, bottom = 0;
    static PageFrame of(const QSizeF& pageSize, const QList<double>& marginsMm);
    double width() const { return right - left; }
};

} // namespace report
