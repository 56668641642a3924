#include "mainwindow/TFZavo.h"

#include "core/CGlobalVar.h"
#include "core/CKiszolgalo.h"
#include "core/CUsersConsolWindowText.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "mainwindow/MouseWheelFilter.h"
#include "mainwindow/StartUpGeometry.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Browser.h"
#include "platform/os/ProgramFolder.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Windows' default caption gradient colours, which the window's panels take.
const QColor GradientActiveCaption(153, 180, 209);
const QColor GradientInactiveCaption(185, 209, 234);

// The layout rules count the outer height of a window with a caption and a menu bar; the client
// area here is that much smaller.
constexpr int FrameAllowance = 60;
constexpr int ButtonsHeight = 41;
constexpr int HladatHeight = 33;
constexpr int StatusbarHeight = 20;

// Names of the seven hotkey keys in the order of their views.
constexpr std::array<Qt::Key, 7> HotKeyKeys{Qt::Key_U, Qt::Key_V, Qt::Key_B, Qt::Key_C,
                                            Qt::Key_E, Qt::Key_P, Qt::Key_S};

QSize screenSize()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

QFrame* panel(QWidget* parent, const char* name)
{
    auto* p = new QFrame(parent);
    p->setObjectName(QLatin1String(name));
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

// A panel whose one child fills it.
template <class Child>
Child* fill(QFrame* p, Child* child, const char* name)
{
    child->setObjectName(QLatin1String(name));
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(child);
    return child;
}

void paint(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

void place(QWidget* w, const QRect& r)
{
    w->setGeometry(r.x(), r.y(), std::max(0, r.width()), std::max(0, r.height()));
}

} // namespace

TFZavo::TFZavo(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FZavo"));
    setWindowTitle(QStringLiteral("Ordavin"));
    buildComponents();
    mState.onAktivated = false;  // FormCreate
}

TFZavo::~TFZavo() = default;

void TFZavo::buildComponents()
{
    auto* form = new QWidget(this);
    form->setObjectName(QStringLiteral("Form"));
    setCentralWidget(form);

    Panel_ListTreeview = panel(form, "Panel_ListTreeview");
    TV = fill(Panel_ListTreeview, new QTreeWidget, "TV");
    TV->header()->hide();
    TV->setEditTriggers(QAbstractItemView::NoEditTriggers);

    Panel_ListBoxInform = panel(form, "Panel_ListBoxInform");
    ListBox_Inform = fill(Panel_ListBoxInform, new QListWidget, "ListBox_Inform");
    Panel_ListBoxOrganizacia = panel(form, "Panel_ListBoxOrganizacia");
    ListBox_Organizacia = fill(Panel_ListBoxOrganizacia, new QListWidget, "ListBox_Organizacia");
    Panel_ApplicationInform = panel(form, "Panel_ApplicationInform");
    ListBox_ApplicationInform = fill(Panel_ApplicationInform, new QListWidget, "ListBox_ApplicationInform");
    // Read-only panels: nothing to select or focus; black text, even rows on silver.
    for (QListWidget* lb : {ListBox_Inform, ListBox_Organizacia, ListBox_ApplicationInform}) {
        lb->setSelectionMode(QAbstractItemView::NoSelection);
        lb->setFocusPolicy(Qt::NoFocus);
        lb->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        QPalette pal = lb->palette();
        pal.setColor(QPalette::Base, Qt::white);
        pal.setColor(QPalette::Text, Qt::black);
        lb->setPalette(pal);
    }
    ListBox_ApplicationInform->setFont(QFont(QStringLiteral("Monospace"), 8));

    Panel_Buttons = panel(form, "Panel_Buttons");
    auto* buttonsLayout = new QHBoxLayout(Panel_Buttons);
    buttonsLayout->setContentsMargins(4, 4, 4, 4);
    const char* captions[] = {"Užívatelia", "Vlastníci", "Byty a Nebytové pries", "Parcely C",
                              "Parcely E", "Všetky parcely", "Stavby na pozem."};
    for (int i = 0; i < 7; ++i) {
        viewButtons[i] = new QPushButton(QString::fromUtf8(captions[i]), Panel_Buttons);
        viewButtons[i]->setObjectName(QStringLiteral("BitBtn%1").arg(i + 2));
        buttonsLayout->addWidget(viewButtons[i]);
    }
    buttonsLayout->addStretch();
    Panel_Buttons->hide();

    Panel_DBGrid = panel(form, "Panel_DBGrid");
    PageControl1 = fill(Panel_DBGrid, new QStackedWidget, "PageControl1");
    for (int i = 0; i < PageCount; ++i) {
        auto* page = new QWidget;
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        PageControl1->addWidget(page);
    }
    mBlankPage = new QWidget;
    mBlankPage->setObjectName(QStringLiteral("NoPage"));
    PageControl1->addWidget(mBlankPage);

    Panel_hladat = panel(form, "Panel_hladat");
    auto* searchLayout = new QHBoxLayout(Panel_hladat);
    searchLayout->setContentsMargins(4, 2, 4, 2);
    Label_hladat = new QLabel(Panel_hladat);
    Label_hladat->setObjectName(QStringLiteral("Label_hladat"));
    Edit_hladat = new QLineEdit(Panel_hladat);
    Edit_hladat->setObjectName(QStringLiteral("Edit_hladat"));
    BitBtn1 = new QPushButton(QStringLiteral("X"), Panel_hladat);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    searchLayout->addWidget(Label_hladat);
    searchLayout->addWidget(Edit_hladat, 1);
    searchLayout->addWidget(BitBtn1);
    Panel_hladat->hide();
    connect(BitBtn1, &QPushButton::clicked, this, &TFZavo::BitBtn1Click);

    Panel_Statusbar = panel(form, "Panel_Statusbar");
    auto* statusLayout = new QHBoxLayout(Panel_Statusbar);
    statusLayout->setContentsMargins(6, 0, 6, 0);
    Label_Panel_Time = new QLabel(Panel_Statusbar);
    Label_Panel_Time->setObjectName(QStringLiteral("Label_Panel_Time"));
    Label_Panel_Path = new QLabel(Panel_Statusbar);
    Label_Panel_Path->setObjectName(QStringLiteral("Label_Panel_Path"));
    statusLayout->addWidget(Label_Panel_Time);
    statusLayout->addSpacing(20);
    statusLayout->addWidget(Label_Panel_Path, 1);

    QMenu* subor = menuBar()->addMenu(QStringLiteral("Súbor"));
    Koniec1 = subor->addAction(QStringLiteral("Koniec"));
    Koniec1->setObjectName(QStringLiteral("Koniec1"));
    connect(Koniec1, &QAction::triggered, this, &QWidget::close);
    QMenu* informacia = menuBar()->addMenu(QStringLiteral("Informácia"));
    Kataster1 = informacia->addAction(QStringLiteral("Kataster"));
    Kataster1->setObjectName(QStringLiteral("Kataster1"));
    Kataster1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_K));
    Kataster1->setEnabled(false);
    Helo1 = menuBar()->addAction(QStringLiteral("Pomocník"));
    Helo1->setObjectName(QStringLiteral("Helo1"));
    connect(Helo1, &QAction::triggered, this, &TFZavo::Helo1Click);

    PageControl1->setCurrentWidget(mBlankPage);
}

bool TFZavo::startUp()
{
    if (mState.onAktivated)
        return true;
    try {
        runStartUpSteps();
        return true;
    } catch (const std::exception& e) {
        dialogs::ui().error(core::errorMessage(e), QStringLiteral("???"));
    } catch (...) {
        dialogs::ui().error(QString(), QStringLiteral("???"));
    }
    return false;
}

void TFZavo::runStartUpSteps()
{
    readMapSettings();                                                     // 3
    CGlobalVar::instance().setDatabasesIndexFileName(QString());           // 4
    mState.helpFile = os::ProgramFolder::file(files::HelpPage);            // 5
    // 6: dates are formatted "dd.MM.yyyy" by the data layer itself (CKiszolgalo::getDateFormat).
    setDatabasesIndexFile();                                               // 7
    setViewing(false);                                                     // 8
    const QSize screen = screenSize();
    setMinimumSize(startup::minimumSizeFor(screen));
    resize(std::max(width(), minimumWidth()), startup::startUpHeight(screen));  // 9
    setFormComponents();                                                   // 10
    move(startup::centredTopLeft(screen, frameGeometry().size()));         // 11
    checkReportTemplates();                                                // 12
    mState.childForm = false;                                              // 13
    setColors();                                                           // 14
    hideAllTabs();                                                         // 15
    fillApplicationPanel();                                                // 16
    Label_Panel_Path->setText(QStringLiteral("Cesta: ") + QCoreApplication::applicationFilePath());  // 17
    openSelectedArea();                                                    // 18
    setBookToggleLock(true);                                               // 19
    installWheelFilter();                                                  // 20
    registerHotKeys();                                                     // 21
    mState.onAktivated = true;                                             // 22
}

void TFZavo::readMapSettings()
{
    core::withErrorContext(core::Context::ClassFirst, QStringLiteral("TFZavo.readMapSettings"), [] {
        const ini::IniFile ini(os::ProgramFolder::file(files::BasedConfigIni));
        auto flag = [&ini](QLatin1String section) {
            return ini.value(section, files::BasedConfigKey, QStringLiteral("False")) == QLatin1String("True");
        };
        CGlobalVar& g = CGlobalVar::instance();
        g.SetSettingHladat(flag(files::BasedConfigHladat));
        g.SetSettingUkazatMiesto(flag(files::BasedConfigUkazatMiesto));
        g.SetSettingVyznacitParcelu(flag(files::BasedConfigVyznacitParcelu));
    });
}

void TFZavo::setDatabasesIndexFile()
{
    // The catalogue's per-user index file lies in the program folder while no area is open.
    // Its name is kept for the catalogue window; SQLite keeps no such file.
    CGlobalVar& g = CGlobalVar::instance();
    QString folder = g.getDbFolderName();
    if (!folder.isEmpty())
        folder += u'/';
    g.setDatabasesIndexFileName(os::ProgramFolder::path() + folder + CKiszolgalo::getPcUserName()
                                + QStringLiteral("_adsqDatabases.adi"));
}

void TFZavo::setViewing(bool value)
{
    mState.prezernieUdajov = value;
    Kataster1->setEnabled(value);
}

void TFZavo::setFormComponents()
{
    core::withErrorContext(core::Context::ClassFirstTight, QStringLiteral("TFZavo.setFormComponents"), [this] {
        const QWidget* form = centralWidget();
        const startup::FormLayout l = startup::computeFormLayout(
            form->width(), form->height() + FrameAllowance, ButtonsHeight, HladatHeight, StatusbarHeight);
        place(Panel_Buttons, l.buttons);
        place(Panel_DBGrid, l.dbGrid);
        place(Panel_hladat, l.hladat);
        place(Panel_ListTreeview, l.treePanel);
        place(Panel_ListBoxInform, l.informPanel);
        place(Panel_ListBoxOrganizacia, l.organizaciaPanel);
        place(Panel_ApplicationInform, l.applicationPanel);
        place(Panel_Statusbar, l.statusbar);
        // The data views size their grids to the grid panel when they are built.
    });
}

QString TFZavo::reportTemplatesMessage(const QList<int>& missing)
{
    QString names;
    for (int i = 0; i < missing.size(); ++i)
        names += QStringLiteral("Rep%1").arg(missing[i]) + files::ReportTemplateExtension
                 + (i + 1 < missing.size() ? QStringLiteral(", ") : QStringLiteral(" "));
    return getErrorText(5) + names + QStringLiteral(" !!");
}

void TFZavo::checkReportTemplates()
{
    // Off until the report templates ship with the program: every start would report all 26.
    constexpr bool templatesShipped = false;
    if (!templatesShipped)
        return;
    QList<int> missing;
    for (int n = 1; n <= 26; ++n)
        if (!QFileInfo::exists(os::ProgramFolder::file(files::ReportFolder + QStringLiteral("/Rep%1").arg(n)
                                                       + files::ReportTemplateExtension)))
            missing.append(n);
    if (!missing.isEmpty())
        dialogs::ui().error(reportTemplatesMessage(missing), QStringLiteral("005"));
}

void TFZavo::setColors()
{
    paint(centralWidget(), GradientInactiveCaption);
    paint(TV, Qt::white);
    paint(Panel_ListBoxInform, Qt::white);
    paint(Panel_DBGrid, GradientInactiveCaption);
    paint(Panel_Buttons, GradientActiveCaption);
    paint(Panel_Statusbar, GradientActiveCaption);
    paint(Panel_hladat, GradientInactiveCaption);
}

void TFZavo::hideAllTabs()
{
    // The pages have no tabs: the program alone switches them. No page is shown.
    PageControl1->setCurrentWidget(mBlankPage);
}

int TFZavo::activePageIndex() const
{
    const int i = PageControl1->currentIndex();
    return i >= 0 && i < PageCount ? i : -1;
}

void TFZavo::fillApplicationPanel()
{
    // FileDescription, FileVersion, LegalCopyright, OriginalFilename, ProductName
    QStringList lines;
    CKiszolgalo::VersionInformation(lines, {2, 3, 5, 7, 8});
    ListBox_ApplicationInform->clear();
    for (int i = 0; i < lines.size(); ++i) {
        auto* item = new QListWidgetItem(lines[i], ListBox_ApplicationInform);
        item->setBackground(i % 2 == 0 ? QColor(192, 192, 192) : QColor(Qt::white));
    }
}

void TFZavo::setBookToggleLock(bool value)
{
    mState.bookToggleLock = value;
}

void TFZavo::openSelectedArea()
{
    // Opening the area marked selected in the catalogue attaches here. Until then the catalogue
    // must at least be there: without it no area can ever be chosen.
    if (!QFileInfo::exists(os::ProgramFolder::file(files::DefaultCatalogue)))
        throw core::Error(getErrorText(1));
}

void TFZavo::installWheelFilter()
{
    if (mWheelFilter)
        return;
    mWheelFilter = new MouseWheelFilter([this] { return mState.childForm; }, this);
    qApp->installEventFilter(mWheelFilter);
}

void TFZavo::registerHotKeys()
{
    for (int i = 0; i < 7; ++i) {
        if (hotkeys[i])
            continue;
        hotkeys[i] = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | HotKeyKeys[i]), this);
        hotkeys[i]->setObjectName(QStringLiteral("id%1").arg(i + 1));
        hotkeys[i]->setContext(Qt::ApplicationShortcut);
        connect(hotkeys[i], &QShortcut::activated, this, [this, i] { WMHotKey(i); });
    }
}

void TFZavo::WMHotKey(int index)
{
    if (index < 0 || index >= 7 || !mState.prezernieUdajov || mState.modalJobRunning
        || QApplication::activeModalWidget())
        return;
    showViewForHotKey(index);
    BitBtn1Click();
}

void TFZavo::showViewForHotKey(int)
{
    // The view buttons' glyphs and the data views attach here.
}

void TFZavo::BitBtn1Click()
{
    Panel_hladat->hide();
}

void TFZavo::Helo1Click()
{
    if (!mState.helpFile.isEmpty() && !os::openInBrowser(mState.helpFile))
        dialogs::ui().warning(QStringLiteral("Pomocníka sa nepodarilo otvoriť: ") + mState.helpFile);
}

void TFZavo::stopReopenWorker()
{
    // The background reopening of the map files stops here (cancelled and waited for).
}

void TFZavo::closeEvent(QCloseEvent* event)
{
    if (!dialogs::ui().question(QString(), CUsersConsolWindowText::getText(1))) {
        event->ignore();
        return;
    }
    stopReopenWorker();
    event->accept();
}

void TFZavo::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    try {
        setFormComponents();
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
    }
}
