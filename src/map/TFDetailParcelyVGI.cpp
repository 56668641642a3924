/*
 * Fills a modal window of five stacked grids about one parcel and turns that parcel into a
 * printable ownership sheet. The constructor builds each grid on its own rows model; setUdaje then
 * stores the parcel key, runs the queries through TDM_VectorGraf and swaps new rows into the
 * models. buildSheet later reads the stored key, municipality and district, so setUdaje has to run
 * before the sheet is asked for. Query failures leave setUdaje as exceptions, while those met
 * during printing end in a message box.
 */
#include "map/TFDetailParcelyVGI.h"

#include "map/CSelectCommand.h"
#include "map/TDM_VectorGraf.h"
#include "core/BoundedTextDelegate.h"
#include "core/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/RowsModel.h"
#include "platform/dialogs/Ui.h"
#include "prints/OwnershipSheetBuilder.h"
#include "report/Output.h"

#include <QAction>
#include <QCursor>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The view belongs to its parent, and the delegate is given the view as parent because
// setItemDelegate takes no ownership. The model is not owned here; the dialog keeps it and later
// swaps its rows.
QTableView* grid(QWidget* parent, db::RowsModel* model, const QString& name)
{
    auto* v = new QTableView(parent);
    v->setObjectName(name);
    v->setModel(model);
    // A cell shows a bounded text: an owner's name of millions of characters would freeze the
    // window while it is laid out whole (the sheet prints it whole).
    v->setItemDelegate(new core::BoundedTextDelegate(v));
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->verticalHeader()->hide();
    v->horizontalHeader()->setStretchLastSection(true);
    v->setMinimumHeight(90);
    return v;
}

// A null value turns into empty text, so the separator stays: 12 and 3 give "12 / 3", 12 and null
// give "12 / ".
QString joined(const QVariant& a, const QVariant& b)
{
    return a.toString() + QStringLiteral(" / ") + b.toString();
}

// Blank text counts as 0, the value for an absent part, and blanks around a number are ignored, so
// " 12 " gives 12. The blank test is repeated before the throw because ok stays false when no
// conversion was tried. Text such as "12a", or a number too big for 64 bits, throws.
qint64 parsePart(const QString& s)
{
    bool ok = false;
    const qint64 v = s.trimmed().isEmpty() ? 0 : s.trimmed().toLongLong(&ok);
    if (!s.trimmed().isEmpty() && !ok)
        throw core::Error(QStringLiteral("Číslo parcely nie je číslo: ") + s);
    return v;
}

} // namespace

TFDetailParcelyVGI::TFDetailParcelyVGI(TDM_VectorGraf& dm, QWidget* parent)
    : QDialog(parent), mDm(dm), mParcel(new db::RowsModel(this)), mData(new db::RowsModel(this)),
      mOwners(new db::RowsModel(this)), mUsers(new db::RowsModel(this)), mBuildings(new db::RowsModel(this))
{
    setObjectName(QStringLiteral("FDetailParcelyVGI"));
    setWindowTitle(QStringLiteral("Detail parcely"));
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    auto* inner = new QWidget(scroll);
    auto* stack = new QVBoxLayout(inner);
    stack->setSpacing(5);
    // The four arrays run in parallel: index i picks the title, the member to set, the model and
    // the object name of one block. The same order numbers mCounts, so a block moved here must
    // move in setUdaje too.
    const char* titles[] = {"Parcela", "Údaje parcely", "Vlastníci", "Užívaťelia:", "Stavby:"};
    QTableView** grids[] = {&DBCtrlGrid_Detail_C, &DBCtrlGrid_Detail2, &DBCtrlGrid_Vlast, &DBCtrlGrid_NJ, &DBCtrlGrid_Stavby};
    db::RowsModel* models[] = {mParcel, mData, mOwners, mUsers, mBuildings};
    const char* names[] = {"DBCtrlGrid_Detail_C", "DBCtrlGrid_Detail2", "DBCtrlGrid_Vlast", "DBCtrlGrid_NJ", "DBCtrlGrid_Stavby"};
    for (int i = 0; i < 5; ++i) {
        blocks[i] = new QGroupBox(QString::fromUtf8(titles[i]), inner);
        auto* l = new QVBoxLayout(blocks[i]);
        *grids[i] = grid(blocks[i], models[i], QString::fromLatin1(names[i]));
        l->addWidget(*grids[i]);
        stack->addWidget(blocks[i]);
    }
    stack->addStretch(1);
    scroll->setWidget(inner);

    Button_Tlac = new QPushButton(QStringLiteral("Tlač"), this);
    Button_Tlac->setObjectName(QStringLiteral("Button_Tlac"));
    Button_Tlac->setEnabled(false);
    Button_Tlac->setAutoDefault(false);
    PM_Tlac = new QMenu(this);
    Listvlastnictva1 = PM_Tlac->addAction(QStringLiteral("List vlastnictva"));
    auto* root = new QVBoxLayout(this);
    root->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Button_Tlac);
    buttons->addStretch(1);
    root->addLayout(buttons);
    connect(Button_Tlac, &QPushButton::clicked, this, [this] { PM_Tlac->popup(QCursor::pos()); });
    connect(Listvlastnictva1, &QAction::triggered, this, &TFDetailParcelyVGI::Listvlastnictva1Click);

    // At least three quarters of the screen, centred.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        // Whole-number arithmetic: an available area of 1920 by 1040 gives a window of 1440 by
        // 780, its corner 720 left of and 390 above the centre.
        const QRect a = s->availableGeometry();
        const QSize size(a.width() * 3 / 4, a.height() * 3 / 4);
        setGeometry(QRect(a.center() - QPoint(size.width() / 2, size.height() / 2), size));
    }
}

TFDetailParcelyVGI::~TFDetailParcelyVGI() = default;

// Zero parts are left out and the padding is a minimum width: 125, 7, 2 gives "125/007/2", 125, 0,
// 2 gives "125/2", and a subdivision of 1234 is kept whole.
QString TFDetailParcelyVGI::buildingParcelText(qint64 kmen, qint64 podl, qint64 diel)
{
    QString s = QString::number(kmen);
    if (podl != 0)
        s += QLatin1Char('/') + QStringLiteral("%1").arg(podl, 3, 10, QLatin1Char('0'));
    if (diel != 0)
        s += QLatin1Char('/') + QString::number(diel);
    return s;
}

// The three number texts are parsed before the first query, so a text that is no number throws
// with the grids untouched. The blocks after the parcel follow one pattern: count, clear the
// model, and only for a positive count fetch rows and reshape them under captions. Values are
// appended by position and must keep the order of the captions.
void TFDetailParcelyVGI::setUdaje(const QString& kmenDef, const QString& podieDef, const QString& dielDef,
                                  const QString& prdef, const QString& obecNameDef, const QString& okresNameDef)
{
    mKmen = parsePart(kmenDef);
    mPodl = parsePart(podieDef);
    mDiel = parsePart(dielDef);
    // Only "E", in either case and with blanks around it, selects register E; any other text, an
    // empty one included, becomes "C".
    mPr = prdef.trimmed().toUpper() == QLatin1String("E") ? QStringLiteral("E") : QStringLiteral("C");
    mObec = obecNameDef;
    mOkres = okresNameDef;
    const ParcelKey p{mKmen, mPodl, mDiel, mPr};

    // 1. The parcel: always.
    const db::Rows parcel = mDm.getDataSource(CSelectCommand::getCommandDetailPart1(p));
    mCounts[0] = parcel.rowCount();
    {
        db::Rows shown;
        shown.columns = {QStringLiteral("Číslo parcely:"), QStringLiteral("Parcela registra:"), QStringLiteral("Číslo ML:"),
                         QStringLiteral("Položka VZ:"), QStringLiteral("List vlastníctva:")};
        for (int r = 0; r < parcel.rowCount(); ++r)
            shown.rows.append({joined(parcel.value(r, "CPA_Kmen"), parcel.value(r, "CPA_Podl")), parcel.value(r, "PR"),
                               parcel.value(r, "CLM"), joined(parcel.value(r, "PVZC"), parcel.value(r, "PVZR")),
                               parcel.value(r, "CLV")});
        mParcel->setRows(shown);
    }
    // 2. Its data with the code texts.
    mCounts[1] = mDm.getCount(CSelectCommand::getCommandDetailDBCtrlDetail2Count(p));
    // Cleared before the count is tested, so a parcel without such data does not keep the rows of
    // the parcel shown before it.
    mData->clear();
    if (mCounts[1] > 0) {
        const db::Rows d = mDm.getDataSource(CSelectCommand::getCommandDetailDBCtrlDetail2(p));
        db::Rows shown;
        shown.columns = {QStringLiteral("Druh pozemku:"), QStringLiteral("Umiestnenie:"), QStringLiteral("Výmera[m2]"),
                         QStringLiteral("Spôsob ochrany:"), QStringLiteral("Vlastnícky vzťah:"), QStringLiteral("Diel:")};
        // Joins a code and its text with a space; a missing text leaves the code with the space
        // after it.
        const auto code = [&](int r, const char* id, const char* text) {
            return d.value(r, QString::fromLatin1(id)).toString() + QLatin1Char(' ') + d.value(r, QString::fromLatin1(text)).toString();
        };
        for (int r = 0; r < d.rowCount(); ++r)
            shown.rows.append({code(r, "PADRP", "DRP_DRP"), code(r, "PAUMP", "UMP_UMP"), d.value(r, "VYM"),
                               code(r, "PADON", "DON_DON"), code(r, "PADRV", "DRV_DRV"), d.value(r, "CPA_Diel")});
        mData->setRows(shown);
    }
    // 3. Owners; "Tlač" only with owners.
    mCounts[2] = mDm.getCount(CSelectCommand::getCommandVlastnikCount(p));
    mOwners->clear();
    if (mCounts[2] > 0) {
        const db::Rows o = mDm.getDataSource(CSelectCommand::getCommandVlastnikParcely(p));
        db::Rows shown;
        shown.columns = {QStringLiteral("Poradové číslo:"), QStringLiteral("Priezvisko, meno a adresa vlastníka"),
                         QStringLiteral("R.Č.(ICO):"), QStringLiteral("R.Č.:"), QStringLiteral("pol.vz"), QStringLiteral("Podiel:")};
        for (int r = 0; r < o.rowCount(); ++r)
            shown.rows.append({o.value(r, "PCS"), o.value(r, "VLA"), o.value(r, "ICO"), o.value(r, "RCI"),
                               joined(o.value(r, "PVZC"), o.value(r, "PVZR")), joined(o.value(r, "CIT"), o.value(r, "MEN"))});
        mOwners->setRows(shown);
    }
    // Set on every completed pass through here, so reusing the window for a parcel without owners
    // switches the button off again.
    Button_Tlac->setEnabled(mCounts[2] > 0);
    // 4. Users.
    mCounts[3] = mDm.getCount(CSelectCommand::getCommandDetailNajomnikyCount(p));
    mUsers->clear();
    if (mCounts[3] > 0) {
        const db::Rows u = mDm.getDataSource(CSelectCommand::getCommandDetailNajomniky(p));
        db::Rows shown;
        shown.columns = {QStringLiteral("Evidenčný list:"), QStringLiteral("IČO/RČ užívateľa:"), QStringLiteral("Meno (adresa) užívateľa:")};
        for (int r = 0; r < u.rowCount(); ++r)
            shown.rows.append({u.value(r, "CEL_PK"), u.value(r, "ICO"), u.value(r, "NAJ")});
        mUsers->setRows(shown);
    }
    // 5. Buildings, the subdivision padded to three digits.
    mCounts[4] = mDm.getCount(CSelectCommand::getCommandStavbyCount(p));
    mBuildings->clear();
    if (mCounts[4] > 0) {
        const db::Rows b = mDm.getDataSource(CSelectCommand::getCommandStavby(p));
        db::Rows shown;
        shown.columns = {QStringLiteral("Číslo parcely"), QStringLiteral("Výmera[m2]"), QStringLiteral("Súpisné číslo"),
                         QStringLiteral("LV"), QStringLiteral("DRS"), QStringLiteral("Charakteristika"), QStringLiteral("pol. vz")};
        // A null subdivision or part converts to 0 here, which buildingParcelText leaves out of
        // the text.
        for (int r = 0; r < b.rowCount(); ++r)
            shown.rows.append({buildingParcelText(b.value(r, "CPA_Kmen").toLongLong(), b.value(r, "CPA_Podl").toLongLong(),
                                                  b.value(r, "CPA_Diel").toLongLong()),
                               b.value(r, "VYM"), b.value(r, "PEC"), b.value(r, "CLV"), b.value(r, "DRS"), b.value(r, "PKK"),
                               joined(b.value(r, "PVZC"), b.value(r, "PVZR"))});
        mBuildings->setRows(shown);
    }
    // Done last, because the widths are measured from the rows the models now hold.
    for (QTableView* v : {DBCtrlGrid_Detail_C, DBCtrlGrid_Detail2, DBCtrlGrid_Vlast, DBCtrlGrid_NJ, DBCtrlGrid_Stavby})
        v->resizeColumnsToContents();
}

// Works from the key that setUdaje stored, but asks for the owner count again instead of using
// mCounts, so the answer fits the database at the time of printing.
report::Composite TFDetailParcelyVGI::buildSheet()
{
    const ParcelKey p{mKmen, mPodl, mDiel, mPr};
    if (mDm.getCount(CSelectCommand::getCommandVlastnikCount(p)) == 0)
        return {};
    const db::Rows clvRows = mDm.getDataSource(CSelectCommand::getCommandCLV(p));
    if (clvRows.isEmpty())
        return {};
    const qint64 clv = clvRows.value(0, QStringLiteral("CLV")).toLongLong();
    // The header as the main program's sheet has it: the area's name, then the municipality and
    // the district the map window bound.
    const prints::SheetHeader header{QString::number(clv), prints::readKatNazov(mDm.getAdsConnection()), mObec, mOkres};
    return prints::OwnershipSheetBuilder::build(mDm.getAdsConnection(), clv, header, prints::SheetVariant::MapParcel);
}

void TFDetailParcelyVGI::Listvlastnictva1Click()
{
    // Runs as a slot, so an exception must not travel on into Qt's event loop; a failed query or
    // layout becomes a message box. An empty composite ends quietly, and so does a layout that
    // returns no document.
    try {
        report::Composite c = buildSheet();
        if (c.isEmpty())
            return;
        if (const std::optional<report::Document> doc = report::layoutResponsive(c, this))
            report::preview(*doc, report::previewAt(20));
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
    }
}

void TFDetailParcelyVGI::keyPressEvent(QKeyEvent* e)
{
    // Escape goes through close(), so the window gets a close event; other keys keep QDialog's
    // handling.
    if (e->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QDialog::keyPressEvent(e);
}
