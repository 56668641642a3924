#pragma once

#include "database/ViewTables.h"

#include <QIcon>
#include <QList>
#include <QString>

class QTreeWidget;
class QTreeWidgetItem;

// The commands that the navigation tree, the main menu and the view buttons start. The main
// window keeps one handler per command; the nodes and menu items of a command without a
// handler are disabled.
enum class Command {
    None,  // group nodes: they only expand or collapse
    ChangeArea,
    UpdateFromFpu,
    UpdateFromDbf,
    ShowUsers,
    ShowOwners,
    ShowParcelsC,
    ShowParcelsE,
    ShowAllParcels,
    ShowBuildings,
    ShowFlats,
    CodeListDRP,
    CodeListPKK,
    CodeListDON,
    CodeListDRV,
    CodeListUMP,
    CodeListBNP,
    CodeListCIB,
    OwnerChange,
    ExportVlastnikov,
    ExportVymeraVlastnikov,
    OpenCatalogue,
    // Main menu
    MapWindow,
    UpdateCheck,
    Close,
    SelectOrganisation,
    BasicSettings,
    AreaInformation,
    About,
    ToggleButtons,
    Help,
};

// The navigation tree TV: its nodes with their texts, the (state index, expanded-image index)
// pair that selects each node's command, and the image rules. Pure data and a builder; GUI
// thread for the builder.
namespace navigation {

struct Node
{
    int depth;          // 0 for the top nodes
    const char* text;   // verbatim, runs of blanks included
    int stateIndex;
    int expandedImageIndex;
};

// The nodes in tree order.
const QList<Node>& nodes();

// The command of a node's pair; None for group nodes (expanded-image index 0) and unknown pairs.
Command commandFor(int stateIndex, int expandedImageIndex);

// True for the commands that show or work on the loaded area's data: they run only while an
// area is loaded. The others (area change, updates, catalogue) always run.
bool needsArea(Command command);

// The command that shows the data view.
Command viewCommand(viewtables::DataView view);
// The code-list command of index 0..6 (DRP, PKK, DON, DRV, UMP, BNP, CIB); None for others.
Command codeListCommand(int index);

// Data role of a tree item that holds its Command (as int).
inline constexpr int CommandRole = Qt::UserRole + 1;
inline constexpr int StateIndexRole = Qt::UserRole + 2;
inline constexpr int ExpandedImageRole = Qt::UserRole + 3;

// Fills the tree with the nodes, each carrying its command and pair, everything expanded.
void build(QTreeWidget* tree);

// The image of a node: 2 without children, 3 when expanded, 0 otherwise.
int imageIndex(const QTreeWidgetItem* item);
// The icon of an image index of the tree's image list.
QIcon image(int index);
// Sets the icon of every node after its image index (after an expand or collapse).
void refreshImages(QTreeWidget* tree);

} // namespace navigation
