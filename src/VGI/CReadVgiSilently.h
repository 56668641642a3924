#pragma once

#include <QString>
#include <atomic>
#include <functional>
#include <mutex>

class TFileOpen;

// Reads one map file into a parser, line by line, with a stop request checked before every line.
// Runs on a reader's thread; setTerminatedThread may be called from any thread.
class CReadVgiSilently
{
public:
    // Also clears the stop request.
    void setFilePath(const QString& path);
    QString getFilePath() const { return filePath; }
    // Asks the read in progress to stop (and aborts its running look-up).
    void setTerminatedThread(bool value);
    bool getTerminatedThread() const { return terminatedThread.load(std::memory_order_acquire); }

    // Reads the file: gives the parser the file's name, opens its look-up connection, feeds
    // every line and closes the connection in every case. Returns false when it stopped on
    // request (logged to 1terminatedThread). A failure is raised with the reader's context; the
    // parser's map keeps what was read.
    bool fileBolvasas(TFileOpen& parser);

    // The same for the progress window: progress(line, lines) is called after every line.
    static bool readInto(TFileOpen& parser, const QString& path, const std::atomic<bool>& stop,
                         const std::function<void(qint64 line, qint64 lines)>& progress);

    // Appends a line to 1terminatedThread in the program folder; never fails.
    static void logTerminated(const QString& line);

private:
    QString filePath;
    std::atomic<bool> terminatedThread{false};
    std::mutex mParserMutex;  // guards mParser against a stop while a read ends
    TFileOpen* mParser = nullptr;
};
