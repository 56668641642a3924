#pragma once

#include "map/MapCommands.h"
#include "map/MapSearch.h"

#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QToolButton;
class TDM_VectorGraf;
namespace db {
struct Rows;
}

// The map window's commands on the cadastral data: each loaded map and the area under the cursor
// bound to its area database through the catalogue, the information label, the map list drawn
// with its chosen entry green, the parcel detail from the view's popup, the print and the bitmap
// of the view, marking parcels with a colour, measuring a distance, the settings dialog, and the
// search bar with its red markers. One instance serves one window at a time; GUI thread (the
// marker layer alone runs on a drawing worker, from an immutable snapshot).
class MapDataCommands : public QObject, public MapCommands
{
    Q_OBJECT
public:
    explicit MapDataCommands(TDM_VectorGraf& dm, QObject* parent = nullptr);
    ~MapDataCommands() override;

    void attach(TFVGI& w) override;
    void mapaLoaded(TFVGI& w, TObjektMapa& mapa) override;
    void fillInformationLabel(TFVGI& w) override;
    void activated(TFVGI& w) override;
    void parcelClicked(TFVGI& w, const MapHit& hit) override;
    void measured(TFVGI& w, double y1, double x1, double y2, double x2) override;
    void popupAboutToShow(TFVGI& w, const MapHit& hit) override;
    void print(TFVGI& w) override;
    void saveAs(TFVGI& w) override;
    void configure(TFVGI& w) override;
    SearchLayerFunction searchLayer() override;
    void closing(TFVGI& w) override;

    // Binds a loaded map to its area database and sets its municipality and district (empty when
    // the catalogue, the row or the database is missing; nothing is shown).
    void nastavMapuDatabazu(TFVGI& w, TObjektMapa& mapa);
    // Binds the area of the map given, or without one the area under the last cursor position;
    // true when its database was opened. The register is E for a "UO" area, else C. Writes
    // INI/defMapaNameKNOUIni.ini. No map under the cursor: false, nothing shown. A missing
    // catalogue table (error 4) or area database (error 15) is shown; with quiet, only the
    // first time for the window.
    bool nastavKatasterPodKurzorom(TFVGI& w, bool quiet = false, const TObjektMapa* mapa = nullptr);
    void showKatasterUdaje(TFVGI& w);
    // "Detail parcely" for the popup's parcel text.
    void Udaje1Click(TFVGI& w);
    // The search of the bar's chosen kind for its text.
    void Button_HladatAnoClick(TFVGI& w);
    void Button_HladatClick(TFVGI& w);

    // The register of the area last bound ("C" or "E") and its municipality and district.
    QString register_() const { return mRegister; }
    QString obec() const { return mObec; }
    QString okres() const { return mOkres; }
    const std::vector<THladatParcelaMenoMapu>& results() const { return mResults; }

    // The search bar's controls (made by attach).
    QToolButton* Button_Hladat = nullptr;
    QLabel* Label_hladat = nullptr;
    QComboBox* ComboBox_SearchBy = nullptr;
    QLineEdit* Edit_hladat = nullptr;
    QPushButton* Button_HladatAno = nullptr;

    // How a modal dialog of the commands runs (tests answer it without exec()).
    std::function<void(QDialog&)> runModal;
    // Asks for the printer ("Tlač"); false when cancelled. The default shows the print dialog.
    std::function<bool(QPrinter&)> choosePrinter;

private:
    struct CatalogueRow
    {
        QString dbName, obec, okres;
    };
    // The catalogue row of an area name for the organisation; nullopt when the catalogue is
    // missing; throws core::Error naming error 4 when its table is missing.
    std::optional<CatalogueRow> catalogueRow(const QString& areaName, bool* tableMissing = nullptr);
    std::vector<CatalogueRow> catalogueRows(const QString& areaName);
    void publishMarks(TFVGI& w);
    std::shared_ptr<const MapTexts> textsOf(const std::shared_ptr<TObjektMapa>& mapa);
    void showBar(TFVGI& w);
    QStringList searchedEntries(TFVGI& w) const;

    TDM_VectorGraf& mDm;
    QPointer<TFVGI> mWindow;
    QString mObec, mOkres, mRegister = QStringLiteral("C"), mAreaName;
    QString mPopupText;
    MapHit mPopupHit;  // the parcel object the popup opened on
    bool mBindErrorShown = false;
    std::vector<THladatParcelaMenoMapu> mResults;
    std::unordered_map<const TObjektMapa*, std::pair<std::weak_ptr<TObjektMapa>, std::shared_ptr<const MapTexts>>> mTexts;
    mutable QMutex mMarksMutex;
    std::shared_ptr<const SearchMarks> mMarks;
};
