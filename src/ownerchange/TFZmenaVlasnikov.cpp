/*
 * Compares the owners of two periods in a worker thread and shows the resulting rows in a list
 * that can be sorted, searched, filtered and printed. The chosen pair starts the worker, whose
 * result or failure comes back to the GUI thread by signal; the rows then pass through the model
 * and the sorting and filtering proxy to the list and the print window. A run counter discards
 * signals of a run that was stopped. The worker has to be stopped and waited for before the window
 * goes away, and its pointer cleared before the menus are enabled again.
 */
#include "ownerchange/TFZmenaVlasnikov.h"

#include "core/MessageTexts.h"
#include "ownerchange/OwnerComparison.h"
#include "ownerchange/TFTlacoveZostavy.h"
#include "ownerchange/TFZmenaNastavenie.h"
#include "ownerchange/TMyThread.h"
#include "ownerchange/ZmenaPanelDelegate.h"
#include "ownerchange/ZmenaProxyModel.h"
#include "ownerchange/ZmenaNastavenieData.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <tuple>

namespace {

// The height of the search and filter strip. The list's lowest height is another constant of the
// same name, in ZmenaPanelDelegate.
constexpr int kPanelHeight = 30;
const QString kOwnerCaption = QStringLiteral("Meno vlastníka roku: ");

// Builds a hidden strip with a label, an edit and a close button, and hands the three back through
// the reference parameters. The positions are provisional: setSortOrder moves the edit behind its
// label, and arrangeControls puts the button at the right edge.
QFrame* toolPanel(QWidget* parent, const char* name, const QString& caption, QLabel*& label, QLineEdit*& edit,
                  QPushButton*& close, const char* editName, const char* closeName)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1String(name));
    panel->setFrameShape(QFrame::StyledPanel);
    label = new QLabel(caption, panel);
    label->move(5, 6);
    edit = new QLineEdit(panel);
    edit->setObjectName(QLatin1String(editName));
    edit->setGeometry(120, 4, 200, 22);
    close = new QPushButton(QStringLiteral("X"), panel);
    close->setObjectName(QLatin1String(closeName));
    close->setFixedSize(22, 22);
    panel->hide();
    return panel;
}

} // namespace

TFZmenaVlasnikov::TFZmenaVlasnikov(db::Connection& catalogue, QWidget* parent)
    : QDialog(parent), mCatalogue(catalogue)
{
    setObjectName(QStringLiteral("FZmenaVlasnikov"));
    setWindowTitle(QStringLiteral("Zmena vlastnikov"));
    // 1150 x 700 where the screen has room for it, else the screen's work area less the window's
    // frame, so that the older owners' boxes and the scroll bar stay on the screen; centred there.
    QSize size(1150, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect work = screen->availableGeometry();
        // boundedTo takes the smaller value for width and height separately: a work area of 1024 x
        // 768 gives 1004 x 700.
        size = size.boundedTo(work.size() - QSize(20, 50));
        setGeometry(QRect(work.center() - QPoint(size.width() / 2, size.height() / 2), size));
    } else {
        resize(size);
    }

    MainMenu1 = new QMenuBar(this);
    Zobrazi1 = MainMenu1->addAction(QStringLiteral("Výbrať rok"));
    Prispsobi1 = MainMenu1->addMenu(QStringLiteral("Prispôsobiť"));
    riedi1 = Prispsobi1->addMenu(QStringLiteral("Triediť"));
    // The position in sortItems is the sort order's number. startComparison reaches the two hidden
    // entries added below as 5 and 6, so they have to follow exactly five orders.
    for (int k = 0; k < zmena::SortOrderCount; ++k) {
        QAction* item = riedi1->addAction(zmena::sortCaption(k));
        // k is captured by value, because the loop variable is gone when the item is clicked.
        connect(item, &QAction::triggered, this, [this, k] { setSortOrder(k); });
        sortItems << item;
    }
    for (const char* hidden : {"VlastnikNew", "VlastnikOld"}) {
        QAction* item = riedi1->addAction(QLatin1String(hidden));
        item->setVisible(false);
        sortItems << item;
    }
    Hlada1 = Prispsobi1->addAction(QStringLiteral("Hľadať "));
    Filter1 = Prispsobi1->addAction(QStringLiteral("Filter"));
    la1 = MainMenu1->addAction(QStringLiteral("Tlač"));
    Koniec1 = MainMenu1->addAction(QStringLiteral("Koniec"));

    Panel_Hladanie = toolPanel(this, "Panel_Hladanie", QStringLiteral("Hľadanie podľa:"), Label_Hladanie, Edit_Hladanie,
                               BitBtn2, "Edit_Hladanie", "BitBtn2");
    Panel_Filter = toolPanel(this, "Panel_Filter", QStringLiteral("Filter podľa:"), Label_Filter, Edit_Filter, BitBtn1,
                             "Edit_Filter", "BitBtn1");

    // Rows go from mModel through mProxy to the list. The model gets its columns at once, without
    // rows, so that the proxy and the delegate find them before the first comparison.
    mModel = new db::RowsModel(this);
    db::Rows empty;
    empty.columns = zmena::columnNames();
    mModel->setRows(empty);
    mProxy = new zmena::ZmenaProxyModel(this);
    mProxy->setRowsModel(mModel);

    DBCtrlGrid1 = new QListView(this);
    DBCtrlGrid1->setObjectName(QStringLiteral("DBCtrlGrid1"));
    // Lets the view use one size for the whole list, so the delegate must give its rows the same
    // size.
    DBCtrlGrid1->setUniformItemSizes(true);
    DBCtrlGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBCtrlGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBCtrlGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    DBCtrlGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBCtrlGrid1->setResizeMode(QListView::Adjust);
    DBCtrlGrid1->setModel(mProxy);
    // The delegate asks for the sort order when it needs it and keeps no copy, so a change of
    // order needs a repaint but no call to the delegate.
    mDelegate = new ZmenaPanelDelegate([this] { return mProxy->sortOrder(); }, DBCtrlGrid1);
    DBCtrlGrid1->setItemDelegate(mDelegate);

    Panel_Pracujem = new QLabel(QStringLiteral("Pracujem ..."), this);
    Panel_Pracujem->setObjectName(QStringLiteral("Panel_Pracujem"));
    Panel_Pracujem->setAlignment(Qt::AlignCenter);
    // A label does not paint its background by itself; without this the list would show through
    // the text.
    Panel_Pracujem->setAutoFillBackground(true);
    {
        QPalette p = Panel_Pracujem->palette();
        p.setColor(QPalette::Window, p.color(QPalette::Highlight));
        p.setColor(QPalette::WindowText, p.color(QPalette::HighlightedText));
        Panel_Pracujem->setPalette(p);
        QFont f = Panel_Pracujem->font();
        f.setPointSize(f.pointSize() + 4);
        f.setBold(true);
        Panel_Pracujem->setFont(f);
    }
    Panel_Pracujem->setFrameShape(QFrame::Panel);
    Panel_Pracujem->setFrameShadow(QFrame::Raised);
    Panel_Pracujem->resize(220, 60);
    Panel_Pracujem->hide();
    TimerPracujem = new QTimer(this);
    TimerPracujem->setInterval(500);
    connect(TimerPracujem, &QTimer::timeout, this, &TFZmenaVlasnikov::TimerPracujemTimer);

    connect(Zobrazi1, &QAction::triggered, this, &TFZmenaVlasnikov::Zobrazi1Click);
    connect(Hlada1, &QAction::triggered, this, &TFZmenaVlasnikov::Hlada1Click);
    connect(Filter1, &QAction::triggered, this, &TFZmenaVlasnikov::Filter1Click);
    connect(la1, &QAction::triggered, this, &TFZmenaVlasnikov::printComparison);
    connect(Koniec1, &QAction::triggered, this, &QDialog::close);
    connect(Edit_Hladanie, &QLineEdit::textChanged, this, &TFZmenaVlasnikov::searchRow);
    connect(Edit_Filter, &QLineEdit::textChanged, this, &TFZmenaVlasnikov::filterRows);
    connect(BitBtn2, &QPushButton::clicked, Panel_Hladanie, &QWidget::hide);
    // Closing the filter strip also brings back the rows it hid, while closing the search strip
    // just hides it, since a search removes no rows.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        mProxy->clearFilterRows();
        Panel_Filter->hide();
    });
    // Has to come after setModel, which gives the view a new selection model; a connection made
    // earlier would stay with the old one.
    connect(DBCtrlGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TFZmenaVlasnikov::updateCurrentEditor);
    // These widgets would get Escape before the window does, so the filter takes it from them
    // first.
    for (QWidget* w : {static_cast<QWidget*>(Edit_Hladanie), static_cast<QWidget*>(BitBtn2),
                       static_cast<QWidget*>(Edit_Filter), static_cast<QWidget*>(BitBtn1),
                       static_cast<QWidget*>(DBCtrlGrid1)})
        w->installEventFilter(this);

    // Needs the proxy, both strips and the list, so it comes last. It also writes the strip labels
    // and places the edits for the first time.
    setSortOrder(zmena::ByCisloParcely);
    enableForRows();
    // A hidden window gets its resize event only when it is about to be shown, so the first
    // placing is done here.
    arrangeControls();
}

// The thread is a child of this window, and destroying a QThread that still runs ends the program,
// so it is waited for first.
TFZmenaVlasnikov::~TFZmenaVlasnikov()
{
    stopWorker();
}

// True from the start of a run until its result or failure has been handled or the run is stopped,
// even if the thread itself has already finished.
bool TFZmenaVlasnikov::isComparing() const
{
    return mThread != nullptr;
}

void TFZmenaVlasnikov::Zobrazi1Click()
{
    // The inner block destroys the choice window before the comparison starts. The pair outlives
    // it, as it is kept outside the dialog object.
    TDBGridudaje choice;
    {
        TFZmenaNastavenie dialog(mCatalogue, this);
        dialog.exec();
        choice = TFZmenaNastavenie::getDBGridudaje();
    }
    // The result of exec() is not needed: the choice window empties the pair when created, so a
    // cancelled choice arrives here as empty texts.
    if (!choice.headerMeno1.isEmpty() && !choice.headerMeno2.isEmpty())
        startComparison(choice);
}

// Starts the comparison of a pair, newer period first, and returns true once the thread is
// started. An unreadable date returns false before anything is touched, so the rows shown stay as
// they are.
bool TFZmenaVlasnikov::startComparison(const TDBGridudaje& choice)
{
    const auto newer = zmena::parseDataDate(choice.headerMeno1);
    const auto older = zmena::parseDataDate(choice.headerMeno2);
    if (!newer || !older) {
        dialogs::ui().error(QStringLiteral("Dátum údajov '%1' sa nedá prečítať ako dátum (dd.mm.rrrr); porovnanie sa nespustí.")
                                .arg(newer ? choice.headerMeno2 : choice.headerMeno1),
                            QStringLiteral("???"));
        return false;
    }
    // The old run must have ended before the captions, the rows and mThread are replaced.
    stopWorker();
    // Kept for DoHandleException, which needs the dates and database names to say which period
    // failed.
    mChoice = choice;
    Label7 = kOwnerCaption + choice.headerMeno1;
    Label8 = kOwnerCaption + choice.headerMeno2;
    mDelegate->setCaptions(Label7, Label8);
    sortItems.at(5)->setText(QStringLiteral("Vlastník v roku: ") + choice.headerMeno1);
    sortItems.at(6)->setText(QStringLiteral("Vlastník v roku: ") + choice.headerMeno2);

    db::Rows empty;
    empty.columns = zmena::columnNames();
    // The editor is closed while its index still points to a row; the setRows below removes the
    // rows.
    DBCtrlGrid1->closePersistentEditor(mEditorIndex);
    mEditorIndex = QPersistentModelIndex();
    mProxy->clearFilterRows();
    mModel->setRows(empty);
    setRunning(true);

    // Each run carries its own number. If run 4 is stopped the counter goes to 5, and the next run
    // gets 6, so a late signal of run 4 matches neither and is dropped.
    const quint64 generation = ++mGeneration;
    mThread = new ZmenaVlastnikov::TMyThread(choice.dbName1, choice.dbName2, zmena::yearRange(*newer, *older), this);
    // With this window as the context object the lambdas run in the GUI thread, where the widgets
    // may be touched. Both connections are made before start(), so that no signal is missed.
    connect(mThread, &ZmenaVlastnikov::TMyThread::compared, this, [this, generation](const db::Rows& rows) {
        if (generation == mGeneration)
            showComparison(rows);
    });
    connect(mThread, &ZmenaVlastnikov::TMyThread::failed, this,
            [this, generation](const QString& message, ZmenaVlastnikov::Period period) {
                if (generation == mGeneration)
                    DoHandleException(message, period);
            });
    mThread->start();
    return true;
}

// Ends the run and frees the thread; does nothing when there is none. It blocks the GUI thread
// until the worker has returned, and leaves the busy display as it is.
void TFZmenaVlasnikov::stopWorker()
{
    if (!mThread)
        return;
    // Signals already queued are still delivered after the thread object is deleted, so the number
    // has to change as well.
    ++mGeneration;  // whatever it still sends is dropped
    mThread->stop();
    mThread->wait();
    delete mThread;
    mThread = nullptr;
}

// Switches between the busy state and the normal one. The caller must have cleared mThread before
// passing false, or enableForRows would still see a comparison and keep the menus disabled.
void TFZmenaVlasnikov::setRunning(bool running)
{
    if (running) {
        Panel_Pracujem->setText(QStringLiteral("Pracujem ..."));
        // Centres the label by hand, as no layout holds it: in a window of 1150 x 700 the 220 x 60
        // label goes to 465, 320.
        Panel_Pracujem->move(width() / 2 - Panel_Pracujem->width() / 2, height() / 2 - Panel_Pracujem->height() / 2);
        Panel_Pracujem->show();
        Panel_Pracujem->raise();
        TimerPracujem->start();
        Zobrazi1->setEnabled(false);
        Prispsobi1->setEnabled(false);
        Prispsobi1->menuAction()->setEnabled(false);
        la1->setEnabled(false);
        Edit_Hladanie->setEnabled(false);
        Edit_Filter->setEnabled(false);
    } else {
        Panel_Pracujem->hide();
        TimerPracujem->stop();
        Zobrazi1->setEnabled(true);
        Edit_Hladanie->setEnabled(true);
        Edit_Filter->setEnabled(true);
        enableForRows();
    }
}

// Counts the model's rows, not the filtered ones: a filter that matches nothing must not disable
// the menu through which it can be changed.
void TFZmenaVlasnikov::enableForRows()
{
    const bool rows = !isComparing() && mModel->rowCount() > 0;
    Prispsobi1->setEnabled(rows);
    Prispsobi1->menuAction()->setEnabled(rows);
    la1->setEnabled(rows);
}

// Takes over the rows of a finished run. The thread is released first, because setRunning(false)
// judges by mThread whether the menus may be enabled.
void TFZmenaVlasnikov::showComparison(db::Rows rows)
{
    if (mThread) {
        // The signal can arrive while run() is still returning, so the thread is waited for before
        // it is deleted.
        mThread->wait();
        delete mThread;
        mThread = nullptr;
    }
    mModel->setRows(std::move(rows));
    setRunning(false);
    // A new result starts in this order, whatever was chosen for the previous one.
    setSortOrder(zmena::ByCisloParcely);
    if (mProxy->rowCount() > 0)
        setCurrentRow(0);
    emit comparisonShown();
}

QString TFZmenaVlasnikov::periodName(const QString& date, const QString& dbName)
{
    // The catalogue's month and year, as the year choice names a period: the damaged period's
    // own date may not be readable. The data date only when the catalogue cannot tell.
    try {
        // An error here is swallowed because this runs while another error is being reported, and
        // that one must still reach the user.
        const QString period = zmenanastavenie::cataloguePeriod(mCatalogue, dbName);
        if (!period.isEmpty())
            return period;
    } catch (const std::exception&) {
    }
    return date;
}

// Reports a failed run and closes the window. The thread is released and the busy state ended
// before the error dialog opens, so the label does not go on blinking behind it.
void TFZmenaVlasnikov::DoHandleException(const QString& message, ZmenaVlastnikov::Period period)
{
    if (mThread) {
        mThread->wait();
        delete mThread;
        mThread = nullptr;
    }
    setRunning(false);
    // A period whose database the comparison cannot read is named, with what it lacks.
    QString text = message;
    using ZmenaVlastnikov::Period;
    // The newer period stands first, so when both have a problem and the worker could not tell
    // which one failed, the newer is named.
    const std::tuple<Period, QString, QString> periods[] = {{Period::Newer, mChoice.headerMeno1, mChoice.dbName1},
                                                            {Period::Older, mChoice.headerMeno2, mChoice.dbName2}};
    for (const auto& [which, date, dbName] : periods) {
        // A known period skips the other one and uses the worker's message. For Unknown both are
        // tried in turn with periodProblem, and the first that reports something is named; if
        // neither does, the bare message is shown.
        if (period != Period::Unknown && period != which)
            continue;
        const QString problem = period == which ? message : zmenanastavenie::periodProblem(dbName);
        if (!problem.isEmpty()) {
            text = zmenanastavenie::periodText(periodName(date, dbName), dbName) + QStringLiteral(": ") + problem;
            break;
        }
    }
    dialogs::ui().error(getErrorText(8) + text + QStringLiteral(" "), QStringLiteral("008"));
    // By now mThread is null, so the stopWorker call in closeEvent returns at once.
    close();
}

// Changes the order and keeps the same record current, although its row number changes. The strip
// labels name the new order, and the search text is emptied because it belonged to the old one.
void TFZmenaVlasnikov::setSortOrder(int order)
{
    const int current = currentRow();
    // The source index names the record independently of the sorting. A plain index is enough, as
    // the source model does not change in this method.
    const QModelIndex source = current >= 0 ? mProxy->mapToSource(mProxy->index(current, 0)) : QModelIndex();
    mProxy->setSortOrder(order);
    mTriedeniePodla = zmena::sortCaption(mProxy->sortOrder());
    const QString quoted = u'"' + mTriedeniePodla + u'"';
    Label_Hladanie->setText(QStringLiteral("Hľadanie podľa ") + quoted + u':');
    Label_Filter->setText(QStringLiteral("Filter podľa ") + quoted + u':');
    // The labels must take their new width before the edits are placed behind them.
    Label_Hladanie->adjustSize();
    Label_Filter->adjustSize();
    Edit_Hladanie->move(Label_Hladanie->x() + Label_Hladanie->width() + 5, Edit_Hladanie->y());
    Edit_Filter->move(Label_Filter->x() + Label_Filter->width() + 5, Edit_Filter->y());
    // Emptying a filled edit fires textChanged and so searchRow, which may move the current row.
    // The remembered row is therefore set after this, not before.
    Edit_Hladanie->clear();
    Edit_Hladanie->setMaxLength(32767);
    // A row that the filter hides maps to -1, which setCurrentRow ignores.
    if (source.isValid())
        setCurrentRow(mProxy->mapFromSource(source).row());
    // The delegate draws according to the sort order, so the visible rows are repainted even if
    // the current row stayed where it was.
    DBCtrlGrid1->viewport()->update();
}

// Runs at each change of the search text. Without a match the current row stays.
void TFZmenaVlasnikov::searchRow()
{
    const int row = mProxy->searchRow(Edit_Hladanie->text());
    if (row >= 0)
        setCurrentRow(row);
}

void TFZmenaVlasnikov::filterRows()
{
    // The row with the editor may be filtered out, so the editor is closed and forgotten before
    // the rows change.
    DBCtrlGrid1->closePersistentEditor(mEditorIndex);
    mEditorIndex = QPersistentModelIndex();
    mProxy->setFilterRows(Edit_Filter->text());
    if (mProxy->rowCount() > 0)
        setCurrentRow(0);
}

// Search and filter share one strip and exclude each other. The filter is lifted first so that the
// search covers all rows.
void TFZmenaVlasnikov::Hlada1Click()
{
    mProxy->clearFilterRows();
    Panel_Filter->hide();
    Panel_Hladanie->show();
    Panel_Hladanie->raise();
    Edit_Hladanie->clear();
    Edit_Hladanie->setFocus();
}

void TFZmenaVlasnikov::Filter1Click()
{
    Panel_Hladanie->hide();
    // The old text would not match the rows if the filter was lifted elsewhere; emptying it starts
    // from the full list.
    Edit_Filter->clear();
    Panel_Filter->show();
    Panel_Filter->raise();
    Edit_Filter->setFocus();
}

// Prints the rows as shown, then makes the row that was current before current again. The row is
// remembered by the texts of six columns and not by its number.
void TFZmenaVlasnikov::printComparison()
{
    const int row = currentRow();
    QStringList remembered;
    if (row >= 0) {
        const QVariantList& values = mProxy->rowValues(row);
        for (int c : {zmena::CisloParcely, zmena::Parcela, zmena::VYM, zmena::CIT, zmena::MEN, zmena::CLV})
            remembered << zmena::valueText(values.at(c));
    }
    {
        // The rows as shown: in the current order, filtered.
        db::Rows shown;
        shown.columns = zmena::columnNames();
        shown.rows.reserve(mProxy->rowCount());
        for (int r = 0; r < mProxy->rowCount(); ++r)
            shown.rows.append(mProxy->rowValues(r));
        // The print window lives in this inner block, so it is gone before the current row is set
        // again.
        TFTlacoveZostavy print(this);
        print.setParametre(QLatin1String(TFTlacoveZostavy::kZmenaVlastnikov), QStringLiteral("Zmena vlastníkov"), shown,
                           {Label7, Label8});
        print.exec();
    }
    // The first row is the fallback for when the remembered one is not found.
    if (mProxy->rowCount() > 0)
        setCurrentRow(0);
    if (!remembered.isEmpty()) {
        const int found = mProxy->findRow([&remembered](const QVariantList& values) {
            int i = 0;
            // The columns must stand in the same order as in the list above, since remembered is
            // read by position. i starts at 0 for each row tested, and the first difference ends
            // the test.
            for (int c : {zmena::CisloParcely, zmena::Parcela, zmena::VYM, zmena::CIT, zmena::MEN, zmena::CLV})
                if (zmena::valueText(values.at(c)).compare(remembered.at(i++), Qt::CaseInsensitive) != 0)
                    return false;
            return true;
        });
        if (found >= 0)
            setCurrentRow(found);
    }
}

// The row as shown, after sorting and filtering, or -1 when none is current.
int TFZmenaVlasnikov::currentRow() const
{
    const QModelIndex current = DBCtrlGrid1->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Ignores rows outside the list, so callers may pass the -1 of a failed lookup. Changing the
// current index also moves the editor, through currentChanged.
void TFZmenaVlasnikov::setCurrentRow(int row)
{
    if (row < 0 || row >= mProxy->rowCount())
        return;
    const QModelIndex index = mProxy->index(row, 0);
    DBCtrlGrid1->setCurrentIndex(index);
    DBCtrlGrid1->scrollTo(index);
}

// Keeps one open editor, on the current row. The edit triggers are switched off, so the view opens
// none by itself, and the old editor is closed before its index is overwritten.
void TFZmenaVlasnikov::updateCurrentEditor()
{
    if (mEditorIndex.isValid())
        DBCtrlGrid1->closePersistentEditor(mEditorIndex);
    mEditorIndex = DBCtrlGrid1->currentIndex();
    if (mEditorIndex.isValid())
        DBCtrlGrid1->openPersistentEditor(mEditorIndex);
}

void TFZmenaVlasnikov::TimerPracujemTimer()
{
    static const QString cycle[] = {QStringLiteral("Pracujem ..."), QStringLiteral("Pracujem "), QStringLiteral("Pracujem ."),
                                    QStringLiteral("Pracujem ..")};
    const QString now = Panel_Pracujem->text();
    int i = 0;
    // Finds the text now shown and steps to the next: ".." is entry 3, and (3 + 1) % 4 leads back
    // to entry 0. An unknown text leaves i at 4 and goes on with entry 1.
    while (i < 4 && cycle[i] != now)
        ++i;
    Panel_Pracujem->setText(cycle[(i + 1) % 4]);
}

// Places everything by hand, since the window has no layout; runs at the end of the constructor
// and on each resize.
void TFZmenaVlasnikov::arrangeControls()
{
    const int top = MainMenu1->sizeHint().height();
    MainMenu1->setGeometry(0, 0, width(), top);
    const int w = width();
    const int h = height() - top;
    for (QFrame* panel : {Panel_Hladanie, Panel_Filter}) {
        // Both strips take the same place under the menu, which works because opening one hides
        // the other.
        panel->setGeometry(0, top, w - 25, kPanelHeight);
    }
    BitBtn2->move(Panel_Hladanie->width() - BitBtn2->width() - 5, 4);
    BitBtn1->move(Panel_Filter->width() - BitBtn1->width() - 5, 4);
    // The strip's height is left free even when no strip is open. The list ends 30 pixels above
    // the window's bottom: top + 30 + (height - top - 60). It is not made lower than one row's
    // panel.
    DBCtrlGrid1->setGeometry(0, top + kPanelHeight, w - 16, qMax(ZmenaPanelDelegate::kPanelHeight, h - 60));
    // The owner texts share the width right of the hidden birth-number caption.
    const int left = 420;
    // Read after the list has its new size. A viewport 1110 wide gives (1110 - 420 - 30) / 2 = 330
    // for each of the two texts.
    const int memo = (DBCtrlGrid1->viewport()->width() - left - 30) / 2;
    mDelegate->setMemoGeometry(left, memo);
    DBCtrlGrid1->doItemsLayout();
    // An open editor is closed and opened again so that it is set up with the new widths.
    if (mEditorIndex.isValid()) {
        DBCtrlGrid1->closePersistentEditor(mEditorIndex);
        DBCtrlGrid1->openPersistentEditor(mEditorIndex);
    }
}

void TFZmenaVlasnikov::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    arrangeControls();
}

void TFZmenaVlasnikov::closeEvent(QCloseEvent* event)
{
    stopWorker();
    QDialog::closeEvent(event);
}

// accept() and reject() end here without a close event, so the worker has to be stopped here too.
// When closeEvent has already done so, the second call finds no thread.
void TFZmenaVlasnikov::done(int result)
{
    stopWorker();
    QDialog::done(result);
}

// Handles Escape for the widget that has the focus. It returns true on every path, so the event
// filter lets the key go no further.
bool TFZmenaVlasnikov::FormKeyDown(QObject* target)
{
    if (target == Edit_Hladanie || target == Edit_Filter) {
        auto* edit = static_cast<QLineEdit*>(target);
        // The first Escape empties the edit, which also fires its search or filter; the next one,
        // on an empty edit, moves the focus back.
        if (!edit->text().isEmpty())
            edit->clear();
        else
            focusPreviousChild();
        return true;
    }
    if (target == BitBtn2) {
        Panel_Hladanie->hide();
        focusPreviousChild();
        return true;
    }
    if (target == BitBtn1) {
        // Does the same as a click on this button, so that Escape does not leave rows hidden
        // behind a closed strip.
        mProxy->clearFilterRows();
        Panel_Filter->hide();
        focusPreviousChild();
        return true;
    }
    focusPreviousChild();
    return true;
}

// Takes Escape from the watched widgets; other keys and events go on as usual.
bool TFZmenaVlasnikov::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
        return FormKeyDown(watched);
    return QDialog::eventFilter(watched, event);
}

void TFZmenaVlasnikov::keyPressEvent(QKeyEvent* event)
{
    // Escape moves the focus back; it never closes the window.
    if (event->key() == Qt::Key_Escape) {
        // Reached for widgets without the event filter. With no focus widget the target is null,
        // matches none of the cases and just moves the focus back.
        FormKeyDown(focusWidget());
        return;
    }
    QDialog::keyPressEvent(event);
}
