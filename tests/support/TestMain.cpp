#include "core/Application.h"

#include <gtest/gtest.h>

// Every test executable runs inside the program's application object (offscreen under CTest), so
// widgets, fonts, queued signals and the net for failures that reach the event loop work as in the
// program.
int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    core::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
