#include "import/ImportCommon.h"

#include "import/TextConversions.h"

#include "database/CodeTables.h"
#include "database/TDM.h"

#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Statement.h"
#include "platform/db/Transaction.h"

#include <sqlite3.h>

namespace importing {

qint64 remainingSeconds(qint64 elapsedMs, qint64 total, qint64 processed)
{
    if (processed <= 0 || total <= processed)
        return 0;
    const double remainingMs = double(elapsedMs) * double(total) / double(processed) - double(elapsedMs);
    return remainingMs <= 0 ? 0 : qint64(remainingMs / 1000.0);
}

QString formatRemainingTime(qint64 seconds)
{
    if (seconds < 0)
        seconds = 0;
    const qint64 h = (seconds / 3600) % 24;
    const qint64 m = (seconds / 60) % 60;
    const qint64 s = seconds % 60;
    return QStringLiteral("%1:%2:%3").arg(h, 2, 10, QChar('0')).arg(m, 2, 10, QChar('0')).arg(s, 2, 10, QChar('0'));
}

QVariant parseNumber(QStringView text)
{
    qsizetype i = 0;
    qsizetype end = text.size();
    while (i < end && text[i] == QChar(' '))
        ++i;
    while (end > i && text[end - 1] == QChar(' '))
        --end;
    if (i == end)
        return {};
    bool negative = false;
    if (text[i] == QChar('-') || text[i] == QChar('+')) {
        negative = text[i] == QChar('-');
        ++i;
    }
    qsizetype digits = 0;
    qsizetype point = -1;
    quint64 whole = 0;
    bool overflow = false;
    for (qsizetype k = i; k < end; ++k) {
        const char16_t c = text[k].unicode();
        if (c >= '0' && c <= '9') {
            ++digits;
            if (point < 0) {
                if (whole > (quint64(std::numeric_limits<qint64>::max()) - 9) / 10)
                    overflow = true;
                whole = whole * 10 + (c - '0');
            }
        } else if (c == '.' && point < 0) {
            point = k;
        } else {
            return {};
        }
    }
    if (digits == 0)
        return {};
    if (point < 0 && !overflow)
        return negative ? -qint64(whole) : qint64(whole);
    bool ok = false;
    const double d = text.mid(i, end - i).toString().toDouble(&ok);
    if (!ok)
        return {};
    return negative ? -d : d;
}

QString groupCaption(const QString& group)
{
    static const QHash<QString, QString> captions = {
        {"KN-PA", QStringLiteral(" Parcely C")},
        {"KN-EP", QStringLiteral(" Parcely E")},
        {"KN-CS", QStringLiteral(" Stavby")},
        {"KN-BP", QStringLiteral(" Byty")},
        {"KN-NJ", QStringLiteral(" Užívaťelia")},
        {"KN-VL", QStringLiteral(" Vlastníci")},
        {"KN-PV", QStringLiteral(" Práva pre osoby k nehnuteľnostiam")},
    };
    return captions.value(group);
}

QString insertSql(const TableMapping& mapping)
{
    QStringList cols;
    QStringList params;
    for (const Column& c : mapping.columns) {
        cols << QString::fromLatin1(c.column);
        params << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QString::fromLatin1(mapping.table), cols.join(','), params.join(','));
}

QString treatText(Text treatment, const QString& value, bool latin2)
{
    using textconv::apostrophesToBlanks;
    using textconv::latin2Conversion;
    switch (treatment) {
    case Text::None:
    case Text::AsRead:
        return value;
    case Text::Converted:
        return latin2Conversion(apostrophesToBlanks(value));
    case Text::Latin2ElseBlanked:
        return latin2 ? latin2Conversion(apostrophesToBlanks(value)) : apostrophesToBlanks(value);
    case Text::Latin2ElseAsRead:
        return latin2 ? latin2Conversion(apostrophesToBlanks(value)) : value;
    case Text::TableOnlyLatin2ElseBlanked:
        return latin2 ? textconv::tableOnlyConversion(apostrophesToBlanks(value)) : apostrophesToBlanks(value);
    case Text::TableOnlyLatin2ElseAsRead:
        return latin2 ? textconv::tableOnlyConversion(apostrophesToBlanks(value)) : value;
    case Text::Blanked:
        return apostrophesToBlanks(value);
    case Text::PozFpu:
        if (!latin2)
            return apostrophesToBlanks(value);
        return apostrophesToBlanks(latin2Conversion(value).left(999).replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
    case Text::PozDbf:
        return latin2Conversion(apostrophesToBlanks(value.left(999))).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    }
    return value;
}

RowWriter::RowWriter(db::Connection& conn, const TableMapping& mapping, bool latin2, bool requiredMustHaveValue)
    : mMapping(mapping)
    , mInsert(std::make_unique<db::Statement>(conn, insertSql(mapping)))
    , mLatin2(latin2)
    , mRequiredMustHaveValue(requiredMustHaveValue)
{
}

RowWriter::~RowWriter() = default;

namespace {

QString piece(const QString& value, Part part)
{
    if (part == Part::Whole)
        return value;
    QStringList pieces;
    if (part == Part::PvzC || part == Part::PvzR) {
        textconv::SplitPVZ(value, &pieces);
        const int i = part == Part::PvzC ? 0 : 1;
        return i < pieces.size() ? pieces[i] : QString();
    }
    textconv::splitParcelNumber(value, &pieces);
    const int i = part == Part::Kmen ? 0 : part == Part::Podl ? 1 : 2;
    return i < pieces.size() ? pieces[i] : QString();
}

} // namespace

QVariant RowWriter::columnValue(const Column& c, const QString& raw,
                                const std::function<QString(const Column&)>& missingRequired)
{
    const bool present = !raw.isEmpty();
    if (!present && c.required && mRequiredMustHaveValue)
        throw ImportError(missingRequired(c));
    QString value = present ? raw : QString::fromUtf8(c.defaultValue);
    if (!c.number) {
        // The rights text of the DBF road is treated also when it is its default.
        if (present || c.text == Text::PozDbf)
            value = treatText(c.text, value, mLatin2);
        if (c.cut > 0)
            value.truncate(c.cut);
        return value;
    }
    if (present) {
        if (c.text != Text::None)
            value = treatText(c.text, value, mLatin2);
        if (c.comma)
            value.replace(QChar(','), QChar('.'));
        value = piece(value, c.part);
    }
    if (value.isEmpty())
        return qint64(0);  // an empty piece of a split is 0
    QVariant n = parseNumber(value);
    if (!n.isValid()) {
        if (c.lenient)
            return qint64(0);
        throw ImportError(QStringLiteral("Hodnota \"%1\" stĺpca %2.%3 nie je číslo.")
                              .arg(raw, QString::fromLatin1(mMapping.table), QString::fromLatin1(c.column)));
    }
    return n;
}

void RowWriter::write(const std::function<QString(int)>& value,
                      const std::function<QString(const Column&)>& missingRequired)
{
    const auto& cols = mMapping.columns;
    for (size_t i = 0; i < cols.size(); ++i) {
        const int idx = i < mIndexes.size() ? mIndexes[i] : -1;
        const QString raw = idx >= 0 ? value(idx) : QString();
        mInsert->bind(int(i) + 1, columnValue(cols[i], raw, missingRequired));
    }
    mInsert->exec();
    mInsert->reset();
    ++mRows;
}

void fillCodeTables(db::Connection& conn, ImportProgress& progress)
{
    static const char* const kCaptions[] = {
        "Načitanie tabulku: Druh pozemkov",
        "Načitanie tabulku: Druh priestoru",
        "Načitanie tabulku: Druh nebytového priestoru",
        "Načitanie tabulku: Druh chránenej nehnuťelnosti",
        "Načitanie tabulku: Druh vlasťníkov",
        "Načitanie tabulku: Spôsob využívania pozemku",
        "Načitanie tabulku: Umiestnenie pozemku",
    };
    const auto tables = UCreateTable::codeTables();
    for (size_t i = 0; i < tables.size() && i < std::size(kCaptions); ++i) {
        progress.throwIfCancelled();
        progress.caption(QString::fromUtf8(kCaptions[i]));
        progress.barFull(i >= 2 && i <= 5);
        UCreateTable::insertCodeTable(conn, tables[i]);
    }
    progress.barFull(true);
}

void insertKatUdaje(db::Connection& conn, const QString& cku, const QString& katNazov, const QString& fileDate)
{
    db::Statement st(conn, QStringLiteral(
        "INSERT INTO KN_KatUdaje (KatNazov, DatabCreateDatum, FileCreateDatum, CKU) "
        "VALUES (?, datetime('now','localtime'), ?, ?)"));
    st.bind(1, katNazov).bind(2, fileDate).bind(3, cku);
    st.exec();
}

ImportResult runInTransaction(db::Connection& conn, ImportProgress& progress, const std::function<qint64()>& job)
{
    ImportResult result;
    try {
        db::Transaction tx(conn);
        TDM::DelAllTables(conn);
        result.processed = job();
        fillCodeTables(conn, progress);
        progress.throwIfCancelled();
        tx.commit();
        result.status = ImportStatus::Ok;
    } catch (const SilentAbort&) {
        result.status = ImportStatus::Cancelled;
    } catch (const db::Error& e) {
        // An interrupt the user asked for is a cancel, not an error.
        if (progress.isCancelled() && e.code() == SQLITE_INTERRUPT) {
            result.status = ImportStatus::Cancelled;
        } else {
            result.status = ImportStatus::Failed;
            result.message = core::errorMessage(e);
        }
    } catch (const std::exception& e) {
        result.status = progress.isCancelled() ? ImportStatus::Cancelled : ImportStatus::Failed;
        if (result.status == ImportStatus::Failed)
            result.message = core::errorMessage(e);
    }
    return result;
}

void RowCounter::add()
{
    ++mCount;
    mProgress.processed(mCount, remainingSeconds(mTimer.elapsed(), mTotal, mCount));
}

} // namespace importing
