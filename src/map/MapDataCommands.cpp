/*
 * Builds the search bar in the window's panel, enables menu items and buttons, and ties their
 * signals to the commands. The constructor only sets the replaceable dialog functions and an empty
 * marker snapshot; the bar's control pointers stay null until attach has run. From then on user
 * actions arrive as Qt signals, and closing drops the data gathered for the window.
 */
#include "map/MapDataCommands.h"

#include "map/TFVGI.h"
#include "core/CGlobalVar.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// The map list's entries: the chosen one on green, the text 2 pixels from the left.
class GreenSelectionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        p->fillRect(option.rect, selected ? QColor(Qt::green) : option.palette.base().color());
        p->setPen(option.palette.text().color());
        p->drawText(option.rect.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, index.data().toString());
    }
};

} // namespace

MapDataCommands::MapDataCommands(TDM_VectorGraf& dm, QObject* parent) : QObject(parent), mDm(dm)
{
    runModal = [](QDialog& d) { d.exec(); };
    choosePrinter = [](QPrinter& printer) {
        QPrintDialog dialog(&printer, QApplication::activeWindow());
        dialog.setMinMax(1, 1);
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        return dialog.exec() == QDialog::Accepted;
    };
    mMarks = std::make_shared<SearchMarks>();
}

MapDataCommands::~MapDataCommands() = default;
// Must run once per window: a second call would try to give the panel another layout and would
// connect the signals twice.
void MapDataCommands::attach(TFVGI& w)
{
    mWindow = &w;
    // Gives the new window its own first quiet binding error; a flag left set by an earlier window
    // would suppress it.
    mBindErrorShown = false;
    mResults.clear();
    publishMarks(w);
    const CGlobalVar& g = CGlobalVar::instance();
    w.Konfigurcia1->setEnabled(true);
    w.Meranievzdialenostinamape1->setEnabled(true);
    w.Vynaiparcelu1->setEnabled(g.GetSettingVyznacitParcelu());
    w.Udaje1->setEnabled(true);
    w.Button_Hladat2->setEnabled(g.GetSettingHladat());
    // setItemDelegate does not take ownership, so the list is made the delegate's parent and frees
    // it.
    w.ComboBox_DetailParcel->setItemDelegate(new GreenSelectionDelegate(w.ComboBox_DetailParcel));

    // The search bar.
    auto* bar = new QHBoxLayout(w.Panel_hladat);
    bar->setContentsMargins(4, 2, 4, 2);
    Button_Hladat = new QToolButton(w.Panel_hladat);
    Button_Hladat->setObjectName(QStringLiteral("Button_Hladat"));
    Button_Hladat->setText(QStringLiteral("×"));
    Label_hladat = new QLabel(QStringLiteral("Hladať podľa:"), w.Panel_hladat);
    Label_hladat->setObjectName(QStringLiteral("Label_hladat"));
    ComboBox_SearchBy = new QComboBox(w.Panel_hladat);
    ComboBox_SearchBy->setObjectName(QStringLiteral("ComboBox_SearchBy"));
    // Filling the empty list moves its index to 0. This happens before currentIndexChanged is
    // connected, so showBar does not run while the bar is being built.
    ComboBox_SearchBy->addItems({QStringLiteral("Číslo parcely"), QStringLiteral("Vlastníka"), QStringLiteral("Užívateľa"),
                                 QStringLiteral("Súpisné číslo"), QStringLiteral("Evidenčný list"),
                                 QStringLiteral("List vlastníctva")});
    Edit_hladat = new QLineEdit(w.Panel_hladat);
    Edit_hladat->setObjectName(QStringLiteral("Edit_hladat"));
    Button_HladatAno = new QPushButton(QStringLiteral("Áno"), w.Panel_hladat);
    Button_HladatAno->setObjectName(QStringLiteral("Button_HladatAno"));
    Button_HladatAno->setEnabled(false);
    bar->addWidget(Button_Hladat);
    bar->addWidget(Label_hladat);
    bar->addWidget(ComboBox_SearchBy);
    bar->addWidget(Edit_hladat, 1);
    bar->addWidget(Button_HladatAno);
    // The #Panel_hladat selector keeps the white to the panel; a rule without it would pass down
    // to the controls inside.
    w.Panel_hladat->setStyleSheet(QStringLiteral("#Panel_hladat { background: white; }"));

    TFVGI* win = &w;
    connect(w.Button_Hladat2, &QPushButton::clicked, this, [this, win] {
        Label_hladat->setText(QStringLiteral("Hladať podľa: "));
        showBar(*win);
    });
    connect(ComboBox_SearchBy, &QComboBox::currentIndexChanged, this, [this, win] {
        Label_hladat->setText(QStringLiteral("Hladať podľa:"));
        showBar(*win);
    });
    connect(Edit_hladat, &QLineEdit::textChanged, this,
            [this](const QString& t) { Button_HladatAno->setEnabled(!t.isEmpty()); });
    // Enter goes through the button, so an empty text, which keeps the button disabled, starts no
    // search.
    connect(Edit_hladat, &QLineEdit::returnPressed, this, [this] {
        if (Button_HladatAno->isEnabled())
            Button_HladatAno->click();
    });
    connect(Button_HladatAno, &QPushButton::clicked, this, [this, win] { Button_HladatAnoClick(*win); });
    connect(Button_Hladat, &QToolButton::clicked, this, [this, win] { Button_HladatClick(*win); });

    // Marks, measuring, detail.
    connect(w.Vynaiparcelu1, &QAction::triggered, this, [win] {
        if (win->Panel_Stav->isVisible())
            return;
        // setChecked emits toggled but not triggered, so the handler below that hides Panel_Stav
        // does not run here.
        win->Meranievzdialenostinamape1->setChecked(false);
        win->Panel_Stav->show();
        win->RadioButton_VyznacParcelu->setChecked(true);
    });
    connect(w.BitBtn1, &QToolButton::clicked, w.Panel_Stav, &QWidget::hide);
    // triggered comes both when measuring is switched on and when it is switched off; the reset
    // drops a first click still waiting for its second.
    connect(w.Meranievzdialenostinamape1, &QAction::triggered, this, [win] {
        win->Panel_Stav->hide();
        win->leftClickCount = 0;
    });
    connect(w.Udaje1, &QAction::triggered, this, [this, win] { Udaje1Click(*win); });
    connect(w.ComboBox_DetailParcel, &QComboBox::currentIndexChanged, this, [win] { win->grp_DataInform->setFocus(); });
}

void MapDataCommands::closing(TFVGI& w)
{
    Q_UNUSED(w);
    mPopupHit = {};
    mResults.clear();
    mTexts.clear();
    {
        // The drawing worker may still hold the old snapshot, so a new empty one takes its place
        // and the old one is not altered. The lock covers only the exchange of the pointer.
        QMutexLocker lock(&mMarksMutex);
        mMarks = std::make_shared<SearchMarks>();
    }
}
