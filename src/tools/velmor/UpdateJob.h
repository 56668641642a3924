#pragma once

#include <QString>

namespace tools {
class InstallFolder;
}

namespace velmor {

// What the update run reports while it works. Called on the worker's thread.
class UpdateSink
{
public:
    virtual ~UpdateSink() = default;
    // A progress text; the worker pauses after it (pause: the step's pause or the closing one).
    enum class Pause { None, Step, End };
    virtual void show(const QString& text, Pause pause) = 0;
    // The catalogue connection opened (true) or closed (false).
    virtual void connected(bool on) = 0;
    // A row or value that the run leaves alone, worth a line in the tool's log.
    virtual void note(const QString& text) = 0;
};

// The update tool's run on a checked install folder:
// 0. everything the run needs is checked before anything changes: the catalogue and every area
//    database it names must be readable, writable and open as databases, and the lock each
//    commit needs is taken (the exclusive lock, waiting the busy timeout for another program's
//    readers and writers to end) and held until that database is migrated; a hot journal left by
//    a writer that ended inside a transaction is rolled back first, the one write allowed before
//    the check passes; links that stand in the installation (a linked Database folder,
//    an area folder, an area database) are followed, also outside the install folder, and a link
//    that leads nowhere or into a loop refuses the run. A first installation needs the staged
//    catalogue folder without any link in it and a Database/Default inside the install folder.
//    The result file must be writable. Every entry the run renames, replaces or removes is met as
//    the run will meet it (a folder that may not be written, an immutable entry), and a refusal
//    tells its kind.
// 1. an existing installation (Database/Default/Default.add present): the catalogue gets the
//    columns Rok, Mesiac and CkuMenoSuboru when missing and its old 8-character area codes the
//    period "-012015" (one transaction); then every catalogue row's area database gets the CKU
//    column of KN_KatUdaje, filled with the row's area code, when it lacks it (one transaction
//    each), where it stands. Rows with an unusable dbName or without a database (an area never
//    imported) are skipped and noted; a dbName is usable when the program would open it
//    (files::isValidDbName).
// 2. a first installation: the staged tempDir/Database/Default is copied beside Database/Default
//    and renamed into its place, whole or not at all (a Database/Default without a catalogue is
//    replaced), so that a run cut short is a first installation again the next time.
// 3. the result "True" is written.
// A second run changes nothing. Failures raise (core::Error, db::Error) and write no result; a
// refused run leaves every file as it was (no -wal or -shm of its own left beside a database),
// a migration that fails before its first commit says so too ("Inštalácia sa nezmenila."), and
// one that fails after a migration committed names the databases migrated.
void updateInstallation(const tools::InstallFolder& folder, UpdateSink& sink);

} // namespace velmor
