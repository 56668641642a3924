/*
 * Reads the line-based template language into bands of items. load hands the file's text to parse,
 * which goes through the lines once; tokenize splits each statement, and parse turns the tokens
 * into settings or into items of the current band. Two pointers carry the state from line to line:
 * the band chosen by the last section line, and the row that cells join. This is why page and font
 * must stand before the first section, other statements after one, and cells after their row. A
 * refused statement ends the parsing with an exception, so the caller gets no half-read template.
 */
#include "report/Template.h"

#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/os/FileErrors.h"
#include "platform/os/ProgramFolder.h"

#include <QFile>

namespace report {

namespace {

struct Token
{
    QString key;    // "width" of width=40; empty for a bare word or a quoted text
    QString value;  // the word, the text or the value
    // Lets parse tell the text "bold", which is printed, from the bare word bold, which is an
    // option.
    bool quoted = false;
};

// Splits a statement into words, key=value pairs and quoted texts ("" inside a text is a quote).
QList<Token> tokenize(const QString& line, QString* error)
{
    QList<Token> tokens;
    int i = 0;
    const int n = int(line.size());
    // Starts with i at the opening quote and leaves it just past the closing one, so "a""b" yields
    // a"b. Returns false when the line ends first; a text cannot run on to the next line.
    auto readQuoted = [&](QString& out) {
        ++i;  // the opening quote
        while (i < n) {
            if (line[i] == u'"') {
                if (i + 1 < n && line[i + 1] == u'"') {
                    out += u'"';
                    i += 2;
                    continue;
                }
                ++i;
                return true;
            }
            out += line[i++];
        }
        return false;
    };
    while (i < n) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        Token t;
        if (line[i] == u'"') {
            t.quoted = true;
            if (!readQuoted(t.value)) {
                *error = QStringLiteral("neukončený text v úvodzovkách");
                return {};
            }
        } else {
            // A word also ends at a quote, so bold"Okres:" gives two tokens even without a space
            // between them.
            QString word;
            while (i < n && !line[i].isSpace() && line[i] != u'=' && line[i] != u'"')
                word += line[i++];
            if (i < n && line[i] == u'=') {
                ++i;
                // Only the key is lowered here; the value keeps its case, since it may be a text
                // or a font name.
                t.key = word.toLower();
                if (i < n && line[i] == u'"') {
                    t.quoted = true;
                    if (!readQuoted(t.value)) {
                        *error = QStringLiteral("neukončený text v úvodzovkách");
                        return {};
                    }
                } else {
                    // An unquoted value runs to the next space, so margins=18,15,15,15 is one
                    // value, while a space after a comma would cut it short.
                    while (i < n && !line[i].isSpace())
                        t.value += line[i++];
                }
            } else {
                t.value = word;
            }
        }
        tokens.append(t);
    }
    return tokens;
}

// Accepts zero and above, with a decimal point whatever the system's locale. On failure *out keeps
// its value, so defaults set beforehand survive; callers that cannot take zero check for it
// themselves.
bool toNumber(const QString& text, double* out)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok && v >= 0)
        *out = v;
    return ok && v >= 0;
}

} // namespace

QString Template::path(const QString& name)
{
    return os::ProgramFolder::file(files::ReportFolder + QLatin1Char('/') + name);
}

Template Template::load(const QString& name)
{
    QFile file(path(name));
    // Checked apart from opening, so that a missing template gets its own message with the full
    // path.
    if (!file.exists())
        throw core::Error(QStringLiteral("Šablóna zostavy %1 neexistuje (%2).").arg(name, file.fileName()));
    if (!file.open(QIODevice::ReadOnly))
        throw core::Error(QStringLiteral("Šablónu zostavy %1 sa nepodarilo prečítať: %2")
                              .arg(name, os::faultText(os::classifyFile(file, os::FileAction::Read), file.fileName())));
    return parse(QString::fromUtf8(file.readAll()), name);
}

Template Template::parse(const QString& text, const QString& name)
{
    Template t;
    t.mName = name;
    // Null until the first section line; page and font require it to be null, all other statements
    // require it to be set.
    Band* band = nullptr;
    Item* openRow = nullptr;  // the row that following cells join
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int ln = 0; ln < lines.size(); ++ln) {
        // Trimming also removes the '\r' of files with Windows line ends.
        const QString line = lines[ln].trimmed();
        // Throws every time, so the code after a call to it can rely on the condition that was
        // checked.
        auto fail = [&](const QString& what) {
            throw core::Error(QStringLiteral("Chyba v šablóne %1, riadok %2: %3").arg(name).arg(ln + 1).arg(what));
        };
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            // The order must follow BandKind, because the index of a name is also the index into
            // mBands.
            static const char* names[BandCount] = {"[reportheader]", "[pageheader]", "[header]",
                                                   "[detail]",       "[summary]",    "[pagefooter]"};
            // Cleared first, so that an unknown name is noticed after the loop. A section named a
            // second time adds to the items it already has.
            band = nullptr;
            for (int b = 0; b < BandCount; ++b)
                if (line.compare(QLatin1String(names[b]), Qt::CaseInsensitive) == 0)
                    band = &t.mBands[b];
            if (!band)
                fail(QStringLiteral("neznáma časť %1").arg(line));
            // Cells cannot join a row of an earlier section.
            openRow = nullptr;
            continue;
        }
        QString error;
        QList<Token> tokens = tokenize(line, &error);
        if (!error.isEmpty())
            fail(error);
        // The line is not empty after trimming, so without an error there is at least one token to
        // take.
        const QString keyword = tokens.takeFirst().value.toLower();

        if (keyword == QLatin1String("page") || keyword == QLatin1String("font")) {
            if (band)
                fail(QStringLiteral("%1 patrí na začiatok šablóny").arg(keyword));
            for (const Token& tok : tokens) {
                if (tok.key == QLatin1String("margins")) {
                    const QStringList parts = tok.value.split(QLatin1Char(','));
                    QList<double> m;
                    for (const QString& p : parts) {
                        double v = 0;
                        if (!toNumber(p.trimmed(), &v))
                            fail(QStringLiteral("zlý okraj %1").arg(p));
                        m.append(v);
                    }
                    // The layout takes the margins by position, so a shorter or longer list is
                    // refused.
                    if (m.size() != 4)
                        fail(QStringLiteral("okraje sú štyri čísla: vľavo, hore, vpravo, dole"));
                    t.mMargins = m;
                } else if (tok.key == QLatin1String("family")) {
                    t.mFontFamily = tok.value;
                } else if (tok.key == QLatin1String("size")) {
                    // toNumber lets zero through, which is no usable font size.
                    if (!toNumber(tok.value, &t.mFontSizePt) || t.mFontSizePt <= 0)
                        fail(QStringLiteral("zlá veľkosť písma %1").arg(tok.value));
                } else if (tok.key.isEmpty() && tok.value.compare(QLatin1String("break"), Qt::CaseInsensitive) == 0) {
                    t.mBreakBefore = true;
                } else if (tok.key.isEmpty() && tok.value.compare(QLatin1String("A4"), Qt::CaseInsensitive) != 0
                           && tok.value.compare(QLatin1String("portrait"), Qt::CaseInsensitive) != 0) {
                    // A4 and portrait are accepted but store nothing; other bare words end here.
                    fail(QStringLiteral("neznáme nastavenie %1").arg(tok.value));
                }
            }
            continue;
        }
        if (!band)
            fail(QStringLiteral("príkaz %1 pred prvou časťou [..]").arg(keyword));

        if (keyword == QLatin1String("rule") || keyword == QLatin1String("space")) {
            Item item;
            item.line = ln + 1;
            item.kind = keyword == QLatin1String("rule") ? Item::Kind::Rule : Item::Kind::Space;
            // Defaults for a statement without a number: a rule 0.5 pt thick or a gap of 2 mm. In
            // "space 5" the bare number replaces the 2.
            item.spaceMm = item.kind == Item::Kind::Rule ? 0.5 : 2;
            for (const Token& tok : tokens) {
                if (tok.key == QLatin1String("if"))
                    item.ifText = tok.value;
                else if (!tok.key.isEmpty() || !toNumber(tok.value, &item.spaceMm))
                    fail(QStringLiteral("zlá hodnota %1").arg(tok.value));
            }
            band->items.append(item);
            // Ends the open row: a cell after a rule or space needs a new row statement.
            openRow = nullptr;
            continue;
        }

        if (keyword != QLatin1String("text") && keyword != QLatin1String("row") && keyword != QLatin1String("cell"))
            fail(QStringLiteral("neznámy príkaz %1").arg(keyword));
        if (keyword == QLatin1String("cell") && !openRow)
            fail(QStringLiteral("bunka (cell) bez riadku (row)"));

        // text, row and cell share one option loop. What concerns the whole row gathers in
        // rowOptions and what concerns one text in cell; the checks after the loop refuse
        // combinations that do not fit the keyword.
        Item rowOptions;
        Item::Cell cell;
        bool hasText = false;
        // For example, cell width=40 bold "Okres:" leaves widthMm at 40, bold set and the text
        // Okres: in cell.
        for (const Token& tok : tokens) {
            const QString word = tok.value.toLower();
            // Tested before the bare words, so that a quoted text such as "left" is not taken for
            // an alignment.
            if (tok.key.isEmpty() && tok.quoted) {
                cell.text = tok.value;
                hasText = true;
            } else if (tok.key.isEmpty() && (word == QLatin1String("left") || word == QLatin1String("center")
                                             || word == QLatin1String("right"))) {
                cell.align = word == QLatin1String("left")     ? Align::Left
                             : word == QLatin1String("center") ? Align::Center
                                                               : Align::Right;
            } else if (tok.key.isEmpty() && word == QLatin1String("bold")) {
                cell.bold = true;
            } else if (tok.key.isEmpty() && word == QLatin1String("italic")) {
                cell.italic = true;
            } else if (tok.key.isEmpty() && word == QLatin1String("rule")) {
                rowOptions.ruleBelow = true;
            } else if (tok.key.isEmpty() && word == QLatin1String("ruletop")) {
                rowOptions.ruleAbove = true;
            } else if (tok.key == QLatin1String("align")) {
                if (word == QLatin1String("left"))
                    cell.align = Align::Left;
                else if (word == QLatin1String("center"))
                    cell.align = Align::Center;
                else if (word == QLatin1String("right"))
                    cell.align = Align::Right;
                else
                    fail(QStringLiteral("zlé zarovnanie %1").arg(tok.value));
            } else if (tok.key == QLatin1String("size")) {
                // Zero is refused because a sizePt of 0 means the template's own size.
                if (!toNumber(tok.value, &cell.sizePt) || cell.sizePt <= 0)
                    fail(QStringLiteral("zlá veľkosť písma %1").arg(tok.value));
            } else if (tok.key == QLatin1String("indent")) {
                if (!toNumber(tok.value, &cell.indentMm))
                    fail(QStringLiteral("zlé odsadenie %1").arg(tok.value));
            } else if (tok.key == QLatin1String("width") && keyword == QLatin1String("cell")) {
                // The star is stored as -1, the same as giving no width. toNumber refuses negative
                // numbers, so -1 cannot come from a typed width.
                if (tok.value == QLatin1String("*"))
                    cell.widthMm = -1;
                else if (!toNumber(tok.value, &cell.widthMm))
                    fail(QStringLiteral("zlá šírka %1").arg(tok.value));
            } else if (tok.key == QLatin1String("if")) {
                rowOptions.ifText = tok.value;
            } else if (tok.key == QLatin1String("once")) {
                rowOptions.onceText = tok.value;
            } else {
                fail(QStringLiteral("neznáme nastavenie %1").arg(tok.key.isEmpty() ? tok.value : tok.key));
            }
        }
        if (keyword == QLatin1String("row")) {
            if (hasText)
                fail(QStringLiteral("riadok (row) nemá text; texty patria do buniek (cell)"));
            Item item = rowOptions;
            item.line = ln + 1;
            band->items.append(item);
            // Points into the band's list, where a later append may move the items. Each statement
            // that appends an item therefore also resets or replaces openRow, and a new one must
            // do the same.
            openRow = &band->items.last();
            continue;
        }
        if (!hasText)
            fail(QStringLiteral("chýba text v úvodzovkách"));
        if (keyword == QLatin1String("cell")) {
            // A condition or rule on a single cell would be lost, since only the cell itself joins
            // the row.
            if (!rowOptions.ifText.isEmpty() || !rowOptions.onceText.isEmpty() || rowOptions.ruleAbove
                || rowOptions.ruleBelow)
                fail(QStringLiteral("if, once a rule patria riadku (row)"));
            openRow->cells.append(cell);
            continue;
        }
        // text: a row of one cell across the line
        Item item = rowOptions;
        // The cell keeps its width of -1, as width is accepted for cell only, and so takes the
        // whole line.
        item.line = ln + 1;
        item.cells.append(cell);
        band->items.append(item);
        openRow = nullptr;
    }
    // Cells come on the lines after their row, so a row without any is known only at the end. The
    // message names the row's own line, which was kept in the item for this.
    for (const Band& b : t.mBands)
        for (const Item& item : b.items)
            if (item.kind == Item::Kind::Row && item.cells.isEmpty())
                throw core::Error(
                    QStringLiteral("Chyba v šablóne %1, riadok %2: riadok (row) bez buniek").arg(name).arg(item.line));
    return t;
}

} // namespace report
