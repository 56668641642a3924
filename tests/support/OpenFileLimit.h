#pragma once

#include <fcntl.h>
#include <sys/resource.h>

// While it lives, this process can open no more than spare more files: the next open fails with
// EMFILE. A new descriptor takes the lowest free number below the limit, so the limit is set just
// past the spare lowest free numbers.
class OpenFileLimit
{
public:
    explicit OpenFileLimit(int spare = 0)
    {
        if (getrlimit(RLIMIT_NOFILE, &mOld) != 0)
            return;
        int limit = 0;
        for (int free = 0; free < spare || ::fcntl(limit, F_GETFD) != -1; ++limit)
            free += ::fcntl(limit, F_GETFD) == -1 ? 1 : 0;
        rlimit low = mOld;
        low.rlim_cur = rlim_t(limit);
        mHeld = setrlimit(RLIMIT_NOFILE, &low) == 0;
    }
    ~OpenFileLimit()
    {
        if (mHeld)
            setrlimit(RLIMIT_NOFILE, &mOld);
    }
    OpenFileLimit(const OpenFileLimit&) = delete;
    OpenFileLimit& operator=(const OpenFileLimit&) = delete;

    bool held() const { return mHeld; }

private:
    rlimit mOld{};
    bool mHeld = false;
};
