#pragma once

class QHBoxLayout;
class QMenu;
class QVBoxLayout;
class QWidget;

namespace velmora::gui {

// Where an area of the main window puts its controls; the window hands it to each area it builds.
// The areas add to these containers and never take anything out of them.
struct AreaPlaces {
    // The window: owner of the areas' menus and dialogs, and of their window-wide shortcuts.
    QWidget* window = nullptr;
    // The command panel at the right of the infobase tabs; its layout ends with a stretch.
    QWidget* commandPanel = nullptr;
    QVBoxLayout* commandPanelLayout = nullptr;
    // The bar below the infobase tabs.
    QWidget* detailsBar = nullptr;
    QHBoxLayout* detailsBarLayout = nullptr;
    // The context menu of the trees (null before the launch commands made it).
    QMenu* treeMenu = nullptr;
    // The menu of the bottom bar's menu button.
    QMenu* serviceMenu = nullptr;
};

} // namespace velmora::gui
