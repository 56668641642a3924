#pragma once

// Runs ordvin's main window until it closes: creates the data modules and TFZavo, shows it and
// runs its start-up sequence once the event loop runs. Returns the program's exit code: 0 after
// a confirmed close, 1 when the start-up failed (the error has been shown with the code "???").
// Needs the application object and the installed dialog interface; GUI thread.
int runOrdvin();
