// The main window's handlers of the configuration-update commands; the work is UpdateChecks'.
#include "gui/mainwindow/TFormMain.h"
#include "gui/updates/UpdateChecks.h"

#include "core/updates/UpdateInfo.h"

namespace velmora::gui {

// The node goes on as it came: neither null nor the kind of node is checked here.
void TFormMain::CheckUpdateForConfig(catalogue::TreeNode* pTreeNode) {
    updateChecks_->CheckUpdateForConfig(pTreeNode);
}

void TFormMain::CheckUpdateForAll() {
    updateChecks_->CheckUpdateForAll();
}

void TFormMain::PopupMenuTree_UpdateClick() {
    updateChecks_->PopupMenuTree_UpdateClick();
}

void TFormMain::ButUpdatesClick() {
    updateChecks_->ButUpdatesClick();
}

// The three release handlers differ only in the constant they pass, which alone picks the page. A
// new country follows the same pattern, and this class stays free of any knowledge of addresses.
void TFormMain::NReleaseRusClick() {
    updateChecks_->OpenReleasePage(updates::ReleasesRussia);
}

void TFormMain::NReleaseKzClick() {
    updateChecks_->OpenReleasePage(updates::ReleasesKazakhstan);
}

void TFormMain::NReleaseUkrClick() {
    updateChecks_->OpenReleasePage(updates::ReleasesUkraine);
}

} // namespace velmora::gui
