#pragma once

#include <QString>
#include <QStringList>

namespace dialogs {

// The one interface through which the windows show every modal error, warning, notice,
// question and file choice. The program installs the real one at start-up (it shows TFErrorMsg,
// TFWarnMsg, message boxes and file dialogs); tests install a RecordingUi that records what was
// shown and answers as scripted. GUI thread only: workers report by queued signals and the
// window shows the message.
class Ui
{
public:
    virtual ~Ui() = default;

    // Error dialog with its solution code ("001".."017", "???", "07").
    virtual void error(const QString& message, const QString& code) = 0;
    // Yellow notice dialog (no code).
    virtual void warning(const QString& message) = 0;
    // Plain message box with an OK button.
    virtual void information(const QString& title, const QString& message) = 0;
    // The platform's standard exception box (an uncaught exception's text).
    virtual void exceptionBox(const QString& message) = 0;
    // Yes/No question; true for Yes.
    virtual bool question(const QString& title, const QString& message) = 0;
    // Yes/No/Abort question (a window with unsaved changes: save, discard, stay open).
    enum class Answer { Yes, No, Abort };
    virtual Answer confirm(const QString& title, const QString& message) = 0;
    // File and folder choice; an empty string when the user cancels.
    virtual QString openFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString saveFileName(const QString& caption, const QString& dir, const QString& filter) = 0;
    virtual QString existingDirectory(const QString& caption, const QString& dir) = 0;
    // A choice of one or more existing files; an empty list when the user cancels. By default the
    // single-file choice.
    virtual QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter);
    // A save choice among several filters ("RTF dokument (*.rtf);;CSV súbor (*.csv)"), the first
    // one selected; the filter the user chose comes back in selectedFilter. By default the plain
    // save choice with the first filter.
    virtual QString saveFileNameWithFilter(const QString& caption, const QString& dir, const QString& filters,
                                           QString* selectedFilter);
};

// The process-wide instance. Until one is installed, a RecordingUi that answers "No"/cancel
// is used, so code without a window never blocks on a dialog.
Ui& ui();
// Installs ui (not owned; nullptr returns to the default). Returns the previous one.
Ui* setUi(Ui* ui);

// Records every message and answers from scripted queues (default: No / cancel).
class RecordingUi : public Ui
{
public:
    struct Shown {
        QString kind;     // "error", "warning", "information", "exception", "question", "confirm", "file"
        QString message;  // the text (for files: the caption)
        QString code;     // error code, or the title
    };

    void error(const QString& message, const QString& code) override;
    void warning(const QString& message) override;
    void information(const QString& title, const QString& message) override;
    void exceptionBox(const QString& message) override;
    bool question(const QString& title, const QString& message) override;
    // Records "confirm"; answers from confirmAnswers, Abort when none is left (nothing saved,
    // nothing discarded).
    Answer confirm(const QString& title, const QString& message) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;
    QString saveFileNameWithFilter(const QString& caption, const QString& dir, const QString& filters,
                                   QString* selectedFilter) override;

    QList<Shown> shown;
    QList<bool> questionAnswers;  // consumed front first; empty -> false
    QList<Answer> confirmAnswers; // consumed front first; empty -> Abort
    QStringList fileAnswers;      // consumed front first; empty -> ""
    QStringList filterAnswers;    // the chosen filters, consumed front first; empty -> the first

    // Installs this recorder for its lifetime.
    class Scope;
};

class RecordingUi::Scope
{
public:
    explicit Scope(RecordingUi& ui) : mPrevious(setUi(&ui)) {}
    ~Scope() { setUi(mPrevious); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    Ui* mPrevious;
};

} // namespace dialogs
