#pragma once

#include <QLineF>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

namespace report {

// Where a text stands in its cell.
enum class Align { Left, Center, Right };

// A laid-out print: pages of positioned texts and lines, in units of 1/1200 inch from the
// page's top left corner. Preview, printing, PDF and RTF all draw this same content.
struct FontSpec
{
    QString family;
    double sizePt = 9;
    bool bold = false;
    bool italic = false;
    bool operator==(const FontSpec& o) const
    {
        return family == o.family && sizePt == o.sizePt && bold == o.bold && italic == o.italic;
    }
};

struct TextRun
{
    QRectF rect;      // one line of text
    QString text;
    int font = 0;     // index into Document::fonts
    Align align = Align::Left;
    // The text's glyphs in the font and their positions on the baseline from the run's left, as
    // the layout measured them, so that drawing need not shape the text again; empty when the
    // text is drawn from its characters.
    QList<quint32> glyphs;
    QList<QPointF> positions;
};

struct RuleLine
{
    QLineF line;
    double widthPt = 0.5;
};

struct Page
{
    QList<TextRun> texts;
    QList<RuleLine> rules;
};

struct Document
{
    static constexpr double kUnitsPerInch = 1200.0;
    static constexpr double kUnitsPerMm = 1200.0 / 25.4;
    static constexpr double kUnitsPerPt = 1200.0 / 72.0;

    QSizeF pageSize{210 * kUnitsPerMm, 297 * kUnitsPerMm};  // A4 portrait
    QList<FontSpec> fonts;
    QList<Page> pages;

    int pageCount() const { return int(pages.size()); }
    // The page's texts in reading order (top to bottom, left to right), one line a string, the
    // runs of one line joined by a blank; pages separated by a form feed.
    QString plainText() const;
};

} // namespace report
