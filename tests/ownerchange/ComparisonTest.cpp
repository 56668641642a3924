/*
 * Checks the comparison of parcel owners between two periods at two levels. The first tests hand
 * rows built in memory to compareOwners and check the date, year and number helpers beside it. The
 * later ones run TMyThread::compare on an in-memory connection with area databases that the
 * fixture has written to disk, so that the statements, the year range and the attaching of
 * databases are covered too. Results are mostly compared as the text lines that describe() makes
 * of them, in row order.
 */
#include "ZmenaFixture.h"

#include "database/AreaPaths.h"
#include "ownerchange/OwnerComparison.h"
#include "ownerchange/TMyThread.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

namespace {

using namespace zmena;

// Builder-shaped rows: CisloParcely, CPA_Kmen, CPA_Podl, CPA_Diel, parcela, CIT, MEN, RCI, VYM,
// VLA, CLV, PRI, MNO, ICO.
db::Rows shares(const QList<QVariantList>& rows)
{
    db::Rows r;
    // Cells are found by position, so this order and the order of the list that share() returns
    // must stay the same.
    r.columns = QStringList{"CisloParcely", "CPA_Kmen", "CPA_Podl", "CPA_Diel", "parcela", "CIT", "MEN",
                            "RCI",          "VYM",      "VLA",      "CLV",      "PRI",     "MNO", "ICO"};
    r.rows = rows;
    return r;
}

// One owner's share of a parcel. The defaults describe a single plain share, so a case spells out
// only what it varies: share(1, "A") and share(1, "A", "2") differ in the RCI cell alone.
QVariantList share(qint64 stem, const QString& vla, const QString& rci = "1", const QString& pri = "", const QString& mno = "",
                   qint64 cit = 1, qint64 men = 2, const QString& parcela = "C")
{
    // The parcel number carries a blank at its end, which the result must not show: the end of the
    // first test expects "5/0/0" for stem 5.
    return {QString::number(stem) + "/0/0 ", stem, qint64(0), qint64(0), parcela, cit, men, rci, qint64(100), vla, qint64(5),
            pri, mno, QStringLiteral("0")};
}

TEST(OwnerComparison, ListsOnlyChangedSharesWithTheOlderOwnersOfTheirParcel)
{
    const QString longName = ZmenaFixture::longName();
    // An expected line reads parcel number, register, VYM, CIT/MEN, CLV, owner, then the older
    // owners. Each older owner appears as " / -", the name and the ICO, so share(1, "Šimko Ján")
    // is quoted as " / -Šimko Ján 0". Older owners are found by parcel number alone: the share in
    // register E still quotes the owner from register C. In the last case A is not quoted, because
    // the identical share B drops the newer row altogether.
    struct Case {
        const char* name;
        QList<QVariantList> newer, older;
        QStringList expected;  // describe() of the result
    } cases[] = {
        {"identical share drops out", {share(1, "Novák Ján")}, {share(1, "Novák Ján")}, {}},
        {"case of a..z and blanks around do not count",
         {share(1, " novák JáN  ", "1  ")}, {share(1, "NOVÁK Ján"), share(1, "novák ján")}, {}},
        {"accented letters in another case count", {share(1, "ŠIMKO JÁN")}, {share(1, "Šimko Ján")},
         {"1/0/0|C|100|1/2|5|ŠIMKO JÁN| / -Šimko Ján 0"}},
        {"a parcel only in the newer data has no older owners", {share(2, "Baláž Ivan")}, {share(1, "Baláž Ivan")},
         {"2/0/0|C|100|1/2|5|Baláž Ivan|"}},
        {"another share, register or birth number counts",
         {share(1, "A", "1", "", "", 1, 3), share(1, "A", "1", "", "", 1, 2, "E"), share(1, "A", "2")},
         {share(1, "A")},
         {"1/0/0|C|100|1/3|5|A| / -A 0", "1/0/0|E|100|1/2|5|A| / -A 0", "1/0/0|C|100|1/2|5|A| / -A 0"}},
        {"three older owners, in both forms, long names whole",
         {share(3, "Mesto")},
         {share(3, "Obec"), share(3, longName), share(3, "Vŕba Ondrej", "1", "Vŕba", "Ondrej")},
         {"3/0/0|C|100|1/2|5|Mesto| / -Obec 0 / -" + longName + " 0 / -Vŕba Ondrej 0"}},
        {"the walk stops at the identical share", {share(4, "B")}, {share(4, "A"), share(4, "B")}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const db::Rows result = compareOwners(shares(c.newer), shares(c.older));
        // The columns are expected even where no row is left, as in the cases with an empty list.
        EXPECT_EQ(result.columns, columnNames());
        EXPECT_EQ(describe(result), c.expected);
    }
    // The separator is a line feed followed by a carriage return, kept in the data.
    const db::Rows one = compareOwners(shares({share(5, "X")}), shares({share(5, "Y")}));
    EXPECT_EQ(one.rows.at(0).at(VLA_1).toString(), QString("\n\r-Y 0"));
    EXPECT_EQ(one.rows.at(0).at(CisloParcely).toString(), QString("5/0/0"));
}

TEST(OwnerComparison, DataDatesAndTheirYears)
{
    // Blanks around the text and a time after the date are accepted, and so are a day and month of
    // one digit. The year needs four digits, the date must exist in the calendar, and nothing else
    // may stand before it.
    struct Case {
        const char* text;
        QDate date;
    } cases[] = {
        {"15.01.2015", QDate(2015, 1, 15)},          {" 15.01.2015   ", QDate(2015, 1, 15)},
        {"15.01.2015 10:20:30", QDate(2015, 1, 15)}, {"1.2.1999", QDate(1999, 2, 1)},
        {"2015-01-15", QDate()},                     {"31.02.2015", QDate()},
        {"15.01.15", QDate()},                       {"", QDate()},
        {"x15.01.2015", QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto parsed = parseDataDate(QString::fromLatin1(c.text));
        // A text without a date falls back to QDate(), the null date that the table holds for
        // refused texts.
        EXPECT_EQ(parsed.value_or(QDate()), c.date);
    }
    // The newer date comes first and the years keep two digits, so 2003 gives 3 and 1998 gives 98;
    // yearFrom may therefore be the smaller number.
    const YearRange r = yearRange(QDate(2003, 3, 15), QDate(1998, 1, 10));
    EXPECT_EQ(r.yearFrom, 3);
    EXPECT_EQ(r.yearTo, 98);
    // A whole number held as a double prints without decimals, and a null value as empty text.
    EXPECT_EQ(valueText(QVariant(15.0)), "15");
    EXPECT_EQ(valueText(QVariant(12.5)), "12.5");
    EXPECT_EQ(valueText(QVariant(qint64(7))), "7");
    EXPECT_EQ(valueText(QVariant()), "");
}

// Runs the whole path on the fixture's two areas. The years are those of the newer and the older
// data, 2017 and 2015. Parcel 12/0/0 ends with an empty field because the older data has no owner
// to quote for it.
TEST(OwnerComparison, TwoPeriodsOfOneAreaThroughTheWorkersStatements)
{
    ZmenaFixture f;
    db::Connection conn(":memory:");
    const db::Rows rows = ZmenaVlastnikov::TMyThread::compare(conn, f.newer, f.older, {17, 15});
    EXPECT_EQ(describe(rows),
              (QStringList{"10/0/0|C|1000|1/3|1|Kováč Peter| / -Kováč Peter 0 / -Novák Ján 0",
                           "11/2/0|C|500|1/1|2|Baláž Ivan| / -Horváth Eva 0 / -Kráľ Milan 0",
                           "12/0/0|C|60|1/1|7|Ďurčo Milan|",
                           "20/0/0|E|2000|1/1|3|ŠIMKO JÁN| / -Šimko Ján 0",
                           "21/0/0|E|300|1/1|6|Mesto Testovo| / -Obec Testovo 00312345 / -" + ZmenaFixture::longName()
                               + " 35123456 / -Vŕba Ondrej 0"}));
    // Both databases are detached again, and a name that is not an area's is refused.
    EXPECT_EQ(conn.hasActiveStatement(), false);
    // SQLite refuses to attach a second database under a name already in use, so this succeeds
    // only if the comparison has let go of zmenaNew.
    EXPECT_NO_THROW(conn.exec("ATTACH ':memory:' AS zmenaNew; DETACH zmenaNew"));
    EXPECT_THROW(ZmenaVlastnikov::TMyThread::compare(conn, "../Default", f.older, {17, 15}), std::exception);
    // Equal years: no change year lies between them.
    EXPECT_TRUE(ZmenaVlastnikov::TMyThread::compare(conn, f.newer, f.older, {15, 15}).isEmpty());
    // A stop asked for ends the comparison without rows, and the databases are detached again.
    EXPECT_TRUE(ZmenaVlastnikov::TMyThread::compare(conn, f.newer, f.older, {17, 15}, [] { return true; }).isEmpty());
    EXPECT_NO_THROW(conn.exec("ATTACH ':memory:' AS zmenaOld; DETACH zmenaOld"));
}

TEST(OwnerComparison, SharesThatRepeatInAPeriodCountOnce)
{
    // An owner row recorded twice, and a parcel recorded twice on its sheet, give the same
    // shares twice: the comparison lists and quotes each once, as with a single record.
    ZmenaFixture f;
    db::Connection conn(":memory:");
    // Taken before the rows are doubled, as the yardstick for the second comparison on the same
    // connection.
    const QStringList single = describe(ZmenaVlastnikov::TMyThread::compare(conn, f.newer, f.older, {17, 15}));
    {
        // These connections write to the area files directly and are closed at the end of the
        // block, before the files are compared again.
        db::Connection newer(area::databaseFile(f.newer));
        newer.exec("INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZR, PRI, MNO) "
                   "SELECT CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZR, PRI, MNO FROM KN_VL WHERE VLA = 'Baláž Ivan'");
        // Repeats parcel 12/0/0 with the same sheet 7 and area 60, so its only share comes out
        // twice from the join.
        newer.exec("INSERT INTO KN_PA (CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, PVZR) VALUES (12, 0, 0, 7, 60, 17)");
        db::Connection older(area::databaseFile(f.older));
        older.exec("INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZR, PRI, MNO) "
                   "SELECT CLV, PCS, CIT, MEN, VLA, ICO, RCI, PVZR, PRI, MNO FROM KN_VL WHERE VLA = 'Horváth Eva'");
    }
    EXPECT_EQ(describe(ZmenaVlastnikov::TMyThread::compare(conn, f.newer, f.older, {17, 15})), single);
    // Guards against two equally empty results passing as equal.
    EXPECT_EQ(single.size(), 5);
}

TEST(OwnerComparison, RangeAcrossACentury)
{
    ZmenaFixture f;
    // Both areas get the same four parcels, and every owner's name differs between them. Only PVZR
    // of the newer owner rows can then decide which parcels are listed.
    const QString base = R"SQL(
INSERT INTO KN_PA (CPA_Kmen, CPA_Podl, CPA_Diel, CLV, VYM, PVZR) VALUES (1, 0, 0, 1, 10, 0), (2, 0, 0, 2, 20, 0),
  (3, 0, 0, 3, 30, 0), (4, 0, 0, 4, 40, 0);
)SQL";
    const QString old = f.addArea("1234567803031010011998", "10.01.1998", "KU123456-011998",
                                  base + "INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA, PVZR) VALUES (1, 1, 1, 1, 'A', 90),"
                                         " (2, 1, 1, 1, 'B', 90), (3, 1, 1, 1, 'C', 90), (4, 1, 1, 1, 'D', 90);");
    const QString recent = f.addArea("1234567804041515032003", "15.03.2003", "KU123456-032003",
                                     base + "INSERT INTO KN_VL (CLV, PCS, CIT, MEN, VLA, PVZR) VALUES (1, 1, 1, 1, 'A2', 98),"
                                            " (2, 1, 1, 1, 'B2', 99), (3, 1, 1, 1, 'C2', 3), (4, 1, 1, 1, 'D2', 4);");
    db::Connection conn(":memory:");
    // Gives 3 and 98, a range that wraps past 99. A plain test for values between the two numbers
    // would not find 99 or 0. D2, with year 4, lies after the newer period and stays out.
    const auto years = yearRange(*parseDataDate("15.03.2003"), *parseDataDate("10.01.1998"));
    QStringList owners;
    for (const QVariantList& r : ZmenaVlastnikov::TMyThread::compare(conn, recent, old, years).rows)
        owners << r.at(VLA).toString();
    // 98 is the older period's own year; 99, 00..03 lie between.
    EXPECT_EQ(owners, (QStringList{"B2", "C2"}));
}

} // namespace
