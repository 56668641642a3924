#include "report/Layouter.h"

#include "core/Feedback.h"
#include "report/CompiledTemplate.h"
#include "report/Composite.h"
#include "report/PageSetup.h"
#include "report/Template.h"

#include <QFontMetricsF>
#include <QRawFont>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

namespace report {

namespace {

constexpr double kCellPadMm = 1.0;
constexpr double kRowPadMm = 0.35;

MeasureWatch& measureWatch()
{
    static MeasureWatch watch;
    return watch;
}

} // namespace

void setMeasureWatch(MeasureWatch watch)
{
    measureWatch() = std::move(watch);
}

class Layouter::Impl
{
public:
    Impl(const Template& first, const core::Feedback* stop) : mStop(stop)
    {
        const PageFrame frame = PageFrame::of(mDoc.pageSize, first.marginsMm());
        mLeft = frame.left;
        mTop = frame.top;
        mRight = frame.right;
        mBottom = frame.bottom;
    }

    void addPart(const Part& part)
    {
        const Template& t = *part.tpl;
        const bool decorates = !t.band(Template::PageHeader).isEmpty() || !t.band(Template::PageFooter).isEmpty();
        Context ctx{part.component, 0, pageNumber()};
        if (!mPagePart) {
            mPagePart = &part;
            newPage();
        } else if (decorates) {
            mPagePart = &part;
        }
        if (t.breakBefore() && mY > mContentTop + 0.5)
            newPage();

        // Keep the part's heading, its column headings and its first row together (the first
        // lines of a row taller than a page).
        const int rowCount = part.component->rows.rowCount();
        double start = bandHeight(part, Template::ReportHeader, ctx) + bandHeight(part, Template::Header, ctx);
        if (rowCount > 0) {
            const double first = bandHeight(part, Template::Detail, ctx);
            start += first <= room() ? first : room() / 4;
        }
        if (mY + start > limit() && mY > mContentTop + 0.5)
            newPage();

        placeBand(part, Template::ReportHeader, ctx, false);
        if (rowCount > 0) {
            // Column headings that would fill a third of the page print once, not on every page.
            mRepeatHeadings = bandHeight(part, Template::Header, ctx) <= decorationLimit();
            mDetailPart = &part;
            placeBand(part, Template::Header, ctx, false);
            mPageDependent.clear();
            for (const Part::CompiledItem& ci : part.bands[Template::Detail]) {
                bool dependent = false;
                for (const Compiled& cell : ci.cells)
                    for (const Segment& seg : cell)
                        dependent = dependent || seg.kind == Segment::Kind::Page;
                mPageDependent.append(dependent);
            }
            QList<QString> lastOnce(part.bands[Template::Detail].size());
            QList<bool> hadOnce(part.bands[Template::Detail].size(), false);
            for (int r = 0; r < rowCount; ++r) {
                stopIfAsked();
                ctx.row = r;
                mDetailRow = r;
                placeDetail(part, ctx, lastOnce, hadOnce);
            }
            mDetailPart = nullptr;
        }
        ctx.row = 0;
        placeBand(part, Template::Summary, ctx, false);
    }

    Document finish()
    {
        if (!mPagePart)
            return mDoc;
        mFooters.append(mPagePart);
        const int total = int(mDoc.pages.size());
        for (int p = 0; p < total; ++p) {
            const Part& part = *mFooters[p];
            Context ctx{part.component, 0, p + 1};
            mPage = &mDoc.pages[p];
            mY = mBottom - std::min(bandHeight(part, Template::PageFooter, ctx), decorationLimit());
            mDrawLimit = mBottom;
            placeBand(part, Template::PageFooter, ctx, true);
            mDrawLimit = kNoLimit;
        }
        if (mUsesPages) {
            const QString n = QString::number(total);
            for (Page& page : mDoc.pages)
                for (TextRun& run : page.texts)
                    if (run.text.contains(kPagesMark)) {
                        run.text.replace(kPagesMark, n);
                        run.glyphs.clear();
                        run.positions.clear();
                    }
        }
        return std::move(mDoc);
    }

private:
    int pageNumber() const { return int(mDoc.pages.size()); }
    double decorationLimit() const { return (mBottom - mTop) / 3; }
    double limit() const { return mBottom - mFooterHeight; }

    void stopIfAsked() const
    {
        if (mStop)
            mStop->throwIfCancelled();
    }

    void newPage()
    {
        // A row or band taller than a page goes on over pages without a row between them.
        stopIfAsked();
        if (!mDoc.pages.isEmpty())
            mFooters.append(mPagePart);
        mDoc.pages.append(Page{});
        mPage = &mDoc.pages.last();
        mY = mTop;
        Context ctx{mPagePart->component, 0, pageNumber()};
        // Page header and footer take at most a third of the page each, whatever they hold, so
        // that every page has room for content.
        const double third = decorationLimit();
        mFooterHeight = std::min(bandHeight(*mPagePart, Template::PageFooter, ctx), third);
        mDrawLimit = mTop + third;
        placeBand(*mPagePart, Template::PageHeader, ctx, true);
        mDrawLimit = kNoLimit;
        mY = std::min(mY, mTop + third);
        mContentTop = mY;
        if (mDetailPart && mRepeatHeadings) {
            Context dctx{mDetailPart->component, mDetailRow, pageNumber()};
            placeBand(*mDetailPart, Template::Header, dctx, true);
            mContentTop = mY;
        }
    }

    int fontIndex(const QString& family, double sizePt, bool bold, bool italic)
    {
        const FontSpec wanted{family, sizePt, bold, italic};
        for (int i = 0; i < mDoc.fonts.size(); ++i)
            if (mDoc.fonts[i] == wanted)
                return i;
        mDoc.fonts.append(wanted);
        const QFont font = toQFont(wanted);
        mMetrics.push_back(std::make_unique<QFontMetricsF>(font));
        mRawFonts.push_back(QRawFont::fromFont(font));
        return int(mDoc.fonts.size() - 1);
    }

    // Breaks a text into lines that fit the width: at "\n", at blanks, and a word wider than the
    // width at the last character that fits. A word is measured whole only when it may fit a line
    // (see fittingAdvance), a word too wide for a line character by character, so the time grows
    // with the text's length alone and no measure is much longer than a line. The words are taken
    // one by one from the text, and a stop is taken before each word and character that is
    // measured: a text of millions of characters takes seconds.
    // A text that fits on one line keeps the glyphs it was measured with (see placeGlyphs).
    QStringList wrap(const QString& text, const QFontMetricsF& fm, const QRawFont& raw, double width,
                     QList<double>* widths, QList<quint32>* glyphs, QList<QPointF>* positions) const
    {
        QStringList out;
        widths->clear();
        auto addLine = [&](const QString& line, double w) {
            out.append(line);
            widths->append(w);
        };
        if (!text.contains(u'\n') && mayFit(text, fm, width)) {
            // The common case: one line that fits.
            double w = 0;
            noteMeasure(text.size());
            if (!placeGlyphs(raw, text, glyphs, positions, &w))
                w = measure(text, fm);
            if (w <= width) {
                addLine(text, w);
                return out;
            }
            glyphs->clear();
            positions->clear();
        }
        const double space = fm.horizontalAdvance(u' ');
        const QStringView all(text);
        qsizetype paraStart = 0;
        for (;;) {
            qsizetype paraEnd = all.indexOf(u'\n', paraStart);
            if (paraEnd < 0)
                paraEnd = all.size();
            QString line;
            double lineWidth = 0;
            bool started = false;  // the line holds a word (perhaps an empty one)
            qsizetype wordStart = paraStart;
            for (;;) {
                stopIfAsked();
                const qsizetype blank = all.sliced(wordStart, paraEnd - wordStart).indexOf(u' ');
                const qsizetype wordEnd = blank < 0 ? paraEnd : wordStart + blank;
                const QStringView word = all.sliced(wordStart, wordEnd - wordStart);
                const double w = fittingAdvance(word, fm, width);
                if (started && lineWidth + space + w <= width) {
                    line += u' ';
                    line += word;
                    lineWidth += space + w;
                } else {
                    if (started)
                        addLine(line, lineWidth);
                    started = true;
                    if (w <= width) {
                        line = word.toString();
                        lineWidth = w;
                    } else {
                        breakWord(word, fm, width,
                                  [&](const QString& piece, double pieceWidth) { addLine(piece, pieceWidth); }, &line,
                                  &lineWidth);
                    }
                }
                if (wordEnd == paraEnd)
                    break;
                wordStart = wordEnd + 1;
            }
            addLine(line, lineWidth);
            if (paraEnd == all.size())
                break;
            paraStart = paraEnd + 1;
        }
        return out;
    }

    // Whether a text may fit the width, told without measuring it whole. A line holds no more
    // characters than its width over the narrowest glyph, so a long text is not measured whole
    // (that would take long, with no stop): beginnings of it twice as long each time are measured
    // first, with a stop before each, and one wider than the width by more than any glyph (a
    // glyph's kerning with the rest) tells that the whole is wider too.
    bool mayFit(QStringView text, const QFontMetricsF& fm, double width) const
    {
        constexpr qsizetype kFirstProbe = 256;
        for (qsizetype n = kFirstProbe; n < text.size(); n *= 2) {
            stopIfAsked();
            if (measure(text.first(n), fm) > width + fm.maxWidth())
                return false;
        }
        return true;
    }

    // The width of a text that may fit the width; kNoLimit for one that does not (see mayFit).
    double fittingAdvance(QStringView text, const QFontMetricsF& fm, double width) const
    {
        return mayFit(text, fm, width) ? measure(text, fm) : kNoLimit;
    }

    double measure(QStringView text, const QFontMetricsF& fm) const
    {
        noteMeasure(text.size());
        return fm.horizontalAdvance(text.toString());
    }

    static void noteMeasure(qsizetype length)
    {
        if (const MeasureWatch& watch = measureWatch())
            watch(length);
    }

    // Cuts a word wider than the width into pieces of whole characters (a character with its
    // marks stays whole), each as wide as fits and at least one character; every piece but the
    // last goes to addLine, the last is left in rest to be continued. The characters are told
    // apart in parts of the word, so that a word of millions of characters is not gone through
    // whole before its first piece: the last character of a part may go on beyond it and is taken
    // with the next part.
    template<typename Emit>
    void breakWord(QStringView word, const QFontMetricsF& fm, double width, Emit addLine, QString* rest,
                   double* restWidth) const
    {
        constexpr qsizetype kPart = 4096;
        qsizetype pieceStart = 0;
        double pieceWidth = 0;
        qsizetype pos = 0;  // where the next character begins
        qsizetype partLength = kPart;
        while (pos < word.size()) {
            stopIfAsked();
            const QStringView part = word.sliced(pos, std::min(partLength, word.size() - pos));
            const bool lastPart = pos + part.size() == word.size();
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, part);
            qsizetype taken = 0;
            for (qsizetype next = graphemes.toNextBoundary(); next > 0; next = graphemes.toNextBoundary()) {
                if (next == part.size() && !lastPart)
                    break;
                stopIfAsked();
                const double w = next - taken == 1 ? measureChar(part[taken], fm)
                                                   : measure(part.sliced(taken, next - taken), fm);
                const qsizetype at = pos + taken;
                if (at > pieceStart && pieceWidth + w > width) {
                    addLine(word.sliced(pieceStart, at - pieceStart).toString(), pieceWidth);
                    pieceStart = at;
                    pieceWidth = 0;
                }
                pieceWidth += w;
                taken = next;
            }
            if (taken == 0 && !lastPart) {
                // one character with more marks than the part holds
                partLength *= 2;
                continue;
            }
            pos += lastPart ? part.size() : taken;
            partLength = kPart;
        }
        *rest = word.sliced(pieceStart).toString();
        *restWidth = pieceWidth;
    }

    static double measureChar(QChar ch, const QFontMetricsF& fm)
    {
        noteMeasure(1);
        return fm.horizontalAdvance(ch);
    }

    struct PlacedCell
    {
        double x, width;
        int font;
        Align align;
        QStringList lines;
        QList<double> widths;  // of each line as measured
        QList<quint32> glyphs;  // of the one line, when measured so
        QList<QPointF> positions;
    };
    // An item measured for one row, kept so that placing it does not wrap its texts again.
    struct Measured
    {
        double height = 0;
        QList<PlacedCell> cells;
    };

    // Lays out (or only measures) one item; returns its height.
    double placeItem(const Part& part, const Item& item, const Part::CompiledItem& compiled, const Context& ctx,
                     bool draw, Measured* keep = nullptr)
    {
        if (item.kind != Item::Kind::Row) {
            const double h = item.kind == Item::Kind::Space ? item.spaceMm * Document::kUnitsPerMm
                                                            : 1.2 * Document::kUnitsPerMm;
            if (draw && item.kind == Item::Kind::Rule)
                mPage->rules.append(RuleLine{QLineF(mLeft, mY + h / 2, mRight, mY + h / 2), item.spaceMm});
            if (keep) {
                keep->height = h;
                keep->cells.clear();
            }
            return h;
        }
        const double rowPad = kRowPadMm * Document::kUnitsPerMm;
        const Template& t = *part.tpl;
        const double pad = kCellPadMm * Document::kUnitsPerMm;
        const double total = mRight - mLeft;
        double fixed = 0;
        int stars = 0;
        for (const Item::Cell& c : item.cells) {
            if (c.widthMm < 0)
                ++stars;
            else
                fixed += c.widthMm * Document::kUnitsPerMm;
        }
        const double starWidth = stars ? std::max(0.0, (total - fixed) / stars) : 0;
        double x = mLeft;
        double height = 0;
        mCells.clear();
        for (int i = 0; i < item.cells.size(); ++i) {
            const Item::Cell& c = item.cells[i];
            const double w = c.widthMm < 0 ? starWidth : c.widthMm * Document::kUnitsPerMm;
            const int font = fontIndex(t.fontFamily(), c.sizePt > 0 ? c.sizePt : t.fontSizePt(), c.bold, c.italic);
            const QFontMetricsF& fm = *mMetrics[font];
            const double indent = c.indentMm * Document::kUnitsPerMm;
            const double inner = std::max(1.0, w - 2 * pad - indent);
            const QString text = expand(compiled.cells[i], ctx, &mUsesPages);
            PlacedCell pc{x + pad + indent, inner, font, c.align, {}, {}, {}, {}};
            if (!text.isEmpty())
                pc.lines = wrap(text, fm, mRawFonts[font], inner, &pc.widths, &pc.glyphs, &pc.positions);
            const double h = std::max<qsizetype>(1, pc.lines.size()) * fm.lineSpacing();
            height = std::max(height, h);
            mCells.append(pc);
            x += w;
        }
        height += 2 * rowPad;
        if (keep) {
            keep->height = height;
            keep->cells = mCells;
        }
        if (draw)
            drawCells(item, mCells, height, rowPad);
        return height;
    }

    void drawCells(const Item& item, const QList<PlacedCell>& cells, double height, double rowPad)
    {
        if (item.ruleAbove)
            ruleAt(mY);
        for (const PlacedCell& pc : cells) {
            double y = mY + rowPad;
            for (qsizetype l = 0; l < pc.lines.size() && y + mMetrics[pc.font]->lineSpacing() <= mDrawLimit; ++l)
                y += addRun(pc, l, y);
        }
        if (item.ruleBelow)
            ruleAt(mY + height);
    }

    void ruleAt(double y) { mPage->rules.append(RuleLine{QLineF(mLeft, y, mRight, y), 0.5}); }

    // Puts line l of a cell on the page with its top at y; returns the line's height.
    double addRun(const PlacedCell& pc, qsizetype l, double y)
    {
        const QFontMetricsF& fm = *mMetrics[pc.font];
        QRectF rect(pc.x, y, pc.width, fm.lineSpacing());
        if (pc.align != Align::Left) {
            const double tw = pc.widths[l];
            rect.setLeft(pc.align == Align::Right ? pc.x + pc.width - tw : pc.x + (pc.width - tw) / 2);
            rect.setWidth(tw);
        }
        mPage->texts.append(TextRun{rect, pc.lines[l], pc.font, pc.align, {}, {}});
        if (l == 0 && pc.lines.size() == 1) {
            mPage->texts.last().glyphs = pc.glyphs;
            mPage->texts.last().positions = pc.positions;
        }
        return fm.lineSpacing();
    }

    // Places a measured item at the current position. A row taller than the room left above the
    // footer goes on over the next pages at line boundaries: on each page every cell takes the
    // lines that fit (at the top of a page at least one, so a row always moves on).
    void put(const Item& item, const Measured& m)
    {
        const double rowPad = kRowPadMm * Document::kUnitsPerMm;
        if (item.kind != Item::Kind::Row) {
            if (mY + m.height > limit() && mY > mContentTop + 0.5)
                newPage();
            if (item.kind == Item::Kind::Rule)
                mPage->rules.append(RuleLine{QLineF(mLeft, mY + m.height / 2, mRight, mY + m.height / 2), item.spaceMm});
            mY += m.height;
            return;
        }
        if (mY + m.height <= limit()) {
            drawCells(item, m.cells, m.height, rowPad);
            mY += m.height;
            return;
        }
        QList<qsizetype> next(m.cells.size(), 0);
        bool first = true;
        for (;;) {
            const bool atTop = mY <= mContentTop + 0.5;
            const double top = mY + rowPad;
            double bottom = top;
            bool done = true;
            for (qsizetype c = 0; c < m.cells.size(); ++c) {
                const PlacedCell& pc = m.cells[c];
                double y = top;
                qsizetype l = next[c];
                while (l < pc.lines.size()
                       && (y + mMetrics[pc.font]->lineSpacing() + rowPad <= limit() || (atTop && l == next[c])))
                    y += addRun(pc, l++, y);
                next[c] = l;
                bottom = std::max(bottom, y);
                done = done && l == pc.lines.size();
            }
            if (bottom > top || done) {
                if (first && item.ruleAbove)
                    ruleAt(mY);
                first = false;
                mY = bottom + rowPad;
            }
            if (done)
                break;
            newPage();
        }
        if (item.ruleBelow)
            ruleAt(mY);
    }

    bool visible(const Part::CompiledItem& compiled, const Item& item, const Context& ctx)
    {
        return item.ifText.isEmpty() || !expand(compiled.ifText, ctx).trimmed().isEmpty();
    }

    double bandHeight(const Part& part, int band, const Context& ctx)
    {
        const Band& b = part.tpl->band(Template::BandKind(band));
        double h = 0;
        for (int i = 0; i < b.items.size(); ++i)
            if (visible(part.bands[band][i], b.items[i], ctx))
                h += placeItem(part, b.items[i], part.bands[band][i], ctx, false);
        return h;
    }

    // The height a page has for content below its header and column headings.
    double room() const { return limit() - mContentTop; }

    // Places a band as a whole where it fits, else on a new page; a band taller than a page
    // begins where it is and goes on over the next pages. Page decoration has its place already.
    void placeBand(const Part& part, int band, const Context& ctx, bool decoration)
    {
        const Band& b = part.tpl->band(Template::BandKind(band));
        if (b.isEmpty())
            return;
        if (decoration) {
            for (int i = 0; i < b.items.size(); ++i)
                if (visible(part.bands[band][i], b.items[i], ctx))
                    mY += placeItem(part, b.items[i], part.bands[band][i], ctx, true);
            return;
        }
        const double h = bandHeight(part, band, ctx);
        if (mY + h > limit() && mY > mContentTop + 0.5 && h <= room())
            newPage();
        Measured m;
        for (int i = 0; i < b.items.size(); ++i) {
            if (!visible(part.bands[band][i], b.items[i], ctx))
                continue;
            placeItem(part, b.items[i], part.bands[band][i], ctx, false, &m);
            put(b.items[i], m);
        }
    }

    void placeDetail(const Part& part, Context& ctx, QList<QString>& lastOnce, QList<bool>& hadOnce)
    {
        const Band& b = part.tpl->band(Template::Detail);
        // Which items print for this row, and their height together: a row's lines stay on one page.
        mShown.clear();
        double h = 0;
        for (int i = 0; i < b.items.size(); ++i) {
            const Part::CompiledItem& ci = part.bands[Template::Detail][i];
            const Item& item = b.items[i];
            if (!visible(ci, item, ctx))
                continue;
            if (!item.onceText.isEmpty()) {
                const QString key = expand(ci.onceText, ctx);
                if (hadOnce[i] && key == lastOnce[i])
                    continue;
                lastOnce[i] = key;
                hadOnce[i] = true;
            }
            mShown.append(i);
            if (mMeasured.size() < mShown.size())
                mMeasured.resize(mShown.size());
            h += placeItem(part, item, ci, ctx, false, &mMeasured[mShown.size() - 1]);
        }
        // A row taller than a page begins where it is.
        if (mY + h > limit() && mY > mContentTop + 0.5 && h <= room()) {
            ctx.page = pageNumber() + 1;
            newPage();
        }
        ctx.page = pageNumber();
        for (int n = 0; n < mShown.size(); ++n) {
            const int i = mShown[n];
            // {page} in a detail row is known only now: such rows are laid out again.
            if (b.items[i].kind == Item::Kind::Row && mPageDependent[i]) {
                ctx.page = pageNumber();
                placeItem(part, b.items[i], part.bands[Template::Detail][i], ctx, false, &mMeasured[n]);
            }
            put(b.items[i], mMeasured[n]);
        }
    }

    static constexpr double kNoLimit = std::numeric_limits<double>::infinity();

    const core::Feedback* mStop = nullptr;
    Document mDoc;
    Page* mPage = nullptr;
    double mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    double mY = 0;
    double mContentTop = 0;
    double mFooterHeight = 0;
    double mDrawLimit = kNoLimit;  // page decoration: no line below it is drawn
    bool mRepeatHeadings = true;
    const Part* mPagePart = nullptr;    // the part whose page header and footer are in effect
    const Part* mDetailPart = nullptr;  // the part whose rows are being placed
    int mDetailRow = 0;
    QList<const Part*> mFooters;        // per finished page
    std::vector<std::unique_ptr<QFontMetricsF>> mMetrics;  // per font of the document
    std::vector<QRawFont> mRawFonts;
    QList<PlacedCell> mCells;
    QList<int> mShown;
    QList<Measured> mMeasured;
    QList<bool> mPageDependent;  // per detail item of the part being placed
    bool mUsesPages = false;
};

Layouter::Layouter(const Template& first, const core::Feedback* stop) : d(std::make_unique<Impl>(first, stop)) {}

Layouter::~Layouter() = default;

void Layouter::addPart(const Part& part)
{
    d->addPart(part);
}

Document Layouter::finish()
{
    return d->finish();
}

} // namespace report
