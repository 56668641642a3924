#pragma once

#include "platform/db/Rows.h"

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QFrame;
class QPushButton;
class QTabWidget;
namespace report {
class Composite;
}

// The print window "Tlač" of the owner change: on its first activation it lays the comparison's
// rows out with the report file that DefReporty/FastReport.ini names (section and key = the
// report indicator, "TlacZmenaVlastnikov") and shows the preview, from which the user prints.
// The report file lives in Reporty/ and is copied there from DefReporty/ when missing; its name
// must be a plain file name ending in ".pts". A missing entry, a bad name or a missing file is
// reported in the error dialog, never shown as an empty preview. The two parameters (the owner
// captions "Meno vlastníka roku: <date>") reach the template as {p0} and {p1}. GUI thread;
// created, given its parameters, shown modally and freed by the owner-change window.
class TFTlacoveZostavy : public QDialog
{
    Q_OBJECT
public:
    static constexpr const char* kZmenaVlastnikov = "TlacZmenaVlastnikov";

    explicit TFTlacoveZostavy(QWidget* parent = nullptr);

    // The report indicator, the caption part ("Tlač_<part>"), the rows to print (in the order
    // shown) and the parameters.
    void setParametre(const QString& indicator, const QString& captionPart, const db::Rows& dataset,
                      const QStringList& params);
    // "Prehľad": lays the report out and shows the preview; errors go to the error dialog.
    void Button_PreviewClick();

    // The report file for an indicator, ready in Reporty/: its name from DefReporty/FastReport.ini,
    // checked, and the file copied from DefReporty/ when Reporty/ lacks it. Throws core::Error.
    static QString reportFile(const QString& indicator);
    // The report of the rows with these parameters (Reporty/<name>), to be laid out.
    static report::Composite composite(const QString& reportName, const db::Rows& rows, const QStringList& params);

    QFrame* Panel_Menu = nullptr;
    QPushButton* Button_Preview = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QFrame* Panel_Zostava = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString iniFileIndicator;
    QStringList params;
    db::Rows mDataset;
    bool onlyOneProcess = false;
};
