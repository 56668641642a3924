#include "map/TFVGI.h"
#include "map/TFVGIFormat.h"

#include "map/MapView.h"
#include "VGI/CGEOALG.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/COption.h"
#include "VGI/VgiObjects.h"
#include "core/CGlobalVar.h"
#include "core/Error.h"
#include "core/FileNames.h"
#include "platform/dialogs/Ui.h"
#include "platform/ini/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

namespace {

constexpr qint64 kMaxScale = 10000000;  // 1 : 10,000,000

} // namespace

using mapwindow::fmt2;
using mapwindow::kMinUnitsPerPixel;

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
        config.writeBool(QStringLiteral("OstatneKatastre"), QStringLiteral("value"), all);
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
