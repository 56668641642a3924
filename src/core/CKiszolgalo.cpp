/*
 * File, text and version helpers that share no state but WriteFile's lock, so no call depends on
 * an earlier one. Creating, copying and appending pass their paths through resolved(), which
 * accepts absolute paths outside the program folder as well; the two deletions go through
 * insideProgramFolder() and stop when it returns an empty string. Work that must tell a symbolic
 * link from its target converts to std::filesystem paths with toFs() and back with fromFs().
 * MakeDir and WriteFile report failure by an exception, copying and deleting by returning false.
 */
#include "core/CKiszolgalo.h"
#include "platform/os/FileErrors.h"

#include "core/Error.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/Trash.h"
#include "platform/os/User.h"
#include "platform/os/VersionBlock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// cleanPath works on the text alone: "a/../b" becomes "b" without looking at the disk, and a
// trailing "/" is dropped.
QString resolved(const QString& path)
{
    return QDir::cleanPath(QDir::isAbsolutePath(path) ? path : os::ProgramFolder::file(path));
}

// The bytes of the name go through QFile's own encoding in both directions, so an accented name
// comes back from fromFs() unchanged.
fs::path toFs(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

QString fromFs(const fs::path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path.string()));
}

// Deletes the contents of a real folder (never through a symbolic link), then the folder.
bool deleteTree(const fs::path& dir, bool aContent)
{
    std::error_code ec;
    bool result = true;
    if (aContent) {
        fs::directory_iterator it(dir, ec);
        if (ec)
            return false;
        for (; result && it != fs::directory_iterator(); it.increment(ec)) {
            const fs::path entry = it->path();
            // symlink_status describes the entry itself. A link to a folder is therefore no
            // directory here and goes to remove(), which deletes the link and leaves its target
            // alone.
            const fs::file_status st = fs::symlink_status(entry, ec);
            if (ec)
                return false;
            if (fs::is_directory(st))
                result = deleteTree(entry, true);
            else
                result = fs::remove(entry, ec) && !ec;
        }
        // On an error increment(ec) sets the iterator to the end, so a listing that broke off
        // leaves the loop just like a finished one; only ec tells them apart.
        if (ec)
            return false;
    }
    if (!result)
        return false;
    // Without aContent this is the only step, and it fails on a folder that is not empty. remove()
    // also returns false, with no error set, when the name is already gone.
    return fs::remove(dir, ec) && !ec;
}

QChar upperAscii(QChar c)
{
    return (c >= u'a' && c <= u'z') ? QChar(c.unicode() - 32) : c;
}

QString upperAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = upperAscii(c);
    return r;
}

bool isBlank(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// "dir/name.ext" -> the first of "dir/name (2).ext", "dir/name (3).ext", ... that does not exist.
QString freeName(const QString& target)
{
    if (!QFileInfo::exists(target))
        return target;
    const QFileInfo fi(target);
    // completeBaseName reaches to the last dot, so "a.tar.gz" becomes "a.tar (2).gz".
    const QString base = fi.completeBaseName();
    const QString suffix = fi.suffix().isEmpty() ? QString() : u'.' + fi.suffix();
    for (int n = 2;; ++n) {
        const QString candidate = fi.path() + u'/' + base + QStringLiteral(" (%1)").arg(n) + suffix;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}

bool copyOne(const QString& source, const QString& target)
{
    // QFile::copy never overwrites: if another process takes the free name before the copy starts,
    // the result is false and that file stays.
    return QFile::copy(source, freeName(target));
}

} // namespace

QString CKiszolgalo::insideProgramFolder(const QString& path)
{
    // Trimming serves this test only; blanks in a path that has other characters are kept as part
    // of the name.
    if (path.trimmed().isEmpty())
        return {};
    // A path is judged by its place in the program folder as the installation lays it out, so a
    // folder of the program kept on another disk (Database as a link) still counts as inside;
    // the entry itself is never resolved (a link is the link). Steps up ("..") are not followed
    // by their text, since behind a link they lead elsewhere: such a path counts by its real
    // place alone.
    const QString given = QDir::isAbsolutePath(path) ? path : os::ProgramFolder::path() + path;
    const QString root = QDir::cleanPath(os::ProgramFolder::path());
    if (!given.split(u'/').contains(QStringLiteral(".."))) {
        // The "/" after root keeps a neighbour out: with the root /opt/prog, /opt/prog2/x shares
        // the leading text but is not below it.
        const QString full = QDir::cleanPath(given);
        if (full.startsWith(root + u'/') && full.size() > root.size() + 1)
            return full;
    }
    // The real place: a path that reaches the program folder's real folder otherwise.
    QString real = given;
    // With a trailing "/" filename() would be empty and parent_path() the whole path, so a link in
    // last place would be resolved to its target.
    while (real.size() > 1 && real.endsWith(u'/'))
        real.chop(1);
    std::error_code ec;
    const fs::path p = toFs(real);
    // Only the parent is resolved; the last name is put back as given, so a link there still names
    // the link. weakly_canonical accepts a path whose tail does not exist.
    const fs::path parent = fs::weakly_canonical(p.parent_path(), ec);
    if (ec)
        return {};
    const fs::path full = parent / p.filename();
    const fs::path realRoot = fs::weakly_canonical(toFs(root), ec);
    if (ec)
        return {};
    const fs::path rel = full.lexically_relative(realRoot);
    // Measured from /opt/prog, /opt/prog/db gives "db", the folder itself "." and /opt/other/x
    // "../other/x".
    if (rel.empty() || rel == "." || *rel.begin() == "..")
        return {};
    return fromFs(full);
}

void CKiszolgalo::MakeDir(const QString& Dir)
{
    core::withErrorContext(core::Context::NameFirst, QStringLiteral("CKiszolgalo.MakeDir"), [&] {
        const QString path = resolved(Dir);
        if (QFileInfo(path).isDir())
            return;
        if (!QDir().mkpath(path))
            throw core::Error(QStringLiteral("Priečinok sa nepodarilo vytvoriť: ") + path);
    });
}

bool CKiszolgalo::CopyDir(const QString& fromDir, const QString& toDir, QWidget*)
{
    QString from = fromDir;
    const bool wildcard = from.endsWith(QStringLiteral("*.*")) || from.endsWith(u'*');
    const QString target = resolved(toDir);
    if (wildcard) {
        from.chop(from.endsWith(QStringLiteral("*.*")) ? 3 : 1);
        const QDir source(resolved(from));
        if (!source.exists() || !QDir().mkpath(target))
            return false;
        bool ok = true;
        // copyOne stands before "&& ok" so that it still runs after a failure: the remaining files
        // are copied and the result stays false. An empty folder gives true.
        for (const QFileInfo& fi : source.entryInfoList(QDir::Files | QDir::Hidden | QDir::System))
            ok = copyOne(fi.absoluteFilePath(), target + u'/' + fi.fileName()) && ok;
        return ok;
    }
    const QFileInfo source(resolved(from));
    if (!source.isFile())
        return false;
    // resolved() has dropped a trailing "/", so "out/" is a folder only if it already exists;
    // otherwise the copy becomes a file named "out".
    if (QFileInfo(target).isDir())
        return copyOne(source.absoluteFilePath(), target + u'/' + source.fileName());
    if (!QDir().mkpath(QFileInfo(target).path()))
        return false;
    return copyOne(source.absoluteFilePath(), target);
}

bool CKiszolgalo::DeleteDirectory(const QString& aDirectoryName, bool aContent)
{
    const QString path = insideProgramFolder(aDirectoryName);
    if (path.isEmpty())
        return false;
    std::error_code ec;
    // The status is that of the entry itself, so a link to a folder is refused here, whereas
    // DelTree passes it on to the trash.
    const fs::file_status st = fs::symlink_status(toFs(path), ec);
    if (ec || !fs::is_directory(st))
        return false;
    return deleteTree(toFs(path), aContent);
}

bool CKiszolgalo::DelTree(const QString& DirName, QString* why)
{
    const QString path = insideProgramFolder(DirName);
    if (path.isEmpty()) {
        if (why)
            *why = QStringLiteral("%1 nie je v priečinku programu").arg(QDir::toNativeSeparators(DirName));
        return false;
    }
    return os::tryMoveToTrash(path, why);
}

void CKiszolgalo::WriteFile(const QString& txtString, const QString& fileName)
{
    // One lock for all file names. It orders the threads of this process only, not other programs
    // that append to the same file.
    static QMutex lock;
    core::withErrorContext(core::Context::NameFirst, QStringLiteral("CKiszolgalo.WriteFile"), [&] {
        QMutexLocker locker(&lock);
        QFile file(resolved(fileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            throw os::FileError(os::FileAction::Write, file);
        const QByteArray line = (txtString + QStringLiteral("\r\n")).toUtf8();
        // write() may only fill QFile's buffer; flush() brings a full disk to light here, while it
        // can still be reported. Sizes are compared in bytes, after the conversion to UTF-8.
        if (file.write(line) != line.size() || !file.flush())
            throw os::FileError(os::FileAction::Write, file);
    });
}

void CKiszolgalo::SplitDelimeter1(QChar Delimiter, const QString& Text, QStringList& Strings)
{
    Strings.clear();
    // The text ends at its first NUL character; without this an embedded NUL would neither end an
    // item nor be skipped.
    const qsizetype nul = Text.indexOf(QChar(0));
    const QString Input = nul < 0 ? Text : Text.left(nul);
    const qsizetype n = Input.size();
    qsizetype i = 0;
    auto skipBlanks = [&] {
        while (i < n && isBlank(Input[i]))
            ++i;
    };
    skipBlanks();
    while (i < n) {
        QString item;
        // A delimiter at the start of an item opens a quoted one. In "a;;b;c" the first ";"
        // separates, the second opens and the third closes "b". In ";a;;b;" the doubled one is
        // kept, giving the single item "a;b".
        if (Input[i] == Delimiter) {
            ++i;
            for (;;) {
                const qsizetype close = Input.indexOf(Delimiter, i);
                if (close < 0) {
                    // No closing delimiter: the rest, without its last character.
                    item += Input.mid(i);
                    // The character dropped can be a delimiter that was just added from a doubled
                    // pair: ";a;;" gives "a".
                    item.chop(1);
                    i = n;
                    break;
                }
                item += Input.mid(i, close - i);
                if (close + 1 < n && Input[close + 1] == Delimiter) {
                    item += Delimiter;
                    i = close + 2;
                    continue;
                }
                i = close + 1;
                break;
            }
        } else {
            const qsizetype start = i;
            // The first character is neither delimiter nor blank, so each pass moves forward. A
            // NUL would stop this loop at once without being skipped, and the outer loop would
            // append empty items forever.
            while (i < n && Input[i] != Delimiter && Input[i].unicode() > 32)
                ++i;
            item = Input.mid(start, i - start);
        }
        Strings.append(item);
        skipBlanks();
        if (i < n && Input[i] == Delimiter) {
            // Only a delimiter in the very last place adds the empty item: "a;" gives "a" and "",
            // but "a; " gives just "a".
            if (i == n - 1)
                Strings.append(QString());
            ++i;
            skipBlanks();
        }
    }
}

bool CKiszolgalo::IsDigit(const QString& str)
{
    // QChar::isDigit() would also accept the digits of other scripts.
    for (QChar c : str)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

int CKiszolgalo::StringToCaseSelect(const QString& selector, const QStringList& list)
{
    const QString sel = upperAscii(selector);
    // The first match wins, so a longer entry must stand before its own prefix: "abcd" against
    // "AB", "ABC" gives 0.
    for (int i = 0; i < list.size(); ++i)
        if (sel.startsWith(upperAscii(list[i])))
            return i;
    return -1;
}

QString CKiszolgalo::nullavalKitoltesAtextElejen(const QString& amivelKiKellTolteni, const QString& kitoltendoStr,
                                                 int hosszaAmennyireKiKellTolteni)
{
    // Counts repetitions, not characters: the fill "ab" before "x" for length 4 is repeated 3
    // times and gives "abababx". A text that is already long enough is returned uncut.
    const qsizetype times = hosszaAmennyireKiKellTolteni - kitoltendoStr.size();
    return times > 0 ? amivelKiKellTolteni.repeated(times) + kitoltendoStr : kitoltendoStr;
}

QString CKiszolgalo::fillOustartText(const QString& amivelKiKellTolteni, const QString& kitoltendoStr,
                                     int hosszaAmennyireKiKellTolteni)
{
    return nullavalKitoltesAtextElejen(amivelKiKellTolteni, kitoltendoStr, hosszaAmennyireKiKellTolteni);
}

QString CKiszolgalo::StringPad(const QString& InputStr, const QString& FillChar, int StrLen, bool StrJustify)
{
    // Returning here also keeps the repeat count below from going negative. The filled length is
    // exact only for a FillChar of one character.
    if (InputStr.size() > StrLen)
        return InputStr.left(StrLen);
    const QString fill = FillChar.repeated(StrLen - InputStr.size());
    return StrJustify ? InputStr + fill : fill + InputStr;
}

QString CKiszolgalo::getFileName(const QString& str)
{
    // Without a "/" lastIndexOf gives -1, so mid(0) takes the whole text.
    const QString name = str.mid(str.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? QString() : name.left(dot);
}

int CKiszolgalo::getPositonString(const QString& str, const QString& destStr, int posFrom, int posTo)
{
    // indexOf finds an empty text at every position, so it is answered before the search.
    if (str.isEmpty())
        return 0;
    int result = 0;
    qsizetype hit = destStr.indexOf(str);
    while (hit >= 0) {
        // Looking for "a" in "banana" from 1 to 5 meets positions 2, 4 and 6; 6 ends the search
        // and 4 is returned.
        const int pos = int(hit) + 1;
        if (pos >= posFrom && pos <= posTo)
            result = pos;
        if (pos >= posTo)
            break;
        hit = destStr.indexOf(str, hit + 1);
    }
    return result;
}

QString CKiszolgalo::getBooleanInString(bool bl)
{
    return bl ? QStringLiteral("True") : QStringLiteral("False");
}

QString CKiszolgalo::getDateFormat()
{
    return QStringLiteral("dd.MM.yyyy");
}

QString CKiszolgalo::getPcUserName()
{
    return os::userName();
}

QString CKiszolgalo::GetAppVersion()
{
    return os::VersionBlock::fileVersion();
}

void CKiszolgalo::VersionInformation(QStringList& ListBox, const QList<int>& whatICanGetInform)
{
    // Item number -> key of the version block and the name shown for it.
    static const std::pair<const char*, const char*> items[11] = {
        {"CompanyName", "Firma"},          {"FileDescription", "Informácie"},
        {"FileVersion", "Súbor verzia"},   {"InternalName", "Vnútorne meno"},
        {"LegalCopyright", "Copyright"},   {"LegalTradeMarks", "TradeMarks"},
        {"OriginalFilename", "Origináln; meno"}, {"ProductName", "Obchodné meno"},
        {"ProductVersion", "Verzia"},      {"Comments", "Komentáre"},
        {"Author", "Vytvoril"},
    };
    ListBox.clear();
    if (os::VersionBlock::fileVersion().isEmpty()) {
        ListBox.append(QStringLiteral("No FileVersionInfo found"));
        return;
    }
    // The table is indexed only by this counter, so a wanted number outside 1 to 11 matches
    // nothing and cannot reach past the table.
    for (int number = 1; number <= 11; ++number) {
        for (int wanted : whatICanGetInform) {
            if (wanted != number)
                continue;
            const QString value = os::VersionBlock::item(QString::fromLatin1(items[number - 1].first)).trimmed();
            // StringPad also cuts: "Súbor verzia" gets two blanks, while the 15 characters of
            // "Origináln; meno" lose the last one.
            if (!value.isEmpty())
                ListBox.append(StringPad(QString::fromUtf8(items[number - 1].second), QStringLiteral(" "), 14, true)
                               + QStringLiteral(" = ") + value);
        }
    }
    // A sorted list that ignores duplicates, compared without regard to case.
    std::sort(ListBox.begin(), ListBox.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    // A number wanted twice has produced two identical lines; one of them goes here.
    ListBox.removeDuplicates();
}
