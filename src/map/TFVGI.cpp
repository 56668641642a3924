#include "map/TFVGI.h"

#include "map/MapIndex.h"
#include "map/MapView.h"
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CGEOALG.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/COpenVgiSubor.h"
#include "VGI/COption.h"
#include "VGI/CVrstvaVrstve.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/math/Rounding.h"
#include "platform/os/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

constexpr qint64 kMaxScale = 10000000;  // 1 : 10,000,000
constexpr double kMinUnitsPerPixel = 0.01;

// Two decimals with the locale's decimal separator and no grouping ("#0.00").
QString fmt2(double v)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'f', 2);
}

} // namespace

TFVGI::TFVGI(const MapWindowContext& context, QWidget* parent)
    : QDialog(parent), mVgi(context.vgi), mCommands(context.commands), mPixelsPerMM(context.pixelsPerMM)
{
    Q_ASSERT(mVgi);
    setObjectName(QStringLiteral("FVGI"));
    setWindowTitle(QStringLiteral("Mapa VGI"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(QFont(QStringLiteral("Tahoma"), 8));
    mRedrawTimer.setSingleShot(true);
    mRedrawTimer.setInterval(0);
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
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

TFVGI::~TFVGI()
{
    mRenderer.stopAndWait();
    for (QFuture<void>& f : mJobs)
        f.waitForFinished();
}

// ---------------------------------------------------------------- layout

void TFVGI::buildUi()
{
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
    connect(Reset1, &QAction::triggered, Button2, &QPushButton::click);
    connect(SpeedButton_Undo, &QToolButton::clicked, this, &TFVGI::undo);
    connect(SpeedButton_Redo, &QToolButton::clicked, this, &TFVGI::redo);
    connect(Open1, &QAction::triggered, this, &TFVGI::Open1Click);
    connect(Zatvoriprojekt1, &QAction::triggered, this, &TFVGI::Zatvoriprojekt1Click);
    connect(Exit1, &QAction::triggered, this, &TFVGI::close);
    connect(CheckBox_RegionSelection, &QCheckBox::clicked, this, &TFVGI::CheckBox_RegionSelectionClick);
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
        mPracujemTimer.start();
    } else if (mVgi->imageCanvas().listObjectMapaCount() > 0 && !mIsPainted) {
        showLoadedMaps(true);
    }
    // Marking is offered exactly when the setting VyznacitParcelu is on (and the commands that
    // mark are there).
    Vynaiparcelu1->setEnabled(mCommands && CGlobalVar::instance().GetSettingVyznacitParcelu());
    // "Ostatné katastre" as the last run left it; the change draws nothing yet.
    CheckBox_RegionSelectionChecked = false;
    const ini::IniFile config(os::ProgramFolder::file(files::ConfigIni));
    if (config.exists()) {
        const bool all = config.value(QStringLiteral("OstatneKatastre"), QStringLiteral("value"),
                                      QStringLiteral("False")) == QLatin1String("True");
        if (CheckBox_RegionSelection->isChecked() != all) {
            CheckBox_RegionSelection->setChecked(all);
            CheckBox_RegionSelectionClick();
        }
    }
    CheckBox_RegionSelectionChecked = true;
    if (mCommands)
        mCommands->activated(*this);
}

void TFVGI::pracujemTick()
{
    static const char* const captions[] = {"Pracujem ...", "Pracujem ", "Pracujem .", "Pracujem .."};
    mPracujemStep = (mPracujemStep + 1) % 4;
    Panel_ImWorking->setText(QString::fromLatin1(captions[mPracujemStep]));
}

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

void TFVGI::closeEvent(QCloseEvent* e)
{
    FormClose();
    QDialog::closeEvent(e);
}

void TFVGI::done(int r)
{
    FormClose();
    QDialog::done(r);
}

void TFVGI::FormClose()
{
    if (mClosed)
        return;
    mClosed = true;
    mRedrawTimer.stop();
    Timer_KreslitImage2.stop();
    mRenderer.stopAndWait();
    if (mCommands)
        mCommands->closing(*this);
    mVgi->vrstvaVrstve().saveListToTxt();
    mVgi->dlznyVrstvy().saveListToTxt();
    // The maps open now are the ones the next start reopens: their paths go to the opened-maps
    // list, one a line; with none open the list goes.
    const QString opened = os::ProgramFolder::file(files::OpenedFileTxt);
    const QStringList paths = mVgi->openVgiSubor().getListVGIFilePath();
    if (paths.isEmpty()) {
        QFile::remove(opened);
    } else {
        QFile f(opened);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            for (const QString& p : paths)
                f.write(p.toUtf8() + "\r\n");
        }
    }
    mIsPainted = false;
    mVgi->imageCanvas().clearYminXminYmaxXmax();
}

// ---------------------------------------------------------------- loading maps

void TFVGI::Open1Click()
{
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFVGI.Open1Click"), [&] { loadMaps(true); });
}

void TFVGI::Zatvoriprojekt1Click()
{
    loadMaps(false);
}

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

void TFVGI::showLoadedMaps(bool fitCanvasToView)
{
    CImageCanvas& canvas = mVgi->imageCanvas();
    // The map list and the drawing size.
    {
        const QSignalBlocker block(ComboBox_DetailParcel);
        ComboBox_DetailParcel->clear();
        canvas.setBitmapWidth();
        canvas.setBitmapHeight();
        if (fitCanvasToView && canvas.getBitmapHeight() > 0 && canvas.getBitmapWidth() > 0) {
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
            ComboBox_DetailParcel->addItem(canvas.getMapaMeno(i));
            if (ComboBox_DetailParcel->count() > 0 && ComboBox_DetailParcel->currentIndex() < 0)
                ComboBox_DetailParcel->setCurrentIndex(0);
            if (mCommands)
                mCommands->mapaLoaded(*this, canvas.getObjektMapa(i));
        }
    }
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

void TFVGI::ensureIndexes()
{
    CImageCanvas& canvas = mVgi->imageCanvas();
    std::unordered_map<const TObjektMapa*, IndexEntry> kept;
    for (int i = 0; i < canvas.listObjectMapaCount(); ++i) {
        std::shared_ptr<TObjektMapa> mapa = canvas.objektMapaPtr(i);
        auto it = mIndexes.find(mapa.get());
        if (it != mIndexes.end()) {
            kept.emplace(mapa.get(), it->second);
            continue;
        }
        kept.emplace(mapa.get(), IndexEntry{mapa, nullptr});
        // Built on the pool; the map is read-only meanwhile (marks live outside the tree).
        std::shared_ptr<const TObjektMapa> readOnly = mapa;
        mJobs.push_back(QtConcurrent::run([this, readOnly] {
            auto index = std::make_shared<const MapIndex>(*readOnly);
            QMetaObject::invokeMethod(this, [this, readOnly, index] {
                auto it = mIndexes.find(readOnly.get());
                if (it != mIndexes.end() && !it->second.index)
                    it->second.index = index;
            }, Qt::QueuedConnection);
        }));
    }
    mIndexes = std::move(kept);
    std::erase_if(mJobs, [](const QFuture<void>& f) { return f.isFinished(); });
}

std::shared_ptr<const MapIndex> TFVGI::indexOf(const TObjektMapa& mapa) const
{
    auto it = mIndexes.find(&mapa);
    return it == mIndexes.end() ? nullptr : it->second.index;
}

// ---------------------------------------------------------------- view

double TFVGI::pixelsPerMM() const
{
    if (mPixelsPerMM > 0)
        return mPixelsPerMM;
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    const double dpi = s ? s->physicalDotsPerInchX() : 96.0;
    return dpi > 0 ? dpi / 25.4 : 96.0 / 25.4;
}

void TFVGI::setView(double xmax, double ymax, double xmin, double ymin)
{
    mBaseView = false;
    mVgi->onePXHowMuchCM().setPrepocitanaSuma(ymin, xmin, ymax, xmax, Image1->width(), Image1->height());
    mVgi->imageCanvas().setRozsahVykresu(ymin, xmin, ymax, xmax);
}

void TFVGI::setActualRozmery()
{
    core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFVGI.setActualRozmery"), [&] {
        COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
        t.setPrepocitanaSuma(t.getYmin(), t.getXmin(), t.getYmax(), t.getXmax(), Image1->width(), Image1->height());
        mVgi->option().setImageSize(Image1->height(), Image1->width());
    });
}

// The common tail of a navigation: record the view, hand it on and redraw.
void TFVGI::applyView()
{
    COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    t.addToListOfTRPoints(t.getYmin(), t.getXmin(), t.getYmax(), t.getXmax());
    setActualRozmery();
    updateHistoryButtons();
    startKreslit();
}

void TFVGI::basePosition()
{
    if (!mIsPainted)
        return;
    COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    t.setIndikatorPoslednejPolohe(0);
    setBaseView();
    applyView();
}

void TFVGI::setBaseView()
{
    const CImageCanvas::TPovodnyS u = mVgi->imageCanvas().povodneRozmery;
    // The union of the maps, widened on one axis to the view's proportions, so a map unit is as
    // long across as down and the map is not distorted.
    double ymin = u.Ymin, ymax = u.Ymax, xmin = u.Xmin, xmax = u.Xmax;
    const int w = Image1->width(), h = Image1->height();
    if (w > 0 && h > 0 && ymax > ymin && xmax > xmin) {
        const double perPx = std::max((ymax - ymin) / w, (xmax - xmin) / h);
        const double cy = (ymin + ymax) / 2, cx = (xmin + xmax) / 2;
        ymin = cy - perPx * w / 2;
        ymax = cy + perPx * w / 2;
        xmin = cx - perPx * h / 2;
        xmax = cx + perPx * h / 2;
    }
    setView(xmax, ymax, xmin, ymin);
    mBaseView = true;
}

bool TFVGI::zoomStep(bool in)
{
    if (!mIsPainted)
        return false;
    COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    const int w = Image1->width(), h = Image1->height();
    if (w <= 0 || h <= 0)
        return false;
    // 150 pixels' worth go at the top and at the bottom: a view of 300 pixels or less would turn
    // inside out.
    if (in && h <= 300)
        return false;
    const double a = double(w) / h;
    const double dY = t.getPrepocitanaSumaY() * 150 * a;
    const double dX = t.getPrepocitanaSumaX() * 150;
    // The map point under the cursor, X not rounded to whole units.
    const double py = t.getPointY(pointPicX);
    const double px = t.getPointXExact(pointPicY);
    const double s = in ? 1 : -1;
    const double ey = t.getYmax() - t.getYmin() - 2 * s * dY;
    const double ex = t.getXmax() - t.getXmin() - 2 * s * dX;
    if (in && (ey / w <= kMinUnitsPerPixel || ex / h <= kMinUnitsPerPixel))
        return false;
    // The new extent is placed so that the point stays exactly under the cursor's pixel (not
    // corrected by whole pixels, which drifts over many steps).
    const double ymax = py + pointPicX * (ey / w);
    const double xmax = px + (h - pointPicY) * (ex / h);
    setView(xmax, ymax, xmax - ex, ymax - ey);
    applyView();
    return true;
}

void TFVGI::pan(int button)
{
    if (!mIsPainted)
        return;
    COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    t.setIndikatorPoslednejPolohe(0);
    double ymin = t.getYmin(), ymax = t.getYmax(), xmin = t.getXmin(), xmax = t.getXmax();
    const double dy = 50 * t.getPrepocitanaSumaY(), dx = 50 * t.getPrepocitanaSumaX();
    switch (button) {
    case 1: ymin += dy; ymax += dy; break;
    case 3: ymin -= dy; ymax -= dy; break;
    case 4: xmin += dx; xmax += dx; break;
    case 2: xmin -= dx; xmax -= dx; break;
    default: return;
    }
    setView(xmax, ymax, xmin, ymin);
    applyView();
}

void TFVGI::undo()
{
    COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    if (mIsPainted && t.getIsIndikatorPoslednejPoloheLessListOfTRPointsCount())
        goToHistory(t.getIndikatorPoslednejPolohe() + 1);
    // at the oldest view: nothing (never the newest view instead)
}

void TFVGI::redo()
{
    COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    if (mIsPainted && t.getIndikatorPoslednejPolohe() > 0)
        goToHistory(t.getIndikatorPoslednejPolohe() - 1);
}

// Shows the view at the position of the history; nothing is recorded.
void TFVGI::goToHistory(int position)
{
    COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    t.setIndikatorPoslednejPolohe(position);
    const TRPoint v = t.getFromListOfTRPointsByPlaceNumber(position);
    setView(v.Xmax, v.Ymax, v.Xmin, v.Ymin);
    setActualRozmery();
    updateHistoryButtons();
    startKreslit();
}

void TFVGI::updateHistoryButtons()
{
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    SpeedButton_Undo->setEnabled(mIsPainted && t.getIsIndikatorPoslednejPoloheLessListOfTRPointsCount());
    SpeedButton_Redo->setEnabled(mIsPainted && t.getIndikatorPoslednejPolohe() > 0);
}

void TFVGI::setNavigation(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{btn1, btn2, btn3, btn4, Button2, Button_ZoomIn, Button_ZoomOut})
        w->setEnabled(on);
    if (on)
        updateHistoryButtons();
}

void TFVGI::FormResize()
{
    // "Hladať" serves the search of the map commands: enabled with them exactly when the setting
    // Hladat is on.
    Button_Hladat2->setEnabled(mCommands && CGlobalVar::instance().GetSettingHladat());
    if (!mIsPainted || Image1->width() <= 0 || Image1->height() <= 0)
        return;
    COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    t.setIndikatorPoslednejPolohe(0);
    // The base view stays the whole extent of the maps at the new size. Any other view keeps its
    // centre and its map units per pixel: a larger window shows more of the map rather than a
    // stretched one.
    const double sY = t.getPrepocitanaSumaY(), sX = t.getPrepocitanaSumaX();
    if (mBaseView) {
        setBaseView();
    } else if (sY > 0 && sX > 0) {
        const double cy = (t.getYmin() + t.getYmax()) / 2, cx = (t.getXmin() + t.getXmax()) / 2;
        const int w = Image1->width(), h = Image1->height();
        setView(cx + sX * h / 2, cy + sY * w / 2, cx - sX * h / 2, cy - sY * w / 2);
    }
    setActualRozmery();
    updateHistoryButtons();
    startKreslit();
}

QString TFVGI::scaleText() const
{
    // Map centimetres per centimetre of the screen: a screen centimetre is ppmm * 10 pixels, each
    // of them sY metres of the map across.
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    const double ppmm = pixelsPerMM();
    if (Image1->width() <= 0 || ppmm <= 0 || !(t.getPrepocitanaSumaY() > 0))
        return QStringLiteral(" [cm]");
    const double v = t.getPrepocitanaSumaY() * ppmm * 10 * 100;
    return QStringLiteral("1[cm]:") + fmt2(v) + QStringLiteral("[cm]");
}

void TFVGI::Label5DblClick()
{
    Edit_setScale->clear();
    Panel_SetScale->show();
    Edit_setScale->setFocus();
}

void TFVGI::Button_SetScaleClick()
{
    bool ok = false;
    const qint64 n = Edit_setScale->text().toLongLong(&ok);
    if (!ok) {
        dialogs::ui().warning(QStringLiteral("Mierka musí byť celé číslo od 1 do 10 000 000."));
        return;
    }
    setScale(n);
}

bool TFVGI::setScale(qint64 n)
{
    if (!mIsPainted)
        return false;
    if (n <= 0 || n > kMaxScale) {
        dialogs::ui().warning(QStringLiteral("Mierka musí byť celé číslo od 1 do 10 000 000."));
        return false;
    }
    COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    const int w = Image1->width(), h = Image1->height();
    const double ppmm = pixelsPerMM();
    if (w <= 0 || h <= 0 || !(ppmm > 0))
        return false;
    double cx = 0, cy = 0;
    mVgi->geoalg().getKetPontKozeppontja(t.getXmin(), t.getXmax(), t.getYmin(), t.getYmax(), cx, cy);
    // The inverse of the scale label: n map centimetres per screen centimetre across; down the
    // view keeps its proportion of units per pixel, so nothing is stretched.
    const double sY = n / (ppmm * 10 * 100);
    const double k = t.getPrepocitanaSumaY() > 0 && t.getPrepocitanaSumaX() > 0
        ? t.getPrepocitanaSumaX() / t.getPrepocitanaSumaY()
        : 1;
    const double eY = sY * w, eX = sY * k * h;
    setView(cx + eX / 2, cy + eY / 2, cx - eX / 2, cy - eY / 2);
    t.setIndikatorPoslednejPolohe(0);
    applyView();
    Panel_SetScale->hide();
    return true;
}

void TFVGI::CheckBox_RegionSelectionClick()
{
    const bool all = CheckBox_RegionSelection->isChecked();
    ComboBox_DetailParcel->setVisible(!all);
    Label2->setVisible(!all);
    try {
        ini::IniFile config(os::ProgramFolder::file(files::ConfigIni));
        config.setValue(QStringLiteral("OstatneKatastre"), QStringLiteral("value"),
                        all ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
    }
    if (mCommands)
        mCommands->fillInformationLabel(*this);
    if (CheckBox_RegionSelectionChecked)
        startKreslit();
}

QList<int> TFVGI::shownMaps() const
{
    QList<int> result;
    const CImageCanvas& canvas = mVgi->imageCanvas();
    const bool all = CheckBox_RegionSelection->isChecked();
    const QString chosen = ComboBox_DetailParcel->currentText();
    for (int i = 0; i < canvas.listObjectMapaCount(); ++i)
        if (all || canvas.getMapaMeno(i) == chosen)
            result << i;
    return result;
}

// ---------------------------------------------------------------- drawing

void TFVGI::startKreslit()
{
    if (mClosed)
        return;
    mRedrawTimer.start();
}

void TFVGI::marksChanged()
{
    mMarks.clear();
    startKreslit();
}

std::shared_ptr<const QHash<int, qint32>> TFVGI::marksOf(const std::shared_ptr<TObjektMapa>& mapa) const
{
    auto it = mMarks.find(mapa.get());
    if (it != mMarks.end())
        return it->second;
    auto marks = std::make_shared<QHash<int, qint32>>();
    const auto& objects = mapa->getObjektVrstvaList();
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i].getDlzny())
            marks->insert(int(i), objects[i].getGlobalColorVrstve());
    std::shared_ptr<const QHash<int, qint32>> result = marks->isEmpty() ? nullptr : marks;
    mMarks[mapa.get()] = result;
    return result;
}

DrawInput TFVGI::snapshot(bool reuse) const
{
    DrawInput in;
    in.view.transform = mVgi->onePXHowMuchCM();
    in.view.option = mVgi->option();
    const CImageCanvas& c = mVgi->imageCanvas();
    in.view.last = TRPoint{c.YMinSik.last, c.YMaxSik.last, c.XMinSik.last, c.XMaxSik.last};
    in.view.recent = TRPoint{c.YMinSik.recent, c.YMaxSik.recent, c.XMinSik.recent, c.XMaxSik.recent};
    in.view.skipDrawn = reuse;
    in.width = Image1->width();
    in.height = Image1->height();
    in.fontFamily = font().family();
    const TRPoint v{in.view.transform.getYmin(), in.view.transform.getYmax(), in.view.transform.getXmin(),
                    in.view.transform.getXmax()};
    for (int i : shownMaps()) {
        std::shared_ptr<TObjektMapa> m = c.objektMapaPtr(i);
        if (!mapMeetsView(*m, v))
            continue;
        in.maps.push_back(MapToDraw{m, indexOf(*m), marksOf(m)});
    }
    return in;
}

void TFVGI::startPass()
{
    if (mClosed || !mIsPainted)
        return;
    const int w = Image1->width(), h = Image1->height();
    if (w <= 0 || h <= 0)
        return;
    // The option's image size follows the view (the transform keeps its own).
    mVgi->option().setImageSize(h, w);
    // After a right-drag pan the pass adds to the shifted picture, but only when the picture
    // before it was whole; otherwise everything is drawn anew on white.
    const bool reuse = mReuseNext && !mRenderer.isRunning() && mBitmap.size() == QSize(w, h);
    QImage base(w, h, QImage::Format_RGB32);
    base.fill(Qt::white);
    if (reuse) {
        QPainter p(&base);
        p.drawImage(QPoint(shiftX, -shiftY), mBitmap);
    }
    mReuseNext = false;
    shiftX = shiftY = 0;
    const bool withSearch = Panel_hladat->isVisible();
    mRenderer.start(snapshot(reuse), base, withSearch);
}

void TFVGI::onPassFinished()
{
    Label5->setText(scaleText());
    updateOverviewRectangle();
    setNavigation(true);
    emit passFinished();
}

void TFVGI::drawOverview()
{
    if (mClosed || !CGlobalVar::instance().GetSettingUkazatMiesto())
        return;
    const CImageCanvas& c = mVgi->imageCanvas();
    const CImageCanvas::TPovodnyS u = c.povodneRozmery;
    const int w2 = Image_2->width(), h2 = Image_2->height();
    if (w2 <= 0 || h2 <= 0 || !(u.Ymax > u.Ymin) || !(u.Xmax > u.Xmin))
        return;
    // All maps over the union, drawn straight at the overview's size, every edge (no skip).
    DrawInput in;
    in.view.transform.setPrepocitanaSuma(u.Ymin, u.Xmin, u.Ymax, u.Xmax, w2, h2);
    in.view.option.setImageSize(h2, w2);
    in.width = w2;
    in.height = h2;
    const TRPoint v{u.Ymin, u.Ymax, u.Xmin, u.Xmax};
    for (int i = 0; i < c.listObjectMapaCount(); ++i) {
        std::shared_ptr<TObjektMapa> m = c.objektMapaPtr(i);
        if (mapMeetsView(*m, v))
            in.maps.push_back(MapToDraw{m, indexOf(*m), nullptr});
    }
    const quint64 generation = ++mOverviewGeneration;
    auto input = std::make_shared<const DrawInput>(std::move(in));
    mJobs.push_back(QtConcurrent::run([this, input, generation] {
        const std::atomic<bool> stop{false};
        LayerResult r = drawPolygons(*input, stop);
        QImage picture(r.image.size(), QImage::Format_RGB32);
        picture.fill(Qt::white);
        QPainter(&picture).drawImage(0, 0, r.image);
        QMetaObject::invokeMethod(this, [this, picture, generation] {
            if (generation != mOverviewGeneration || mClosed)
                return;
            Image_2->setPicture(picture);
            updateOverviewRectangle();
            emit overviewDrawn();
        }, Qt::QueuedConnection);
    }));
}

void TFVGI::updateOverviewRectangle()
{
    if (!CGlobalVar::instance().GetSettingUkazatMiesto()) {
        Image_2->setRectangle({});
        return;
    }
    const CImageCanvas::TPovodnyS u = mVgi->imageCanvas().povodneRozmery;
    if (!(u.Ymax - u.Ymin != 0) || !(u.Xmax - u.Xmin != 0))
        return;  // a union of one line or point has no rectangle
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    const double kx = Image_2->width() / (u.Ymax - u.Ymin);
    const double ky = Image_2->height() / (u.Xmax - u.Xmin);
    const QPoint tl(math::roundToInt((u.Ymax - t.getYmax()) * kx), math::roundToInt((t.getXmin() - u.Xmin) * ky));
    const QPoint tr = tl + QPoint(math::roundToInt(kx * (t.getPointY(0) - t.getPointY(Image1->width()))), 0);
    const QPoint br(tr.x(), tl.y() + math::roundToInt(ky * (t.getPointX(Image1->height()) - t.getPointX(0))));
    const QPoint bl(tl.x(), br.y());
    Image_2->setRectangle({tl, tr, br, bl});
}

// ---------------------------------------------------------------- mouse

void TFVGI::Image1MouseDown(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    if (e->button() == Qt::LeftButton) {
        CursorXPosition = p.x();
        CursorYPosition = p.y();
        isMouseLeftClicked = true;
        if (Meranievzdialenostinamape1->isChecked()) {
            if (leftClickCount == 0) {
                firstClickCursorXPosition = t.getPointX(p.y());
                firstClickCursorYPosition = t.getPointY(p.x());
            } else if (leftClickCount == 1) {
                secondClickCursorXPosition = t.getPointX(p.y());
                secondClickCursorYPosition = t.getPointY(p.x());
            }
            ++leftClickCount;
        }
    } else if (e->button() == Qt::RightButton) {
        CursorXPosition = p.x();
        CursorYPosition = p.y();
        isMouseRightClicked = true;
    }
}

QPoint TFVGI::zoomRectEnd(QPoint cursor) const
{
    int dx = cursor.x() - CursorXPosition;
    if (dx == 0)
        dx = 1;
    const double ratio = double(Image1->width()) / std::max(Image1->height(), 1);
    int dy = math::roundToInt(dx / ratio);
    if (dy == 0)
        dy = 1;
    return QPoint(CursorXPosition + dx, CursorYPosition + dy);
}

void TFVGI::Image1MouseMove(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    if (ColorBox1->hasFocus())
        Button_ZoomIn->setFocus();
    const bool measuring = Meranievzdialenostinamape1->isChecked();
    if (isMouseLeftClicked && mIsPainted && !measuring) {
        vybratPolygonRightClick = true;
        Image1->setOverlay(MapView::Overlay::ZoomRect, QPoint(CursorXPosition, CursorYPosition), zoomRectEnd(p));
    } else if (!isMouseLeftClicked && !isMouseRightClicked && measuring && leftClickCount == 1) {
        const QPoint first(t.getPicX(firstClickCursorYPosition), t.getPicY(firstClickCursorXPosition));
        Image1->setOverlay(MapView::Overlay::MeasureLine, first, p);
    } else if (isMouseRightClicked && mIsPainted) {
        vybratPolygonRightClick = false;
        shiftX = p.x() - CursorXPosition;
        shiftY = CursorYPosition - p.y();
        Image1->setOverlay(MapView::Overlay::Pan, QPoint(shiftX, -shiftY));
    } else if (mIsPainted) {
        vybratPolygonRightClick = false;
        Edit_CoordX->setText(QStringLiteral("X= ") + fmt2(t.getPointX(p.y())));
        Edit_CoordY->setText(QStringLiteral("Y= ") + fmt2(t.getPointY(p.x())));
        Edit_ShowUdaje->clear();
        if (CGlobalVar::instance().GetSettingHladat()) {
            mHladanie = getVrstvaText(p);
            if (mHladanie.isValid()) {
                const auto& texts = mHladanie.mapa->getObjektVrstvaList()[size_t(mHladanie.objekt)].getTextList();
                if (!texts.empty())
                    Edit_ShowUdaje->setText(texts.front().getText());
            }
        }
    }
    pointX = t.getPointX(p.y());
    pointY = t.getPointY(p.x());
    pointPicX = p.x();
    pointPicY = p.y();
}

void TFVGI::Image1MouseUp(QMouseEvent* e)
{
    const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
    const bool measuring = Meranievzdialenostinamape1->isChecked();
    if (e->button() == Qt::LeftButton && !measuring) {
        isMouseLeftClicked = false;
        Image1->setOverlay(MapView::Overlay::None);
        const QPoint end = vybratPolygonRightClick ? zoomRectEnd(QPoint(pointPicX, pointPicY))
                                                   : QPoint(CursorXPosition, CursorYPosition);
        const int left = std::min(CursorXPosition, end.x()), right = std::max(CursorXPosition, end.x());
        const int top = std::min(CursorYPosition, end.y()), bottom = std::max(CursorYPosition, end.y());
        const double ymax = t.getPointY(left), ymin = t.getPointY(right);
        const double xmin = t.getPointX(top), xmax = t.getPointX(bottom);
        const int w = Image1->width(), h = Image1->height();
        if (mIsPainted && w > 0 && h > 0 && (ymax - ymin) / w > kMinUnitsPerPixel
            && (xmax - xmin) / h > kMinUnitsPerPixel) {
            setView(xmax, ymax, xmin, ymin);
            applyView();
        }
        if (Panel_Stav->isVisible() && !vybratPolygonRightClick && mCommands) {
            const MapHit hit = getVrstvaText(e->position().toPoint());
            if (hit.isValid())
                mCommands->parcelClicked(*this, hit);
        }
    } else if (e->button() == Qt::LeftButton) {
        isMouseLeftClicked = false;
        if (leftClickCount >= 2) {
            Image1->setOverlay(MapView::Overlay::None);
            if (mCommands)
                mCommands->measured(*this, firstClickCursorYPosition, firstClickCursorXPosition,
                                    secondClickCursorYPosition, secondClickCursorXPosition);
            leftClickCount = 0;
        }
    } else if (e->button() == Qt::RightButton) {
        if (shiftX != 0 || shiftY != 0) {
            if (mIsPainted && isMouseRightClicked) {
                isMouseRightClicked = false;
                Image1->setOverlay(MapView::Overlay::None);
                mReuseNext = true;
                const double dY = t.getPrepocitanaSumaY() * shiftX, dX = t.getPrepocitanaSumaX() * shiftY;
                setView(t.getXmax() + dX, t.getYmax() + dY, t.getXmin() + dX, t.getYmin() + dY);
                COnePXHowMuchCM& tt = mVgi->onePXHowMuchCM();
                tt.addToListOfTRPoints(tt.getYmin(), tt.getXmin(), tt.getYmax(), tt.getXmax());
                updateHistoryButtons();
                // The pass starts from the shifted picture; keep the shift for it.
                const int sx = shiftX, sy = shiftY;
                startKreslit();
                shiftX = sx;
                shiftY = sy;
                return;
            }
        } else {
            isMouseRightClicked = false;
            const MapHit hit = getVrstvaText(e->position().toPoint());
            if (mCommands)
                mCommands->popupAboutToShow(*this, hit);
            PM_Image1->popup(Image1->mapToGlobal(e->position().toPoint()));
        }
    }
    shiftX = shiftY = 0;
}

void TFVGI::WMMouseWheel(QWheelEvent* e)
{
    if (!mIsPainted)
        return;
    const int delta = e->angleDelta().y();
    const QPoint p = e->position().toPoint();
    pointPicX = p.x();
    pointPicY = p.y();
    if (delta == 120)
        zoomStep(true);
    else if (delta == -120)
        zoomStep(false);
    e->accept();
}

MapHit TFVGI::getVrstvaText(QPoint pixel) const
{
    return core::withErrorContext(core::Context::MessageFirst, QStringLiteral("TFVGI.getVrstvaText"), [&] {
        const COnePXHowMuchCM& t = mVgi->onePXHowMuchCM();
        // The exact map point: the coordinate boxes round X to whole units, a hit test does not.
        const double y = t.getPointY(pixel.x());
        const double x = t.getPointXExact(pixel.y());
        const CImageCanvas& c = mVgi->imageCanvas();
        MapHit hit;
        for (int i : shownMaps()) {
            std::shared_ptr<TObjektMapa> m = c.objektMapaPtr(i);
            if (y < m->getMinY() || y > m->getMaxY() || x < m->getMinX() || x > m->getMaxX())
                continue;
            std::shared_ptr<const MapIndex> index = indexOf(*m);
            // Until its index is built a map is searched through a temporary one.
            std::unique_ptr<MapIndex> temporary;
            if (!index)
                temporary = std::make_unique<MapIndex>(*m);
            const MapIndex& idx = index ? *index : *temporary;
            const int found = idx.parcelAt(*m, y, x);
            if (found >= 0)
                hit = MapHit{m, found};
        }
        return hit;
    });
}
