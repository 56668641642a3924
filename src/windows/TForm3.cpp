/*
 * Builds the about box in one go and closes it on Escape; nothing in it changes after the
 * constructor.
 */
#include "windows/TForm3.h"

#include "windows/ScreenCentre.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>

TForm3::TForm3(QWidget* parent) : QDialog(parent, Qt::Tool)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QStringLiteral("O programe"));
    auto* page = new QGroupBox(QStringLiteral("O programe"), this);
    auto* grid = new QGridLayout(page);
    QFont big = font();
    big.setBold(true);
    big.setPointSize(big.pointSize() + 4);
    auto* zavo = new QLabel(QStringLiteral("Zavo"), page);
    zavo->setFont(big);
    grid->addWidget(new QLabel(QStringLiteral("Program:"), page), 0, 0);
    grid->addWidget(zavo, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("- Ordavin"), page), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Verzia :"), page), 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("1.0.0.3"), page), 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(page);
    // The size is settled first, so the centring works with the dialog's final size.
    adjustSize();
    centreOnScreen(*this);
}

void TForm3::keyPressEvent(QKeyEvent* event)
{
    // QDialog's own handling of Escape calls reject(); this takes the route of the close box
    // instead. Other keys keep the QDialog behaviour.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}
