#pragma once

#include "VGI/TObjektMapa.h"
#include "core/Feedback.h"

#include <QObject>
#include <QStringList>
#include <atomic>
#include <functional>
#include <memory>

class CImageCanvas;
class QThread;

// Brings maps into the program: the map window's open command (files copied into
// VGI/OpenedFile and read one by one behind the progress window) and the reopening, at start-up,
// of the files listed in VGI/OpenedFile/OpenedFile.txt.
//
// The reopening is a one-shot job on its own thread, started by the first openSavedVGIPath:
// 1. it reads OpenedFile.txt (only paths inside VGI/OpenedFile count) and clears the loaded maps;
// 2. it reads each listed file silently with its own parser and look-up connection, passing
//    over missing files, and hands each map to the GUI thread by a queued call;
// 3. it stops at a file whose name is loaded already, or at a failed file (whose part read is
//    kept, with error text 8), setting the reading state to -1;
// 4. the GUI thread raises the end flag after the last map has been appended.
// suspendThread (the area going, the program closing) cancels its Feedback: the job stops between
// lines and files, and the reader's running look-up is interrupted; the destructor joins it.
//
// One process-wide instance; GUI thread, except where noted.
class COpenVgiSubor : public QObject
{
    Q_OBJECT
public:
    using FileChooser = std::function<QStringList()>;
    using MarkingSetting = std::function<bool()>;

    COpenVgiSubor(CImageCanvas& canvas, const MapModelContext& caches, MarkingSetting vyznacitParcelu,
                  QObject* parent = nullptr);
    ~COpenVgiSubor() override;

    // The map window's open command: opAlone starts a new project, otherwise the files are added.
    void opnDialog2(bool opAlone);
    // Starts the reopening on its first call; later calls only set the reading state to 1.
    void openSavedVGIPath();
    // Asks the reopening and its reader to stop (the area goes or the program is closing).
    void suspendThread();

    bool getEndOfRead() const { return endOfRead.load(std::memory_order_acquire); }
    int getStavOpenVgiSubor() const { return stav.load(std::memory_order_acquire); }
    bool getOpendiaogExecuted() const { return opendiaogExecuted; }
    QStringList getListVGIFilePath() const { return listVGIFilePath; }
    QStringList getListVGIFileName() const { return listVGIFileName; }
    // True while the reopening job runs.
    bool isReopening() const;
    // Joins the reopening job (after suspendThread, or in tests).
    void waitReopening();

    // Tests choose files without the dialog.
    void setFileChooser(FileChooser chooser) { mChooser = std::move(chooser); }

    // The display form of a path: up to 50 characters as it is, else its start up to the last
    // "/" within the first 25 characters, "..." and its end from the last "/" within the last 25.
    static QString shortenPath(const QString& path);

signals:
    // The reopening has ended (end flag raised).
    void reopeningEnded();

private:
    void reopen(QStringList knownNames, core::Feedback& feedback);
    void finishReopening(bool failed, const QString& failure);
    QString copyIntoOpenedFile(const QString& file);
    void deletePreviousCopies(const QStringList& spared);
    MapModelContext context() const;
    void post(std::function<void()> f);

    CImageCanvas& mCanvas;
    MapModelContext mCaches;
    MarkingSetting mVyznacitParcelu;
    FileChooser mChooser;

    QStringList listVGIFilePath;
    QStringList listVGIFileName;
    std::atomic<int> stav{0};
    std::atomic<bool> endOfRead{false};
    bool opendiaogExecuted = false;

    std::unique_ptr<core::Feedback> mReopenFeedback;  // made with the job; only a started job is stopped
    std::unique_ptr<QThread> mReopen;
};
