/*
 * Runs the search bar and turns what it finds into marks on the map. A search fills mResults,
 * publishMarks wraps them with the maps' texts in a new snapshot, and the following redraw picks
 * that snapshot up through the function from searchLayer. The snapshot pointer is the state shared
 * with drawing, so it is read and replaced under mMarksMutex; mResults and the text cache are used
 * outside that lock.
 */
#include "map/MapDataCommands.h"

#include "map/CSelectCommand.h"
#include "map/TDM_VectorGraf.h"
#include "map/TFVGI.h"
#include "VGI/CImageCanvas.h"
#include "VGI/TObjektMapa.h"
#include "VGI/VgiObjects.h"
#include "core/Error.h"
#include "core/MessageTexts.h"
#include "platform/dialogs/Ui.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString kSearchContext = QStringLiteral(" >>TFVGI.hladatPodlaMenoVlastnika");

} // namespace

void MapDataCommands::showBar(TFVGI& w)
{
    // Only the field is emptied; marks of an earlier search stay until the next search or until
    // the bar is closed.
    Edit_hladat->clear();
    w.Panel_hladat->show();
    Edit_hladat->setFocus();
}

// Gives all listed maps when the region box is ticked, else the selected one, or nothing without a
// selection.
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
    // Kind 0 marks the typed text directly, 1 and 2 query by text, and 3 upwards query by a whole
    // number.
    const int kind = ComboBox_SearchBy->currentIndex();
    qint64 number = 0;
    if (kind >= 3) {
        bool ok = false;
        number = text.trimmed().toLongLong(&ok);
        // Refused before the view and results are touched, so a typing slip such as "12a" leaves
        // the old marks in place.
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
                // No database is needed here: an entry "AB123456" gives the typed text with sign
                // "AB" and code "123456".
                mResults.push_back({entry, {{text, entry.left(2).toUpper(), entry.mid(2, 6)}}});
                continue;
            }
            QString code = entry.mid(2, 6).toUpper();
            // If no loaded map bears the entry's name, the code cut from the entry stays in use.
            if (kind == 1) {
                // The chosen map's own area name, from the map itself.
                for (int i = 0; i < canvas.listObjectMapaCount(); ++i)
                    if (canvas.getMapaMeno(i) == entry)
                        code = canvas.getObjektMapa(i).getKatasterMeno().mid(2, 6).toUpper();
                if (code.trimmed().isEmpty())
                    continue;
            }
            for (const CatalogueRow& row : catalogueRows(QStringLiteral("KU") + code)) {
                // A database that can't be connected is reported and passed over, so the other
                // rows are still searched.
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
                // Stored even without a hit, so mResults may be non-empty while there is no parcel
                // to mark.
                mResults.push_back(std::move(result));
            }
        }
    } catch (const std::exception& e) {
        // A failure ends the search, but the results gathered before it are still published and
        // drawn.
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
    // The address alone isn't enough, as a new map may reuse that of a deleted one; the weak
    // reference must still lead to this very map.
    if (it != mTexts.end() && it->second.first.lock() == mapa)
        return it->second.second;
    auto texts = buildMapTexts(*mapa);
    mTexts[mapa.get()] = {mapa, texts};
    return texts;
}

void MapDataCommands::publishMarks(TFVGI& w)
{
    // Built in full before the lock is taken, so drawing waits only for the pointer swap, and a
    // pass already running keeps its older snapshot.
    auto marks = std::make_shared<SearchMarks>();
    marks->allMaps = w.CheckBox_RegionSelection && w.CheckBox_RegionSelection->isChecked();
    marks->results = mResults;
    // Without results the texts aren't needed, which spares building them for every map.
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
    // The function keeps this pointer, so it must not be called after the object is gone. Holding
    // its own shared pointer, it draws without the lock.
    return [this](const DrawInput& in, const std::atomic<bool>& stop) {
        std::shared_ptr<const SearchMarks> marks;
        {
            QMutexLocker lock(&mMarksMutex);
            marks = mMarks;
        }
        return drawSearchMarks(*marks, in, stop);
    };
}
