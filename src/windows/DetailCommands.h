#pragma once

#include "database/AreaSession.h"
#include "database/ViewTables.h"

#include <QString>

#include <functional>

class QDialog;
class QWidget;
class TDM;
struct SqlCommand;

namespace detail {

// The nine commands that open a detail window on the current record of a data view, given the
// view and its current record (CEL_PK; ID_PK, CLV; IDEP, IDVL, CLV, PR; IDPA, IDVL, CLV). Each runs
// its statements on the open area (TDM), gives every list of its window a model of its own over
// copied rows (owned by the window), and shows the window modally; an empty view (no current
// record) or a record without its keys shows notice 10 and runs nothing. A failing statement raises its own error
// (its message kept) and no window is shown. GUI thread; lives as long as its caller wants.
class DetailCommands
{
public:
    // show runs a prepared window; by default it is shown modally (exec). Tests look at the
    // window there instead.
    using Show = std::function<void(QDialog&)>;
    DetailCommands(TDM& dm, QWidget* parent, Show show = {});
    void showUserParcels(viewtables::DataView view, const ViewRecord& record);
    void showOwnerParcels(viewtables::DataView view, const ViewRecord& record);
    void showSheetOwners(viewtables::DataView view, const ViewRecord& record);
    void showLegalData(viewtables::DataView view, const ViewRecord& record);
    void showParcelDetail(viewtables::DataView view, const ViewRecord& record);
    void showParcelOwners(viewtables::DataView view, const ViewRecord& record);
    void showParcelBuildings(viewtables::DataView view, const ViewRecord& record);
    void showBuildingDetail(viewtables::DataView view, const ViewRecord& record);
    void showBuildingOwners(viewtables::DataView view, const ViewRecord& record);

private:
    qint64 count(const SqlCommand& command);
    void run(QDialog& window);

    TDM& mDm;
    QWidget* mParent;
    Show mShow;
};

} // namespace detail
