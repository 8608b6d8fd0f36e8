#pragma once

#include "core/backup/ServiceDispatch.h"
#include "gui/shared/AreaPlaces.h"

#include <QObject>
#include <QPointer>

class QAction;
class QMenu;

namespace velmora::jobs {
class JobQueue;
}
class QToolButton;

namespace velmora::gui {

class InfobaseTabs;
class InfobaseTreePage;
class InfobaseTrees;
class SettingsPage;
class TFormSave;

// The service operations of the main window: the button "Действия" of the command panel with
// its menu (ZIP save, the .dt and .cf unloads, test and repair, the file-database checker) and
// the tree menu's "Тестирование и исправление". Each operation checks its preconditions, then
// shows a fresh runner window modally.
class ServiceActions : public QObject {
    Q_OBJECT
public:
    // The button goes onto the command panel, the test item into the tree menu; the backup folder
    // is the one the settings page holds.
    ServiceActions(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees,
                   SettingsPage* settings);

    QToolButton* ButActions() const { return butActions_; }
    QMenu* PopupMenuUpload() const { return popupMenuUpload_; }
    QAction* PopupMenuTree_TestCheck() const { return popupMenuTreeTestCheck_; }
    // The runner window while it is open.
    TFormSave* FormSave() const;

    void ButActionsClick();
    // 0 unload data, 1 unload configuration, 2 test and repair.
    void DumpConfig(int Mode);
    void SaveZIP();
    void PopupMenuUpload_CchdbflexeClick();

    // With several infobases selected, the operations are queued here, one job per infobase.
    void setJobQueue(jobs::JobQueue* queue) { queue_ = queue; }

    // The checker's full name: beside the last installed 8.2 platform, else the bare name.
    static QString CheckerExe();

signals:
    // A runner window was created and shown (tests reach it here).
    void runnerShown(velmora::gui::TFormSave* form);

private:
    // The tree of the active tab for DumpConfig: 8.3, 8.2, 8.1, else 8.2.
    InfobaseTreePage* dumpPage() const;
    void showRunner(const backup::RunnerParams& params);
    // Queues the operation for every infobase selected when there are several; false when one
    // or none is selected (the single-infobase command goes on).
    bool queueForSelection(InfobaseTreePage* page, backup::ServiceMode mode);

    InfobaseTabs* tabs_;
    QWidget* window_;
    InfobaseTrees* trees_;
    SettingsPage* settings_;
    QToolButton* butActions_ = nullptr;
    QMenu* popupMenuUpload_ = nullptr;
    QAction* popupMenuTreeTestCheck_ = nullptr;
    QPointer<TFormSave> formSave_;
    jobs::JobQueue* queue_ = nullptr;
};

} // namespace velmora::gui
