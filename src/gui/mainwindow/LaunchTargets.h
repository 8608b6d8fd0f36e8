#pragma once

#include <QString>

namespace velmora::catalogue {
struct TreeNode;
}

namespace velmora::gui {

// What the launch commands of the main window need of the infobase trees and the history list.
// The area that shows the trees installs it (TFormMain::setLaunchTargets); without it the launch
// commands find nothing to start.
class LaunchTargets {
public:
    virtual ~LaunchTargets() = default;
    // The selected node of a generation's tree (81, 82, 83), or null.
    virtual catalogue::TreeNode* selectedNode(int generation) = 0;
    // The node of an infobase in a generation's tree (GetNodeByDataID, not made visible), or null.
    virtual catalogue::TreeNode* nodeById(int generation, const QString& id) = 0;
    // Selects a node in its generation's tree.
    virtual void selectNode(int generation, catalogue::TreeNode* node) = 0;
    // The selected row of the history list: the infobase's ID and platform code; false when no
    // row is selected.
    virtual bool selectedHistoryEntry(QString* id, int* generation) = 0;
    // Rebuilds the history list from the trees.
    virtual void UpdateHistory() = 0;
};

} // namespace velmora::gui
