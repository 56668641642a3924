#pragma once

#include "database/TDM.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "support/TempProgramFolder.h"

#include <QDir>
#include <gtest/gtest.h>

#include <memory>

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
