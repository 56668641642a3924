#pragma once

#include <QString>
#include <QVariantMap>

#include <functional>

class QDialog;
class QWidget;
class TDM;
struct SqlCommand;

namespace detail {

// What a detail command reads of the main window: the view in use and its current record.
struct ViewRecord
{
    QString viewCode;        // "NJ", "VL", "DT1" parcels C, "DT2" parcels E, "DT3" all parcels, "DT4"
    bool viewEmpty = true;   // the view's table has no records
    QVariantMap values;      // the current record's fields (CEL_PK; ID_PK, CLV; IDEP, IDVL, PR; IDPA)
};

// The nine commands that open a detail window on the current record of a data view. Each runs
// its statements on the open area (TDM), gives every list of its window a model of its own over
// copied rows (owned by the window), and shows the window modally; an empty view or a record
// without its keys shows notice 10 and runs nothing. A failing statement raises its own error
// (its message kept) and no window is shown. GUI thread; lives as long as its caller wants.
class DetailCommands
{
public:
    // show runs a prepared window; by default it is shown modally (exec). Tests look at the
    // window there instead.
    using Show = std::function<void(QDialog&)>;
    DetailCommands(TDM& dm, QWidget* parent, Show show = {});

    void showUserParcels(const ViewRecord& record);
    void showOwnerParcels(const ViewRecord& record);
    void showSheetOwners(const ViewRecord& record);
    void showLegalData(const ViewRecord& record);
    void showParcelDetail(const ViewRecord& record);
    void showParcelOwners(const ViewRecord& record);
    void showParcelBuildings(const ViewRecord& record);
    void showBuildingDetail(const ViewRecord& record);
    void showBuildingOwners(const ViewRecord& record);

private:
    qint64 count(const SqlCommand& command);
    void run(QDialog& window);

    TDM& mDm;
    QWidget* mParent;
    Show mShow;
};

} // namespace detail
