// Interrupts from another thread while a worker opens, uses and closes its connection. Built
// alone as test_lookup_interrupt for a run under ThreadSanitizer (scripts/tsan.sh); std::thread
// and standard mutexes only, so the checker sees every ordering.

#include "VgiFixtures.h"

#include "VGI/TFileOpen.h"
#include "core/Feedback.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Interrupter.h"
#include "support/TempProgramFolder.h"

#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <gtest/gtest.h>

TEST(Interrupter, ReachesTheRunningStatementOnlyWhileItsConnectionIsPublished)
{
    db::Interrupter interrupter;
    interrupter.interrupt();  // nothing published: nothing happens

    std::atomic<bool> published{false};
    std::atomic<bool> finished{false};
    int code = SQLITE_OK;
    std::thread worker([&] {
        db::Connection conn(QStringLiteral(":memory:"));
        {
            const db::Interrupter::Scope scope(interrupter, conn);
            published = true;
            try {  // endless without an interrupt
                conn.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                                         "SELECT count(*) FROM n"));
            } catch (const db::Error& e) {
                code = e.code();
            }
        }
        // Cleared: a statement after the scope runs to its end whatever the other thread does.
        conn.exec(QStringLiteral("CREATE TABLE t (a); INSERT INTO t VALUES (1)"));
        finished = true;
    });
    while (!published)
        std::this_thread::yield();
    while (!finished)
        interrupter.interrupt();
    worker.join();
    EXPECT_EQ(code, SQLITE_INTERRUPT);
}

namespace {

class LookupInterrupt : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vgitest::makeCatalogue(folder, {{"KU123456-01-2011", "11111111_20110101"}});
        vgitest::makeAreaDatabase(folder, "11111111_20110101", "KU123456-01-2011", {{1234, 5, 0, 500}}, {});
    }
    TempProgramFolder folder{false};
};

} // namespace

TEST_F(LookupInterrupt, StopsWhileTheMapReaderOpensAndClosesItsLookupStayHarmless)
{
    // The reader opens and closes its look-up connection over and over while the GUI thread
    // keeps cancelling the reader's Feedback, as a stop during a map's read does: no interrupt may
    // reach a closing or closed connection, and a stopped look-up fails only as an interruption.
    TFileOpen parser;
    core::Feedback stop;
    std::atomic<bool> done{false};
    std::mutex failuresMutex;
    QStringList failures;
    std::thread reader([&] {
        for (int i = 0; i < 150; ++i) {
            parser.setMenoSuboru(QStringLiteral("KN123456"));
            try {
                parser.setAdsConnection1(&stop);
                parser.setVymera(QStringLiteral("1234/5"));
            } catch (const std::exception& e) {
                const std::lock_guard lock(failuresMutex);
                failures << QString::fromUtf8(e.what());
            }
            parser.setAdsDisConnection1();
        }
        done = true;
    });
    while (!done)
        stop.cancel();
    reader.join();
    for (const QString& f : failures)
        EXPECT_TRUE(f.contains(QStringLiteral("interrupt"), Qt::CaseInsensitive)) << f.toStdString();

    // The stop did not outlive its connections: the next look-up, under a new read's Feedback,
    // answers.
    core::Feedback next;
    parser.setAdsConnection1(&next);
    EXPECT_EQ(parser.setVymera(QStringLiteral("1234/5")), QStringLiteral("500"));
    parser.setAdsDisConnection1();  // while the read's Feedback still exists, as a reader ends
}
