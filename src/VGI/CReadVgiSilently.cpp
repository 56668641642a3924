#include "VGI/CReadVgiSilently.h"

#include "VGI/TFileOpen.h"
#include "VGI/VgiFile.h"
#include "core/CKiszolgalo.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/os/ProgramFolder.h"

void CReadVgiSilently::setFilePath(const QString& path)
{
    filePath = path;
    terminatedThread.store(false, std::memory_order_release);
}

void CReadVgiSilently::setTerminatedThread(bool value)
{
    terminatedThread.store(value, std::memory_order_release);
    if (value) {
        std::lock_guard lock(mParserMutex);
        if (mParser)
            mParser->interruptLookup();
    }
}

void CReadVgiSilently::logTerminated(const QString& line)
{
    try {
        CKiszolgalo::WriteFile(line, os::ProgramFolder::file(files::TerminatedThreadLog));
    } catch (...) {
        // A log line that cannot be written must not turn a stop into a failure.
    }
}

bool CReadVgiSilently::readInto(TFileOpen& parser, const QString& path, const std::atomic<bool>& stop,
                                const std::function<void(qint64, qint64)>& progress)
{
    struct Disconnect
    {
        TFileOpen& p;
        ~Disconnect() { p.setAdsDisConnection1(); }
    } disconnect{parser};
    const vgi::VgiFile file(path);
    const qint64 lines = progress ? file.countLines() : 0;
    parser.setMenoSuboru(CKiszolgalo::getFileName(path));
    parser.setAdsConnection1();
    parser.expectFileSize(file.size());
    qint64 line = 0;
    const bool completed = file.forEachLine([&](std::string_view text, qint64) {
        if (stop.load(std::memory_order_acquire))
            return false;
        parser.getValuesFromFile(text);
        if (progress)
            progress(++line, lines);
        return true;
    });
    if (completed)
        parser.finishRead();
    return completed;
}

bool CReadVgiSilently::fileBolvasas(TFileOpen& parser)
{
    return core::withErrorContext(core::Context::MessageFirst, QStringLiteral("CReadVgiSilently.fileBolvasas"), [&] {
        {
            std::lock_guard lock(mParserMutex);
            mParser = &parser;
        }
        struct Forget
        {
            CReadVgiSilently& r;
            ~Forget()
            {
                std::lock_guard lock(r.mParserMutex);
                r.mParser = nullptr;
            }
        } forget{*this};
        const bool completed = readInto(parser, filePath, terminatedThread, {});
        if (!completed)
            logTerminated(QStringLiteral("terminatedThread-CReadVgiSilently"));
        return completed;
    });
}
