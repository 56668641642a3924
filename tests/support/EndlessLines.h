#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QThread>

#include <algorithm>
#include <cstring>

// A file that never ends: one line over and over, for work that must be stopped to end. With
// msPerRead, each read waits that long first, so the reader stays inside the file a while.
class EndlessLines : public QIODevice
{
public:
    explicit EndlessLines(QByteArray line, int msPerRead = 0) : mLine(std::move(line)), mMsPerRead(msPerRead)
    {
        open(ReadOnly);
    }
    bool isSequential() const override { return true; }
    bool atEnd() const override { return false; }

protected:
    qint64 readData(char* data, qint64 max) override
    {
        if (mMsPerRead > 0)
            QThread::msleep(mMsPerRead);
        const qint64 n = std::min<qint64>(max, mLine.size() - mPos);
        std::memcpy(data, mLine.constData() + mPos, size_t(n));
        mPos = (mPos + n) % mLine.size();
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray mLine;
    int mMsPerRead = 0;
    qint64 mPos = 0;
};
