#include <QApplication>
#include <gtest/gtest.h>

// Every test executable runs inside a QApplication (offscreen under CTest), so widgets, fonts
// and queued signals work as in the program.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
