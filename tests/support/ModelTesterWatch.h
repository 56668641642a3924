#pragma once

#include <QStringList>

#include <memory>

class QAbstractItemModel;
class QAbstractItemModelTester;

// Runs QAbstractItemModelTester over a model for the watch's lifetime and collects every fault it
// reports, so that a test fails on any of them (the tester's fatal mode would end the whole test
// program at the first). GUI thread; one watch at a time.
class ModelTesterWatch
{
public:
    explicit ModelTesterWatch(QAbstractItemModel* model);
    ~ModelTesterWatch();
    ModelTesterWatch(const ModelTesterWatch&) = delete;
    ModelTesterWatch& operator=(const ModelTesterWatch&) = delete;

    // The faults reported so far, one text each; empty while the model behaved.
    QStringList failures() const;

private:
    std::unique_ptr<QAbstractItemModelTester> mTester;
};
