#pragma once

#include "database/AreaInformation.h"

#include <QDialog>

class QLabel;

// The information dialog "Informácie": what the open area database holds (parcel counts and
// areas of registers C and E, the load date and the date of the data) and the area's code and
// name. Shows the figures it is given. GUI thread; created, shown modally and freed by its caller.
class TFInformacie : public QDialog
{
    Q_OBJECT
public:
    explicit TFInformacie(const areainfo::AreaInfo& info, QWidget* parent = nullptr);

    QLabel* Label_KU = nullptr;
    QLabel* Label_PocetC = nullptr;
    QLabel* Label_VymeraC = nullptr;
    QLabel* Label_PocetE = nullptr;
    QLabel* Label_VymeraE = nullptr;
    QLabel* Label_Nacitane = nullptr;
    QLabel* Label_Stav = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;  // FormKeyDown
};
