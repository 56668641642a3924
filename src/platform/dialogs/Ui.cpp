/*
 * Routes dialog requests through one process-wide pointer, which setUi() swaps and ui() reads,
 * with a static recorder standing in while it is null. RecordingUi opens no window: its methods
 * append the request to shown, and those that need an answer then take the front of a scripted
 * queue. The two Ui defaults build the multi-file and the filtered choice from the single-file
 * ones, so an implementation may leave them out.
 */
#include "platform/dialogs/Ui.h"

namespace dialogs {

namespace {
RecordingUi& fallback()
{
    // Built on first use and shared from then on, so its shown list keeps growing while no other
    // Ui is installed.
    static RecordingUi r;
    return r;
}
Ui* gUi = nullptr;
} // namespace

Ui& ui()
{
    return gUi ? *gUi : fallback();
}

Ui* setUi(Ui* ui)
{
    // Handing back the old pointer lets RecordingUi::Scope restore it; nested scopes must
    // therefore end in reverse order.
    Ui* previous = gUi;
    gUi = ui;
    return previous;
}

void RecordingUi::error(const QString& message, const QString& code)
{
    shown.append({QStringLiteral("error"), message, code});
}

void RecordingUi::warning(const QString& message)
{
    shown.append({QStringLiteral("warning"), message, {}});
}

void RecordingUi::information(const QString& title, const QString& message)
{
    shown.append({QStringLiteral("information"), message, title});
}

void RecordingUi::exceptionBox(const QString& message)
{
    shown.append({QStringLiteral("exception"), message, {}});
}

bool RecordingUi::question(const QString& title, const QString& message)
{
    shown.append({QStringLiteral("question"), message, title});
    return questionAnswers.isEmpty() ? false : questionAnswers.takeFirst();
}

Ui::Answer RecordingUi::confirm(const QString& title, const QString& message)
{
    shown.append({QStringLiteral("confirm"), message, title});
    return confirmAnswers.isEmpty() ? Answer::Abort : confirmAnswers.takeFirst();
}

QString RecordingUi::openFileName(const QString& caption, const QString&, const QString&)
{
    shown.append({QStringLiteral("file"), caption, {}});
    // Open, save and folder choices share fileAnswers, so a script lists its answers in the order
    // the dialogs come up.
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingUi::saveFileName(const QString& caption, const QString&, const QString&)
{
    shown.append({QStringLiteral("file"), caption, {}});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QString RecordingUi::existingDirectory(const QString& caption, const QString&)
{
    shown.append({QStringLiteral("file"), caption, {}});
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

QStringList Ui::openFileNames(const QString& caption, const QString& dir, const QString& filter)
{
    const QString file = openFileName(caption, dir, filter);
    return file.isEmpty() ? QStringList() : QStringList{file};
}

QString Ui::saveFileNameWithFilter(const QString& caption, const QString& dir, const QString& filters,
                                   QString* selectedFilter)
{
    // Set before the choice is made, so the caller gets a filter even on a cancel: "A (*.a);;B
    // (*.b)" gives "A (*.a)".
    if (selectedFilter)
        *selectedFilter = filters.split(QStringLiteral(";;")).value(0);
    return saveFileName(caption, dir, filters);
}

QString RecordingUi::saveFileNameWithFilter(const QString& caption, const QString&, const QString& filters,
                                            QString* selectedFilter)
{
    shown.append({QStringLiteral("file"), caption, filters});
    // Without selectedFilter no filter answer is consumed, while a queued file answer still is.
    if (selectedFilter)
        *selectedFilter = filterAnswers.isEmpty() ? filters.split(QStringLiteral(";;")).value(0) : filterAnswers.takeFirst();
    return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
}

} // namespace dialogs
