/*
 * Turns a document's font and margin settings into values in document units. placeGlyphs gives a
 * text's glyphs, their positions and the total width in one pass; when it returns false, its
 * outputs may be partly filled and must not be used.
 */
#include "report/PageSetup.h"

#include <algorithm>
#include <cmath>

namespace report {

QFont toQFont(const FontSpec& fontSpec)
{
    QFont font(fontSpec.family);
    // QFont refuses a pixel size of zero or less, so a tiny size becomes 1.
    font.setPixelSize(std::max(1, int(std::lround(fontSpec.sizePt * Document::kUnitsPerPt))));
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    return font;
}

bool placeGlyphs(const QRawFont& font, const QString& text, QList<quint32>* glyphs, QList<QPointF>* positions,
                 double* width)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        // Below the combining marks, or the general punctuation (dashes, quotes, ellipsis).
        if (c < 0x20 || (c >= 0x0300 && (c < 0x2010 || c > 0x2044)))
            return false;
    }
    *glyphs = font.glyphIndexesForString(text);
    // Index 0 stands for a character that the font lacks.
    if (glyphs->size() != text.size() || glyphs->contains(0u))
        return false;
    const QList<QPointF> advances = font.advancesForGlyphIndexes(*glyphs, QRawFont::KernedAdvances);
    positions->resize(advances.size());
    double x = 0;
    for (qsizetype i = 0; i < advances.size(); ++i) {
        (*positions)[i] = QPointF(x, 0);
        x += advances[i].x();
    }
    *width = x;
    return true;
}

PageFrame PageFrame::of(const QSizeF& pageSize, const QList<double>& marginsMm)
{
    PageFrame f;
    // value() gives 0 for an entry the list lacks, so a short list means no margin there.
    f.left = marginsMm.value(0) * Document::kUnitsPerMm;
    f.top = marginsMm.value(1) * Document::kUnitsPerMm;
    f.right = pageSize.width() - marginsMm.value(2) * Document::kUnitsPerMm;
    f.bottom = pageSize.height() - marginsMm.value(3) * Document::kUnitsPerMm;
    return f;
}

} // namespace report
