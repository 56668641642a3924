#pragma once

#include "report/Document.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace report {

// A report template: plain text, one statement a line, read from Reporty/<name>.
//
//   # comment
//   page margins=18,15,15,15          (left, top, right, bottom in mm; A4 portrait)
//   font family="DejaVu Sans" size=9  (the template's base font)
//   [reportheader]                    bands: reportheader, pageheader, header, detail,
//   text align=center bold size=14 "LIST VLASTNÍCTVA č. {p3}"      summary, pagefooter
//   row rule                          a row of cells side by side; "rule" draws a line under it
//   cell width=40 bold "Okres:"
//   cell width=* "{p6}"               "*" takes the rest of the line
//   rule                              a horizontal line across
//   space 2                           a vertical gap in mm
//
// Bands: the report header prints once where the template's part begins, the header (column
// headings) before the first detail row and again at the top of each further page, the detail
// once for every row, the summary once after the rows; page header and footer on every page.
// Texts refer to fields of the current row by column name ({VYM}, {#3} by position), to
// parameters by position ({p3}), to {page}, {pages}, {rows} and {date}. A format follows a
// colon: {VYM:int} prints a whole number ("34.0" as "34"). A text wraps at the cell's width and
// at "\n".
//
// Options of text, row and cell: align=left|center|right (or the bare word), bold, italic,
// size=<pt>, indent=<mm> (text), if="<text>" (printed only when the expanded text is not empty),
// once="<text>" (a detail row printed only when the expanded text differs from the previous
// row's), rule and ruletop (lines under and over a row).
struct Item
{
    enum class Kind { Row, Rule, Space };
    struct Cell
    {
        double widthMm = -1;  // -1: the rest of the line
        QString text;
        Align align = Align::Left;
        bool bold = false;
        bool italic = false;
        double sizePt = 0;    // 0: the template's size
        double indentMm = 0;
    };
    Kind kind = Kind::Row;
    QList<Cell> cells;
    QString ifText;
    QString onceText;
    bool ruleBelow = false;
    bool ruleAbove = false;
    double spaceMm = 0;  // Space: the gap; Rule: the line width in points
    int line = 0;        // line of the template file
};

struct Band
{
    QList<Item> items;
    bool isEmpty() const { return items.isEmpty(); }
};

class Template
{
public:
    enum BandKind { ReportHeader, PageHeader, Header, Detail, Summary, PageFooter, BandCount };

    // Parses template text; name is used in messages. Throws core::Error with the line number
    // of a statement it does not understand.
    static Template parse(const QString& text, const QString& name);
    // Reads Reporty/<name> below the program folder (name with its ".pts"). Throws core::Error
    // when the file is missing or unreadable.
    static Template load(const QString& name);
    // The path of a template below the program folder.
    static QString path(const QString& name);

    QString name() const { return mName; }
    const Band& band(BandKind kind) const { return mBands[kind]; }
    QString fontFamily() const { return mFontFamily; }
    double fontSizePt() const { return mFontSizePt; }
    // Left, top, right, bottom margins in mm.
    QList<double> marginsMm() const { return mMargins; }
    // A page break before the template's part.
    bool breakBefore() const { return mBreakBefore; }

private:
    QString mName;
    Band mBands[BandCount];
    QString mFontFamily = QStringLiteral("DejaVu Sans");
    double mFontSizePt = 9;
    QList<double> mMargins{18, 12, 15, 12};
    bool mBreakBefore = false;
};

} // namespace report
