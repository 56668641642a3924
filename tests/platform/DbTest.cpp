#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Functions.h"
#include "platform/db/Script.h"
#include "platform/db/Statement.h"
#include "platform/db/Savepoint.h"
#include "platform/db/Transaction.h"

#include <QTemporaryDir>
#include <sqlite3.h>
#include <QThread>
#include <gtest/gtest.h>

namespace {

QString scalarText(db::Connection& c, const QString& sql)
{
    db::Statement st(c, sql);
    EXPECT_TRUE(st.step());
    return st.text(0);
}

} // namespace

TEST(DbConnection, OpensExistingOnlyUnlessAskedToCreate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("a.db");
    EXPECT_THROW(db::Connection(path, db::Connection::OpenMode::ExistingOnly), db::Error);
    { db::Connection created(path, db::Connection::OpenMode::Create); }
    db::Connection c(path);
    EXPECT_EQ(scalarText(c, "PRAGMA journal_mode").toLower(), "wal");
}

TEST(DbStatement, WholeNumbersStayWholeAndValuesAreBound)
{
    db::Connection c(":memory:");
    c.exec("CREATE TABLE t(a NUMERIC, b NUMERIC, s TEXT)");
    db::Statement ins(c, "INSERT INTO t VALUES(?,?,?)");
    ins.bind(1, QVariant(15)).bind(2, QVariant(qint64(2))).bind(3, QStringLiteral("x'); DROP TABLE t;--"));
    ins.exec();
    EXPECT_EQ(scalarText(c, "SELECT CAST(a AS TEXT) || '/' || CAST(b AS TEXT) FROM t"), "15/2");
    EXPECT_EQ(scalarText(c, "SELECT s FROM t"), "x'); DROP TABLE t;--");
    db::Statement byName(c, "SELECT s FROM t WHERE a = :a");
    byName.bind(":a", 15);
    ASSERT_TRUE(byName.step());
    EXPECT_EQ(byName.value("S").toString(), "x'); DROP TABLE t;--");
}

TEST(DbScript, ReportsTheFailingStatementByNumber)
{
    db::Connection c(":memory:");
    try {
        db::runScript(c, "CREATE TABLE a(x);\n-- comment\nINSERT INTO a VALUES(1);\nINSERT INTO nope VALUES(2);\nCREATE TABLE b(y);");
        FAIL() << "script should fail";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("3")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("INSERT INTO nope")) << e.message().toStdString();
    }
    EXPECT_FALSE(c.tableExists("b"));
    EXPECT_TRUE(c.tableExists("A"));
}

TEST(DbTransaction, RollsBackUnlessCommitted)
{
    db::Connection c(":memory:");
    c.exec("CREATE TABLE t(x)");
    {
        db::Transaction tx(c);
        c.exec("INSERT INTO t VALUES(1)");
    }
    EXPECT_EQ(scalarText(c, "SELECT count(*) FROM t"), "0");
    {
        db::Transaction tx(c);
        c.exec("INSERT INTO t VALUES(1)");
        tx.commit();
    }
    EXPECT_EQ(scalarText(c, "SELECT count(*) FROM t"), "1");
}

TEST(DbSavepoint, UndoesOnlyItsOwnPartInsideATransaction)
{
    db::Connection c(":memory:");
    c.exec("CREATE TABLE t(x)");
    {
        db::Transaction tx(c);
        c.exec("INSERT INTO t VALUES(1)");
        {
            db::Savepoint sp(c);
            c.exec("INSERT INTO t VALUES(2)");
        }
        {
            db::Savepoint sp(c);
            c.exec("INSERT INTO t VALUES(3)");
            sp.release();
        }
        tx.commit();
    }
    EXPECT_EQ(scalarText(c, "SELECT group_concat(x) FROM t"), "1,3");
}

TEST(DbFunctions, UnicodeCaseAndLike)
{
    db::Connection c(":memory:");
    EXPECT_EQ(scalarText(c, "SELECT upper('novák čľ')"), "NOVÁK ČĽ");
    EXPECT_EQ(scalarText(c, "SELECT lower('ŽÁBA')"), "žába");
    EXPECT_EQ(scalarText(c, "SELECT 'NOVÁK' LIKE 'nová%'"), "1");
    EXPECT_EQ(scalarText(c, "SELECT 'NOVÁK' LIKE 'nova%'"), "0");
    EXPECT_EQ(scalarText(c, "SELECT 'Č' LIKE 'č'"), "1");
    EXPECT_EQ(scalarText(c, "SELECT '50%_X' LIKE '50\\%\\_x' ESCAPE '\\'"), "1");
    EXPECT_EQ(scalarText(c, "SELECT '50ab' LIKE '50\\%%' ESCAPE '\\'"), "0");
    EXPECT_EQ(scalarText(c, "SELECT 'NOVÁKOVÁ' LIKE 'nov_k%' ESCAPE '\\'"), "1");
}

TEST(DbFunctions, ARefusedRegistrationRaisesAndTheFirstOneStays)
{
    db::Connection c(":memory:");
    {
        // With a statement active SQLite refuses to redefine a function: the refusal is raised,
        // never passed over (the collator made for it is freed).
        db::Statement active(c, "SELECT 1 UNION ALL SELECT 2");
        ASSERT_TRUE(active.step());
        try {
            db::registerFunctions(c.handle());
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.code(), SQLITE_BUSY);
            EXPECT_TRUE(e.message().startsWith("upper: ")) << e.message().toStdString();
        }
    }
    EXPECT_EQ(scalarText(c, "SELECT upper('novák') || ('NOVÁK' LIKE 'nová%')"), "NOVÁK1");
    db::registerFunctions(c.handle());  // nothing active: accepted again
    EXPECT_EQ(scalarText(c, "SELECT 'č' < 'd' COLLATE SK"), "1");
}

TEST(DbFunctions, SlovakCollationOrder)
{
    db::Connection c(":memory:");
    c.exec("CREATE TABLE n(s TEXT)");
    db::Statement ins(c, "INSERT INTO n VALUES(?)");
    for (const char* s : {"d", "ch", "č", "i", "h", "c"}) {
        ins.bind(1, QString::fromUtf8(s));
        ins.exec();
    }
    db::Statement st(c, "SELECT s FROM n ORDER BY s COLLATE SK");
    QStringList got;
    while (st.step())
        got << st.text(0);
    EXPECT_EQ(got, QStringList({"c", "č", "d", "h", "ch", "i"}));
}

TEST(DbConnection, WorkerThreadCommitIsSeenByNextQuery)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("w.db");
    db::Connection main(path, db::Connection::OpenMode::Create);
    main.exec("CREATE TABLE t(x INTEGER)");
    {
        db::Statement before(main, "SELECT count(*) FROM t");
        ASSERT_TRUE(before.step());
        EXPECT_EQ(before.int64(0), 0);
    }
    QThread* worker = QThread::create([path] {
        db::Connection own(path);
        db::Transaction tx(own);
        own.exec("INSERT INTO t VALUES(1),(2),(3)");
        tx.commit();
    });
    worker->start();
    worker->wait();
    delete worker;
    db::Statement after(main, "SELECT count(*) FROM t");
    ASSERT_TRUE(after.step());
    EXPECT_EQ(after.int64(0), 3);
}
