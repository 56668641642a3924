/*
 * Gathers the parts of a print and turns them into one laid-out document. Layout first loads the
 * templates and cuts their texts into segments bound to column indexes, then hands the compiled
 * parts to the layouter in the order they were added. While placing rows, the layouter calls
 * expand to turn segments back into text for a given row and page. The page count is known only at
 * the end, so expand leaves a mark that the layouter replaces. plainText reads the finished pages
 * back as text.
 */
#include "report/Composite.h"

#include "core/Error.h"
#include "core/Feedback.h"
#include "report/CompiledTemplate.h"
#include "report/Layouter.h"
#include "report/Template.h"

#include <QDate>
#include <QHash>

#include <cmath>
#include <memory>

namespace report {

Component& Composite::add(const QString& templateName, db::Rows rows)
{
    mComponents.push_back(Component{templateName, std::move(rows), {}});
    return mComponents.back();
}

const Component* Composite::find(const QString& templateName) const
{
    for (const Component& c : mComponents)
        if (c.templateName.compare(templateName, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

QStringList Composite::templateNames() const
{
    QStringList names;
    for (const Component& c : mComponents)
        names.append(c.templateName);
    return names;
}

namespace {

// Chooses the format by the value's stored type; null prints as nothing. With asInt, numbers and
// texts that parse as numbers are rounded, halves away from zero: "12.5" gives "13". A text that
// does not parse is printed unchanged.
QString formatValue(const QVariant& v, bool asInt)
{
    if (v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
        return QString::number(v.toLongLong());
    case QMetaType::Double: {
        const double d = v.toDouble();
        if (asInt || (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15))
            return QString::number(std::llround(d));
        return QString::number(d, 'g', 15);
    }
    default: {
        const QString s = v.toString();
        if (asInt) {
            bool ok = false;
            const double d = s.trimmed().toDouble(&ok);
            if (ok && std::isfinite(d))
                return QString::number(std::llround(d));
        }
        return s;
    }
    }
}

// Splits a template text into literals and references. "Strana {page}/{pages}" becomes the literal
// "Strana ", Page, the literal "/" and Pages. Columns are looked up here once, so expand needs
// only an index for each row.
Compiled compile(const QString& text, const db::Rows& rows, const QString& tplName, int line)
{
    Compiled out;
    int i = 0;
    const int n = int(text.size());
    QString lit;
    auto flush = [&] {
        if (!lit.isEmpty())
            out.append(Segment{Segment::Kind::Literal, lit, -1, false});
        lit.clear();
    };
    while (i < n) {
        const QChar c = text[i];
        // A backslash followed by n in the template stands for a line break, which the layouter's
        // wrap later splits on.
        if (c == u'\\' && i + 1 < n && text[i + 1] == u'n') {
            lit += u'\n';
            i += 2;
            continue;
        }
        if (c != u'{') {
            lit += c;
            ++i;
            continue;
        }
        const int close = int(text.indexOf(u'}', i + 1));
        // A brace that is never closed is kept as plain text up to the end.
        if (close < 0) {
            lit += text.mid(i);
            break;
        }
        QString ref = text.mid(i + 1, close - i - 1).trimmed();
        i = close + 1;
        Segment s;
        const int colon = int(ref.indexOf(u':'));
        // The format is cut off before the name is looked at: "{ VYM : int }" leaves "VYM" with
        // asInt set.
        if (colon >= 0) {
            const QString fmt = ref.mid(colon + 1).trimmed().toLower();
            if (fmt != QLatin1String("int"))
                throw core::Error(QStringLiteral("Chyba v šablóne %1, riadok %2: neznámy formát %3").arg(tplName).arg(line).arg(fmt));
            s.asInt = true;
            ref = ref.left(colon).trimmed();
        }
        // The literal collected so far must go out before the reference, or the pieces would print
        // in the wrong order.
        flush();
        bool ok = false;
        // These words are matched before the columns, so a column named "rows" can be reached only
        // by its position, as "#0".
        if (ref.compare(QLatin1String("page"), Qt::CaseInsensitive) == 0) {
            s.kind = Segment::Kind::Page;
        } else if (ref.compare(QLatin1String("pages"), Qt::CaseInsensitive) == 0) {
            s.kind = Segment::Kind::Pages;
        } else if (ref.compare(QLatin1String("rows"), Qt::CaseInsensitive) == 0) {
            s.kind = Segment::Kind::Rows;
        } else if (ref.compare(QLatin1String("date"), Qt::CaseInsensitive) == 0) {
            // The rest must be a whole number: "p3" is parameter 3, while "PKK" fails the
            // conversion and goes on to the column lookup.
            s.kind = Segment::Kind::Date;
        } else if ((ref.startsWith(u'p') || ref.startsWith(u'P')) && (s.index = ref.mid(1).toInt(&ok), ok)) {
            s.kind = Segment::Kind::Param;
        } else if (ref.startsWith(u'#') && (s.index = ref.mid(1).toInt(&ok), ok)) {
            s.kind = Segment::Kind::Field;
            // Rows without any columns skip this check; expand then prints nothing for the field.
            if (!rows.columns.isEmpty() && (s.index < 0 || s.index >= rows.columnCount()))
                throw core::Error(QStringLiteral("Chyba v šablóne %1, riadok %2: zostava nemá stĺpec č. %3")
                                      .arg(tplName).arg(line).arg(s.index));
        } else {
            s.kind = Segment::Kind::Field;
            s.index = rows.columnIndex(ref);
            if (s.index < 0 && !rows.columns.isEmpty())
                throw core::Error(QStringLiteral("Chyba v šablóne %1, riadok %2: údaje zostavy nemajú pole %3")
                                      .arg(tplName).arg(line).arg(ref));
        }
        out.append(s);
    }
    flush();
    return out;
}

} // namespace

// usesPages is only ever set to true, so a caller can collect it over many calls with one flag.
QString expand(const Compiled& segments, const Context& ctx, bool* usesPages)
{
    if (segments.size() == 1 && segments[0].kind == Segment::Kind::Literal)
        return segments[0].literal;
    QString out;
    for (const Segment& s : segments) {
        switch (s.kind) {
        case Segment::Kind::Literal:
            out += s.literal;
            break;
        case Segment::Kind::Field: {
            const db::Rows& rows = ctx.component->rows;
            // Headings are expanded with row 0 even for a part without rows, so the row must be
            // checked too.
            if (s.index >= 0 && ctx.row < rows.rowCount() && s.index < rows.rows[ctx.row].size())
                out += formatValue(rows.rows[ctx.row][s.index], s.asInt);
            break;
        }
        case Segment::Kind::Param:
            out += s.asInt ? formatValue(ctx.component->params.value(s.index), true) : ctx.component->params.value(s.index);
            break;
        case Segment::Kind::Page:
            out += QString::number(ctx.page);
            break;
        case Segment::Kind::Pages:
            out += kPagesMark;
            if (usesPages)
                *usesPages = true;
            break;
        case Segment::Kind::Rows:
            out += QString::number(ctx.component->rows.rowCount());
            break;
        case Segment::Kind::Date:
            out += QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
            break;
        }
    }
    return out;
}

// The part keeps the component's address, so the component must outlive it. Compiled items stand
// at the same band and item index as in the template, which is how the layouter pairs them.
Part makePart(const Component& component, std::shared_ptr<Template> tpl)
{
    Part part;
    part.component = &component;
    part.tpl = std::move(tpl);
    for (int b = 0; b < Template::BandCount; ++b) {
        for (const Item& item : part.tpl->band(Template::BandKind(b)).items) {
            Part::CompiledItem ci;
            ci.ifText = compile(item.ifText, component.rows, part.tpl->name(), item.line);
            ci.onceText = compile(item.onceText, component.rows, part.tpl->name(), item.line);
            for (const Item::Cell& c : item.cells)
                ci.cells.append(compile(c.text, component.rows, part.tpl->name(), item.line));
            part.bands[b].append(ci);
        }
    }
    return part;
}

namespace {

Document layoutParts(const std::deque<Component>& components, const Composite::TemplateLoader& loader,
                     const core::Feedback* stop)
{
    if (components.empty())
        return {};
    QHash<QString, std::shared_ptr<Template>> templates;
    QList<Part> parts;
    for (const Component& c : components) {
        if (stop)
            stop->throwIfCancelled();
        // Parts that use the same template, whatever the case of its name, share one loaded copy.
        auto it = templates.find(c.templateName.toLower());
        if (it == templates.end())
            it = templates.insert(c.templateName.toLower(), std::make_shared<Template>(loader(c.templateName)));
        parts.append(makePart(c, *it));
    }
    // The first part's template sets the page margins for the whole document. The layouter keeps
    // pointers to the parts, so the list has to be complete before the first addPart and must live
    // until finish.
    Layouter layouter(*parts.first().tpl, stop);
    for (const Part& p : parts)
        layouter.addPart(p);
    return layouter.finish();
}

} // namespace

Document Composite::layout(const core::Feedback* stop) const
{
    return layout([](const QString& name) { return Template::load(name); }, stop);
}

Document Composite::layout(const TemplateLoader& loader, const core::Feedback* stop) const
{
    return layoutParts(mComponents, loader, stop);
}

QString Document::plainText() const
{
    QString out;
    for (int p = 0; p < pages.size(); ++p) {
        // Only between pages; a page without texts still gives its line feed.
        if (p)
            out += u'\f';
        QList<const TextRun*> runs;
        for (const TextRun& r : pages[p].texts)
            runs.append(&r);
        std::stable_sort(runs.begin(), runs.end(), [](const TextRun* a, const TextRun* b) {
            if (std::fabs(a->rect.top() - b->rect.top()) > 1)
                return a->rect.top() < b->rect.top();
            return a->rect.left() < b->rect.left();
        });
        double lastTop = -1e9;
        bool first = true;
        for (const TextRun* r : runs) {
            // Tops more than one unit apart begin a new line: runs at 100 and 100.4 are joined by
            // a blank, one at 160 starts the next. The far negative start value makes the first
            // run count as a new line, and "first" holds back its line feed.
            if (std::fabs(r->rect.top() - lastTop) > 1) {
                if (!first)
                    out += u'\n';
                lastTop = r->rect.top();
            } else {
                out += u' ';
            }
            out += r->text;
            first = false;
        }
        out += u'\n';
    }
    return out;
}

} // namespace report
