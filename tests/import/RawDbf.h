#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

#include <vector>

// DBF tables written byte by byte for the import tests.

using Record = std::vector<QByteArray>;  // one value per field; "*" as first value marks it deleted

inline void appendLe(QByteArray& b, quint32 v, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

// A field as the header describes it: its type letter and width; a character field wider than
// 255 keeps the high byte of its width in the decimal-count byte.
struct RawField { QByteArray name; char type; int width; };

// A DBF table byte by byte: values are justified to their widths (texts left, numbers, dates and
// memo pointers right; the binary types B, I and Y as given); a record whose first value is "*" is
// flagged deleted. recordLength overrides the header's record length. A Visual FoxPro table
// (version 0x30) has the 263 bytes of its database link after the field descriptors.
inline void writeRawTable(const QString& path, const std::vector<RawField>& fields, const std::vector<Record>& records,
                          char version = 0x03, int recordLength = -1)
{
    int sum = 1;
    for (const RawField& f : fields)
        sum += f.width;
    const int backlink = version == 0x30 ? 263 : 0;
    QByteArray dbf;
    dbf.append(version);
    dbf.append(char(124)).append(char(1)).append(char(15));
    appendLe(dbf, quint32(records.size()), 4);
    appendLe(dbf, quint32(32 + 32 * fields.size() + 1 + backlink), 2);
    appendLe(dbf, quint32(recordLength < 0 ? sum : recordLength), 2);
    dbf.append(QByteArray(20, '\0'));
    for (const RawField& f : fields) {
        QByteArray d = f.name;
        d.resize(11, '\0');
        d.append(f.type);
        d.append(QByteArray(4, '\0'));
        d.append(char(f.width & 0xFF)).append(char(f.width >> 8));
        d.append(QByteArray(14, '\0'));
        dbf.append(d);
    }
    dbf.append(char(0x0D));
    dbf.append(QByteArray(backlink, '\0'));
    for (const Record& r : records) {
        const bool deleted = !r.empty() && r[0] == "*";
        dbf.append(deleted ? '*' : ' ');
        for (size_t i = 0; i < fields.size(); ++i) {
            const QByteArray v = r.at(i + (deleted ? 1 : 0));
            const char type = fields[i].type;
            dbf.append(QByteArrayView("BIY").contains(type) ? v.leftJustified(fields[i].width, '\0', true)
                       : type == 'C'                         ? v.leftJustified(fields[i].width, ' ', true)
                                                             : v.rightJustified(fields[i].width, ' ', true));
        }
    }
    dbf.append(char(0x1A));
    QFile d(path);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write(dbf);
}

// The six tables of a DBF folder after the parcels (ep, cs, bp, uz, vl, pv), empty, each with the
// fields the import requires, named <prefix><code>.dbf.
inline void writeEmptyDbfTables(const QString& dir, const QString& code)
{
    const std::pair<const char*, std::vector<RawField>> tables[] = {
        {"ep", {{"CLV", 'N', 5}, {"CPA", 'C', 12}}},
        {"cs", {{"CLV", 'N', 5}, {"CPA", 'C', 12}}},
        {"bp", {{"BNP", 'N', 3}, {"CIB", 'N', 3}, {"CLV", 'N', 5}, {"PCS", 'N', 5}}},
        {"uz", {{"CEL", 'N', 5}}},
        {"vl", {{"CLV", 'N', 5}, {"PCS", 'N', 5}}},
        {"pv", {{"CLV", 'N', 5}}},
    };
    for (const auto& [prefix, fields] : tables)
        writeRawTable(dir + u'/' + QLatin1String(prefix) + code + QStringLiteral(".dbf"), fields, {});
}
