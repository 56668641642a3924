#include "core/DbName.h"

#include <gtest/gtest.h>

// The one rule for a dbName, used by the program and by the update tool alike: only names that
// can be a single folder under Database/ with plain ASCII letters pass.
TEST(DbName, OnlyASingleFolderNameOfAsciiLettersDigitsUnderscoreAndHyphenIsValid)
{
    struct Case { const char* name; bool valid; } cases[] = {
        {"12345678_20240101120000", true}, {"Obec-2", true}, {"abc_XYZ-09", true},
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", true},   // 50 characters
        {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", false},  // 51 characters
        {"", false}, {".", false}, {"..", false}, {"a/b", false}, {"a\\b", false}, {"../x", false},
        {"Default", false}, {"DEFAULT", false}, {"a b", false}, {"a.add", false},
        // Letters and digits beyond ASCII: the program never opens such an area.
        {"Žilina", false}, {"Obec_č", false}, {"Кошице", false}, {"１２３", false}, {"ß", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(files::isValidDbName(QString::fromUtf8(c.name)), c.valid) << c.name;
}
