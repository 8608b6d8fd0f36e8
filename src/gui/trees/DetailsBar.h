#pragma once

#include "core/catalogue/SelectionDetails.h"
#include "gui/shared/AreaPlaces.h"

#include <QObject>

#include <array>
#include <vector>

class QAction;
class QLabel;

namespace velmora::gui {

class InfobaseTabs;
class InfobaseTreePage;
class InfobaseTrees;
class LinkLabel;

// What the main window shows of the infobase selected in the tree of the active tab: the
// connection link and the last-run line of the details bar, the ID and the two sizes in the
// status bar, and the commands that need an infobase (the launch actions, "Действия" and the
// cache folder items), enabled exactly while one is selected.
class DetailsBar : public QObject {
    Q_OBJECT
public:
    // The link and the last-run line go into the details bar; statusPanels: panels 0 to 2 of the
    // status bar; the actions and widgets given are the commands that need an infobase (null
    // entries are skipped).
    DetailsBar(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees,
               const std::array<QLabel*, 3>& statusPanels, std::vector<QAction*> infobaseActions,
               std::vector<QWidget*> infobaseWidgets);

    LinkLabel* LabelFolderIB() const { return labelFolderIB_; }
    QLabel* LabelLastDate() const { return labelLastDate_; }
    // The connection string the link stands for (the link's text has its passwords masked);
    // empty when nothing is selected.
    QString linkConnect() const { return shown_.connect; }

    // Shows the details of a node of a tree (nullptr for none).
    void SelectTreeItem(InfobaseTreePage* sender, catalogue::TreeNode* node);
    // SelectTreeItem for the selected node of a page: with none when it is the first node.
    void showSelectionOf(InfobaseTreePage* page);
    // The link stands for this connection string (a history row's) from now on: it shows it with
    // its passwords masked, and a click opens its folder.
    void showConnection(const QString& connect);
    // Only the status panels speak of a node (nullptr for none); the link and the commands stay.
    void showPanelsOf(InfobaseTreePage* page, catalogue::TreeNode* node);

signals:
    void linkClicked();

private:
    InfobaseTabs* tabs_;
    QWidget* window_;
    InfobaseTrees* trees_;
    std::array<QLabel*, 3> statusPanels_;
    std::vector<QAction*> infobaseActions_;
    std::vector<QWidget*> infobaseWidgets_;
    LinkLabel* labelFolderIB_ = nullptr;
    QLabel* labelLastDate_ = nullptr;
    catalogue::SelectionDetails shown_;
};

} // namespace velmora::gui
