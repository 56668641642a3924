#include "VGI/VgiObjects.h"

#include "VGI/CDlznyVrstvy.h"
#include "VGI/CGEOALG.h"
#include "VGI/CImageCanvas.h"
#include "VGI/COnePXHowMuchCM.h"
#include "VGI/COpenVgiSubor.h"
#include "VGI/COption.h"
#include "VGI/CVrstvaVrstve.h"
#include "core/CGlobalVar.h"
#include "core/MessageTexts.h"
#include "platform/dialogs/Ui.h"

VgiObjects* MapObjects = nullptr;

namespace {

// A cache file that could not be read whole is reported on the GUI thread.
void reportLoadFailures(MapCacheFile& cache)
{
    QObject::connect(&cache, &MapCacheFile::loadFailed, &cache, [](const QString& message) {
        dialogs::ui().error(getErrorText(8) + message + QLatin1Char(' '), QStringLiteral("008"));
    }, Qt::QueuedConnection);
}

} // namespace

VgiObjects::VgiObjects()
{
    mVrstvaVrstve = std::make_unique<CVrstvaVrstve>();
    reportLoadFailures(*mVrstvaVrstve);
    mVrstvaVrstve->Init();
    mDlznyVrstvy = std::make_unique<CDlznyVrstvy>();
    reportLoadFailures(*mDlznyVrstvy);
    mDlznyVrstvy->Init();
    mGeoalg = std::make_unique<CGEOALG>();
    mImageCanvas = std::make_unique<CImageCanvas>(*mGeoalg);
    mOnePXHowMuchCM = std::make_unique<COnePXHowMuchCM>();
    mOption = std::make_unique<COption>();
    mOpenVgiSubor = std::make_unique<COpenVgiSubor>(
        *mImageCanvas, MapModelContext{false, mVrstvaVrstve.get(), mDlznyVrstvy.get()},
        [] { return CGlobalVar::instance().GetSettingVyznacitParcelu(); });
}

void VgiObjects::stopJobs()
{
    // The loaders stop too: a reader waiting for a cache would otherwise hold the join.
    mOpenVgiSubor->suspendThread();
    mDlznyVrstvy->stopLoading();
    mVrstvaVrstve->stopLoading();
    mOpenVgiSubor->waitReopening();
}

VgiObjects::~VgiObjects()
{
    // Stop every job first; then the members go in the reverse order of their creation.
    stopJobs();
    mOpenVgiSubor.reset();
    mOption.reset();
    mOnePXHowMuchCM.reset();
    mImageCanvas.reset();
    mGeoalg.reset();
    mDlznyVrstvy.reset();
    mVrstvaVrstve.reset();
}
