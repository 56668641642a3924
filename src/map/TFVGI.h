#pragma once

#include "map/MapCommands.h"
#include "map/MapRenderer.h"

#include <QDialog>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTimer>
#include <memory>
#include <unordered_map>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QRadioButton;
class QToolButton;
class QWidget;
class MapView;
class OverviewView;
class VgiObjects;
class MapIndex;

// What the map window needs from whoever opens it.
struct MapWindowContext
{
    VgiObjects* vgi = nullptr;         // the loaded maps, transform, history, caches, opener
    MapCommands* commands = nullptr;   // the map commands; none leaves their controls disabled
    double pixelsPerMM = 0;            // the screen's horizontal pixels per millimetre; 0: ask the screen
};

// The map window: the view of the loaded maps with its tool panel, status line, menus and popup.
// The user opens maps, zooms (buttons, wheel, rectangle), pans (buttons, right-drag), goes back
// and forth in the view history, sets a scale and chooses between one map and all maps. Drawing
// runs off the GUI thread through MapRenderer; the window keeps the composite picture and lays
// in the layers of the current pass only. A spatial index of each map is built on a worker when
// the window first sees the map, and the overview is drawn on a worker. Each of these jobs has a
// Feedback of its own: a job whose result is no longer wanted (a map gone, a newer overview) is
// cancelled, and closing the window cancels them all before it waits for them.
//
// Shown modally by the main window and destroyed when closed. GUI thread.
class TFVGI : public QDialog
{
    Q_OBJECT
public:
    explicit TFVGI(const MapWindowContext& context, QWidget* parent = nullptr);
    ~TFVGI() override;

    // ---- state the commands read ----
    bool isPainted() const { return mIsPainted; }
    bool inKreslit() const { return mRenderer.isRunning() || mRedrawTimer.isActive(); }
    // The maps drawn, the parcel under the cursor and the search use: the chosen map or, with
    // "Ostatné katastre", all maps (list indices).
    QList<int> shownMaps() const;
    // The parcel object under a pixel of the view (the last hit of the last map wins).
    MapHit getVrstvaText(QPoint pixel) const;
    const MapHit& objektVrstvaHladanie() const { return mHladanie; }
    // The view pixel of the last cursor position (move or wheel).
    QPoint lastCursorPixel() const { return QPoint(pointPicX, pointPicY); }
    // The spatial index of a loaded map, or null while it is being built.
    std::shared_ptr<const MapIndex> indexOf(const TObjektMapa& mapa) const;
    VgiObjects& vgi() const { return *mVgi; }
    double pixelsPerMM() const;
    MapRenderer& renderer() { return mRenderer; }
    // The picture of the view as shown (the last composite).
    const QImage& bitmap() const { return mBitmap; }
    QString scaleText() const;

    // ---- operations used by the commands ----
    // A redraw request: merges with other requests and starts one pass on the next turn of the
    // event loop; a pass under way is cancelled.
    void startKreslit();
    // The marks changed (mark or unmark): the next pass draws them.
    void marksChanged();
    // Sets the view: extent and image size to the transform, the extent to the drawn windows.
    void setView(double xmax, double ymax, double xmin, double ymin);
    void setActualRozmery();
    // Shows the maps of the canvas after the open command or the reopening: fills the map list,
    // sizes the drawing, starts their spatial indexes and shows the base view over all of them.
    void showLoadedMaps(bool fitCanvasToView);
    // One zoom step about the last cursor pixel; false when refused.
    bool zoomStep(bool in);
    void pan(int button);  // 1 left, 2 up, 3 right, 4 down
    void basePosition();
    void undo();
    void redo();
    // Sets the scale 1 : n; false (with a message) when n is out of range.
    bool setScale(qint64 n);

    // ---- controls (named as the program always named them) ----
    MapView* Image1 = nullptr;
    QWidget* Panel_hladat = nullptr;       // search bar (filled by the commands)
    QWidget* Panel_Stav = nullptr;         // mark bar
    QRadioButton* RadioButton_VyznacParcelu = nullptr;
    QRadioButton* RadioButton_UvolniParcelu = nullptr;
    QComboBox* ColorBox1 = nullptr;        // mark colours; item data: the colour value (blue first)
    QToolButton* BitBtn1 = nullptr;
    QLabel* Panel_ImWorking = nullptr;
    QWidget* Panel_ImageNastroje = nullptr;
    QGroupBox* GroupBox_Sikpky = nullptr;
    QToolButton* btn1 = nullptr;
    QToolButton* btn2 = nullptr;
    QToolButton* btn3 = nullptr;
    QToolButton* btn4 = nullptr;
    QGroupBox* GroupBox_Zoom = nullptr;
    QPushButton* Button_ZoomIn = nullptr;
    QPushButton* Button_ZoomOut = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QToolButton* SpeedButton_Undo = nullptr;
    QToolButton* SpeedButton_Redo = nullptr;
    QPushButton* Button2 = nullptr;
    QGroupBox* GroupBox_Search = nullptr;
    QPushButton* Button_Hladat2 = nullptr;
    QGroupBox* GroupBox_ShowKatasterUdaje = nullptr;
    QLineEdit* Edit_ShowUdaje = nullptr;
    QGroupBox* grp_DataInform = nullptr;
    QCheckBox* CheckBox_RegionSelection = nullptr;
    QComboBox* ComboBox_DetailParcel = nullptr;
    QLabel* Label2 = nullptr;
    OverviewView* Image_2 = nullptr;
    QLineEdit* Edit_CoordX = nullptr;
    QLineEdit* Edit_CoordY = nullptr;
    QLabel* Label_Mierka = nullptr;
    QLabel* Label5 = nullptr;
    QWidget* Panel_SetScale = nullptr;
    QLineEdit* Edit_setScale = nullptr;
    QLabel* Label4 = nullptr;
    QPushButton* Button_SetScale = nullptr;
    QToolButton* BitBtn_SetScale = nullptr;
    QMenuBar* MainMenu1 = nullptr;
    QAction* Open1 = nullptr;
    QAction* Zatvoriprojekt1 = nullptr;
    QAction* Save1 = nullptr;
    QAction* Tlac = nullptr;
    QAction* Exit1 = nullptr;
    QAction* Konfigurcia1 = nullptr;
    QAction* Vynaiparcelu1 = nullptr;
    QAction* Meranievzdialenostinamape1 = nullptr;
    QMenu* PM_Image1 = nullptr;
    QAction* Reset1 = nullptr;
    QAction* Udaje1 = nullptr;

    // Measuring state (the commands show the distance).
    int leftClickCount = 0;
    double firstClickCursorXPosition = 0, firstClickCursorYPosition = 0;
    double secondClickCursorXPosition = 0, secondClickCursorYPosition = 0;

signals:
    // A pass has been laid in whole (tests and the commands wait for it).
    void passFinished();
    // The overview's drawing has begun on its worker (tests wait for it).
    void overviewStarted();
    // The overview picture has been drawn.
    void overviewDrawn();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildUi();
    void connectUi();
    void Open1Click();
    void Zatvoriprojekt1Click();
    void loadMaps(bool opAlone);
    void Image1MouseDown(QMouseEvent* e);
    void Image1MouseMove(QMouseEvent* e);
    void Image1MouseUp(QMouseEvent* e);
    void WMMouseWheel(QWheelEvent* e);
    void FormResize();
    void FormClose();
    // Writes the opened-maps list (or removes it when no map is open); throws FileError.
    void saveOpenedFiles();
    // Shows what FormClose could not save, in one exception box, once.
    void showCloseFailures();
    void CheckBox_RegionSelectionClick();
    void Button_SetScaleClick();
    void Label5DblClick();
    void startPass();
    void onPassFinished();
    void drawOverview();
    void updateOverviewRectangle();
    void updateHistoryButtons();
    void goToHistory(int position);
    // The whole extent of the maps at the view's proportions.
    void setBaseView();
    void setNavigation(bool on);
    void enableTools();
    void reopeningEnded();
    void ensureIndexes();
    // Cancels the index and overview jobs and waits for them.
    void stopJobs();
    DrawInput snapshot(bool reuse) const;
    std::shared_ptr<const QHash<int, qint32>> marksOf(const std::shared_ptr<TObjektMapa>& mapa) const;
    void applyView();
    QPoint zoomRectEnd(QPoint cursor) const;
    void pracujemTick();

    VgiObjects* mVgi;
    MapCommands* mCommands;
    double mPixelsPerMM;
    MapRenderer mRenderer;
    QTimer mRedrawTimer;        // merges redraw requests
    QTimer Timer_KreslitImage2; // the overview, 1 s after loading
    QTimer mPracujemTimer;      // animates "Pracujem ..."
    QImage mBitmap;             // the composite shown
    bool mIsPainted = false;
    bool mClosed = false;
    QStringList mCloseFailures;  // what FormClose could not save, shown once the window has gone
    bool mActivated = false;
    bool CheckBox_RegionSelectionChecked = false;
    bool mBaseView = false;      // the view is the base view (kept whole through resizes)
    bool mReuseNext = false;     // imagetNemKellLetorolni: the next pass starts from the shifted picture
    bool isMouseLeftClicked = false;
    bool isMouseRightClicked = false;
    bool vybratPolygonRightClick = false;
    int CursorXPosition = 0, CursorYPosition = 0;
    int shiftX = 0, shiftY = 0;
    int pointPicX = 0, pointPicY = 0;
    double pointX = 0, pointY = 0;
    int mPracujemStep = 0;
    MapHit mHladanie;
    quint64 mOverviewGeneration = 0;
    std::shared_ptr<core::Feedback> mOverviewFeedback;  // the running overview's

    struct IndexEntry
    {
        std::shared_ptr<TObjektMapa> mapa;
        std::shared_ptr<const MapIndex> index;
        std::shared_ptr<core::Feedback> building;  // the job building the index
    };
    std::unordered_map<const TObjektMapa*, IndexEntry> mIndexes;
    mutable std::unordered_map<const TObjektMapa*, std::shared_ptr<const QHash<int, qint32>>> mMarks;
    std::vector<QFuture<void>> mJobs;
};
