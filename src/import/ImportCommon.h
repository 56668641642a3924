#pragma once

#include "core/Feedback.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <vector>

struct sqlite3_stmt;

namespace db {
class Connection;
class Statement;
}

// Shared pieces of the FPU and DBF imports: the result, the progress/stop object, strict
// numbers, the column mappings into the KN_ tables and the code-table phase.
namespace importing {

enum class ImportStatus { Ok, Failed, Cancelled };

// What an import ended with. Only Ok changed the area: a failed or cancelled import was rolled
// back and the area keeps its previous rows.
struct ImportResult
{
    ImportStatus status = ImportStatus::Failed;
    QString message;          // the error text when failed
    qint64 processed = 0;     // rows (DBF: records) handled
};

// A failure of an import with the text the user is shown.
class ImportError : public std::runtime_error
{
public:
    explicit ImportError(const QString& message)
        : std::runtime_error(message.toStdString()), mMessage(message) {}
    QString message() const { return mMessage; }

private:
    QString mMessage;
};

// The link between an import job and whoever shows it: the stop and the statement's interrupter
// of core::Feedback, and the reports. The job calls the virtual reports from its own thread (an
// implementation passes them on by queued signals) and polls isCancelled() between rows; a stop
// it raises is core::SilentAbort.
class ImportProgress : public core::Feedback
{
public:
    virtual void areaCode(const QString& code) {}
    // Caption of Label1 (the whole text, "Načitanie tabulku: ...").
    virtual void caption(const QString& text) {}
    virtual void total(qint64 count) {}
    // Rows processed and the remaining time in seconds (see remainingSeconds). Called for every
    // row; an implementation that updates a window throttles it.
    virtual void processed(qint64 count, qint64 remainingSeconds) {}
    // Code-table phase: whether ProgressBar1 shows full.
    virtual void barFull(bool full) {}
};

// Remaining time E × T / P − E in whole seconds, never negative; 0 while nothing is processed.
qint64 remainingSeconds(qint64 elapsedMs, qint64 total, qint64 processed);
// "hh:mm:ss"; a day or more shows only the hours within the day.
QString formatRemainingTime(qint64 seconds);

// Parses a number strictly: optional blanks around an optional sign and digits with at most one
// '.' (whole numbers come back as qint64, others as double). Anything else, the empty text
// included, gives an invalid QVariant.
QVariant parseNumber(QStringView text);

// Group captions shown after "Načitanie tabulku:".
QString groupCaption(const QString& group);

// How a column's value is made from its source field.
enum class Part { Whole, Kmen, Podl, Diel, PvzC, PvzR };
enum class Text {
    None,                       // number column, no text treatment
    AsRead,
    Converted,                  // apostrophes to blanks, Latin 2 conversion, whatever the setting
    Latin2ElseBlanked,          // converted with "Latin2", otherwise apostrophes to blanks only
    Latin2ElseAsRead,           // converted with "Latin2", otherwise as read
    TableOnlyLatin2ElseBlanked, // table-only conversion with "Latin2", otherwise blanked
    TableOnlyLatin2ElseAsRead,  // table-only conversion with "Latin2", otherwise as read
    Blanked,                    // apostrophes to blanks only
    PozFpu,                     // FPU rights text (see the FPU import)
    PozDbf,                     // DBF rights text (see the DBF import)
};

struct Column
{
    const char* column;            // KN_ column
    const char* field;             // item code without "KN-" (FPU) or DBF field name
    Part part = Part::Whole;
    bool number = true;
    Text text = Text::None;
    const char* defaultValue = "0";
    bool required = false;
    bool comma = false;            // decimal comma becomes a point
    int cut = 0;                   // text cut to its first n characters
    bool lenient = false;          // a number part that is not a whole number gives 0
};

struct TableMapping
{
    const char* table;             // "KN_PA"
    std::span<const Column> columns;
};

// INSERT text for a mapping (identifiers from the fixed mapping lists).
QString insertSql(const TableMapping& mapping);

// Fills and runs the inserts of a mapping. For each column the value getter gives the source
// field's text as read; an absent (index -1) or empty field takes the column's default. A required
// column whose field is absent or empty raises ImportError(missingRequired(column)) when
// requiredMustHaveValue is set. Rows are checked and converted as they are written, and reach the
// table in their order kBatchRows at a time (one insert of many rows costs SQLite far less than as
// many inserts of one); the rest goes at flush() or when the writer ends. A failure of that last
// write, where the writer cannot raise it, is kept for runInTransaction, which raises it before
// its commit. Statements are prepared once per writer.
class RowWriter
{
public:
    static constexpr size_t kBatchRows = 32;

    RowWriter(db::Connection& conn, const TableMapping& mapping, bool latin2, bool requiredMustHaveValue);
    // Writes the rows still held unless an exception is on its way.
    ~RowWriter();
    RowWriter(const RowWriter&) = delete;
    RowWriter& operator=(const RowWriter&) = delete;

    // Field indexes per column (-1: absent), resolved once per table or group.
    void setFieldIndexes(std::vector<int> indexes) { mIndexes = std::move(indexes); }
    // The text of the error for a missing required field.
    void setMissingRequired(std::function<QString(const Column&)> message) { mMissingRequired = std::move(message); }
    const TableMapping& mapping() const { return mMapping; }

    // Takes one row; value(index, storage) returns a view of field index's text, which may live
    // in storage (valid until the next call).
    template <class Get>
    void write(Get&& value)
    {
        QString storage;
        const size_t n = mMapping.columns.size();
        for (size_t i = 0; i < n; ++i) {
            const int idx = i < mIndexes.size() ? mIndexes[i] : -1;
            setColumn(i, idx >= 0 ? value(idx, storage) : QStringView());
        }
        finishRow();
    }
    // Writes the rows taken so far.
    void flush();
    qint64 rows() const { return mRows; }

private:
    // One column's value of a held row.
    struct Value
    {
        enum Kind : unsigned char { Null, Integer, Real, Text } kind = Null;
        qint64 integer = 0;
        double real = 0;
        QByteArray text;  // UTF-8, bound without a copy
    };
    void setColumn(size_t column, QStringView raw);
    void setText(size_t column, const QString& value);
    void setInteger(size_t column, qint64 value);
    void setNumber(size_t column, const QVariant& number);
    sqlite3_stmt* prepare(size_t rows);
    void check(int rc) const;
    void run(sqlite3_stmt* statement);
    void finishRow();
    db::Connection& mConn;
    const TableMapping& mMapping;
    QString mSql;
    sqlite3_stmt* mInsert = nullptr;       // one row
    sqlite3_stmt* mBatchInsert = nullptr;  // kBatchRows rows, prepared at the first full batch
    std::vector<Value> mValues;            // the held rows' values, row after row
    size_t mHeld = 0;
    int mUncaught = 0;
    std::vector<int> mIndexes;
    std::function<QString(const Column&)> mMissingRequired;
    bool mLatin2;
    bool mRequiredMustHaveValue;
    qint64 mRows = 0;
};

// Applies a text treatment to a value.
QString treatText(Text treatment, QStringView value, bool latin2);

// The code-table phase: fills the seven code tables on conn, each step with its caption, the
// bar empty for the first two and the last and full for the four between.
void fillCodeTables(db::Connection& conn, ImportProgress& progress);

// Inserts one KN_KatUdaje row (DatabCreateDatum is the local time now).
void insertKatUdaje(db::Connection& conn, const QString& cku, const QString& katNazov, const QString& fileDate);

// Runs an import job inside one transaction on conn: where some of the fifteen tables are
// missing, the ones there are dropped and tablesScript (the text of CreateTables.sql) makes the
// whole set (without a script that is a failure with error text 6; a statement of the script that
// would begin, end or roll back a transaction fails the import at it); then the fifteen tables are
// emptied, and the job's rows and the code tables land only when everything succeeded. A failure
// or a cancel rolls back, so the area keeps its previous tables and rows.
ImportResult runInTransaction(db::Connection& conn, ImportProgress& progress, const QString& tablesScript,
                              const std::function<qint64()>& job);

// Counts reports: calls processed() with the remaining time for every row.
class RowCounter
{
public:
    explicit RowCounter(ImportProgress& progress) : mProgress(progress) { mTimer.start(); }
    void setTotal(qint64 total) { mTotal = total; }
    void restart() { mTimer.restart(); }
    void add();
    qint64 count() const { return mCount; }
    void reset() { mCount = 0; }

private:
    ImportProgress& mProgress;
    QElapsedTimer mTimer;
    qint64 mTotal = 0;
    qint64 mCount = 0;
};

} // namespace importing
