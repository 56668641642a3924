/*
 * Reads and edits an INI file as a list of text lines, so that comments, blank lines and their
 * order survive a change. Lookups work on the lines in memory: each parses the section headers
 * anew, takes the first section that matches and then the first matching key in it. Changes call
 * reload() first, edit mLines and have save() write the whole list back. A Section holds line
 * numbers, so it is good only until lines are inserted or removed.
 */
#include "platform/ini/IniFile.h"
#include "platform/os/FileErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace ini {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// "[name]" -> name (trimmed); null when the line is no section header.
QString sectionName(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return {};
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return {};
    // Text after the bracket is ignored: "[ Main ] x" gives "Main".
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line (trimmed); null for comments and lines without '='.
QString keyName(const QString& line)
{
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(u';') || t.startsWith(u'['))
        return {};
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return {};
    const QString key = line.left(eq).trimmed();
    // A line such as "=x" has no key and must come back null, not just empty, because callers test
    // with isNull().
    return key.isEmpty() ? QString() : key;
}

// A break inside a name or value would become an extra line in the file, which could be read back
// as an entry or header of its own.
bool hasLineBreak(const QString& s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

void checkName(const QString& what, const QString& name)
{
    if (name.trimmed().isEmpty() || hasLineBreak(name))
        throw Error(QStringLiteral("INI: invalid %1 name \"%2\"").arg(what, name));
}

} // namespace

IniFile::IniFile(const QString& path) : mPath(path)
{
    reload();
}

void IniFile::reload()
{
    mLines.clear();
    QFile f(mPath);
    mExists = f.exists();
    if (!mExists || !f.open(QIODevice::ReadOnly))
        return;
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QString text = QString::fromUtf8(bytes);
    // CRLF goes first: replacing single CRs before it would turn each CRLF into two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    mLines = text.split(u'\n');
    // Splitting "a\n" gives "a" and ""; since save() ends every line itself, keeping the "" would
    // add a blank line on each save.
    if (!mLines.isEmpty() && mLines.last().isEmpty())
        mLines.removeLast();  // the line end of the last line
}

std::vector<IniFile::Section> IniFile::parseSections() const
{
    std::vector<Section> out;
    for (int i = 0; i < mLines.size(); ++i) {
        const QString name = sectionName(mLines[i]);
        if (name.isNull())
            continue;
        if (!out.empty())
            out.back().end = i;
        out.push_back({name, i, int(mLines.size())});
    }
    return out;
}

// The result points into sections, so the caller must keep that vector alive. When a name occurs
// twice the first one wins, and keys under the later header are not found.
const IniFile::Section* IniFile::findSection(const std::vector<Section>& sections,
                                             const QString& name) const
{
    const QString wanted = name.trimmed();
    for (const Section& s : sections)
        if (sameName(s.name, wanted))
            return &s;
    return nullptr;
}

int IniFile::findKey(const Section& section, const QString& key) const
{
    const QString wanted = key.trimmed();
    for (int i = section.header + 1; i < section.end; ++i) {
        const QString k = keyName(mLines[i]);
        if (!k.isNull() && sameName(k, wanted))
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto sections = parseSections();
    const Section* s = findSection(sections, section);
    if (!s)
        return defaultValue;
    const int line = findKey(*s, key);
    if (line < 0)
        return defaultValue;
    // The value is not trimmed, and later '=' signs belong to it: "a = b=c" gives " b=c".
    return mLines[line].mid(mLines[line].indexOf(u'=') + 1);
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const
{
    if (!contains(section, key))
        return defaultValue;
    // The match is exact: "true" or "1" reads as false, not as the default.
    return value(section, key) == QLatin1String("True");
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    const auto sections = parseSections();
    const Section* s = findSection(sections, section);
    return s && findKey(*s, key) >= 0;
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const Section& s : parseSections()) {
        // Names that differ only in case count as one, listed in the spelling that comes first.
        bool seen = false;
        for (const QString& n : out)
            seen = seen || sameName(n, s.name);
        if (!seen)
            out << s.name;
    }
    return out;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList out;
    const auto sections = parseSections();
    const Section* s = findSection(sections, section);
    if (!s)
        return out;
    for (int i = s->header + 1; i < s->end; ++i) {
        const QString k = keyName(mLines[i]);
        if (k.isNull())
            continue;
        bool seen = false;
        for (const QString& n : out)
            seen = seen || sameName(n, k);
        if (!seen)
            out << k;
    }
    return out;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    setValues({{section, key, value}});
}

void IniFile::setValues(const QList<Entry>& entries)
{
    // Every name and value is checked before the file is touched: a bad entry writes nothing.
    for (const Entry& e : entries) {
        checkName(QStringLiteral("section"), e.section);
        checkName(QStringLiteral("key"), e.key);
        // A ']' would cut the name short when read back: "a]b" would be found as "a".
        if (e.section.contains(u']'))
            throw Error(QStringLiteral("INI: invalid section name \"%1\"").arg(e.section));
        // Each of these would make the written line parse as something else: "a=b" would read back
        // as the key "a", and a leading ';' as a comment.
        if (e.key.contains(u'=') || e.key.trimmed().startsWith(u';') || e.key.trimmed().startsWith(u'['))
            throw Error(QStringLiteral("INI: invalid key name \"%1\"").arg(e.key));
        if (hasLineBreak(e.value))
            throw Error(QStringLiteral("INI: the value of %1/%2 holds a line break").arg(e.section, e.key));
    }
    // Starts from the file as it is now, so that edits made on disk since the last load are not
    // overwritten with old lines. All entries then go out in one save().
    reload();
    for (const Entry& e : entries)
        applyValue(e.section, e.key, e.value);
    save();
}

void IniFile::applyValue(const QString& section, const QString& key, const QString& value)
{
    const QString line = key.trimmed() + u'=' + value;
    // Parsed anew for each entry, because the one before may have inserted lines and shifted the
    // ranges, or added the very section this one needs.
    const auto sections = parseSections();
    if (const Section* s = findSection(sections, section)) {
        const int at = findKey(*s, key);
        if (at >= 0) {
            // The key keeps its spelling and layout in the file; only the value changes.
            mLines[at] = mLines[at].left(mLines[at].indexOf(u'=') + 1) + value;
        } else {
            // After the section's last non-blank line, so a blank separator line stays last.
            int insertAt = s->end;
            while (insertAt > s->header + 1 && mLines[insertAt - 1].trimmed().isEmpty())
                --insertAt;
            mLines.insert(insertAt, line);
        }
    } else {
        mLines << u'[' + section.trimmed() + u']' << line;
    }
}

void IniFile::writeBool(const QString& section, const QString& key, bool value)
{
    setValue(section, key, value ? QStringLiteral("True") : QStringLiteral("False"));
}

void IniFile::removeKey(const QString& section, const QString& key)
{
    reload();
    const auto sections = parseSections();
    const Section* s = findSection(sections, section);
    // With nothing to remove the file is not written, so a missing one is not created.
    if (!s)
        return;
    const int at = findKey(*s, key);
    if (at < 0)
        return;
    // Only the first line with this key goes; a later duplicate in the section becomes the one
    // value() finds.
    mLines.removeAt(at);
    save();
}

void IniFile::save()
{
    const QFileInfo info(mPath);
    // A folder that cannot be made is told by why: a read-only disk, no rights, no room, ...
    if (os::FileFault fault; !os::makeFolders(info.absolutePath(), fault))
        throw os::FileError(os::FileAction::Write, mPath, fault);
    QByteArray bytes;
    // Every line gets a CRLF, whatever line ends the file had, and a byte order mark that reload()
    // removed is not put back.
    for (const QString& l : std::as_const(mLines))
        bytes += l.toUtf8() + "\r\n";
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed write
    // leaves the old content in place.
    QSaveFile f(mPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        throw os::FileError(os::FileAction::Write, f);
    os::commitSaveFile(f);
    mExists = true;
}

} // namespace ini
