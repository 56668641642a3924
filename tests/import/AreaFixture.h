#pragma once

#include "database/TDM.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <utility>

// A temporary program folder with one area database holding the fifteen KN_ tables.
class AreaFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QDir().mkpath(folder.file("Database/TEST"));
        dbPath = folder.file("Database/TEST/TEST.add");
        conn = std::make_unique<db::Connection>(dbPath, db::Connection::OpenMode::Create);
        ASSERT_TRUE(TDM::CreateTables(*conn));
    }

    qint64 count(const QString& table)
    {
        db::Statement st(*conn, QStringLiteral("SELECT count(*) FROM ") + table);
        return st.step() ? st.int64(0) : -1;
    }
    QVariant scalar(const QString& sql)
    {
        db::Statement st(*conn, sql);
        return st.step() ? st.value(0) : QVariant();
    }
    QString text(const QString& sql) { return scalar(sql).toString(); }
    // Expects each table to hold the number of rows given.
    void expectCounts(std::initializer_list<std::pair<const char*, int>> counts)
    {
        for (const auto& [table, n] : counts)
            EXPECT_EQ(count(table), n) << table;
    }
    // Rows of an earlier import, which a failed or cancelled import leaves as they are.
    void putPreviousRows() { conn->exec("INSERT INTO KN_PA (CLV) VALUES (4242); INSERT INTO KN_DRP VALUES (1, 'old')"); }
    void expectPreviousRows()
    {
        EXPECT_EQ(count("KN_PA"), 1);
        EXPECT_EQ(scalar("SELECT CLV FROM KN_PA").toLongLong(), 4242);
        EXPECT_EQ(count("KN_DRP"), 1);
        EXPECT_EQ(count("KN_KatUdaje"), 0);
    }
    // Writes a file below the program folder and returns its path.
    QString writeFile(const QString& relative, const QByteArray& content)
    {
        folder.write(relative, content);
        return folder.file(relative);
    }

    TempProgramFolder folder;
    QString dbPath;
    std::unique_ptr<db::Connection> conn;
};
