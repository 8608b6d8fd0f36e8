#pragma once

namespace velmora::catalogue {
struct TreeNode;
}

namespace velmora::gui {

// Starting an infobase of a tree, for the areas that offer a start of their own (the favorites of
// the quick-launch menu). The main window implements it with its launch commands.
class InfobaseLauncher {
public:
    virtual ~InfobaseLauncher() = default;
    // Starts the node in 1C:Enterprise or Designer mode; WithParams shows the launch-key chooser
    // first, WithoutLogin leaves the credentials out.
    virtual void RunV8Enterprise(catalogue::TreeNode* ASelNode, bool WithParams,
                                 bool WithoutLogin) = 0;
    virtual void RunV8Config(catalogue::TreeNode* ASelNode, bool WithParams, bool WithoutLogin) = 0;
};

} // namespace velmora::gui
