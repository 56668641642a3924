#pragma once

#include "VGI/TObjektMapa.h"
#include "core/Feedback.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;
class QThread;

// The small modal window behind which one chosen map file is read: the title, the file's
// shortened path and a progress bar. Shown, it starts its reading thread (a one-shot job with
// its own parser and look-up connection); the job reports progress by queued calls, at most once
// per percent, and the window closes itself when the job ends. It cannot be closed while the job
// runs; the destructor cancels the job's Feedback and joins it. GUI thread.
class TProgressVGI : public QDialog
{
    Q_OBJECT
public:
    explicit TProgressVGI(const MapModelContext& context, QWidget* parent = nullptr);
    ~TProgressVGI() override;

    // The path shown.
    void SetFilePathLabel(const QString& text);
    // The file read.
    void setFilePath(const QString& path) { mFilePath = path; }

    // After exec(): the map read (also a partial one) and the failure's text ("" when none).
    std::unique_ptr<TObjektMapa> takeMap() { return std::move(mMap); }
    QString failure() const { return mFailure; }

    QLabel* Label1 = nullptr;        // "Načítanie súboru: "
    QLabel* LabelPath = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void startReading();
    void readingEnded();

    MapModelContext mContext;
    QString mFilePath;
    std::unique_ptr<QThread> mThread;
    core::Feedback mFeedback;  // the job's stop
    std::unique_ptr<TObjektMapa> mMap;
    QString mFailure;
    bool mRunning = false;
};
