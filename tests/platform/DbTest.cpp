/*
 * Covers the database layer: opening files, binding values, running scripts, transactions and
 * savepoints, and the functions and collation added to SQLite. Most tests use a fresh in-memory
 * database, while those on opening and threads need a real file in a temporary folder. Transaction
 * and Savepoint undo their work when they go out of scope, so the inner blocks in the tests decide
 * when the rollback happens. Results are mostly read through scalarText, which leaves no statement
 * active behind it.
 */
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

// Returns the first column of the first row as text. The check is EXPECT because a fatal ASSERT
// can't be used in a function that returns a value. The statement ends on return, which matters to
// tests that redefine functions or change transactions afterwards.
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
    // The default mode opens the file that the block above created and closed. WAL mode is
    // recorded in the file itself, so it holds for later connections too.
    db::Connection c(path);
    EXPECT_EQ(scalarText(c, "PRAGMA journal_mode").toLower(), "wal");
}

TEST(DbStatement, WholeNumbersStayWholeAndValuesAreBound)
{
    db::Connection c(":memory:");
    c.exec("CREATE TABLE t(a NUMERIC, b NUMERIC, s TEXT)");
    db::Statement ins(c, "INSERT INTO t VALUES(?,?,?)");
    // Positions count from 1, as in SQLite. The text would end the INSERT if it were pasted into
    // the SQL, but bound it comes back unchanged below.
    ins.bind(1, QVariant(15)).bind(2, QVariant(qint64(2))).bind(3, QStringLiteral("x'); DROP TABLE t;--"));
    ins.exec();
    EXPECT_EQ(scalarText(c, "SELECT CAST(a AS TEXT) || '/' || CAST(b AS TEXT) FROM t"), "15/2");
    EXPECT_EQ(scalarText(c, "SELECT s FROM t"), "x'); DROP TABLE t;--");
    db::Statement byName(c, "SELECT s FROM t WHERE a = :a");
    // The name includes its colon, as SQLite has it.
    byName.bind(":a", 15);
    ASSERT_TRUE(byName.step());
    EXPECT_EQ(byName.value("S").toString(), "x'); DROP TABLE t;--");
}

TEST(DbScript, ReportsTheFailingStatementByNumber)
{
    db::Connection c(":memory:");
    try {
        // The comment is not counted: the two statements on a are 1 and 2, so the insert into nope
        // is 3.
        db::runScript(c, "CREATE TABLE a(x);\n-- comment\nINSERT INTO a VALUES(1);\nINSERT INTO nope VALUES(2);\nCREATE TABLE b(y);");
        FAIL() << "script should fail";
    } catch (const db::Error& e) {
        EXPECT_TRUE(e.message().contains("3")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("INSERT INTO nope")) << e.message().toStdString();
    }
    // The script stops at the failure and b is never created, but what ran before it stays, as a
    // shows. The lookup ignores case.
    EXPECT_FALSE(c.tableExists("b"));
    EXPECT_TRUE(c.tableExists("A"));
}

// A script run inside the caller's transaction with transactions refused: each statement that
// would begin, end or roll back a transaction or savepoint fails the script where it stands, named
// by number and text with the reason, and the caller's transaction goes on, whole, to be rolled
// back; afterwards the connection takes such statements again.
TEST(DbScript, RefusedTransactionStatementsFailTheScriptAndKeepTheCallersTransaction)
{
    // Short and long forms in both cases of letters. The RELEASE and ROLLBACK TO entries name the
    // savepoint s that the caller really has open, so if they were let through they would take
    // effect on it.
    const char* statements[] = {
        "COMMIT",  "commit transaction", "END",           "END TRANSACTION", "ROLLBACK",
        "BEGIN",   "BEGIN IMMEDIATE",    "SAVEPOINT s",   "RELEASE s",       "RELEASE SAVEPOINT s",
        "ROLLBACK TO s",
    };
    for (const char* statement : statements) {
        SCOPED_TRACE(statement);
        db::Connection c(":memory:");
        c.exec("CREATE TABLE kept(x); INSERT INTO kept VALUES (1)");
        // Stays empty if the script raises nothing, and then the comparison of the message fails.
        QString message;
        {
            db::Transaction tx(c);
            // The delete comes after the savepoint, so going back to s must return the row and
            // make the count 1 again.
            c.exec("SAVEPOINT s; DELETE FROM kept");
            try {
                db::runScript(c, QStringLiteral("CREATE TABLE a(x);\nINSERT INTO a VALUES (1);\n%1;\nCREATE TABLE b(y);")
                                     .arg(QLatin1String(statement)),
                              db::ScriptTransactions::Refused);
            } catch (const db::Error& e) {
                message = e.message();
            }
            // SQLite's autocommit flag is 0 while a transaction is open; it would be 1 if the
            // script had ended it.
            EXPECT_EQ(sqlite3_get_autocommit(c.handle()), 0) << "the caller's transaction was ended";
            EXPECT_FALSE(c.tableExists("b"));
            // the savepoint of the caller is still there to roll back to
            c.exec("ROLLBACK TO s; RELEASE s");
            EXPECT_EQ(scalarText(c, "SELECT count(*) FROM kept"), "1");
        }
        // The refused statement is the third in the script and is quoted with its semicolon. The
        // whole text is compared, so a change to the wording must be made here too.
        EXPECT_EQ(message.toStdString(),
                  QStringLiteral("Príkaz 3 zlyhal: skript beží v jednej transakcii a nesmie ju ukončiť ani začať inú "
                                 "(BEGIN, COMMIT, END, ROLLBACK, SAVEPOINT, RELEASE).\n%1;")
                      .arg(QLatin1String(statement))
                      .toStdString());
        EXPECT_FALSE(c.tableExists("a")) << "rolled back with the caller's transaction";
        // The refusal must end with the script, even when it ends in an error. Both exec and a
        // script without the Refused argument are tried.
        c.exec("BEGIN; CREATE TABLE after(x); COMMIT");
        EXPECT_TRUE(c.tableExists("after"));
        db::runScript(c, "BEGIN; INSERT INTO after VALUES (1); COMMIT;");
        EXPECT_EQ(scalarText(c, "SELECT count(*) FROM after"), "1");
    }

    // BEGIN ... END of a trigger and END of a CASE are no transaction statements.
    db::Connection c(":memory:");
    // The semicolon inside the trigger body must not split the statement either. The inserted 3
    // fires the trigger, which logs 3 * 2 = 6, and the view calls it 'big' because 3 > 1.
    db::Transaction tx(c);
    db::runScript(c,
                  "CREATE TABLE t(x); CREATE TABLE log(y);\n"
                  "CREATE TRIGGER t_log AFTER INSERT ON t BEGIN INSERT INTO log VALUES (new.x * 2); END;\n"
                  "CREATE VIEW v AS SELECT CASE WHEN x > 1 THEN 'big' ELSE 'small' END AS size FROM t;\n"
                  "INSERT INTO t VALUES (3);",
                  db::ScriptTransactions::Refused);
    tx.commit();
    EXPECT_EQ(scalarText(c, "SELECT y FROM log"), "6");
    EXPECT_EQ(scalarText(c, "SELECT size FROM v"), "big");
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
            // Never released, so its destructor takes back the 2 while the 1 from the transaction
            // around it stays. The released 3 still depends on the outer commit.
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
    // SQLite's built-in upper and LIKE fold ASCII letters only, so these results need the
    // registered versions.
    EXPECT_EQ(scalarText(c, "SELECT upper('novák čľ')"), "NOVÁK ČĽ");
    EXPECT_EQ(scalarText(c, "SELECT lower('ŽÁBA')"), "žába");
    EXPECT_EQ(scalarText(c, "SELECT 'NOVÁK' LIKE 'nová%'"), "1");
    // Case is ignored but accents are not: "a" does not match "Á".
    EXPECT_EQ(scalarText(c, "SELECT 'NOVÁK' LIKE 'nova%'"), "0");
    EXPECT_EQ(scalarText(c, "SELECT 'Č' LIKE 'č'"), "1");
    EXPECT_EQ(scalarText(c, "SELECT '50%_X' LIKE '50\\%\\_x' ESCAPE '\\'"), "1");
    // The first % is escaped and stands for itself, the second is the wildcard; "50ab" has no
    // percent sign after 50.
    EXPECT_EQ(scalarText(c, "SELECT '50ab' LIKE '50\\%%' ESCAPE '\\'"), "0");
    // The underscore takes one character, not one byte: "Á" is two bytes in UTF-8.
    EXPECT_EQ(scalarText(c, "SELECT 'NOVÁKOVÁ' LIKE 'nov_k%' ESCAPE '\\'"), "1");
}

TEST(DbFunctions, ARefusedRegistrationRaisesAndTheFirstOneStays)
{
    db::Connection c(":memory:");
    {
        // With a statement active SQLite refuses to redefine a function: the refusal is raised,
        // never passed over (the collator made for it is freed).
        db::Statement active(c, "SELECT 1 UNION ALL SELECT 2");
        // Two rows are needed, because after one step the statement still has a row to give and so
        // stays active.
        ASSERT_TRUE(active.step());
        try {
            // The connection registered the functions when it was opened, so this call redefines
            // them. The message begins with upper, the function that was refused.
            db::registerFunctions(c.handle());
            ADD_FAILURE() << "no error";
        } catch (const db::Error& e) {
            EXPECT_EQ(e.code(), SQLITE_BUSY);
            EXPECT_TRUE(e.message().startsWith("upper: ")) << e.message().toStdString();
        }
    }
    // The brackets are needed because || binds tighter than LIKE; the match adds the "1" at the
    // end.
    EXPECT_EQ(scalarText(c, "SELECT upper('novák') || ('NOVÁK' LIKE 'nová%')"), "NOVÁK1");
    db::registerFunctions(c.handle());  // nothing active: accepted again
    // By bytes "č" would come after "d", so a 1 shows that the collation is in use.
    EXPECT_EQ(scalarText(c, "SELECT 'č' < 'd' COLLATE SK"), "1");
}

TEST(DbFunctions, SlovakCollationOrder)
{
    db::Connection c(":memory:");
    c.exec("CREATE TABLE n(s TEXT)");
    db::Statement ins(c, "INSERT INTO n VALUES(?)");
    // Given out of order. Sorted by bytes they would come out as c, ch, d, h, i, č; in Slovak "č"
    // follows "c", and "ch" is a letter of its own after "h".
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
    // The path is captured by value and the connection is opened inside the thread, so the two
    // threads share no connection.
    QThread* worker = QThread::create([path] {
        db::Connection own(path);
        db::Transaction tx(own);
        own.exec("INSERT INTO t VALUES(1),(2),(3)");
        tx.commit();
    });
    worker->start();
    // The wait must come before the delete, as a QThread must not be destroyed while it runs, and
    // it also ensures that the commit is done before the count.
    worker->wait();
    delete worker;
    db::Statement after(main, "SELECT count(*) FROM t");
    ASSERT_TRUE(after.step());
    EXPECT_EQ(after.int64(0), 3);
}
