#pragma once

#include <QFile>
#include <QString>

#include <sqlite3.h>

// Points SQLite's temporary files (sorts, temporary tables) of the whole process at folder while
// the object lives (sqlite3_temp_directory, which SQLite and db::temporaryFolder() look at first),
// and back at the end. Set it while no connection of the process runs a statement.
class SqliteTemporaryFolder
{
public:
    explicit SqliteTemporaryFolder(const QString& folder) : mPrevious(sqlite3_temp_directory)
    {
        sqlite3_temp_directory = sqlite3_mprintf("%s", QFile::encodeName(folder).constData());
    }
    ~SqliteTemporaryFolder()
    {
        sqlite3_free(sqlite3_temp_directory);
        sqlite3_temp_directory = mPrevious;
    }
    SqliteTemporaryFolder(const SqliteTemporaryFolder&) = delete;
    SqliteTemporaryFolder& operator=(const SqliteTemporaryFolder&) = delete;

private:
    char* mPrevious;
};
