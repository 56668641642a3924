#pragma once

#include <QElapsedTimer>
#include <QString>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

// What the stop tests share. A stop is proven by work that cannot end by itself; how long the
// stop took is a figure for bench/stop_latency.sh, never a verdict.

// Prints how long a stop took, for the benchmark to collect: "[ STOP     ] what: 12 ms (goal 200 ms)".
inline void reportStopLatency(const std::string& what, qint64 ms, int goalMs)
{
    std::printf("[ STOP     ] %s: %lld ms (goal %d ms)\n", what.c_str(), static_cast<long long>(ms), goalMs);
    std::fflush(stdout);
}

// The safety net of a call that returns only once work that never ends by itself was stopped:
// when the scope has not been left after two minutes the stop was lost, and the program ends with
// a failure instead of waiting for ever.
class StopWatchdog
{
public:
    explicit StopWatchdog(std::string what, std::chrono::seconds limit = std::chrono::seconds(120))
        : mThread([this, what = std::move(what), limit] {
            std::unique_lock lock(mMutex);
            if (!mDone.wait_for(lock, limit, [this] { return mLeft; })) {
                std::fprintf(stderr, "FAILED: %s did not end: the stop was lost\n", what.c_str());
                std::fflush(stderr);
                std::_Exit(1);
            }
        })
    {
    }
    ~StopWatchdog()
    {
        {
            std::lock_guard lock(mMutex);
            mLeft = true;
        }
        mDone.notify_all();
        mThread.join();
    }
    StopWatchdog(const StopWatchdog&) = delete;
    StopWatchdog& operator=(const StopWatchdog&) = delete;

private:
    std::mutex mMutex;
    std::condition_variable mDone;
    bool mLeft = false;
    std::thread mThread;
};
