/*
 * Tests how query results are read, copied and shown, from the connection up to the grid model.
 * fetchAll and Query both copy the whole result, so no statement stays open on the connection, and
 * the data can be used after the connection is closed. RowsModel then serves such a copy, either
 * with its own columns or through a list of GridColumn entries that picks, orders and formats
 * them. Column names are matched without regard to case throughout, and an unknown name raises
 * db::Error.
 */
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Query.h"
#include "platform/db/Rows.h"
#include "platform/db/Statement.h"
#include "platform/db/RowsModel.h"
#include "support/ModelTesterWatch.h"

#include <QFileInfo>
#include <QSignalSpy>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Runs work on a thread of its own and returns when the thread has ended.
void runOnThread(const std::function<void()>& work)
{
    // The join keeps locals that the work captures by reference alive until it has finished. An
    // exception leaving the work would end the whole program, as std::thread does not pass it on.
    std::thread t(work);
    t.join();
}

// Gives two of the three rows, in insert order: 150 passes VYM > 100, the NULL passes by its own
// condition, and 3 is left out. The connection is closed on return, which the copied rows outlive.
db::Rows sampleRows()
{
    db::Connection c(":memory:");
    c.exec("CREATE TABLE p(CIS TEXT, VYM INTEGER, CEN REAL);"
           "INSERT INTO p VALUES('12/3', 150, 2.5), ('7', NULL, 10.25), ('1', 3, NULL)");
    return db::fetchAll(c, "SELECT CIS, VYM, CEN FROM p WHERE VYM IS NULL OR VYM > ? ORDER BY rowid",
                        {qint64(100)});
}

} // namespace

// A worker opens its own connection on its thread; its write is seen by the main connection, and
// closing the last connection removes the WAL file.
TEST(DbConnection, AWorkersOwnConnectionWritesAndTheLastCloseRemovesTheWalFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.db");
    db::Connection main(path, db::Connection::OpenMode::Create);
    main.exec("CREATE TABLE t(x INTEGER)");

    sqlite3* worker = nullptr;
    runOnThread([&] {
        // Another spelling of the same path, which still has to reach the same database file.
        db::Connection c(dir.filePath("./a.db"));
        worker = c.handle();
        c.exec("INSERT INTO t VALUES(1)");
    });
    // Only the addresses are compared; the worker's handle is already closed here and must not be
    // used. The main one was open all the time, so the two can't share an address.
    EXPECT_NE(worker, main.handle());
    // The worker's connection closed with its thread: closing the main one, the last, removes
    // the WAL file. The worker's write is there.
    EXPECT_EQ(db::fetchAll(main, "SELECT count(*) FROM t").value(0, 0), QVariant(qint64(1)));
    // Assigning a new connection closes the old one on the file, which is the moment SQLite
    // removes the WAL file.
    main = db::Connection(":memory:");
    EXPECT_FALSE(QFileInfo::exists(path + "-wal"));
    // Without OpenMode::Create a missing file is an error and no empty database appears.
    EXPECT_THROW(db::Connection(dir.filePath("missing.db")), db::Error);
}

TEST(DbRows, CopiesResultsAndLeavesNoStatementOpen)
{
    db::Connection c(":memory:");
    c.exec("CREATE TABLE p(CIS TEXT, VYM INTEGER)");
    c.exec("INSERT INTO p VALUES('12/3', 150), ('7', NULL)");
    // CIS is text, so '12/3' sorts before '7'. The bound "x" excludes nothing.
    const db::Rows rows = db::fetchAll(c, "SELECT CIS, VYM AS Vymera FROM p WHERE CIS <> ? ORDER BY CIS", {"x"});
    EXPECT_FALSE(c.hasActiveStatement());
    EXPECT_EQ(rows.columns, QStringList({"CIS", "Vymera"}));
    ASSERT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.value(0, "cis").toString(), "12/3");
    // The alias replaces the column name, and whole numbers arrive as qint64.
    EXPECT_EQ(rows.value(0, "VYMERA"), QVariant(qint64(150)));
    EXPECT_TRUE(rows.value(1, 1).isNull());
    EXPECT_THROW(rows.value(0, "missing"), db::Error);
    EXPECT_THROW(db::fetchAll(c, "SELECT nothing FROM p"), db::Error);
}

TEST(DbQuery, WalksCopiedRecordsWithBoundParameters)
{
    db::Connection c(":memory:");
    c.exec("CREATE TABLE v(MEN TEXT, POR INTEGER)");
    // One query runs three times with new parameters. The second name carries a quote and SQL
    // text, which stays plain data because it is bound.
    db::Query ins("INSERT INTO v VALUES(:men, :por)");
    for (const auto& [men, por] : {std::pair{"Novák", 1}, {"O'Brien; DROP TABLE v", 2}, {"Čierny", 3}}) {
        ins.setParam(":men", men);
        ins.setParam(":por", por);
        // exec returns the number of rows changed.
        EXPECT_EQ(ins.exec(c), 1);
    }

    db::Query q("SELECT MEN, POR FROM v WHERE POR >= ? ORDER BY POR");
    q.setParams({2});
    q.open(c);
    // The records are already copied after open, so walking them needs nothing from the
    // connection.
    EXPECT_FALSE(c.hasActiveStatement());
    EXPECT_TRUE(q.isActive());
    EXPECT_EQ(q.recordCount(), 2);
    QStringList seen;
    for (q.first(); !q.eof(); q.next())
        seen << q.fieldByName("men").toString();
    EXPECT_EQ(seen, QStringList({"O'Brien; DROP TABLE v", "Čierny"}));
    EXPECT_EQ(q.fieldByName("POR").toInt(), 3);  // past the end the last record stays current
    EXPECT_THROW(q.fieldByName("missing"), db::Error);

    // Opens the query again without closing it first. With no record at all, a known column reads
    // as null instead of raising an error.
    q.setParams({99});
    q.open(c);
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.recordCount(), 0);
    EXPECT_TRUE(q.fieldByName("MEN").isNull());
    q.close();
    EXPECT_FALSE(q.isActive());
}

TEST(DbRowsModel, PassesTheModelTesterAndServesTheColumnList)
{
    {
        db::RowsModel model;
        // Attached before the first rows are set, so that it watches all the changes below; its
        // failures are read at the end. Declared after the model, it is also destroyed before it.
        ModelTesterWatch tester(&model);

        model.setRows(sampleRows());  // no column list: every column under its own name
        EXPECT_EQ(model.columnCount(), 3);
        EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "VYM");

        // Listed as VYM, then CIS, which turns the order of the query around; CEN is not listed,
        // so the model drops from three columns to two.
        db::GridColumn area{"vym", "Výmera", 80, Qt::AlignRight | Qt::AlignVCenter, QColor(Qt::yellow), {}};
        // The format gets the raw value, so it must handle null itself; otherwise the second row
        // would show a bare unit.
        area.format = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : v.toString() + " m²"; };
        model.setColumns({area, {"CIS", "Parcela", 0, Qt::AlignLeft | Qt::AlignVCenter, {}, {}}});
        ASSERT_EQ(model.columnCount(), 2);
        ASSERT_EQ(model.rowCount(), 2);
        EXPECT_EQ(model.index(0, 0).data().toString(), "150 m²");
        EXPECT_EQ(model.index(1, 0).data().toString(), "-");
        // The edit role gives the value before formatting, here the null behind "-".
        EXPECT_EQ(model.index(1, 0).data(Qt::EditRole), QVariant());
        EXPECT_EQ(model.index(0, 1).data().toString(), "12/3");
        EXPECT_EQ(model.index(0, 0).data(Qt::TextAlignmentRole).value<Qt::Alignment>(),
                  Qt::AlignRight | Qt::AlignVCenter);
        EXPECT_FALSE(model.index(0, 0).data(Qt::DecorationRole).isValid());
        EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "Výmera");
        EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
        EXPECT_EQ(model.headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize().width(), 80);
        EXPECT_FALSE(model.headerData(1, Qt::Horizontal, Qt::BackgroundRole).isValid());
        EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
        // The index is the position in the column list, 1, and not the one in the rows, where CIS
        // is 0.
        EXPECT_EQ(model.columnOf("cis"), 1);
        EXPECT_EQ(model.value(1, "CIS").toString(), "7");

        // Created just before the next setRows, so the spy counts that single reset and none of
        // the earlier ones.
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        db::Rows fewer = sampleRows();
        fewer.rows.removeLast();
        model.setRows(fewer);
        EXPECT_EQ(reset.count(), 1);
        EXPECT_EQ(model.rowCount(), 1);

        // Rows without a listed column are refused and the old rows stay.
        db::Rows wrong{{"CIS"}, {{"1"}}};
        // VYM is listed but missing here. The check has to come before the rows are replaced, or
        // the count would no longer be that of the shortened sample.
        EXPECT_THROW(model.setRows(wrong), db::Error);
        EXPECT_EQ(model.rowCount(), 1);
        model.clear();
        EXPECT_EQ(model.rowCount(), 0);
        EXPECT_TRUE(tester.failures().isEmpty()) << tester.failures().join('\n').toStdString();
    }
}
