#pragma once

#include <QString>
#include <QStringList>

#include <stdexcept>

namespace ini {

// A name or value cannot be stored in an INI line. A write that does not reach the disk throws
// os::FileError.
class Error : public std::runtime_error
{
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// An INI file with the semantics the program's settings files always had on Windows:
// - section and key names are matched without regard to case (Unicode case folding); the first
//   section or key of a name wins when a hand-edited file holds it twice;
// - a value is everything after the first '=' of its line, kept verbatim: blanks, '=', ';' and
//   ',' included, no quotes or escapes added or removed;
// - lines the class does not understand (comments, keys before any section, unknown sections)
//   are kept on write;
// - the file is UTF-8 (a leading byte-order mark is skipped); LF, CR LF and CR all read as line
//   ends, and the file is written with CR LF;
// - every write goes to disk at once: the file is read afresh, changed and replaced (missing
//   folders are created), so two objects on one file lose nothing of each other's writes.
// The constructor reads the file; a missing file reads as empty. Reads never throw, writes throw
// ini::Error or os::FileError. One object is used by one thread at a time; it is cheap and meant
// to live for one read or write, as the program's callers use it.
class IniFile
{
public:
    explicit IniFile(const QString& path);

    QString path() const { return mPath; }
    // Whether the file existed when it was last read.
    bool exists() const { return mExists; }

    // The value of the key, or defaultValue when the section or key is missing.
    QString value(const QString& section, const QString& key, const QString& defaultValue = {}) const;
    // True exactly when the stored value is "True" (case-sensitive, as the program's settings are
    // compared); defaultValue when the key is missing.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    bool contains(const QString& section, const QString& key) const;
    // Section names in file order, spelled as in the file.
    QStringList sections() const;
    // Key names of a section in file order, spelled as in the file.
    QStringList keys(const QString& section) const;

    // Writes the value; creates the section and the file's folders when missing.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Writes several values with one replace of the file: either all of them reach the disk or
    // none does (a bad name or value, or a failed write, leaves the file as it was).
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    void setValues(const QList<Entry>& entries);
    // Writes "True" or "False".
    void writeBool(const QString& section, const QString& key, bool value);
    // Removes the key; nothing happens when it is missing.
    void removeKey(const QString& section, const QString& key);

    // Reads the file again (a missing file reads as empty).
    void reload();

private:
    struct Section {
        QString name;
        int header = -1;  // line of "[name]"
        int end = 0;      // one past the section's last line
    };
    std::vector<Section> parseSections() const;
    const Section* findSection(const std::vector<Section>& sections, const QString& name) const;
    int findKey(const Section& section, const QString& key) const;
    void applyValue(const QString& section, const QString& key, const QString& value);
    void save();

    QString mPath;
    QStringList mLines;
    bool mExists = false;
};

} // namespace ini
