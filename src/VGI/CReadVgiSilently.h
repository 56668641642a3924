#pragma once

#include <QString>
#include <functional>

namespace core {
class Feedback;
}
class TFileOpen;

// Reads one map file into a parser, line by line. The read takes the Feedback its owner holds
// and cancels: it is checked before every line, and a cancel interrupts the parser's running
// look-up. Runs on a reader's thread.
class CReadVgiSilently
{
public:
    void setFilePath(const QString& path) { filePath = path; }

    // Reads the file: gives the parser the file's name, opens its look-up connection (watched by
    // feedback), feeds every line and closes the connection in every case. Returns false when it
    // stopped on request (logged to 1terminatedThread). A failure is raised with the reader's
    // context; the parser's map keeps what was read.
    bool fileBolvasas(TFileOpen& parser, core::Feedback& feedback);

    // The same without the log and the context, for the progress window: progress(line, lines)
    // is called after every line. A failure that comes of the stop (an interrupted look-up) is a
    // stop as well: false, nothing raised.
    static bool readInto(TFileOpen& parser, const QString& path, core::Feedback& feedback,
                         const std::function<void(qint64 line, qint64 lines)>& progress);

    // Appends a line to 1terminatedThread in the program folder; never fails.
    static void logTerminated(const QString& line);

private:
    QString filePath;
};
