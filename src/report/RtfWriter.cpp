/*
 * Rebuilds lines of text from the positioned runs of each page and writes them as RTF paragraphs.
 * toRtf writes the font table first, then sorts and groups the runs of a page and merges the lines
 * with the page's rules from top to bottom. One position, y, follows the bottom of what is already
 * written, and each paragraph's space before is the distance from it. writeRtf builds the whole
 * text in memory, writes it, asks the stop once and then commits.
 */
#include "report/RtfWriter.h"

#include "core/Feedback.h"
#include "platform/os/FileErrors.h"
#include "report/FileWrites.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace report {

namespace {

constexpr double kTwipsPerUnit = 1440.0 / Document::kUnitsPerInch;

int twips(double units)
{
    return int(std::lround(units * kTwipsPerUnit));
}

void appendEscaped(QByteArray& out, const QString& text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c == u'\\' || c == u'{' || c == u'}') {
            out += '\\';
            out += char(c);
        } else if (c == u'\t') {
            out += "\\tab ";
        } else if (c >= 0x20 && c < 0x80) {
            out += char(c);
        } else if (c < 0x20) {
            out += ' ';
        } else {
            // \uN takes a signed 16-bit number; the '?' is what readers without Unicode show.
            out += "\\u" + QByteArray::number(int(qint16(c))) + '?';
        }
    }
}

// Points into the page's texts, so it must not outlive the document.
struct Line
{
    double top = 0, bottom = 0;
    QList<const TextRun*> runs;
};

} // namespace

QByteArray toRtf(const Document& doc)
{
    QByteArray out;
    out += "{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n";
    out += "{\\fonttbl";
    // The position in this list is the \f number used by the runs below; fonts that differ only in
    // size or style share one entry.
    QStringList families;
    for (const FontSpec& f : doc.fonts)
        if (!families.contains(f.family))
            families.append(f.family);
    if (families.isEmpty())
        families.append(QStringLiteral("DejaVu Sans"));
    for (int i = 0; i < families.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset238 ";
        appendEscaped(out, families[i]);
        out += ";}";
    }
    out += "}\n";
    out += "\\paperw" + QByteArray::number(twips(doc.pageSize.width())) + "\\paperh"
           + QByteArray::number(twips(doc.pageSize.height())) + "\\margl0\\margr0\\margt0\\margb0\n";

    for (int p = 0; p < doc.pages.size(); ++p) {
        const Page& page = doc.pages[p];
        // Group the runs into lines by their top; rules go between the lines they separate.
        QList<Line> lines;
        QList<const TextRun*> runs;
        for (const TextRun& r : page.texts)
            runs.append(&r);
        std::stable_sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
            if (std::fabs(a->rect.top() - b->rect.top()) > 1)
                return a->rect.top() < b->rect.top();
            return a->rect.left() < b->rect.left();
        });
        for (const TextRun* r : runs) {
            // The comparison is with the top of the line's first run: after 100, a run at 100.8
            // joins the line and one at 101.2 starts another.
            if (lines.isEmpty() || std::fabs(lines.last().top - r->rect.top()) > 1)
                lines.append(Line{r->rect.top(), r->rect.bottom(), {}});
            lines.last().runs.append(r);
            lines.last().bottom = std::max(lines.last().bottom, r->rect.bottom());
        }
        QList<double> ruleYs;
        for (const RuleLine& r : page.rules)
            ruleYs.append(r.line.y1());
        std::sort(ruleYs.begin(), ruleYs.end());

        double y = 0;
        int nextRule = 0;
        // A rule is an empty paragraph with a bottom border, kept to an exact height of 20 twips
        // (1 pt) with a 1 pt font so that it takes hardly any room.
        auto emitRule = [&](double at) {
            const int before = std::max(0, twips(at - y));
            out += "\\pard\\plain\\sb" + QByteArray::number(before)
                   + "\\sl-20\\slmult0\\brdrb\\brdrs\\brdrw10\\brsp0\\fs2\\par\n";
            y = at;
        };
        for (const Line& line : lines) {
            // Rules up to one unit below the line's top still go before it.
            while (nextRule < ruleYs.size() && ruleYs[nextRule] <= line.top + 1)
                emitRule(ruleYs[nextRule++]);
            const TextRun* first = line.runs.first();
            out += "\\pard\\plain";
            const int before = std::max(0, twips(line.top - y));
            out += "\\sb" + QByteArray::number(before);
            // A negative \sl sets an exact line height; the minimum of 1 avoids 0, which would
            // mean automatic height.
            out += "\\sl-" + QByteArray::number(std::max(1, twips(line.bottom - line.top))) + "\\slmult0";
            // The first run sets the indent; the others are reached by tabs.
            const double firstX = first->align == Align::Left ? first->rect.left() : 0;
            out += "\\li" + QByteArray::number(twips(firstX));
            // A first run aligned left stands at the indent and needs no stop. The \tab condition
            // in the loop below must agree with this start, so that each tab meets its own stop.
            for (int i = first->align == Align::Left ? 1 : 0; i < line.runs.size(); ++i) {
                const TextRun* r = line.runs[i];
                if (r->align == Align::Right)
                    out += "\\tqr\\tx" + QByteArray::number(twips(r->rect.right()));
                else if (r->align == Align::Center)
                    out += "\\tqc\\tx" + QByteArray::number(twips(r->rect.center().x()));
                else
                    out += "\\tx" + QByteArray::number(twips(r->rect.left()));
            }
            out += ' ';
            for (int i = 0; i < line.runs.size(); ++i) {
                const TextRun* r = line.runs[i];
                const FontSpec& f = doc.fonts.at(r->font);
                if (i > 0 || r->align != Align::Left)
                    out += "\\tab ";
                // The braces keep the font, size and style to this run.
                out += "{\\f" + QByteArray::number(std::max<qsizetype>(0, families.indexOf(f.family)));
                // \fs counts half points: 9 pt is written as 18.
                out += "\\fs" + QByteArray::number(int(std::lround(f.sizePt * 2)));
                if (f.bold)
                    out += "\\b";
                if (f.italic)
                    out += "\\i";
                out += ' ';
                appendEscaped(out, r->text);
                out += '}';
            }
            out += "\\par\n";
            y = line.bottom;
        }
        // Rules below the last line, or on a page without texts.
        while (nextRule < ruleYs.size())
            emitRule(ruleYs[nextRule++]);
        if (p + 1 < doc.pages.size())
            out += "\\page\n";
    }
    out += "}\n";
    return out;
}

void writeRtf(const Document& doc, const QString& path, const core::Feedback* stop)
{
    QSaveFile file(path);
    openForWriting(file);
    // The file replaces the target only when every byte is written.
    writeAll(file, toRtf(doc));
    // Asked before the commit: the exception leaves the QSaveFile uncommitted, and its destructor
    // discards the temporary file.
    if (stop)
        stop->throwIfCancelled();
    os::commitSaveFile(file);
}

} // namespace report
