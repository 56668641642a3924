#pragma once

#include "import/ImportThread.h"

#include <QDialog>
#include <QTimer>

#include <memory>

namespace importing {

// What the two import windows (TProgress for FPU files, TFProcessReadDBF for DBF folders) share:
// they own their worker, show its queued reports in their labels, and close once it has ended,
// showing a failure in the exception box first. Closing a window by the keyboard cancels the
// import: the worker is stopped and the window goes once it has ended; before the worker has
// started the window goes at once. The window stops and waits for its worker before it goes away.
// Timer2 is the start timer: its first tick starts the worker. GUI thread only.
class ImportWindow : public QDialog
{
    Q_OBJECT
public:
    ~ImportWindow() override;

    void setDatabasePath(const QString& path) { mDatabasePath = path; }
    // The schema script the worker runs in its transaction when the area lacks tables.
    void setTablesScript(const QString& script) { mTablesScript = script; }
    // The operation of the caller that a failure is shown as raised in: "<message> - <class>
    // >><where>". None by default: the import's own message alone.
    void setFailureContext(const QString& where) { mFailureContext = where; }
    // Ok, Failed or Cancelled; Cancelled until the worker has ended.
    ImportResult importResult() const { return mResult; }

    void reject() override;

protected:
    explicit ImportWindow(QWidget* parent);

    void closeEvent(QCloseEvent* event) override;

    // Takes the window's worker and connects its reports to the handlers below.
    void setWorker(std::unique_ptr<ImportThread> worker);
    // Starts the worker on the window's database with the code-page setting.
    void startWorker(bool latin2);

    virtual void setLabelCKU(const QString& code) = 0;
    virtual void setLabelPocetViet(qint64 total) = 0;
    virtual void setLabelSparcovaneVeti(qint64 processed, qint64 remainingSeconds) = 0;
    virtual void setLabelPA(const QString& caption) = 0;
    // Stops the window's activity display (when the worker has ended or the import is cancelled).
    virtual void stopActivity() = 0;

    void threadEnded(int status, const QString& message);
    void DoHandleException(const QString& message);

    QTimer Timer2;

private:
    QString mDatabasePath;
    QString mTablesScript;
    QString mFailureContext;
    std::unique_ptr<ImportThread> mWorker;
    bool mEnded = false;
    ImportResult mResult{ImportStatus::Cancelled, {}, 0};
};

} // namespace importing
