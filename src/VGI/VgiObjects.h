#pragma once

#include <memory>

class CVrstvaVrstve;
class CDlznyVrstvy;
class CGEOALG;
class CImageCanvas;
class COnePXHowMuchCM;
class COption;
class COpenVgiSubor;

// The map's process-wide objects, owned by the program (created at start-up after the shared
// services, before the data modules and the main window) in this order: the two caches (each
// starts its loader when its file exists), CGEOALG, CImageCanvas, COnePXHowMuchCM, COption and
// COpenVgiSubor. They are freed in the reverse order, after every job that uses them (the
// reopening, the cache loaders) has been stopped and joined. Each reader makes its own parser and
// working map, object and polygon. GUI thread.
class VgiObjects
{
public:
    VgiObjects();
    ~VgiObjects();
    VgiObjects(const VgiObjects&) = delete;
    VgiObjects& operator=(const VgiObjects&) = delete;

    // The area goes or the program is closing: cancels the Feedbacks of the reopening and the
    // cache loaders (the reader's running look-up is interrupted too) and joins the reopening.
    // Each job checks its stop between lines, so this returns quickly; a map read in part is not
    // kept. Safe to repeat.
    void stopJobs();

    CVrstvaVrstve& vrstvaVrstve() { return *mVrstvaVrstve; }
    CDlznyVrstvy& dlznyVrstvy() { return *mDlznyVrstvy; }
    CGEOALG& geoalg() { return *mGeoalg; }
    CImageCanvas& imageCanvas() { return *mImageCanvas; }
    COnePXHowMuchCM& onePXHowMuchCM() { return *mOnePXHowMuchCM; }
    COption& option() { return *mOption; }
    COpenVgiSubor& openVgiSubor() { return *mOpenVgiSubor; }

private:
    std::unique_ptr<CVrstvaVrstve> mVrstvaVrstve;
    std::unique_ptr<CDlznyVrstvy> mDlznyVrstvy;
    std::unique_ptr<CGEOALG> mGeoalg;
    std::unique_ptr<CImageCanvas> mImageCanvas;
    std::unique_ptr<COnePXHowMuchCM> mOnePXHowMuchCM;
    std::unique_ptr<COption> mOption;
    std::unique_ptr<COpenVgiSubor> mOpenVgiSubor;
};

// The program's one set of map objects (null when none exists, as in tests of other parts); set
// by the program entry for the main window's life.
extern VgiObjects* MapObjects;
