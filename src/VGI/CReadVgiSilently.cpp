/*
 * Feeds a map file to a parser line by line and tells a requested stop from a real failure.
 * readInto does the work for both callers; fileBolvasas adds the log line and the error context.
 */
#include "VGI/CReadVgiSilently.h"

#include "VGI/TFileOpen.h"
#include "VGI/VgiFile.h"
#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/Feedback.h"
#include "core/FileNames.h"
#include "platform/os/ProgramFolder.h"

void CReadVgiSilently::logTerminated(const QString& line)
{
    try {
        CKiszolgalo::WriteFile(line, os::ProgramFolder::file(files::TerminatedThreadLog));
    } catch (...) {
        // A log line that cannot be written must not turn a stop into a failure.
    }
}

bool CReadVgiSilently::readInto(TFileOpen& parser, const QString& path, core::Feedback& feedback,
                                const std::function<void(qint64, qint64)>& progress)
{
    // Declared outside the try, so it runs on every way out, after the catch block too. It also
    // runs when opening the file throws before a connection was made.
    struct Disconnect
    {
        TFileOpen& p;
        ~Disconnect() { p.setAdsDisConnection1(); }
    } disconnect{parser};
    try {
        const vgi::VgiFile file(path);
        // The total is counted only when someone wants progress.
        const qint64 lines = progress ? file.countLines() : 0;
        parser.setMenoSuboru(CKiszolgalo::getFileName(path));
        parser.setAdsConnection1(&feedback);
        parser.expectFileSize(file.size());
        qint64 line = 0;
        const bool completed = file.forEachLine([&](std::string_view text, qint64) {
            if (feedback.isCancelled())
                return false;
            parser.getValuesFromFile(text);
            if (progress)
                progress(++line, lines);
            return true;
        });
        // A stopped or failed read skips this, so the parser is finished only after the last line.
        if (completed)
            parser.finishRead();
        return completed;
    } catch (...) {
        // Once a stop is requested, any exception counts as its result.
        if (feedback.isCancelled())
            return false;  // the look-up was interrupted by the stop
        throw;
    }
}

bool CReadVgiSilently::fileBolvasas(TFileOpen& parser, core::Feedback& feedback)
{
    return core::withErrorContext(core::Context::MessageFirst, QStringLiteral("CReadVgiSilently.fileBolvasas"), [&] {
        const bool completed = readInto(parser, filePath, feedback, {});
        if (!completed)
            logTerminated(QStringLiteral("terminatedThread-CReadVgiSilently"));
        return completed;
    });
}
