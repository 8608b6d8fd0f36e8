#pragma once

#include "gui/shared/AreaPlaces.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;
class QProgressBar;
class QToolButton;

namespace velmora::catalogue {
struct TreeNode;
}
namespace velmora::ini {
class IniFile;
}
namespace velmora::platform {
class FileDownloader;
}
namespace velmora::jobs {
class JobQueue;
}
namespace velmora::updates {
class GroupCheck;
struct GroupOutcome;
} // namespace velmora::updates

namespace velmora::gui {

class InfobaseTabs;
class InfobaseTreePage;
class InfobaseTrees;
class SettingsPage;
class TFormUpdate;
class Tray;

// The update checks of the main window: the button "Обновления" of the command panel with its
// menu, the tree's "Проверить обновления" (F9), the update dialog of one infobase, the check of
// all infobases of the active tree with its progress bar and totals, and the release pages of
// the service menu. Downloads run in the background; the window stays responsive throughout.
class UpdateChecks : public QObject {
    Q_OBJECT
public:
    // The button goes onto the command panel, F9 onto the window and the tree menu, the release
    // pages into the service menu. settings: the page holding the update address (null: the
    // vendor's); settingsIni: "default.ini", read for the release site; tray: shows the totals.
    UpdateChecks(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees,
                 SettingsPage* settings, const ini::IniFile& settingsIni, Tray* tray);
    ~UpdateChecks() override;

    QToolButton* ButUpdates() const { return butUpdates_; }
    QMenu* PopupMenuUpdates() const { return popupMenuUpdates_; }
    QAction* PopupMenuTree_Update() const { return popupMenuTreeUpdate_; }
    // The dialog of the single check; nullptr until first needed.
    TFormUpdate* FormUpdate() const { return formUpdate_; }
    // The progress bar of the command panel.
    QProgressBar* progressBar() const;
    // The check of all, while it runs.
    updates::GroupCheck* groupCheck() const;
    platform::FileDownloader& groupDownloader() { return *downloader_; }

    // The update host: the settings page's address, trimmed; the vendor's when blank.
    QString updateHost() const;
    // The generation of the checks: the current platform code, else that of the active tree.
    int checkGeneration() const;

    // With several infobases selected, the check of the current one checks each of them as a
    // job here (four at a time) instead of opening the dialog.
    void setJobQueue(jobs::JobQueue* queue) { queue_ = queue; }

    // Checks one infobase and shows the update dialog (messages for a group, a removed
    // configuration or a missing configuration ID).
    void CheckUpdateForConfig(catalogue::TreeNode* pTreeNode);
    // Checks every infobase of the active tree marked for it; ignored while one runs.
    void CheckUpdateForAll();
    void PopupMenuTree_UpdateClick();
    void ButUpdatesClick();
    void OpenReleasePage(int groupId);

signals:
    // The check of all ended (after its balloon or message).
    void groupCheckFinished(int count, int updateCount);

private:
    InfobaseTreePage* treePage() const;
    void markFound(const updates::GroupOutcome& outcome);
    void groupFinished(int count, int updateCount);

    InfobaseTabs* tabs_;
    AreaPlaces places_;
    InfobaseTrees* trees_;
    SettingsPage* settings_;
    const ini::IniFile& settingsIni_;
    Tray* tray_;
    platform::FileDownloader* downloader_;
    QToolButton* butUpdates_ = nullptr;
    QMenu* popupMenuUpdates_ = nullptr;
    QAction* popupMenuTreeUpdate_ = nullptr;
    TFormUpdate* formUpdate_ = nullptr;
    QPointer<updates::GroupCheck> group_;
    InfobaseTreePage* groupPage_ = nullptr;
    mutable QPointer<QProgressBar> progress_;
    jobs::JobQueue* queue_ = nullptr;
};

} // namespace velmora::gui
