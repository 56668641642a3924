#pragma once

#include "report/Document.h"

#include <QFont>
#include <QList>
#include <QRawFont>

namespace report {

// The font of a document's FontSpec, the same for measuring a text and for painting it: pixel
// sizes in document units, so the page's scale alone decides the size on a device.
QFont toQFont(const FontSpec& fontSpec);

// The glyphs of a text laid side by side with the font's kerning, for texts that need no more
// shaping than that: letters of the Latin alphabets with their accents as single characters,
// digits and common punctuation, every one in the font. Returns false for any other text (the
// caller then measures and draws it through Qt's full shaping).
bool placeGlyphs(const QRawFont& font, const QString& text, QList<quint32>* glyphs, QList<QPointF>* positions,
                 double* width);

// Where the content of a page goes: the page less the margins (left, top, right, bottom in mm),
// in document units.
struct PageFrame
{
    double left = 0, top = 0, right = 0, bottom = 0;
    static PageFrame of(const QSizeF& pageSize, const QList<double>& marginsMm);
    double width() const { return right - left; }
};

} // namespace report
