#include "map/MapDataCommands.h"

#include "map/CSelectCommand.h"
#include "map/MapPrint.h"
#include "map/TDM_VectorGraf.h"
#include "map/TFBaseConfig.h"
#include "map/TFDetailParcelyVGI.h"
#include "map/TFVGI.h"
#include "VGI/CDlznyVrstvy.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "core/MessageTexts.h"
#include "database/AreaPaths.h"
#include "database/TDMDefault.h"
#include "platform/db/Connection.h"
#include "platform/db/Statement.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/FileErrors.h"
#include "platform/os/ProgramFolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <cmath>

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

const QString kSearchContext = QStringLiteral(" >>TFVGI.hladatPodlaMenoVlastnika");

// "KN"/"UO" of a map's name become "KU": the catalogue's area name.
QString catalogueName(const QString& mapName)
{
    QString name = mapName.toUpper();
    name.replace(QLatin1String("KN"), QLatin1String("KU"));
    name.replace(QLatin1String("UO"), QLatin1String("KU"));
    return name.left(8);
}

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

// ---------------------------------------------------------------- attaching

void MapDataCommands::attach(TFVGI& w)
{
    mWindow = &w;
    mBindErrorShown = false;
    mResults.clear();
    publishMarks(w);
    const CGlobalVar& g = CGlobalVar::instance();
    w.Konfigurcia1->setEnabled(true);
    w.Meranievzdialenostinamape1->setEnabled(true);
    w.Vynaiparcelu1->setEnabled(g.GetSettingVyznacitParcelu());
    w.Udaje1->setEnabled(true);
    w.Button_Hladat2->setEnabled(g.GetSettingHladat());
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
        win->Meranievzdialenostinamape1->setChecked(false);
        win->Panel_Stav->show();
        win->RadioButton_VyznacParcelu->setChecked(true);
    });
    connect(w.BitBtn1, &QToolButton::clicked, w.Panel_Stav, &QWidget::hide);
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
        QMutexLocker lock(&mMarksMutex);
        mMarks = std::make_shared<SearchMarks>();
    }
}

// ---------------------------------------------------------------- catalogue

std::vector<MapDataCommands::CatalogueRow> MapDataCommands::catalogueRows(const QString& areaName)
{
    std::vector<CatalogueRow> out;
    const QString path = area::cataloguePath();
    if (!QFileInfo(path).isFile())
        return out;
    db::Connection cat(path, db::Connection::OpenMode::ReadOnly);
    if (!cat.tableExists(QStringLiteral("databases")))
        throw core::Error(getErrorText(4));
    db::Statement st = CSelectCommand::getAllColumnFromDatabasesByMapaNameKUIco(areaName, TDMDefault::getIco()).prepare(cat);
    while (st.step())
        out.push_back(CatalogueRow{st.value(QStringLiteral("dbName")).toString().trimmed(),
                                   st.value(QStringLiteral("dbObec")).toString(),
                                   st.value(QStringLiteral("dbOkres")).toString()});
    return out;
}

std::optional<MapDataCommands::CatalogueRow> MapDataCommands::catalogueRow(const QString& areaName, bool* tableMissing)
{
    if (tableMissing)
        *tableMissing = false;
    const QString path = area::cataloguePath();
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    {
        db::Connection cat(path, db::Connection::OpenMode::ReadOnly);
        if (!cat.tableExists(QStringLiteral("databases"))) {
            if (tableMissing)
                *tableMissing = true;
            return std::nullopt;
        }
    }
    const std::vector<CatalogueRow> rows = catalogueRows(areaName);
    return rows.empty() ? CatalogueRow{} : rows.front();
}

// ---------------------------------------------------------------- binding

void MapDataCommands::mapaLoaded(TFVGI& w, TObjektMapa& mapa)
{
    nastavMapuDatabazu(w, mapa);
}

void MapDataCommands::nastavMapuDatabazu(TFVGI&, TObjektMapa& mapa)
{
    mObec.clear();
    mOkres.clear();
    try {
        const std::optional<CatalogueRow> row = catalogueRow(catalogueName(mapa.getMenoSuboru()));
        if (row && !row->dbName.isEmpty() && mDm.CreateConnectionWithPath(row->dbName)) {
            mObec = row->obec;
            mOkres = row->okres;
        }
    } catch (const std::exception&) {
        // Nothing is shown: the map stays without its municipality and district.
    }
    mapa.setObecName(mObec);
    mapa.setOkresName(mOkres);
}

bool MapDataCommands::nastavKatasterPodKurzorom(TFVGI& w, bool quiet, const TObjektMapa* mapa)
{
    const auto show = [&](int number) {
        if (quiet && mBindErrorShown)
            return;
        mBindErrorShown = true;
        dialogs::ui().error(getErrorText(number), QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')));
    };
    try {
        const QString path = area::cataloguePath();
        if (!QFileInfo(path).isFile())
            return false;
        {
            db::Connection cat(path, db::Connection::OpenMode::ReadOnly);
            if (!cat.tableExists(QStringLiteral("databases"))) {
                show(4);
                return false;
            }
        }
        // The area of the map given (the one whose parcel was hit), else of the first map whose
        // extent holds the cursor's exact map point.
        QString name;
        if (mapa) {
            name = mapa->getKatasterMeno();
        } else {
            const COnePXHowMuchCM& t = w.vgi().onePXHowMuchCM();
            const QPoint px = w.lastCursorPixel();
            name = w.vgi().imageCanvas().getKatasterMeno(t.getPointXExact(px.y()), t.getPointY(px.x()));
        }
        const QString code = name.toUpper().mid(2, 6);
        ini::IniFile ini(os::ProgramFolder::file(files::DefMapaNameKNOUIni));
        ini.setValue(QStringLiteral("defMapaNameKNOU"), QStringLiteral("Value"), name);
        ini.setValue(QStringLiteral("defMapaNameKU"), QStringLiteral("Value"), code);
        std::vector<CatalogueRow> rows;
        // No map under the cursor (or a name without an area code): no area, nothing to show.
        if (!name.isEmpty() && code.size() == 6)
            rows = catalogueRows(QStringLiteral("KU") + code);
        const QString dbName = rows.empty() ? QString() : rows.front().dbName;
        ini.setValue(QStringLiteral("dbNameFromDBDefault"), QStringLiteral("Value"), dbName);
        if (name.isEmpty() || code.size() != 6)
            return false;
        if (!mDm.CreateConnectionWithPath(dbName)) {
            show(15);
            return false;
        }
        mDm.setTReindex();
        mObec = rows.front().obec;
        mOkres = rows.front().okres;
        mAreaName = name;
        mRegister = name.left(2).toUpper() == QLatin1String("UO") ? QStringLiteral("E") : QStringLiteral("C");
        return true;
    } catch (const std::exception& e) {
        if (!(quiet && mBindErrorShown)) {
            mBindErrorShown = true;
            dialogs::ui().exceptionBox(core::errorMessage(e) + QStringLiteral(" >>TFVGI.nastavKatasterPodKurzorom"));
        }
        return false;
    }
}

void MapDataCommands::activated(TFVGI& w)
{
    if (w.isPainted())
        nastavKatasterPodKurzorom(w, true);
}

void MapDataCommands::fillInformationLabel(TFVGI& w)
{
    showKatasterUdaje(w);
    // The marker filter follows "Ostatné katastre".
    publishMarks(w);
}

void MapDataCommands::showKatasterUdaje(TFVGI& w)
{
    try {
        const CImageCanvas& canvas = w.vgi().imageCanvas();
        QString text, areaName;
        for (int i : w.shownMaps()) {
            const TObjektMapa& m = canvas.getObjektMapa(i);
            text.clear();
            if (!m.getRozsah().isEmpty())
                text = QStringLiteral("Rozsah: ") + m.getRozsah() + QStringLiteral("\r\n");
            text += QStringLiteral("Meno súboru: ") + m.getMenoSuboru() + QStringLiteral("\r\n");
            text += QStringLiteral("Meno katastra: ") + m.getKatasterMeno();
            areaName = m.getKatasterMeno();
        }
        if (!areaName.isEmpty()) {
            for (const CatalogueRow& r : catalogueRows(catalogueName(areaName)))
                text += QStringLiteral("\r\nObec: ") + r.obec;
        }
        w.Label2->setText(text);
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e) + QStringLiteral(" >>TFVGI.showKatasterUdaje"));
    }
}

// ---------------------------------------------------------------- popup and detail

void MapDataCommands::popupAboutToShow(TFVGI& w, const MapHit& hit)
{
    mPopupHit = hit;
    mPopupText = w.Edit_ShowUdaje->text();
    if (hit.isValid()) {
        const auto& texts = hit.mapa->getObjektVrstvaList()[size_t(hit.objekt)].getTextList();
        if (!texts.empty())
            mPopupText = texts.front().getText();
    }
}

void MapDataCommands::Udaje1Click(TFVGI& w)
{
    if (!w.isPainted())
        return;
    const std::optional<ParcelKey> key = ParcelKey::parse(mPopupText);
    if (!key) {
        dialogs::ui().warning(QStringLiteral("Text parcely \"%1\" nie je číslo parcely.").arg(mPopupText));
        return;
    }
    // The area and register of the map whose parcel the popup opened on: where maps overlap, the
    // first map under the cursor may be another register or area.
    if (!nastavKatasterPodKurzorom(w, false, mPopupHit.mapa.get()))
        return;
    TFDetailParcelyVGI detail(mDm, QApplication::activeWindow());
    try {
        detail.setUdaje(QString::number(key->kmen), QString::number(key->podl), QString::number(key->diel), mRegister,
                        mObec, mOkres);
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e));
        return;
    }
    runModal(detail);
}

// ---------------------------------------------------------------- marks and measuring

void MapDataCommands::parcelClicked(TFVGI& w, const MapHit& hit)
{
    if (!hit.isValid())
        return;
    const TObjektVrstva& picked = hit.mapa->getObjektVrstvaList()[size_t(hit.objekt)];
    const QString name = picked.getMenoVrstvy();
    const int number = picked.getCisloObjektu();
    const bool mark = w.RadioButton_VyznacParcelu->isChecked();
    const qint32 colour = w.ColorBox1->currentData().toInt();
    CImageCanvas& canvas = w.vgi().imageCanvas();
    CDlznyVrstvy& cache = w.vgi().dlznyVrstvy();
    for (int i = 0; i < canvas.listObjectMapaCount(); ++i) {
        TObjektMapa& m = canvas.getObjektMapa(i);
        const auto& objects = m.getObjektVrstvaList();
        for (size_t j = 0; j < objects.size(); ++j) {
            if (objects[j].getMenoVrstvy() != name || objects[j].getCisloObjektu() != number)
                continue;
            if (mark) {
                m.objektVrstva(int(j)).setDlznyByMenoVrstvyAndCisloObjektu(true, colour);
                cache.setLista(number, m.getMenoSuboru(), colour);
            } else {
                m.objektVrstva(int(j)).setDlznyByMenoVrstvyAndCisloObjektu(false, objects[j].getGlobalColorVrstve());
                cache.deleteFromList(number, m.getMenoSuboru());
            }
        }
    }
    w.marksChanged();
}

void MapDataCommands::measured(TFVGI&, double y1, double x1, double y2, double x2)
{
    const double d = std::hypot(y2 - y1, x2 - x1);
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);  // "#0.00": no thousands separator
    dialogs::ui().information(QStringLiteral("Meranie vzdialenosti"), locale.toString(d, 'f', 2) + QStringLiteral("[m]"));
}

// ---------------------------------------------------------------- print, save, settings

void MapDataCommands::print(TFVGI& w)
{
    if (!w.isPainted())
        return;
    const COnePXHowMuchCM& t = w.vgi().onePXHowMuchCM();
    const QImage picture = w.bitmap();
    if (picture.isNull())
        return;
    const double left = t.getPointY(10), top = t.getPointX(10);
    const double right = t.getPointY(picture.width() - 80), bottom = t.getPointX(picture.height() - 80);
    MapPrintTexts texts;
    texts.obec = w.vgi().imageCanvas().getObecByDomain(left, top, right, bottom);
    texts.okres = w.vgi().imageCanvas().getOkresByDomain(left, top, right, bottom);
    texts.mapa = w.ComboBox_DetailParcel->currentText();
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(false);
    printer.setFromTo(1, 1);
    if (!choosePrinter(printer))
        return;
    texts.date = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        printMapPicture(printer, picture, t.getYmax() - t.getYmin(), texts);
    } catch (const std::exception& e) {
        QApplication::restoreOverrideCursor();
        dialogs::ui().exceptionBox(core::errorMessage(e));
        return;
    }
    QApplication::restoreOverrideCursor();
}

void MapDataCommands::saveAs(TFVGI& w)
{
    if (w.bitmap().isNull())
        return;
    QString path = dialogs::ui().saveFileName(QStringLiteral("Uložiť ako ..."), QDir::currentPath(),
                                              QStringLiteral("bmp file (*.bmp)"));
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".bmp");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !w.bitmap().convertToFormat(QImage::Format_RGB888).save(&file, "BMP")
        || !file.commit())
        dialogs::ui().warning(os::FileError(os::FileAction::Write, file).message());
}

void MapDataCommands::configure(TFVGI& w)
{
    TFBaseConfig dialog(&w);
    runModal(dialog);
    w.Vynaiparcelu1->setEnabled(CGlobalVar::instance().GetSettingVyznacitParcelu());
}

// ---------------------------------------------------------------- search

void MapDataCommands::showBar(TFVGI& w)
{
    Edit_hladat->clear();
    w.Panel_hladat->show();
    Edit_hladat->setFocus();
}

QStringList MapDataCommands::searchedEntries(TFVGI& w) const
{
    QStringList entries;
    if (w.CheckBox_RegionSelection->isChecked()) {
        for (int i = 0; i < w.ComboBox_DetailParcel->count(); ++i)
            entries << w.ComboBox_DetailParcel->itemText(i);
    } else if (w.ComboBox_DetailParcel->currentIndex() >= 0) {
        entries << w.ComboBox_DetailParcel->currentText();
    }
    return entries;
}

void MapDataCommands::Button_HladatAnoClick(TFVGI& w)
{
    const QString text = Edit_hladat->text();
    if (text.isEmpty())
        return;
    const int kind = ComboBox_SearchBy->currentIndex();
    qint64 number = 0;
    if (kind >= 3) {
        bool ok = false;
        number = text.trimmed().toLongLong(&ok);
        if (!ok) {
            dialogs::ui().warning(QStringLiteral("Pre hľadanie podľa \"%1\" zadajte celé číslo.").arg(ComboBox_SearchBy->currentText()));
            return;
        }
    }
    // The whole project in view, the results cleared.
    w.basePosition();
    w.setActualRozmery();
    mResults.clear();
    const CImageCanvas& canvas = w.vgi().imageCanvas();
    try {
        for (const QString& entry : searchedEntries(w)) {
            if (kind == 0) {
                mResults.push_back({entry, {{text, entry.left(2).toUpper(), entry.mid(2, 6)}}});
                continue;
            }
            QString code = entry.mid(2, 6).toUpper();
            if (kind == 1) {
                // The chosen map's own area name, from the map itself.
                for (int i = 0; i < canvas.listObjectMapaCount(); ++i)
                    if (canvas.getMapaMeno(i) == entry)
                        code = canvas.getObjektMapa(i).getKatasterMeno().mid(2, 6).toUpper();
                if (code.trimmed().isEmpty())
                    continue;
            }
            for (const CatalogueRow& row : catalogueRows(QStringLiteral("KU") + code)) {
                if (!mDm.CreateConnectionWithPath(row.dbName)) {
                    dialogs::ui().error(getErrorText(15), QStringLiteral("015"));
                    continue;
                }
                mDm.setTReindex();
                SqlCommand c;
                switch (kind) {
                case 1: c = CSelectCommand::hladatPodlaMenoVlastnika(text); break;
                case 2: c = CSelectCommand::hladatPodlaMenoNajomnika(text); break;
                case 3: c = CSelectCommand::hladatPodlaSupisneCislo(number); break;
                case 4: c = CSelectCommand::hladatPodlaEvidencnyList(number); break;
                default: c = CSelectCommand::hladatPodlaListVlastnictva(number); break;
                }
                const db::Rows rows = mDm.getDataSource(c);
                THladatParcelaMenoMapu result{entry, {}};
                for (int r = 0; r < rows.rowCount(); ++r)
                    result.parcelaCisloMapaSuborZnakList.push_back(
                        {parcelText(rows.value(r, QStringLiteral("CPA_Kmen")).toLongLong(),
                                    rows.value(r, QStringLiteral("CPA_Podl")).toLongLong(),
                                    rows.value(r, QStringLiteral("CPA_Diel")).toLongLong()),
                         rows.value(r, QStringLiteral("znak")).toString(), code});
                mResults.push_back(std::move(result));
            }
        }
    } catch (const std::exception& e) {
        dialogs::ui().exceptionBox(core::errorMessage(e) + kSearchContext);
    }
    publishMarks(w);
    w.startKreslit();
}

void MapDataCommands::Button_HladatClick(TFVGI& w)
{
    w.Panel_hladat->hide();
    Label_hladat->clear();
    Edit_hladat->clear();
    mResults.clear();
    publishMarks(w);
    w.startKreslit();
}

std::shared_ptr<const MapTexts> MapDataCommands::textsOf(const std::shared_ptr<TObjektMapa>& mapa)
{
    auto it = mTexts.find(mapa.get());
    if (it != mTexts.end() && it->second.first.lock() == mapa)
        return it->second.second;
    auto texts = buildMapTexts(*mapa);
    mTexts[mapa.get()] = {mapa, texts};
    return texts;
}

void MapDataCommands::publishMarks(TFVGI& w)
{
    auto marks = std::make_shared<SearchMarks>();
    marks->allMaps = w.CheckBox_RegionSelection && w.CheckBox_RegionSelection->isChecked();
    marks->results = mResults;
    if (!mResults.empty()) {
        const CImageCanvas& canvas = w.vgi().imageCanvas();
        for (int i = 0; i < canvas.listObjectMapaCount(); ++i) {
            const std::shared_ptr<TObjektMapa> m = canvas.objektMapaPtr(i);
            marks->texts[m.get()] = textsOf(m);
        }
    }
    QMutexLocker lock(&mMarksMutex);
    mMarks = std::move(marks);
}

SearchLayerFunction MapDataCommands::searchLayer()
{
    return [this](const DrawInput& in, const std::atomic<bool>& stop) {
        std::shared_ptr<const SearchMarks> marks;
        {
            QMutexLocker lock(&mMarksMutex);
            marks = mMarks;
        }
        return drawSearchMarks(*marks, in, stop);
    };
}
