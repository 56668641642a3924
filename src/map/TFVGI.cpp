/*
 * Runs the map window: it lays out the controls, loads maps, keeps an index for each loaded map
 * and hands drawing to a renderer. Redraws are started by timers, and the renderer's picture comes
 * back by signal and is put into Image1. Opened maps pass through showLoadedMaps, which refills
 * the map list, starts index jobs on the thread pool and sets the base view. Those jobs refer back
 * to the window, so closing and destruction both stop the renderer and wait for them. mIsPainted
 * tells handlers that maps are shown; mClosed makes the closing work run once.
 */
#include "map/TFVGI.h"

#include "map/MapIndex.h"
#include "map/MapView.h"
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COpenVgiSubor.h"
#include "VGI/CVrstvaVrstve.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/math/Rounding.h"
#include "platform/os/FileErrors.h"
#include "platform/os/ProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

// The controls must exist before connectUi wires them and before the commands are attached, since
// attach receives the finished window. mCommands may be null, so the calls to it are guarded.
TFVGI::TFVGI(const MapWindowContext& context, QWidget* parent)
    : QDialog(parent), mVgi(context.vgi), mCommands(context.commands), mPixelsPerMM(context.pixelsPerMM)
{
    Q_ASSERT(mVgi);
    setObjectName(QStringLiteral("FVGI"));
    setWindowTitle(QStringLiteral("Mapa VGI"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    // A single-shot timer of 0 ms fires once when control is back in the event loop, however often
    // it was started in between, so a burst of redraw requests costs one startPass.
    mRedrawTimer.setSingleShot(true);
    mRedrawTimer.setInterval(0);
    // Each start puts the overview off by another full second, so it is drawn only once the starts
    // have paused.
    Timer_KreslitImage2.setSingleShot(true);
    Timer_KreslitImage2.setInterval(1000);
    mPracujemTimer.setInterval(500);
    buildUi();
    connectUi();
    leftClickCount = 0;
    if (mCommands) {
        mRenderer.setSearchLayer(mCommands->searchLayer());
        mCommands->attach(*this);
    }
    // No button of the window is pressed by Enter: Enter in an edit only does what the edit does.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // QDialog makes push buttons auto-default, so Enter would press one. The loop runs after
        // attach to reach the buttons that the commands may have added as well.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

// Covers a window destroyed without having been closed; after a normal close it is a repeat. The
// index jobs hold a raw this, so they must have ended before the members go.
TFVGI::~TFVGI()
{
    mRenderer.stopAndWait();
    stopJobs();
}

// Cancelling comes before the first wait, so the jobs wind down side by side rather than one after
// another. An entry has a building feedback only while its index is unfinished. Results already
// queued for the GUI thread are not recalled; their handler looks the map up again.
void TFVGI::stopJobs()
{
    for (auto& [mapa, entry] : mIndexes)
        if (entry.building)
            entry.building->cancel();
    if (mOverviewFeedback)
        mOverviewFeedback->cancel();
    for (QFuture<void>& f : mJobs)
        f.waitForFinished();
    mJobs.clear();
}

// ---------------------------------------------------------------- layout

void TFVGI::buildUi()
{
    // The widgets are owned by their Qt parents, so the member pointers are not deleted by hand.
    // Parts that depend on loaded maps or on the commands start disabled or hidden; enableTools,
    // showEvent and the commands open them.
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // Menus
    MainMenu1 = new QMenuBar(this);
    root->setMenuBar(MainMenu1);
    QMenu* subor = MainMenu1->addMenu(QStringLiteral("Súbor"));
    Open1 = subor->addAction(QStringLiteral("Otvoriť nový projekt"));
    Open1->setShortcut(QKeySequence(QStringLiteral("Ctrl+N")));
    Zatvoriprojekt1 = subor->addAction(QStringLiteral("Vložiť k súčastnému projektu"));
    Zatvoriprojekt1->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    Save1 = subor->addAction(QStringLiteral("Uložiť ako"));
    Tlac = subor->addAction(QStringLiteral("Tlač"));
    Tlac->setShortcut(QKeySequence(QStringLiteral("Ctrl+P")));
    subor->addSeparator();
    Exit1 = subor->addAction(QStringLiteral("Zatvoriť"));
    Konfigurcia1 = MainMenu1->addAction(QStringLiteral("Konfigurácia"));
    QMenu* akcie = MainMenu1->addMenu(QStringLiteral("Akcie"));
    Vynaiparcelu1 = akcie->addAction(QStringLiteral("Vyznač/Uvoľniť parcelu"));
    Meranievzdialenostinamape1 = akcie->addAction(QStringLiteral("Meranie vzdialenosti"));
    Meranievzdialenostinamape1->setCheckable(true);
    Open1->setObjectName(QStringLiteral("Open1"));
    Zatvoriprojekt1->setObjectName(QStringLiteral("Zatvoriprojekt1"));
    Save1->setObjectName(QStringLiteral("Save1"));
    Tlac->setObjectName(QStringLiteral("Tlac"));
    Exit1->setObjectName(QStringLiteral("Exit1"));
    Konfigurcia1->setObjectName(QStringLiteral("Konfigurcia1"));
    Vynaiparcelu1->setObjectName(QStringLiteral("Vynaiparcelu1"));
    Meranievzdialenostinamape1->setObjectName(QStringLiteral("Meranievzdialenostinamape1"));
    // The commands enable what they serve.
    for (QAction* a : {Save1, Tlac, Konfigurcia1, Vynaiparcelu1, Meranievzdialenostinamape1})
        a->setEnabled(false);

    PM_Image1 = new QMenu(this);
    PM_Image1->setObjectName(QStringLiteral("PM_Image1"));
    Reset1 = PM_Image1->addAction(QStringLiteral("Základná poloha"));
    Udaje1 = PM_Image1->addAction(QStringLiteral("Detail parcely"));
    Udaje1->setEnabled(false);
    Reset1->setObjectName(QStringLiteral("Reset1"));
    Udaje1->setObjectName(QStringLiteral("Udaje1"));
    PM_Image1->addAction(QStringLiteral("Vlastníci parcelu"))->setVisible(false);
    PM_Image1->addAction(QStringLiteral("Stavba parcelu"))->setVisible(false);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(10);
    root->addLayout(body, 1);

    // The view with its overlay panels
    auto* panelImage = new QWidget(this);
    panelImage->setObjectName(QStringLiteral("Panel_Image"));
    auto* grid = new QGridLayout(panelImage);
    grid->setContentsMargins(0, 0, 0, 0);
    Image1 = new MapView(panelImage);
    Image1->setObjectName(QStringLiteral("Image1"));
    // Map and overlay panels share grid cell 0,0. Widgets added later lie on top, and the
    // alignment given to each overlay keeps it from stretching over the whole map.
    grid->addWidget(Image1, 0, 0);

    Panel_Stav = new QWidget(panelImage);
    Panel_Stav->setObjectName(QStringLiteral("Panel_Stav"));
    Panel_Stav->setAutoFillBackground(true);
    {
        auto* l = new QHBoxLayout(Panel_Stav);
        RadioButton_VyznacParcelu = new QRadioButton(QStringLiteral("Vyznač parcelu"), Panel_Stav);
        RadioButton_VyznacParcelu->setChecked(true);
        RadioButton_UvolniParcelu = new QRadioButton(QStringLiteral("Uvoľniť parcelu"), Panel_Stav);
        ColorBox1 = new QComboBox(Panel_Stav);
        // The values hold blue in the high byte and red in the low one, the reverse of Qt's QRgb:
        // 0x0080FF is red 255, green 128, blue 0, the orange of its caption.
        const std::pair<const char*, qint32> colours[] = {
            {"Žltá", 0x00FFFF}, {"Červená", 0x0000FF}, {"Zelená", 0x008000}, {"Modrá", 0xFF0000},
            {"Svetlozelená", 0x00FF00}, {"Oranžová", 0x0080FF}, {"Fialová", 0x800080}, {"Sivá", 0x808080}};
        for (const auto& [name, value] : colours)
            ColorBox1->addItem(QString::fromUtf8(name), value);
        BitBtn1 = new QToolButton(Panel_Stav);
        BitBtn1->setText(QStringLiteral("×"));
        l->addWidget(RadioButton_VyznacParcelu);
        l->addWidget(RadioButton_UvolniParcelu);
        l->addWidget(ColorBox1);
        l->addWidget(BitBtn1);
    }
    Panel_Stav->hide();
    grid->addWidget(Panel_Stav, 0, 0, Qt::AlignTop | Qt::AlignLeft);

    Panel_hladat = new QWidget(panelImage);
    Panel_hladat->setObjectName(QStringLiteral("Panel_hladat"));
    Panel_hladat->setAutoFillBackground(true);
    Panel_hladat->hide();
    grid->addWidget(Panel_hladat, 0, 0, Qt::AlignBottom);

    Panel_ImWorking = new QLabel(QStringLiteral("Pracujem ..."), panelImage);
    Panel_ImWorking->setObjectName(QStringLiteral("Panel_ImWorking"));
    Panel_ImWorking->setAutoFillBackground(true);
    Panel_ImWorking->setBackgroundRole(QPalette::Highlight);
    Panel_ImWorking->setForegroundRole(QPalette::HighlightedText);
    Panel_ImWorking->setAlignment(Qt::AlignCenter);
    Panel_ImWorking->setMinimumSize(200, 40);
    Panel_ImWorking->hide();
    grid->addWidget(Panel_ImWorking, 0, 0, Qt::AlignCenter);
    body->addWidget(panelImage, 1);

    // The tool panel
    Panel_ImageNastroje = new QWidget(this);
    Panel_ImageNastroje->setObjectName(QStringLiteral("Panel_ImageNastroje"));
    Panel_ImageNastroje->setFixedWidth(200);
    auto* tools = new QVBoxLayout(Panel_ImageNastroje);
    tools->setContentsMargins(0, 4, 4, 4);

    GroupBox_Sikpky = new QGroupBox(Panel_ImageNastroje);
    GroupBox_Sikpky->setObjectName(QStringLiteral("GroupBox_Sikpky"));
    {
        auto* g = new QGridLayout(GroupBox_Sikpky);
        auto arrowButton = [&](Qt::ArrowType a, const char* name) {
            auto* b = new QToolButton(GroupBox_Sikpky);
            b->setArrowType(a);
            b->setObjectName(QString::fromLatin1(name));
            return b;
        };
        // Left, up, right and down carry the numbers 1 to 4, and connectUi passes the same numbers
        // to pan.
        btn1 = arrowButton(Qt::LeftArrow, "btn1");
        btn2 = arrowButton(Qt::UpArrow, "btn2");
        btn3 = arrowButton(Qt::RightArrow, "btn3");
        btn4 = arrowButton(Qt::DownArrow, "btn4");
        g->addWidget(btn2, 0, 1);
        g->addWidget(btn1, 1, 0);
        g->addWidget(btn3, 1, 2);
        g->addWidget(btn4, 2, 1);
    }
    tools->addWidget(GroupBox_Sikpky);

    GroupBox_Zoom = new QGroupBox(Panel_ImageNastroje);
    GroupBox_Zoom->setObjectName(QStringLiteral("GroupBox_Zoom"));
    {
        auto* l = new QHBoxLayout(GroupBox_Zoom);
        Button_ZoomIn = new QPushButton(QStringLiteral("Zväčšiť"), GroupBox_Zoom);
        Button_ZoomOut = new QPushButton(QStringLiteral("Zmenšiť"), GroupBox_Zoom);
        Button_ZoomIn->setObjectName(QStringLiteral("Button_ZoomIn"));
        Button_ZoomOut->setObjectName(QStringLiteral("Button_ZoomOut"));
        l->addWidget(Button_ZoomIn);
        l->addWidget(Button_ZoomOut);
    }
    tools->addWidget(GroupBox_Zoom);

    GroupBox1 = new QGroupBox(Panel_ImageNastroje);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    {
        auto* l = new QHBoxLayout(GroupBox1);
        SpeedButton_Undo = new QToolButton(GroupBox1);
        SpeedButton_Undo->setText(QStringLiteral("↶"));
        SpeedButton_Undo->setToolTip(QStringLiteral("Späť"));
        SpeedButton_Redo = new QToolButton(GroupBox1);
        SpeedButton_Redo->setText(QStringLiteral("↷"));
        SpeedButton_Redo->setToolTip(QStringLiteral("Dopredu"));
        Button2 = new QPushButton(QStringLiteral("Základná pol."), GroupBox1);
        SpeedButton_Undo->setObjectName(QStringLiteral("SpeedButton_Undo"));
        SpeedButton_Redo->setObjectName(QStringLiteral("SpeedButton_Redo"));
        Button2->setObjectName(QStringLiteral("Button2"));
        l->addWidget(SpeedButton_Undo);
        l->addWidget(SpeedButton_Redo);
        l->addWidget(Button2);
    }
    tools->addWidget(GroupBox1);

    GroupBox_Search = new QGroupBox(Panel_ImageNastroje);
    GroupBox_Search->setObjectName(QStringLiteral("GroupBox_Search"));
    {
        auto* l = new QHBoxLayout(GroupBox_Search);
        Button_Hladat2 = new QPushButton(QStringLiteral("Hladať"), GroupBox_Search);
        Button_Hladat2->setObjectName(QStringLiteral("Button_Hladat2"));
        Button_Hladat2->setEnabled(false);  // the search commands enable it
        l->addWidget(Button_Hladat2);
    }
    tools->addWidget(GroupBox_Search);

    GroupBox_ShowKatasterUdaje = new QGroupBox(Panel_ImageNastroje);
    GroupBox_ShowKatasterUdaje->setObjectName(QStringLiteral("GroupBox_ShowKatasterUdaje"));
    {
        auto* l = new QVBoxLayout(GroupBox_ShowKatasterUdaje);
        l->addWidget(new QLabel(QStringLiteral("Číslo parcely"), GroupBox_ShowKatasterUdaje));
        Edit_ShowUdaje = new QLineEdit(GroupBox_ShowKatasterUdaje);
        Edit_ShowUdaje->setObjectName(QStringLiteral("Edit_ShowUdaje"));
        Edit_ShowUdaje->setReadOnly(true);
        QFont big = Edit_ShowUdaje->font();
        big.setPixelSize(20);
        Edit_ShowUdaje->setFont(big);
        l->addWidget(Edit_ShowUdaje);
    }
    tools->addWidget(GroupBox_ShowKatasterUdaje);

    grp_DataInform = new QGroupBox(QStringLiteral("Zobraziť katastre"), Panel_ImageNastroje);
    grp_DataInform->setObjectName(QStringLiteral("grp_DataInform"));
    {
        auto* l = new QVBoxLayout(grp_DataInform);
        CheckBox_RegionSelection = new QCheckBox(QStringLiteral("Ostatné katastre"), grp_DataInform);
        CheckBox_RegionSelection->setObjectName(QStringLiteral("CheckBox_RegionSelection"));
        ComboBox_DetailParcel = new QComboBox(grp_DataInform);
        ComboBox_DetailParcel->setObjectName(QStringLiteral("ComboBox_DetailParcel"));
        Label2 = new QLabel(grp_DataInform);
        Label2->setObjectName(QStringLiteral("Label2"));
        Label2->setWordWrap(true);
        l->addWidget(CheckBox_RegionSelection);
        l->addWidget(ComboBox_DetailParcel);
        l->addWidget(Label2);
    }
    tools->addWidget(grp_DataInform);
    tools->addStretch(1);

    Image_2 = new OverviewView(Panel_ImageNastroje);
    Image_2->setObjectName(QStringLiteral("Image_2"));
    Image_2->setFixedSize(190, 150);
    tools->addWidget(Image_2);
    body->addWidget(Panel_ImageNastroje);

    // These groups wait for enableTools, which runs once maps are shown. GroupBox1 is left out;
    // its undo and redo buttons are handled by updateHistoryButtons.
    for (QGroupBox* g : {GroupBox_Sikpky, GroupBox_Zoom, GroupBox_Search, GroupBox_ShowKatasterUdaje})
        g->setEnabled(false);

    // The status line
    auto* panel1 = new QWidget(this);
    panel1->setObjectName(QStringLiteral("Panel1"));
    auto* status = new QHBoxLayout(panel1);
    status->setContentsMargins(4, 2, 4, 2);
    Edit_CoordX = new QLineEdit(QStringLiteral("X= "), panel1);
    Edit_CoordY = new QLineEdit(QStringLiteral("Y= "), panel1);
    for (QLineEdit* e : {Edit_CoordX, Edit_CoordY}) {
        e->setReadOnly(true);
        e->setFixedWidth(160);
    }
    Edit_CoordX->setObjectName(QStringLiteral("Edit_CoordX"));
    Edit_CoordY->setObjectName(QStringLiteral("Edit_CoordY"));
    Label_Mierka = new QLabel(QStringLiteral("Mierka:"), panel1);
    Label5 = new QLabel(QStringLiteral(" [cm]"), panel1);
    Label5->setObjectName(QStringLiteral("Label5"));
    Label5->setToolTip(QStringLiteral("Dvojklikom nastavíte mierku"));
    Label5->installEventFilter(this);
    status->addWidget(Edit_CoordX);
    status->addWidget(Edit_CoordY);
    status->addSpacing(20);
    status->addWidget(Label_Mierka);
    status->addWidget(Label5);

    Panel_SetScale = new QWidget(panel1);
    Panel_SetScale->setObjectName(QStringLiteral("Panel_SetScale"));
    {
        auto* l = new QHBoxLayout(Panel_SetScale);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(new QLabel(QStringLiteral("Mierka: 1 [cm] : "), Panel_SetScale));
        Edit_setScale = new QLineEdit(Panel_SetScale);
        Edit_setScale->setObjectName(QStringLiteral("Edit_setScale"));
        Edit_setScale->setAlignment(Qt::AlignCenter);
        // Digits only, with no upper length; the pattern matches empty text too, which is why the
        // disabled button, not the validator, refuses an empty field.
        Edit_setScale->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Edit_setScale));
        Label4 = new QLabel(QStringLiteral(" [cm]"), Panel_SetScale);
        Label4->installEventFilter(this);
        Button_SetScale = new QPushButton(QStringLiteral("Nastaviť"), Panel_SetScale);
        Button_SetScale->setObjectName(QStringLiteral("Button_SetScale"));
        Button_SetScale->setEnabled(false);
        BitBtn_SetScale = new QToolButton(Panel_SetScale);
        BitBtn_SetScale->setText(QStringLiteral("×"));
        l->addWidget(Edit_setScale);
        l->addWidget(Label4);
        l->addWidget(Button_SetScale);
        l->addWidget(BitBtn_SetScale);
    }
    Panel_SetScale->hide();
    status->addWidget(Panel_SetScale);
    status->addStretch(1);
    root->addWidget(panel1);

    updateHistoryButtons();
}

void TFVGI::connectUi()
{
    connect(Image1, &MapView::mousePressed, this, &TFVGI::Image1MouseDown);
    connect(Image1, &MapView::mouseMoved, this, &TFVGI::Image1MouseMove);
    connect(Image1, &MapView::mouseReleased, this, &TFVGI::Image1MouseUp);
    connect(Image1, &MapView::wheelTurned, this, &TFVGI::WMMouseWheel);
    connect(Image1, &MapView::resized, this, &TFVGI::FormResize);
    connect(Button_ZoomIn, &QPushButton::clicked, this, [this] { zoomStep(true); });
    connect(Button_ZoomOut, &QPushButton::clicked, this, [this] { zoomStep(false); });
    connect(btn1, &QToolButton::clicked, this, [this] { pan(1); });
    connect(btn2, &QToolButton::clicked, this, [this] { pan(2); });
    connect(btn3, &QToolButton::clicked, this, [this] { pan(3); });
    connect(btn4, &QToolButton::clicked, this, [this] { pan(4); });
    connect(Button2, &QPushButton::clicked, this, &TFVGI::basePosition);
    // Goes through the button, so the menu entry runs the same code as a click and does nothing
    // while Button2 is disabled.
    connect(Reset1, &QAction::triggered, Button2, &QPushButton::click);
    connect(SpeedButton_Undo, &QToolButton::clicked, this, &TFVGI::undo);
    connect(SpeedButton_Redo, &QToolButton::clicked, this, &TFVGI::redo);
    connect(Open1, &QAction::triggered, this, &TFVGI::Open1Click);
    connect(Zatvoriprojekt1, &QAction::triggered, this, &TFVGI::Zatvoriprojekt1Click);
    connect(Exit1, &QAction::triggered, this, &TFVGI::close);
    // setChecked does not send clicked, so showEvent can restore the box and call the handler
    // itself at the moment it wants.
    connect(CheckBox_RegionSelection, &QCheckBox::clicked, this, &TFVGI::CheckBox_RegionSelectionClick);
    // currentIndexChanged also fires for changes made by code. mIsPainted keeps it quiet until
    // maps are shown, and showLoadedMaps blocks the signal while it refills the list.
    connect(ComboBox_DetailParcel, &QComboBox::currentIndexChanged, this, [this] {
        if (!mIsPainted)
            return;
        if (mCommands)
            mCommands->fillInformationLabel(*this);
        startKreslit();
    });
    connect(Tlac, &QAction::triggered, this, [this] {
        if (mCommands)
            mCommands->print(*this);
    });
    connect(Save1, &QAction::triggered, this, [this] {
        if (mCommands)
            mCommands->saveAs(*this);
    });
    connect(Konfigurcia1, &QAction::triggered, this, [this] {
        if (mCommands)
            mCommands->configure(*this);
        // The view is kept after a dialog; a settings change may need a new pass.
        startKreslit();
    });
    connect(BitBtn_SetScale, &QToolButton::clicked, Panel_SetScale, &QWidget::hide);
    connect(Edit_setScale, &QLineEdit::textChanged, this,
            [this](const QString& t) { Button_SetScale->setEnabled(!t.isEmpty()); });
    connect(Edit_setScale, &QLineEdit::returnPressed, this, [this] {
        if (Button_SetScale->isEnabled())
            Button_SetScale->click();
    });
    connect(Button_SetScale, &QPushButton::clicked, this, &TFVGI::Button_SetScaleClick);
    connect(&mRedrawTimer, &QTimer::timeout, this, &TFVGI::startPass);
    connect(&Timer_KreslitImage2, &QTimer::timeout, this, &TFVGI::drawOverview);
    connect(&mPracujemTimer, &QTimer::timeout, this, &TFVGI::pracujemTick);
    connect(&mRenderer, &MapRenderer::compositeChanged, this, [this] {
        mBitmap = mRenderer.composite();
        Image1->setPicture(mBitmap);
    });
    connect(&mRenderer, &MapRenderer::passFinished, this, &TFVGI::onPassFinished);
    connect(&mRenderer, &MapRenderer::layerFailed, this,
            [](const QString& m) { dialogs::ui().exceptionBox(m); });
    connect(&mVgi->openVgiSubor(), &COpenVgiSubor::reopeningEnded, this, &TFVGI::reopeningEnded);
}

bool TFVGI::eventFilter(QObject* o, QEvent* e)
{
    if ((o == Label5 || o == Label4) && e->type() == QEvent::MouseButtonDblClick) {
        Label5DblClick();
        return true;
    }
    return QDialog::eventFilter(o, e);
}

// ---------------------------------------------------------------- life cycle

void TFVGI::showEvent(QShowEvent* e)
{
    // Show events can come again, for instance after the window was minimised, so mActivated
    // limits the rest to the first one. QDialog gets the event each time.
    QDialog::showEvent(e);
    if (mActivated)
        return;
    mActivated = true;
    // The reopening of the last run's maps may still be running: the window shows that it works
    // and goes on when the reopening reports its end (no waiting loop).
    if (mVgi->openVgiSubor().isReopening()) {
        // The reopening and the open command never read at the same time.
        Open1->setEnabled(false);
        Zatvoriprojekt1->setEnabled(false);
        Panel_ImWorking->show();
        mPracujemStep = 0;
        // Runs until reopeningEnded stops it, takes the panel away and enables both open commands
        // again.
        mPracujemTimer.start();
    } else if (mVgi->imageCanvas().listObjectMapaCount() > 0 && !mIsPainted) {
        showLoadedMaps(true);
    }
    // Marking is offered exactly when the setting VyznacitParcelu is on (and the commands that
    // mark are there).
    Vynaiparcelu1->setEnabled(mCommands && CGlobalVar::instance().GetSettingVyznacitParcelu());
    // "Ostatné katastre" as the last run left it; the change draws nothing yet.
    CheckBox_RegionSelectionChecked = false;
    // Without the file the box keeps its state. A missing key reads as "False", and only the exact
    // text "True" ticks the box.
    const ini::IniFile config(os::ProgramFolder::file(files::ConfigIni));
    if (config.exists()) {
        const bool all = config.value(QStringLiteral("OstatneKatastre"), QStringLiteral("value"),
                                      QStringLiteral("False")) == QLatin1String("True");
        if (CheckBox_RegionSelection->isChecked() != all) {
            // setChecked sends no clicked signal, so the handler has to be called by hand; it runs
            // while CheckBox_RegionSelectionChecked is still false.
            CheckBox_RegionSelection->setChecked(all);
            CheckBox_RegionSelectionClick();
        }
    }
    CheckBox_RegionSelectionChecked = true;
    if (mCommands)
        mCommands->activated(*this);
}

// The step moves before it is used: showEvent sets it to 0 under the text with three dots, so the
// ticks show captions 1, 2, 3 and then 0 again.
void TFVGI::pracujemTick()
{
    static const char* const captions[] = {"Pracujem ...", "Pracujem ", "Pracujem .", "Pracujem .."};
    mPracujemStep = (mPracujemStep + 1) % 4;
    Panel_ImWorking->setText(QString::fromLatin1(captions[mPracujemStep]));
}

// The busy state is taken down first, whatever the outcome. The window may have been closed during
// the reopening, or no map may have opened; then there is nothing to draw.
void TFVGI::reopeningEnded()
{
    mPracujemTimer.stop();
    Open1->setEnabled(true);
    Zatvoriprojekt1->setEnabled(true);
    Panel_ImWorking->hide();
    Panel_ImWorking->setText(QStringLiteral("Pracujem ..."));
    if (mClosed || mVgi->imageCanvas().listObjectMapaCount() == 0)
        return;
    showLoadedMaps(true);
    if (mCommands)
        mCommands->fillInformationLabel(*this);
}

// Escape has three outcomes: it hides the scale panel when the focus is in its field or button;
// with measuring on, one click counted and no mouse button held, it resets the count and removes
// the overlay; otherwise it does nothing.
void TFVGI::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Escape) {
        QWidget* f = focusWidget();
        if (f == Edit_setScale || f == Button_SetScale) {
            Panel_SetScale->hide();
        } else if (mIsPainted && !isMouseLeftClicked && !isMouseRightClicked
                   && Meranievzdialenostinamape1->isChecked() && leftClickCount == 1) {
            leftClickCount = 0;
            Image1->setOverlay(MapView::Overlay::None);
        }
        return;  // Escape never closes the map window
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();  // an Enter the focused control left alone presses no button
        return;
    }
    QDialog::keyPressEvent(e);
}

// For a visible dialog QDialog::closeEvent calls reject, which leads to done, so both functions
// run in one close. FormClose does its work on the first call only, and the failures are told
// after QDialog has hidden the window.
void TFVGI::closeEvent(QCloseEvent* e)
{
    FormClose();
    QDialog::closeEvent(e);
    showCloseFailures();
}

void TFVGI::done(int r)
{
    FormClose();
    QDialog::done(r);
    showCloseFailures();
}

// The order matters: the timers stop first so that they start no new pass, then the renderer and
// the index jobs end, and only then are the commands told and the lists saved, with neither of
// them still working on the maps. A second call returns at once.
void TFVGI::FormClose()
{
    if (mClosed)
        return;
    mClosed = true;
    mRedrawTimer.stop();
    Timer_KreslitImage2.stop();
    mRenderer.stopAndWait();
    stopJobs();
    if (mCommands)
        mCommands->closing(*this);
    // Each of the three files is saved on its own: a failed one (a full disk, a refused folder)
    // keeps its earlier file, skips none of the others and is told once the window has gone.
    auto save = [this](auto&& write) {
        try {
            write();
        } catch (const std::exception& e) {
            mCloseFailures << core::errorMessage(e);
        }
    };
    save([this] { mVgi->vrstvaVrstve().saveListToTxt(); });
    save([this] { mVgi->dlznyVrstvy().saveListToTxt(); });
    save([this] {
        core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFVGI.FormClose"),
                               [this] { saveOpenedFiles(); });
    });
    mIsPainted = false;
    mVgi->imageCanvas().clearYminXminYmaxXmax();
}

void TFVGI::saveOpenedFiles()
{
    // The maps open now are the ones the next start reopens: their paths go to the opened-maps
    // list, one a line, written whole or not at all; with none open the list goes.
    const QString opened = os::ProgramFolder::file(files::OpenedFileTxt);
    const QStringList paths = mVgi->openVgiSubor().getListVGIFilePath();
    if (paths.isEmpty()) {
        // QFile::remove also fails for a file that is not there, so the existence test keeps a
        // missing list from counting as an error.
        if (QFileInfo::exists(opened) && !QFile::remove(opened))
            throw os::FileError(os::FileAction::Remove, opened, os::classifyPath(opened, os::FileAction::Remove));
        return;
    }
    os::saveLines(opened, paths);
}

// A close can call this twice, from done and again from closeEvent. The list is emptied before the
// box opens, so each failure is told once; several share one box, joined by line breaks.
void TFVGI::showCloseFailures()
{
    if (mCloseFailures.isEmpty())
        return;
    const QString message = mCloseFailures.join(QLatin1Char('\n'));
    mCloseFailures.clear();
    dialogs::ui().exceptionBox(message);
}

// ---------------------------------------------------------------- loading maps

void TFVGI::Open1Click()
{
    // The two menu commands differ in the flag handed on to opnDialog2: true for a new project,
    // false for adding to the present one.
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFVGI.Open1Click"), [&] { loadMaps(true); });
}

void TFVGI::Zatvoriprojekt1Click()
{
    loadMaps(false);
}

// Gives up while a reopening still runs, and when the opener reports that its dialog was not
// carried out; the map list, marks and indexes then stay as they are. The drawing size is not
// fitted to the view on this path, only after a reopening or at the first show.
void TFVGI::loadMaps(bool opAlone)
{
    // A pass under way is cancelled: the maps it holds stay alive until it stops.
    mRenderer.stopAndWait();
    mRedrawTimer.stop();
    COpenVgiSubor& opener = mVgi->openVgiSubor();
    if (opener.isReopening())
        return;
    opener.opnDialog2(opAlone);
    if (!opener.getOpendiaogExecuted())
        return;
    showLoadedMaps(false);
}

// Brings list, marks, indexes and view in line with the maps the canvas now holds. With
// fitCanvasToView the drawing size is made to follow Image1; without it the size from
// setBitmapWidth and setBitmapHeight stands.
void TFVGI::showLoadedMaps(bool fitCanvasToView)
{
    CImageCanvas& canvas = mVgi->imageCanvas();
    // The map list and the drawing size.
    {
        // Clearing and refilling would send currentIndexChanged, and with maps already painted its
        // handler would start drawing on a half-filled list. The blocker lives to the end of this
        // scope.
        const QSignalBlocker block(ComboBox_DetailParcel);
        ComboBox_DetailParcel->clear();
        canvas.setBitmapWidth();
        canvas.setBitmapHeight();
        if (fitCanvasToView && canvas.getBitmapHeight() > 0 && canvas.getBitmapWidth() > 0) {
            // The ratio keeps the drawing's proportions: for a canvas of 2000 by 1000 it is 2, so
            // a view 800 wide asks for 800 by 400. The test above keeps zero sizes out of the
            // division.
            const double ratio = double(canvas.getBitmapWidth()) / canvas.getBitmapHeight();
            if (ratio >= 1) {
                canvas.setBitmapW(Image1->width());
                canvas.setBitmapH(math::roundToInt(Image1->width() / ratio));
            } else {
                canvas.setBitmapH(Image1->height());
                canvas.setBitmapW(math::roundToInt(Image1->height() / (double(canvas.getBitmapHeight()) / canvas.getBitmapWidth())));
            }
        }
        // Each map in list order.
        for (int i = 0; i < canvas.listObjectMapaCount(); ++i) {
            // The position in the list equals the map's index in the canvas, as both run in the
            // same order.
            ComboBox_DetailParcel->addItem(canvas.getMapaMeno(i));
            if (ComboBox_DetailParcel->count() > 0 && ComboBox_DetailParcel->currentIndex() < 0)
                ComboBox_DetailParcel->setCurrentIndex(0);
            if (mCommands)
                mCommands->mapaLoaded(*this, canvas.getObjektMapa(i));
        }
    }
    // Marks are not carried over, also not when maps were added to the ones shown.
    mMarks.clear();
    ensureIndexes();
    // The base view over all maps.
    mIsPainted = true;
    enableTools();
    basePosition();
    Timer_KreslitImage2.start();
    if (mCommands)
        mCommands->fillInformationLabel(*this);
}

void TFVGI::enableTools()
{
    for (QGroupBox* g : {GroupBox_Sikpky, GroupBox_Zoom, GroupBox_Search, GroupBox_ShowKatasterUdaje})
        g->setEnabled(true);
    if (mCommands) {
        Tlac->setEnabled(true);
        Save1->setEnabled(true);
    }
}

// Works in three steps: entries of maps still loaded move to kept, a map without one gets a job on
// the pool, and whatever remains in mIndexes belongs to unloaded maps and is cancelled. With maps
// A and B indexed and B and C now loaded, B is moved, C is built and A is dropped.
void TFVGI::ensureIndexes()
{
    CImageCanvas& canvas = mVgi->imageCanvas();
    std::unordered_map<const TObjektMapa*, IndexEntry> kept;
    for (int i = 0; i < canvas.listObjectMapaCount(); ++i) {
        std::shared_ptr<TObjektMapa> mapa = canvas.objektMapaPtr(i);
        auto it = mIndexes.find(mapa.get());
        if (it != mIndexes.end()) {
            kept.emplace(mapa.get(), it->second);
            // Taken out so that the loop below cancels only the maps no longer loaded; a build
            // still running goes on under its moved entry.
            mIndexes.erase(it);
            continue;
        }
        auto building = std::make_shared<core::Feedback>();
        kept.emplace(mapa.get(), IndexEntry{mapa, nullptr, building});
        // Built on the pool; the map is read-only meanwhile (marks live outside the tree).
        std::shared_ptr<const TObjektMapa> readOnly = mapa;
        // The job holds shared pointers to the map and the feedback, so both outlive an unload. It
        // holds the window by raw this, which is why stopJobs must wait before the window goes.
        mJobs.push_back(QtConcurrent::run([this, readOnly, building] {
            std::shared_ptr<const MapIndex> index;
            try {
                index = std::make_shared<const MapIndex>(*readOnly, building.get());
            } catch (const core::SilentAbort&) {
                // A cancelled build ends here and posts nothing.
                return;
            }
            // The result is queued to the GUI thread, where ensureIndexes and indexOf work, so the
            // job itself does not touch mIndexes. The lookup is done on arrival because the map
            // may have been unloaded; the captured pointer keeps its address from passing to
            // another map meanwhile.
            QMetaObject::invokeMethod(this, [this, readOnly, index] {
                auto it = mIndexes.find(readOnly.get());
                if (it != mIndexes.end() && !it->second.index) {
                    it->second.index = index;
                    // Ends the building state, so later cancel loops pass over this entry.
                    it->second.building.reset();
                }
            }, Qt::QueuedConnection);
        }));
    }
    // The maps no longer loaded: their indexes are not wanted any more.
    for (auto& [mapa, entry] : mIndexes)
        if (entry.building)
            entry.building->cancel();
    // Comes after the cancel loop, which still needs the old entries. A cancelled job is not
    // waited for here.
    mIndexes = std::move(kept);
    // Futures that have not finished stay, cancelled ones included, so stopJobs can wait for them.
    std::erase_if(mJobs, [](const QFuture<void>& f) { return f.isFinished(); });
}

// Null means either an unknown map or an index still being built, so callers need a way to do
// without it. The returned shared pointer keeps the index alive even if mIndexes is replaced
// meanwhile.
std::shared_ptr<const MapIndex> TFVGI::indexOf(const TObjektMapa& mapa) const
{
    auto it = mIndexes.find(&mapa);
    return it == mIndexes.end() ? nullptr : it->second.index;
}
