/*
 * Describes the navigation tree as a flat list of nodes plus a table that maps a node's pair of
 * numbers to a command. build turns the list into tree items, stores the looked-up command in each
 * item under CommandRole, then expands the tree and sets the icons. The icons depend on the
 * expansion state and do not follow it by themselves, so refreshImages has to run again after a
 * node is expanded or collapsed.
 */
#include "mainwindow/NavigationTree.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QTreeWidget>

#include <functional>
#include <map>

namespace navigation {

const QList<Node>& nodes()
{
    // Order and depth alone define the hierarchy: a node's parent is the nearest earlier node that
    // is one level higher. A row may therefore go at most one level deeper than the row before it.
    // Group rows have 0 as their last number and may share a pair, as the two {3, 0} rows do.
    static const QList<Node> list{
        {0, "Akcie", 1, 0},
        {1, "Zmena katastrálného územia", 1, 1},
        {1, "Aktualizácia zo súboru *.FPU", 1, 2},
        {1, "Aktualizácia zo súboru *.DBF", 1, 3},
        {1, "Prezeranie údajov", 11, 0},
        {2, "Podľa užívateľov          CTRL+ALT+U", 11, 1},
        {2, "Podľa vlastnikov          CTRL+ALT+V", 11, 2},
        {2, "Podľa parciel", 111, 0},
        {3, "Parcely registra \"C\"      CTRL+ALT+C", 111, 1},
        {3, "Parcely registra \"E\"      CTRL+ALT+E", 111, 2},
        {3, "Všetky parcely             CTRL+ALT+P", 111, 3},
        {2, "Stavby na pozemku     CTRL+ALT+S", 11, 3},
        {2, "Byty a nebyt. priest.  CTRL+ALT+B", 11, 4},
        {2, "Prílohové údaje", 112, 0},
        {3, "Druh pozemku", 112, 1},
        {3, "Využívanie pozemku", 112, 2},
        {3, "Druh chránenej nehnuteľnosti", 112, 3},
        {3, "Právny vzťah", 112, 4},
        {3, "Umiestnenie pozemku", 112, 5},
        {3, "Druh priestoru", 112, 6},
        {3, "Druh nebytového priestoru", 112, 7},
        {1, "Zmena vlatníkov", 1, 4},
        {0, "Export", 3, 0},
        {1, "Export vlastníkov", 2, 1},
        {1, "Export výmeru vlastníkov", 2, 2},
        {0, "Číselniky a parametre", 3, 0},
        {1, "Číselník katastrov", 3, 1},
    };
    return list;
}

Command commandFor(int stateIndex, int expandedImageIndex)
{
    // Has to stay in step with nodes(): a leaf whose pair is not listed here gets Command::None
    // and starts nothing.
    static const std::map<std::pair<int, int>, Command> table{
        {{1, 1}, Command::ChangeArea},
        {{1, 2}, Command::UpdateFromFpu},
        {{1, 3}, Command::UpdateFromDbf},
        {{11, 1}, Command::ShowUsers},
        {{11, 2}, Command::ShowOwners},
        {{111, 1}, Command::ShowParcelsC},
        {{111, 2}, Command::ShowParcelsE},
        {{111, 3}, Command::ShowAllParcels},
        {{11, 3}, Command::ShowBuildings},
        {{11, 4}, Command::ShowFlats},
        {{112, 1}, Command::CodeListDRP},
        {{112, 2}, Command::CodeListPKK},
        {{112, 3}, Command::CodeListDON},
        {{112, 4}, Command::CodeListDRV},
        {{112, 5}, Command::CodeListUMP},
        {{112, 6}, Command::CodeListBNP},
        {{112, 7}, Command::CodeListCIB},
        {{1, 4}, Command::OwnerChange},
        {{2, 1}, Command::ExportVlastnikov},
        {{2, 2}, Command::ExportVymeraVlastnikov},
        {{3, 1}, Command::OpenCatalogue},
    };
    if (expandedImageIndex == 0)
        return Command::None;
    const auto it = table.find({stateIndex, expandedImageIndex});
    return it == table.end() ? Command::None : it->second;
}

bool needsArea(Command command)
{
    // Lists the commands that run without an area. A command added to the enum falls into the
    // default and needs an area until it is listed here.
    switch (command) {
    case Command::None:
    case Command::ChangeArea:
    case Command::UpdateFromFpu:
    case Command::UpdateFromDbf:
    case Command::OpenCatalogue:
    case Command::MapWindow:
    case Command::UpdateCheck:
    case Command::Close:
    case Command::SelectOrganisation:
    case Command::BasicSettings:
    case Command::About:
    case Command::ToggleButtons:
    case Command::Help:
        return false;
    default:
        return true;
    }
}

Command viewCommand(viewtables::DataView view)
{
    // Without a default label, compilers can warn when a DataView value has no case. The return
    // after the switch serves values outside the enum.
    switch (view) {
    case viewtables::DataView::Users: return Command::ShowUsers;
    case viewtables::DataView::Owners: return Command::ShowOwners;
    case viewtables::DataView::Flats: return Command::ShowFlats;
    case viewtables::DataView::ParcelsC: return Command::ShowParcelsC;
    case viewtables::DataView::ParcelsE: return Command::ShowParcelsE;
    case viewtables::DataView::AllParcels: return Command::ShowAllParcels;
    case viewtables::DataView::Buildings: return Command::ShowBuildings;
    }
    return Command::None;
}

Command codeListCommand(int index)
{
    // The position in this array is the index callers pass, so the order must stay DRP to CIB. The
    // 7 in the check below is its length and has to change with it.
    static constexpr Command lists[] = {Command::CodeListDRP, Command::CodeListPKK, Command::CodeListDON,
                                        Command::CodeListDRV, Command::CodeListUMP, Command::CodeListBNP,
                                        Command::CodeListCIB};
    return index >= 0 && index < 7 ? lists[index] : Command::None;
}

void build(QTreeWidget* tree)
{
    // Deletes the old items, so build can be called again on a filled tree.
    tree->clear();
    QList<QTreeWidgetItem*> parents;  // the last item of each depth
    for (const Node& n : nodes()) {
        // At depth d the parent is parents[d - 1]. After the depth 3 parcel rows, "Stavby na
        // pozemku" at depth 2 takes parents[1], which is "Prezeranie údajov".
        QTreeWidgetItem* item = n.depth == 0 ? new QTreeWidgetItem(tree)
                                             : new QTreeWidgetItem(parents.at(n.depth - 1));
        item->setText(0, QString::fromUtf8(n.text));
        item->setData(0, StateIndexRole, n.stateIndex);
        item->setData(0, ExpandedImageRole, n.expandedImageIndex);
        item->setData(0, CommandRole, int(commandFor(n.stateIndex, n.expandedImageIndex)));
        // Cuts off entries of this depth and deeper, so the append puts the item at index depth
        // and later rows cannot attach to a finished branch.
        parents.resize(n.depth);
        parents.append(item);
    }
    // Expanding comes first because refreshImages reads each item's expansion state.
    tree->expandAll();
    refreshImages(tree);
}

int imageIndex(const QTreeWidgetItem* item)
{
    // Tested before the expansion state, so a leaf keeps image 2 even if it is marked as expanded.
    if (item->childCount() == 0)
        return 2;
    return item->isExpanded() ? 3 : 0;
}

namespace {

// The node images, drawn here rather than looked up in the desktop's icon theme: the look-up
// reads the theme's folders and loads the icon plugins, which doubled the time to the first
// window.
constexpr int kImageSize = 16;
// Colours can be built before the application object exists, but pixmaps cannot; those are drawn
// on the first call of image().
const QColor Folder(0xe8, 0xb9, 0x4a);
const QColor FolderEdge(0x9a, 0x6f, 0x12);
const QColor Sheet(0xff, 0xff, 0xff);
const QColor SheetEdge(0x70, 0x70, 0x70);

QPixmap blankImage()
{
    QPixmap pm(kImageSize, kImageSize);
    // A new pixmap starts with undefined content, so it is cleared before anything is drawn on it.
    pm.fill(Qt::transparent);
    return pm;
}

// A sheet with a folded corner and three lines of text.
QPixmap sheetImage()
{
    QPixmap pm = blankImage();
    QPainter p(&pm);
    p.setPen(SheetEdge);
    p.setBrush(Sheet);
    p.drawPolygon(QPolygon({{3, 1}, {10, 1}, {13, 4}, {13, 14}, {3, 14}}));
    // Adds the two inner edges of the fold; the outline above already cuts the corner from (10, 1)
    // to (13, 4).
    p.drawPolyline(QPolygon({{10, 1}, {10, 4}, {13, 4}}));
    for (int y : {6, 8, 10})
        p.drawLine(5, y, 11, y);
    return pm;
}

// A folder, closed or with its front opened down.
QPixmap folderImage(bool open)
{
    QPixmap pm = blankImage();
    QPainter p(&pm);
    p.setPen(FolderEdge);
    // The back with its tab is darker, so the front drawn over it stands out.
    p.setBrush(Folder.darker(110));
    p.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
    p.setBrush(Folder);
    if (open)
        p.drawPolygon(QPolygon({{1, 13}, {4, 7}, {15, 7}, {12, 13}}));
    else
        p.drawRect(1, 6, 13, 7);
    return pm;
}

} // namespace

// The array positions differ from the image indexes: 2 is the sheet, 3 the open folder, and 0 or
// an unknown index the closed folder. The first call draws all three, so it needs the application
// object.
QIcon image(int index)
{
    // Kept to the end of the program and never destroyed, since the application goes first.
    static const QIcon* const icons =
        new QIcon[3]{QIcon(sheetImage()), QIcon(folderImage(true)), QIcon(folderImage(false))};
    switch (index) {
    case 2: return icons[0];
    case 3: return icons[1];
    default: return icons[2];
    }
}

void refreshImages(QTreeWidget* tree)
{
    // The lambda calls itself for the children, which needs a named std::function captured by
    // reference; auto could not be used inside its own initialiser.
    std::function<void(QTreeWidgetItem*)> walk = [&walk](QTreeWidgetItem* item) {
        item->setIcon(0, image(imageIndex(item)));
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        walk(tree->topLevelItem(i));
}

} // namespace navigation
