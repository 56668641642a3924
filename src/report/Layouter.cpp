#include "report/Layouter.h"

#include "report/CompiledTemplate.h"
#include "report/PageSetup.h"
#include "report/Template.h"

#include <QFontMetricsF>

#include <cmath>
#include <memory>
#include <vector>

namespace report {

namespace {

constexpr double kCellPadMm = 1.0;
constexpr double kRowPadMm = 0.35;

} // namespace

class Layouter::Impl
{
public:
    explicit Impl(const Template& first)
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

        // Keep the part's heading, its column headings and its first row together.
        const int rowCount = part.component->rows.rowCount();
        double start = bandHeight(part, Template::ReportHeader, ctx) + bandHeight(part, Template::Header, ctx);
        if (rowCount > 0)
            start += bandHeight(part, Template::Detail, ctx);
        if (mY + start > limit() && mY > mContentTop + 0.5)
            newPage();

        placeBand(part, Template::ReportHeader, ctx, false);
        if (rowCount > 0) {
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
            mY = mBottom - bandHeight(part, Template::PageFooter, ctx);
            placeBand(part, Template::PageFooter, ctx, true);
        }
        if (mUsesPages) {
            const QString n = QString::number(total);
            for (Page& page : mDoc.pages)
                for (TextRun& run : page.texts)
                    if (run.text.contains(kPagesMark))
                        run.text.replace(kPagesMark, n);
        }
        return std::move(mDoc);
    }

private:
    int pageNumber() const { return int(mDoc.pages.size()); }
    double limit() const { return mBottom - mFooterHeight; }

    void newPage()
    {
        if (!mDoc.pages.isEmpty())
            mFooters.append(mPagePart);
        mDoc.pages.append(Page{});
        mPage = &mDoc.pages.last();
        mY = mTop;
        Context ctx{mPagePart->component, 0, pageNumber()};
        mFooterHeight = bandHeight(*mPagePart, Template::PageFooter, ctx);
        placeBand(*mPagePart, Template::PageHeader, ctx, true);
        mContentTop = mY;
        if (mDetailPart) {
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
        mMetrics.push_back(std::make_unique<QFontMetricsF>(toQFont(wanted)));
        return int(mDoc.fonts.size() - 1);
    }

    // Breaks a text into lines that fit the width (at blanks; a longer word at characters).
    QStringList wrap(const QString& text, const QFontMetricsF& fm, double width, QList<double>* widths)
    {
        QStringList out;
        if (!text.contains(u'\n')) {
            // The common case: one line that fits.
            const double w = fm.horizontalAdvance(text);
            if (w <= width) {
                widths->append(w);
                out.append(text);
                return out;
            }
        }
        const QStringList paragraphs = text.split(u'\n');
        for (const QString& para : paragraphs) {
            if (fm.horizontalAdvance(para) <= width) {
                out.append(para);
                continue;
            }
            QString line;
            const QStringList words = para.split(u' ');
            for (const QString& word : words) {
                const QString candidate = line.isEmpty() ? word : line + u' ' + word;
                if (fm.horizontalAdvance(candidate) <= width) {
                    line = candidate;
                    continue;
                }
                if (!line.isEmpty())
                    out.append(line);
                line = word;
                while (line.size() > 1 && fm.horizontalAdvance(line) > width) {
                    int k = int(line.size()) - 1;
                    while (k > 1 && fm.horizontalAdvance(line.left(k)) > width)
                        --k;
                    out.append(line.left(k));
                    line = line.mid(k);
                }
            }
            out.append(line);
        }
        widths->clear();
        for (qsizetype i = 0; i < out.size(); ++i)
            widths->append(-1);
        return out;
    }

    struct PlacedCell
    {
        double x, width;
        int font;
        int align;
        QStringList lines;
        QList<double> widths;  // of each line when measured already, else -1
    };
    // An item measured for one row, kept so that placing it does not wrap its texts again.
    struct Measured
    {
        double height = 0;
        QList<PlacedCell> cells;
    };

    // Lays out (or only measures) one item; returns its height.
    double placeItem(const Part& part, const Item& item, const Part::CompiledItem& compiled, const Context& ctx,
                     bool draw, Measured* keep = nullptr, const Measured* measured = nullptr)
    {
        if (item.kind == Item::Kind::Space)
            return item.spaceMm * Document::kUnitsPerMm;
        if (item.kind == Item::Kind::Rule) {
            const double h = 1.2 * Document::kUnitsPerMm;
            if (draw)
                mPage->rules.append(RuleLine{QLineF(mLeft, mY + h / 2, mRight, mY + h / 2), item.spaceMm});
            return h;
        }
        const double rowPad = kRowPadMm * Document::kUnitsPerMm;
        if (measured) {
            drawCells(item, measured->cells, measured->height, rowPad);
            return measured->height;
        }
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
            PlacedCell pc{x + pad + indent, inner, font, c.align, {}};
            if (!text.isEmpty())
                pc.lines = wrap(text, fm, inner, &pc.widths);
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
            mPage->rules.append(RuleLine{QLineF(mLeft, mY, mRight, mY), 0.5});
        for (const PlacedCell& pc : cells) {
            const QFontMetricsF& fm = *mMetrics[pc.font];
            double y = mY + rowPad;
            for (qsizetype l = 0; l < pc.lines.size(); ++l) {
                const QString& line = pc.lines[l];
                QRectF rect(pc.x, y, pc.width, fm.lineSpacing());
                if (pc.align != 0) {
                    const double known = l < pc.widths.size() ? pc.widths[l] : -1;
                    const double tw = known >= 0 ? known : fm.horizontalAdvance(line);
                    rect.setLeft(pc.align == 2 ? pc.x + pc.width - tw : pc.x + (pc.width - tw) / 2);
                    rect.setWidth(tw);
                }
                mPage->texts.append(TextRun{rect, line, pc.font, pc.align});
                y += fm.lineSpacing();
            }
        }
        if (item.ruleBelow)
            mPage->rules.append(RuleLine{QLineF(mLeft, mY + height, mRight, mY + height), 0.5});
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

    // Places a band as a whole; a band that does not fit begins a new page, unless it is page
    // decoration, which has its place already.
    void placeBand(const Part& part, int band, const Context& ctx, bool decoration)
    {
        const Band& b = part.tpl->band(Template::BandKind(band));
        if (b.isEmpty())
            return;
        if (!decoration) {
            const double h = bandHeight(part, band, ctx);
            if (mY + h > limit() && mY > mContentTop + 0.5)
                newPage();
        }
        for (int i = 0; i < b.items.size(); ++i) {
            if (!visible(part.bands[band][i], b.items[i], ctx))
                continue;
            mY += placeItem(part, b.items[i], part.bands[band][i], ctx, true);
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
        if (mY + h > limit() && mY > mContentTop + 0.5) {
            ctx.page = pageNumber() + 1;
            newPage();
        }
        ctx.page = pageNumber();
        for (int n = 0; n < mShown.size(); ++n) {
            const int i = mShown[n];
            // {page} in a detail row is known only now: such rows are laid out again.
            const bool keepsMeasure = b.items[i].kind != Item::Kind::Row || !mPageDependent[i];
            mY += placeItem(part, b.items[i], part.bands[Template::Detail][i], ctx, true, nullptr,
                            keepsMeasure ? &mMeasured[n] : nullptr);
        }
    }

    Document mDoc;
    Page* mPage = nullptr;
    double mLeft = 0, mTop = 0, mRight = 0, mBottom = 0;
    double mY = 0;
    double mContentTop = 0;
    double mFooterHeight = 0;
    const Part* mPagePart = nullptr;    // the part whose page header and footer are in effect
    const Part* mDetailPart = nullptr;  // the part whose rows are being placed
    int mDetailRow = 0;
    QList<const Part*> mFooters;        // per finished page
    std::vector<std::unique_ptr<QFontMetricsF>> mMetrics;
    QList<PlacedCell> mCells;
    QList<int> mShown;
    QList<Measured> mMeasured;
    QList<bool> mPageDependent;  // per detail item of the part being placed
    bool mUsesPages = false;
};

Layouter::Layouter(const Template& first) : d(std::make_unique<Impl>(first)) {}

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
