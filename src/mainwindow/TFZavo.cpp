/*
 * Builds the main window from code, ties its menu, navigation tree, view buttons and hot keys to
 * actions, and runs the steps that make it ready for use. Menu actions and tree double-clicks pass
 * through runCommand, which looks the handler up in the shared CommandRegistry; view buttons and
 * hot keys go to showView directly. Both routes stop at mState.prezernieUdajov when an area is
 * needed but not being viewed. The constructor creates the widgets and registers the features;
 * startUp then sizes the window, opens the area and sets onAktivated last. Panel positions come
 * from startup::computeFormLayout, applied anew at each resize.
 */
#include "mainwindow/TFZavo.h"

#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/CKiszolgalo.h"
#include "core/Colors.h"
#include "core/CUsersConsolWindowText.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "mainwindow/BookImages.h"
#include "mainwindow/ControlGrid.h"
#include "mainwindow/InformPanelDelegate.h"
#include "mainwindow/MainMenu.h"
#include "mainwindow/MouseWheelFilter.h"
#include "mainwindow/StartUpGeometry.h"
#include "mainwindow/ViewSearchSort.h"
#include "mainwindow/ViewsFileCheck.h"
#include "database/AreaInformation.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/Browser.h"
#include "platform/os/ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QFutureWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Windows' default caption gradient colours, which the window's panels take.
const QColor GradientActiveCaption = colors::GradientActiveCaption;
const QColor GradientInactiveCaption = colors::GradientInactiveCaption;

// The layout rules count the outer height of a window with a caption and a menu bar; the client
// area here is that much smaller.
constexpr int FrameAllowance = 60;
// The grid panel gets what these heights leave over. A form 708 high counts as 768 with
// FrameAllowance, so the grid panel is 768 - 41 - 33 - 20 - 53 = 621 high.
constexpr int ButtonsHeight = 41;
constexpr int HladatHeight = 33;
constexpr int StatusbarHeight = 20;

// Settings.ini: the visible button panel, and the address of the update page (ours, empty by
// default).
const QLatin1String ZobrazitSection("Zobrazit");
const QLatin1String ValueKey("Value");
const QLatin1String UpdateSection("Aktualizacie");
const QLatin1String UpdateAddressKey("Adresa");

constexpr int GlyphSize = 20;
constexpr int BookImageSize = 20;

// Without a primary screen the rules work on 1024 x 768, which gives a minimum size of 768 x 576
// and a start height of 576.
QSize screenSize()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().size() : QSize(1024, 768);
}

// The frame joins no layout of its parent, so it has no useful place or size until
// setFormComponents sets its geometry.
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
    // The child is created without a parent. Adding it to the layout installed on p makes p its
    // parent, and from then on p deletes it.
    child->setObjectName(QLatin1String(name));
    auto* l = new QVBoxLayout(p);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(child);
    return child;
}

// Window and Base are both set because plain frames draw their ground with the first and item
// views such as TV with the second. A child widget paints its Window colour only with
// autoFillBackground on.
void paint(QWidget* w, const QColor& color)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, color);
    pal.setColor(QPalette::Base, color);
    w->setPalette(pal);
    w->setAutoFillBackground(true);
}

// Negative sizes become 0. In a window 240 wide the button panel is 240 - 203 = 37 wide, and the
// title label, 46 narrower, would come to -9.
void place(QWidget* w, const QRect& r)
{
    w->setGeometry(r.x(), r.y(), std::max(0, r.width()), std::max(0, r.height()));
}

} // namespace

TFZavo::TFZavo(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FZavo"));
    setWindowTitle(QStringLiteral("Ordavin"));
    // Must exist before buildComponents, which already stores the window's own commands in it
    // through registerCommands.
    mRegistry = new CommandRegistry(this);
    mSession = new AreaSession(this);
    mViewsCheck = new ViewsFileCheck(this);
    connect(mViewsCheck, &ViewsFileCheck::damaged, this, &TFZavo::viewsFileDamaged);
    mAreaFigures = new QFutureWatcher<AreaFigures>(this);
    connect(mAreaFigures, &QFutureWatcherBase::finished, this, &TFZavo::areaFiguresRead);
    // Comes first among the build steps: the data views, page buttons and search wiring that
    // follow rely on the pages, buttons and searchSort made here.
    buildComponents();
    buildDataViews();
    buildViewPageButtons();
    connectSession();
    registerSearchSort();
    mState.onAktivated = false;  // FormCreate
    // The features attach here, each with one register call of its own file TFZavo<Feature>.cpp.
    registerMap();
    registerOwnerChange();
    registerWindows();
    registerPrints();
    // The popups, page buttons and enabled states are built once for all of the above, and anew
    // whenever something registers later.
    buildRecordActions();
    updateCommandStates();
    // The registry's signals are connected after the registrations above, so those do not set off
    // a rebuild apiece. A command registered later refreshes the menu, tree and buttons by itself.
    connect(mRegistry, &CommandRegistry::commandsChanged, this, &TFZavo::updateCommandStates);
    connect(mRegistry, &CommandRegistry::recordActionsChanged, this, &TFZavo::buildRecordActions);
}

// The area is closed in the destructor's body, while the members and child widgets still exist; Qt
// deletes the children only afterwards, in the base class.
TFZavo::~TFZavo()
{
    closeArea();
}

// Creates the widgets without placing them; setFormComponents does that. The order matters towards
// the end: the tree nodes, menu actions and view buttons must all be there before
// updateCommandStates goes through them.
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

    // A view does not take ownership of its delegate, so each list is made the parent and deletes
    // its own.
    for (QListWidget* lb : {ListBox_Inform, ListBox_ApplicationInform})
        lb->setItemDelegate(new InformPanelDelegate(lb));

    Panel_Buttons = panel(form, "Panel_Buttons");
    auto* buttonsLayout = new QHBoxLayout(Panel_Buttons);
    buttonsLayout->setContentsMargins(4, 4, 4, 4);
    for (const dataviews::DataViewDef& v : dataviews::dataViews()) {
        auto* button = new QPushButton(QString::fromUtf8(v.buttonCaption), Panel_Buttons);
        // The numbers start at 2 for a view of value 0, since BitBtn1 is the button that closes
        // the search panel.
        button->setObjectName(QStringLiteral("BitBtn%1").arg(int(v.view) + 2));
        button->setIconSize(QSize(GlyphSize, GlyphSize));
        buttonsLayout->addWidget(button);
        connect(button, &QPushButton::clicked, this, [this, view = v.view] { showView(view); });
        viewButtons[v.view] = button;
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
    // Added after the numbered pages, so its index equals PageCount. activePageIndex relies on
    // this to report -1 while the blank page is up.
    mBlankPage = new QWidget;
    mBlankPage->setObjectName(QStringLiteral("NoPage"));
    PageControl1->addWidget(mBlankPage);

    Panel_hladat = panel(form, "Panel_hladat");
    auto* searchLayout = new QHBoxLayout(Panel_hladat);
    searchLayout->setContentsMargins(4, 2, 4, 2);
    searchLayout->setSpacing(10);  // Edit_hladat stands 10 pixels right of its label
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

    // The title of the view in use and the book image share the place of the button panel,
    // which covers them while it is shown.
    Image_BookImage = new QToolButton(form);
    Image_BookImage->setObjectName(QStringLiteral("Image_BookImage"));
    Image_BookImage->setAutoRaise(true);
    Image_BookImage->setIconSize(QSize(BookImageSize, BookImageSize));
    Label_WhatSelected = new QLabel(form);
    Label_WhatSelected->setObjectName(QStringLiteral("Label_WhatSelected"));
    QFont titleFont = Label_WhatSelected->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    Label_WhatSelected->setFont(titleFont);
    Label_WhatSelected->hide();
    CheckBox_RichTlac = new QCheckBox(form);
    CheckBox_RichTlac->setObjectName(QStringLiteral("CheckBox_RichTlac"));
    CheckBox_RichTlac->hide();
    connect(CheckBox_RichTlac, &QCheckBox::toggled, this, &TFZavo::CheckBox_RichTlacClick);
    // Siblings created later lie on top of earlier ones. Without raising it, the panel would show
    // the book image and the title over its buttons.
    Panel_Buttons->raise();

    MainMenu menu;
    menu.build(menuBar());
    VGISbor1 = menu.VGISbor1;
    Openwebpage1 = menu.Openwebpage1;
    Koniec1 = menu.Koniec1;
    Organizcie1 = menu.Organizcie1;
    Diakritika1 = menu.Diakritika1;
    Kataster1 = menu.Kataster1;
    Oprograme1 = menu.Oprograme1;
    SpeedButtons1 = menu.SpeedButtons1;
    Helo1 = menu.Helo1;
    // While this list is empty updateCommandStates returns at once, so it has to be filled before
    // the call further down.
    mMenuActions = menu.actions();
    for (QAction* a : mMenuActions)
        connect(a, &QAction::triggered, this, [this, a] { runCommand(MainMenu::commandOf(a)); });

    Timer_TimeUpdate = new QTimer(this);
    Timer_TimeUpdate->setObjectName(QStringLiteral("Timer_TimeUpdate"));
    Timer_TimeUpdate->setInterval(1000);
    connect(Timer_TimeUpdate, &QTimer::timeout, this, &TFZavo::Timer_TimeUpdateTimer);
    // The first call fills the label and also starts the timer, which the lines above only set up.
    Timer_TimeUpdateTimer();

    ViewSearchSort::SearchPanel search;
    search.panel = Panel_hladat;
    search.label = Label_hladat;
    search.edit = Edit_hladat;
    search.viewTitle = Label_WhatSelected;
    search.activePage = [this] { return activePageIndex(); };
    searchSort = new ViewSearchSort(std::move(search), mState, this);
    // A view that cannot be read from a reused file whose check finds it damaged shows no error:
    // the file is built anew.
    searchSort->setLoadFailureHandled([this] { return mViewsCheck && mViewsCheck->waitForDamage(); });
    buildNavigation();
    registerCommands();
    updateCommandStates();
    setViewButtonGlyphs(std::nullopt);
    setBookImage();
    PageControl1->setCurrentWidget(mBlankPage);
}

void TFZavo::buildNavigation()
{
    navigation::build(TV);
    TV->setExpandsOnDoubleClick(true);
    // Node texts are shown whole (their blanks align the key names); the tree scrolls sideways.
    TV->setIndentation(14);
    // A stretched last section overrides its resize mode. With the stretching left on, the tree's
    // single column would keep to the width of the view, and long node texts could not be scrolled
    // to.
    TV->header()->setStretchLastSection(false);
    TV->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TV->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    connect(TV, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { TVDblClick(item); });
    connect(TV, &QTreeWidget::itemExpanded, this, [this] { navigation::refreshImages(TV); });
    connect(TV, &QTreeWidget::itemCollapsed, this, [this] { navigation::refreshImages(TV); });
}

// Stores a handler for each command; nothing runs until runCommand asks for it. Commands that get
// no handler here or from a feature stay disabled in the menu and the tree.
void TFZavo::registerCommands()
{
    // The window's own commands; the features register theirs.
    for (const viewtables::DataViewIdentity& v : viewtables::dataViewIdentities())
        setCommandHandler(navigation::viewCommand(v.view), [this, view = v.view] { showView(view); });
    setCommandHandler(Command::ChangeArea, [this] { changeArea(); });
    setCommandHandler(Command::SelectOrganisation, [this] { Organizcie1Click(); });
    setCommandHandler(Command::AreaInformation, [this] { showInformation(); });
    setCommandHandler(Command::About, [this] { showAbout(); });
    setCommandHandler(Command::Close, [this] { close(); });
    setCommandHandler(Command::UpdateCheck, [this] { Openwebpage1Click(); });
    setCommandHandler(Command::ToggleButtons, [this] { SpeedButtons1Click(); });
    setCommandHandler(Command::Help, [this] { Helo1Click(); });
    UpdateHooks updates;
    updates.runImport = [this](const areaupdate::ImportJob& job) { return runImportWindow(job); };
    updates.loadViews = [this] { loadViews(); };
    updates.showInformation = [this] { showInformation(); };
    setUpdateHooks(updates);
}

void TFZavo::setCommandHandler(Command command, std::function<void()> handler)
{
    mRegistry->setCommand(command, std::move(handler));
}

// A command without a handler is disabled in the menu, the tree and the view buttons. The need for
// an area greys only menu actions: a tree node for such a command stays enabled with no area
// viewed, and its double-click ends without effect in runCommand. Nodes with Command::None are not
// disabled here.
void TFZavo::updateCommandStates()
{
    if (!TV || mMenuActions.isEmpty())
        return;  // still building
    // Each node that changes would have the tree measure all its nodes again for the width of
    // its column: it is measured once, after the walk.
    QHeaderView* header = TV->header();
    header->setSectionResizeMode(0, QHeaderView::Fixed);
    // A std::function rather than plain auto, because the lambda calls itself for the child nodes.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        const auto command = Command(item->data(0, navigation::CommandRole).toInt());
        const bool disabled = command != Command::None && !hasCommand(command);
        if (item->isDisabled() != disabled)
            item->setDisabled(disabled);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < TV->topLevelItemCount(); ++i)
        walk(TV->topLevelItem(i));
    // Going back to ResizeToContents makes the header measure the column once for all the changes
    // made in the walk.
    header->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    for (QAction* a : mMenuActions) {
        const Command command = MainMenu::commandOf(a);
        a->setEnabled(hasCommand(command) && (!navigation::needsArea(command) || mState.prezernieUdajov));
    }
    for (const viewtables::DataViewIdentity& v : viewtables::dataViewIdentities())
        viewButtons[v.view]->setEnabled(hasCommand(navigation::viewCommand(v.view)));
}

// Runs the handler of a menu or tree command. The conditions are tested again here, as a tree node
// may be enabled while no area is viewed.
void TFZavo::runCommand(Command command)
{
    // A copy of the handler, so the function being run stays alive even if it registers another
    // one for the same command.
    const std::function<void()> handler = mRegistry->command(command);
    if (command == Command::None || !handler)
        return;
    if (navigation::needsArea(command) && !mState.prezernieUdajov)
        return;
    // Sent only once the command is certain to run, and before its handler does anything.
    emit commandStarted(command);
    // This is reached from Qt signals, and an exception must not travel through Qt's event loop.
    // The failure is shown and the window goes on working.
    try {
        handler();
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
    }
}

// Nodes that carry Command::None get as far as runCommand, which returns without doing anything.
void TFZavo::TVDblClick(QTreeWidgetItem* item)
{
    if (!item || item->isDisabled())
        return;
    runCommand(Command(item->data(0, navigation::CommandRole).toInt()));
}

// View commands, view buttons and hot keys all end here. If showDataView returns false, the search
// panel and the button glyphs stay as they were; after a success the search panel left from the
// previous view is hidden and the open book moves to the new view's button.
void TFZavo::showView(viewtables::DataView view)
{
    if (!mState.prezernieUdajov)
        return;
    if (!showDataView(view))
        return;
    BitBtn1Click();
    setViewButtonGlyphs(view);
}

// An empty optional equals no view, so nullopt gives every button the closed book. The two icons
// are made on the first call and reused.
void TFZavo::setViewButtonGlyphs(std::optional<viewtables::DataView> view)
{
    mOpenBook = view;
    static const QIcon open(bookimages::openBook(GlyphSize));
    static const QIcon closed(bookimages::closedBook(GlyphSize));
    for (const viewtables::DataViewIdentity& v : viewtables::dataViewIdentities())
        viewButtons[v.view]->setIcon(v.view == view ? open : closed);
}

// isHidden is true only for a grid hidden itself, not for one on a page that is not current, so
// visibility of the window or page plays no part. The null test is needed because buildComponents
// calls this before buildDataViews has run.
void TFZavo::setBookImage()
{
    const bool anyShown = std::any_of(grids.begin(), grids.end(),
                                      [](const QWidget* grid) { return grid && !grid->isHidden(); });
    Image_BookImage->setIcon(anyShown ? bookimages::openBook(BookImageSize) : bookimages::closedBook(BookImageSize));
    Image_BookImage->setProperty("openBook", anyShown);
}

// The title stays hidden while the check box is on, whatever the caller asks, since the button
// panel then takes its place.
void TFZavo::setViewTitle(const QString& text, bool visible)
{
    Label_WhatSelected->setText(text);
    Label_WhatSelected->setVisible(!CheckBox_RichTlac->isChecked() && visible);
}

// Here shown is the state before the click. Starting from a hidden panel it is false: the menu
// item and the check box become checked, the toggled signal shows the panel, the book image is
// disabled and "True" is written to the settings.
void TFZavo::SpeedButtons1Click()
{
    // The check box mirrors the panel; the menu item's own check state follows it.
    const bool shown = CheckBox_RichTlac->isChecked();
    CGlobalVar::instance().setIniDirPath(os::ProgramFolder::file(files::IniFolder) + u'/');
    QDir().mkpath(os::ProgramFolder::file(files::IniFolder));
    SpeedButtons1->setChecked(!shown);
    CheckBox_RichTlac->setChecked(!shown);  // shows or hides the panel
    Image_BookImage->setEnabled(shown);
    try {
        ini::IniFile(os::ProgramFolder::file(files::SettingsIni))
            .setValue(ZobrazitSection, ValueKey, shown ? QStringLiteral("False") : QStringLiteral("True"));
    } catch (const std::exception& e) {
        // The panel is switched all the same; the lost choice for the next start is reported.
        dialogs::ui().exceptionBox(core::errorMessage(e));
    }
    setViewTitle(Label_WhatSelected->text(), true);
}

// Connected to toggled, so it runs for setChecked in code as well as for a click, but not when the
// state stays the same.
void TFZavo::CheckBox_RichTlacClick()
{
    Panel_Buttons->setVisible(CheckBox_RichTlac->isChecked());
    setViewTitle(Label_WhatSelected->text(), true);
}

// Stopped before and started after the update, so the next second counts from the end of this one.
void TFZavo::Timer_TimeUpdateTimer()
{
    Timer_TimeUpdate->stop();
    Label_Panel_Time->setText(QStringLiteral("Čas: ")
                              + QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
    Timer_TimeUpdate->start();
}

void TFZavo::Openwebpage1Click()
{
    const QString address = ini::IniFile(os::ProgramFolder::file(files::SettingsIni))
                                .value(UpdateSection, UpdateAddressKey).trimmed();
    // StrictMode leaves a malformed address invalid, where the default mode would try to mend it.
    // A bare host name parses but has no scheme, so the test below refuses it as well.
    const QUrl url(address, QUrl::StrictMode);
    // Only a web address is handed on: nothing of the setting is run as a command.
    if (address.isEmpty() || !url.isValid() || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http")))
        return;
    // A refused request changes nothing and shows nothing, as a missing browser always did.
    (void)(urlOpener ? urlOpener(url.toString()) : os::openInBrowser(url.toString()));
}

// Returns true at once when start-up has already succeeded. After a failure onAktivated is still
// false, so another call goes through all the steps again; installWheelFilter and registerHotKeys
// therefore skip what they have already made.
bool TFZavo::startUp()
{
    if (mState.onAktivated)
        return true;
    try {
        runStartUpSteps();
        return true;
    } catch (const std::exception& e) {
        // A file or database that cannot be used is told in a sentence of its own, which ends with
        // a blank before the solution code; the fixed error texts are shown as they stand.
        const QString kind = core::errorClassName(e);
        const bool fileFault = kind == QLatin1String("DatabaseError") || kind == QLatin1String("FileError");
        dialogs::ui().error(core::errorMessage(e) + (fileFault ? QStringLiteral(" ") : QString()), QStringLiteral("???"));
    } catch (...) {
        dialogs::ui().error(QString(), QStringLiteral("???"));
    }
    return false;
}

void TFZavo::runStartUpSteps()
{
    readMapSettings();
    CGlobalVar::instance().setDatabasesIndexFileName(QString());
    mState.helpFile = os::ProgramFolder::file(files::HelpPage);
    // The INI folder is made here once, so no later settings write fails for want of it.
    QDir().mkpath(os::ProgramFolder::file(files::IniFolder));
    // Dates are formatted "dd.MM.yyyy" by the data layer itself (CKiszolgalo::getDateFormat).
    setDatabasesIndexFile();
    // With viewing off, menu commands that need an area are greyed and views are refused before
    // openSelectedArea runs further down.
    setViewing(false);
    const QSize screen = screenSize();
    // The minimum is set first because the width below is raised to it. A 1920 x 1080 screen gives
    // a minimum of 1440 x 810 and a height of 810.
    setMinimumSize(startup::minimumSizeFor(screen));
    resize(std::max(width(), minimumWidth()), startup::startUpHeight(screen));
    setFormComponents();
    // Centring uses the outer frame, so it has to follow the resize. An outer size of 1440 x 840
    // on a 1920 x 1080 screen puts the corner at (240, 120).
    move(startup::centredTopLeft(screen, frameGeometry().size()));
    checkReportTemplates();
    mSession->setChildWindowOpen(false);
    setColors();
    hideAllTabs();
    fillApplicationPanel();
    Label_Panel_Path->setText(QStringLiteral("Cesta: ") + QCoreApplication::applicationFilePath());
    openSelectedArea();
    setBookToggleLock(true);
    installWheelFilter();
    registerHotKeys();
    mState.onAktivated = true;
}

void TFZavo::readMapSettings()
{
    core::withErrorContext(core::Context::ClassFirst, QStringLiteral("TFZavo.readMapSettings"), [] {
        const ini::IniFile ini(os::ProgramFolder::file(files::BasedConfigIni));
        // Only the exact text "True" switches a setting on. A missing key reads as "False", and
        // "true" or "1" count as off too.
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
    // For the folder "Data" and the user "user1" the program path is followed by
    // "Data/user1_adsqDatabases.adi". With no folder name the slash is left out as well.
    QString folder = g.getDbFolderName();
    if (!folder.isEmpty())
        folder += u'/';
    g.setDatabasesIndexFileName(os::ProgramFolder::path() + folder + CKiszolgalo::getPcUserName()
                                + QStringLiteral("_adsqDatabases.adi"));
}

// The menu's enabled states depend on this flag, so change it here rather than in mState directly.
void TFZavo::setViewing(bool value)
{
    mState.prezernieUdajov = value;
    updateCommandStates();
}

// Recomputes the whole layout from the form's present size, so it can be called as often as
// needed. Grids not yet built are skipped. In a grid panel 621 high, panels of 100 pixels would
// give 6 rows.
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
        // The 28-pixel image is centred in the 41-pixel strip, (41 - 28) / 2 = 6 from the top. It
        // ends 34 pixels from the left, so the title at 40 clears it; the title's width leaves 6
        // pixels free on the right.
        Image_BookImage->setGeometry(l.buttons.x() + 6, l.buttons.y() + (l.buttons.height() - 28) / 2, 28, 28);
        place(Label_WhatSelected, QRect(l.buttons.x() + 40, l.buttons.y(), l.buttons.width() - 46, l.buttons.height()));
        // Each data grid shows trunc(G / rows pixels) panels, at least one.
        for (const dataviews::DataViewDef& v : dataviews::dataViews())
            if (grids[v.view])
                grids[v.view]->setRowCount(startup::gridRows(l.dbGrid.height(), v.panelHeight));
    });
}

// Commas stand between the names and a blank after the last. For 3 and 7 the list reads Rep3,
// Rep7, each with the template extension, and then comes " !!".
QString TFZavo::reportTemplatesMessage(const QList<int>& missing)
{
    QString names;
    for (int i = 0; i < missing.size(); ++i)
        names += QStringLiteral("Rep%1").arg(missing[i]) + files::ReportTemplateExtension
                 + (i + 1 < missing.size() ? QStringLiteral(", ") : QStringLiteral(" "));
    return getErrorText(5) + names + QStringLiteral(" !!");
}

// Collects every missing number from 1 to 26 before reporting, so the user gets one message.
// Nothing is thrown, and start-up carries on without the templates.
void TFZavo::checkReportTemplates()
{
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

// Gives -1 for the blank page, whose index is PageCount, and for a stack without a current page.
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
    // Items given the list as parent append themselves to it, so the old ones are cleared first;
    // otherwise a second start-up attempt would double the lines.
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

void TFZavo::installWheelFilter()
{
    if (mWheelFilter)
        return;
    mWheelFilter = new MouseWheelFilter([this] { return mSession->childWindowOpen(); }, this);
    // Installed on the application, the filter sees the events of all its windows. It is a child
    // of this window, and Qt drops a deleted filter by itself.
    qApp->installEventFilter(mWheelFilter);
}

void TFZavo::registerHotKeys()
{
    for (const dataviews::DataViewDef& v : dataviews::dataViews()) {
        // Two shortcuts on the same keys would be ambiguous and neither would send activated, so a
        // view that already has one is passed over.
        if (hotkeys[v.view])
            continue;
        auto* hotkey = new QShortcut(QKeySequence(Qt::CTRL | Qt::ALT | v.hotKey), this);
        hotkey->setObjectName(QStringLiteral("id%1").arg(int(v.view) + 1));
        // The keys work in any window of the program, not just this one, which is why WMHotKey
        // tests for jobs and modal windows first.
        hotkey->setContext(Qt::ApplicationShortcut);
        connect(hotkey, &QShortcut::activated, this, [this, view = v.view] { WMHotKey(view); });
        hotkeys[v.view] = hotkey;
    }
}

// Calls showView without going through runCommand, so commandStarted is not sent for a hot key.
void TFZavo::WMHotKey(viewtables::DataView view)
{
    if (!mState.prezernieUdajov || mState.modalJobRunning || QApplication::activeModalWidget())
        return;
    showView(view);
}

void TFZavo::BitBtn1Click()
{
    Panel_hladat->hide();
}

// The path is empty until runStartUpSteps sets it, and until then a click does nothing.
void TFZavo::Helo1Click()
{
    if (!mState.helpFile.isEmpty() && !os::openInBrowser(mState.helpFile))
        dialogs::ui().warning(QStringLiteral("Pomocníka sa nepodarilo otvoriť: ") + mState.helpFile);
}

void TFZavo::stopReopenWorker()
{
    // The background reopening of the map files stops (flag and interrupt) and is joined here.
    if (MapObjects)
        MapObjects->stopJobs();
}

// Every close comes through here, including Command::Close. The question is asked before any work
// is stopped, so a refused close leaves the map jobs running.
void TFZavo::closeEvent(QCloseEvent* event)
{
    // "Prerušiť" in the loading window ends the program without a question.
    if (!mLoadAborted && !dialogs::ui().question(QString(), CUsersConsolWindowText::getText(1))) {
        event->ignore();
        return;
    }
    stopReopenWorker();
    event->accept();
}

void TFZavo::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // A layout error is shown here because an exception must not leave an event handler and pass
    // into Qt.
    try {
        setFormComponents();
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
    }
}
