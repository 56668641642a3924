#pragma once

// A user who prints a preview to a PDF file: the preview's print button, then "Tlač do súboru
// (PDF)" in the print dialog it opens. For the tests of the libraries that show previews (they
// link Qt's print support).

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPushButton>
#include <QPointer>
#include <QTimer>

// The preview's print button.
inline QAction* previewPrintAction(QPrintPreviewDialog& preview)
{
    const QString print = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction* a : preview.findChildren<QAction*>())
        if (a->text() == print)
            return a;
    return nullptr;
}

// While it lives, answers the print dialog as that user: the PDF file entry chosen among the
// printers, the file's name typed, the print button pressed, and "Yes" when asked whether to
// overwrite the file.
class PdfPrintAnswers
{
public:
    explicit PdfPrintAnswers(QString path) : mPath(std::move(path))
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] { answer(); });
        mTimer.start(10);
    }
    int printDialogsAnswered() const { return mAnswered; }

private:
    void answer()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes))
                press(yes);
            return;
        }
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        if (!dialog || !dialog->isVisible()) {
            mPressed = nullptr;
            return;
        }
        // On a busy machine a tick can come before the press made on the last one has landed:
        // the dialog is still up, but it has been answered.
        if (dialog == mPressed)
            return;
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("filename"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        if (!printers || !name || !buttons) {
            dialog->reject();  // not the dialog these tests know: nothing is printed
            return;
        }
        for (int i = 0; i < printers->count(); ++i)
            if (printers->itemText(i).contains(QLatin1String("PDF")))
                printers->setCurrentIndex(i);
        name->setText(mPath);
        ++mAnswered;
        mPressed = dialog;
        press(buttons->button(QDialogButtonBox::Ok));
    }
    // A press that opens a window of its own returns only when that window closes: made after
    // this tick, so that the next tick can answer it.
    static void press(QAbstractButton* button)
    {
        QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
    }

    QString mPath;
    QTimer mTimer;
    QPointer<QPrintDialog> mPressed;  // the dialog whose print button was pressed
    int mAnswered = 0;
};

// While it lives, prints the preview that the program opens (modal) to a PDF file through its
// print button, answering the print dialog as PdfPrintAnswers does, and closes the preview when
// it stays open after the print (a print that failed keeps it open).
class PreviewPrintsToPdf
{
public:
    explicit PreviewPrintsToPdf(const QString& path) : mAnswers(path)
    {
        QObject::connect(&mTimer, &QTimer::timeout, [this] { print(); });
        mTimer.start(10);
    }
    int printed() const { return mAnswers.printDialogsAnswered(); }
    bool stayedOpen() const { return mStayedOpen; }

private:
    void print()
    {
        auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
        if (!preview || mStarted)
            return;
        mStarted = true;
        // After this tick: the print runs the print dialog's own event loop.
        QMetaObject::invokeMethod(preview, [this, preview] {
            if (QAction* action = previewPrintAction(*preview))
                action->trigger();  // without it nothing is printed, and the preview is closed
            if (preview->isVisible()) {
                mStayedOpen = true;
                preview->reject();
            }
        }, Qt::QueuedConnection);
    }

    PdfPrintAnswers mAnswers;
    QTimer mTimer;
    bool mStarted = false;
    bool mStayedOpen = false;
};
