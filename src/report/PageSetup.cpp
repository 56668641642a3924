#include "report/PageSetup.h"

#include <algorithm>
#include <cmath>

namespace report {

QFont toQFont(const FontSpec& spec)
{
    QFont font(spec.family);
    font.setPixelSize(std::max(1, int(std::lround(spec.sizePt * Document::kUnitsPerPt))));
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    return font;
}

PageFrame PageFrame::of(const QSizeF& pageSize, const QList<double>& marginsMm)
{
    PageFrame f;
    f.left = marginsMm.value(0) * Document::kUnitsPerMm;
    f.top = marginsMm.value(1) * Document::kUnitsPerMm;
    f.right = pageSize.width() - marginsMm.value(2) * Document::kUnitsPerMm;
    f.bottom = pageSize.height() - marginsMm.value(3) * Document::kUnitsPerMm;
    return f;
}

} // namespace report
