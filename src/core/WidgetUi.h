#pragma once

#include "platform/dialogs/Ui.h"

// The program's real dialog interface: errors in TFErrorMsg, notices in TFWarnMsg, questions and
// plain messages in message boxes, file and folder choices in Qt's own file dialog (the same on
// every desktop) with its list's columns in Slovak. Installed by
// ordvin at start-up (dialogs::setUi); GUI thread only. Each dialog is modal over the active window.
class WidgetUi : public dialogs::Ui
{
public:
    void error(const QString& message, const QString& code) override;
    void warning(const QString& message) override;
    void information(const QString& title, const QString& message) override;
    void exceptionBox(const QString& message) override;
    bool question(const QString& title, const QString& message) override;
    Answer confirm(const QString& title, const QString& message) override;
    QString openFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileName(const QString& caption, const QString& dir, const QString& filter) override;
    QString existingDirectory(const QString& caption, const QString& dir) override;
    QStringList openFileNames(const QString& caption, const QString& dir, const QString& filter) override;
    QString saveFileNameWithFilter(const QString& caption, const QString& dir, const QString& filters,
                                   QString* selectedFilter) override;

    // Message-box text: a bare carriage return (some catalogue texts have one) becomes a line break.
    static QString displayText(const QString& text);
};
