#pragma once

#include <QString>

namespace velmora::catalogue {
struct TreeNode;
}

namespace velmora::cache {

// What the clearing commands need of the tree they work on. The window selects and removes
// nodes in its tree view, keeps painting during pauses, moves its progress bar and shows a
// balloon; the command line only changes its data tree and prints. Messages and questions go
// through the message sink (core/MessageSink.h).
class ClearingView {
public:
    virtual ~ClearingView() = default;
    // Selects a node (the window's details follow).
    virtual void selectNode(catalogue::TreeNode* node) = 0;
    // Removes a node with everything below it from the tree.
    virtual void removeNode(catalogue::TreeNode* node) = 0;
    // Lets the window handle what is pending and waits ms milliseconds. False when the tree
    // was filled anew meanwhile: its nodes are gone and the command stops at once.
    virtual bool pause(int ms) = 0;
    // Holds back (true) or resumes (false) the repainting of the tree.
    virtual void suspendRepaint(bool suspend) { (void)suspend; }
    virtual void showProgress(int maximum) { (void)maximum; }
    virtual void setProgress(int position) { (void)position; }
    virtual void hideProgress() {}
    // The balloon of a finished clearing; lineOffset is 45 for one infobase or the removed
    // configurations, 65 for all infobases (how far below the tree's middle it points).
    virtual void showBalloon(const QString& title, const QString& text, int lineOffset) = 0;
};

} // namespace velmora::cache
