/*
 * Fills a form with the texts of an AreaInfo while the dialog is constructed, then sizes and
 * centres the window. Nothing is read again later, so fresh figures need a new dialog.
 */
#include "windows/TFInformacie.h"

#include "windows/DetailWindow.h"
#include "windows/ScreenCentre.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TFInformacie::TFInformacie(const areainfo::AreaInfo& info, QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("FInformacie"));
    setWindowTitle(QStringLiteral("Informácie"));
    auto* page = new QGroupBox(QStringLiteral("Informácie"), this);
    auto* form = new QFormLayout(page);
    // Each label gets the group box as parent and its member name as object name; the texts go in
    // as they come, with only the unit added to the two areas.
    auto value = [page](const char* name, const QString& text) { return detail::boldLabel(page, QLatin1String(name), text); };
    Label_KU = value("Label_KU", info.areaText);
    Label_PocetC = value("Label_PocetC", info.countC);
    Label_VymeraC = value("Label_VymeraC", info.sumC + QStringLiteral("  [m2]"));
    Label_PocetE = value("Label_PocetE", info.countE);
    Label_VymeraE = value("Label_VymeraE", info.sumE + QStringLiteral("  [m2]"));
    Label_Nacitane = value("Label_Nacitane", info.databCreateDatum);
    Label_Stav = value("Label_Stav", info.fileCreateDatum);
    form->addRow(QStringLiteral("Aktuálne katastrálne územie:"), Label_KU);
    form->addRow(QStringLiteral("Parcely registra C:"), Label_PocetC);
    form->addRow(QStringLiteral("Celková výmera:"), Label_VymeraC);
    form->addRow(QStringLiteral("Parcely registra E:"), Label_PocetE);
    form->addRow(QStringLiteral("Celková výmera:"), Label_VymeraE);
    form->addRow(QStringLiteral("Načítané do Zavo dňa:"), Label_Nacitane);
    form->addRow(QStringLiteral("Stav ku dňu:"), Label_Stav);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    // The size has to be settled first, because the centred position depends on it.
    adjustSize();
    centreOnScreen(*this);
}

void TFInformacie::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same way out as the window's close button; other keys keep QDialog's
    // handling.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
