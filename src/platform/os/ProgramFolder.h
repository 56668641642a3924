#pragma once

#include <QString>

namespace os {

// Answers "the program folder": the executable's folder in the programs, a temporary folder set
// by each test and benchmark. Nothing else computes it. Set once at start-up on the GUI thread,
// read from any thread afterwards.
class ProgramFolder
{
public:
    // The folder with a trailing '/'.
    static QString path();
    // A path below the program folder ("INI/Settings.ini" -> "<folder>/INI/Settings.ini").
    static QString file(const QString& relative);
    // Sets the folder (tests, benchmarks, tools); "" returns to the executable's folder.
    static void set(const QString& folder);
    // Makes the program folder the process's current folder.
    static bool makeCurrent();
};

} // namespace os
