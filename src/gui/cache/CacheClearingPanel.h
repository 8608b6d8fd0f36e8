#pragma once

#include "core/cache/ClearCommands.h"
#include "gui/cache/ClearBalloon.h"
#include "gui/shared/AreaPlaces.h"

#include <QObject>

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QProgressBar;
class QPushButton;

namespace velmora::jobs {
class JobQueue;
}

namespace velmora::gui {

class InfobaseTabs;
class InfobaseTreePage;
class InfobaseTrees;

// The clearing controls of the main window: the mode drop-down under "Очистка кэш", the button
// " Очистить кэш  " with its menu, the tree menu item and the progress bar under the command
// buttons. The commands run the core's clearing on the tree of the active tab; while one runs
// every clearing command (and the tree refresh) is disabled, so a second one cannot start
// during its pauses.
class CacheClearingPanel : public QObject {
    Q_OBJECT
public:
    // The controls go below the command panel's buttons, the tree item into the tree menu.
    CacheClearingPanel(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees);

    QComboBox* ComboClearMode() const { return comboClearMode_; }
    QPushButton* SubButClearCache() const { return subButClearCache_; }
    QMenu* PopupMenuCLear() const { return popupMenuClear_; }
    QAction* PopupMenuCLear_ForCurIB() const { return forCurIB_; }
    QAction* PopupMenuCLear_ForAllIB() const { return forAllIB_; }
    QAction* PopupMenuTree_ClearCache() const { return treeItem_; }
    QProgressBar* ProgressBar1() const { return progressBar_; }

    void SubButClearCacheClick();
    void ClearCacheForConfig();
    void ClearCacheForAllConfigs();

    // True while a clearing command runs.
    bool busy() const { return busy_; }
    // The last balloon shown (for a look from outside: tests, the demo).
    const ClearBalloon& lastBalloon() const { return lastBalloon_; }
    // With several infobases selected, "for the current" clears each of them as a job here.
    void setJobQueue(jobs::JobQueue* queue) { queue_ = queue; }
    // Pauses of "for all" (100 ms per infobase, 200 ms per removed configuration).
    void setPauses(int each, int removed);

signals:
    // A clearing command has finished (whatever its result).
    void clearingFinished(velmora::cache::ClearResult result);

private:
    // The page and the generation of the active tab: 8.3, 8.2, 8.1, and 8.2 on any other tab.
    InfobaseTreePage* targetPage(int* v8Version) const;
    cache::ClearResult run(bool all);
    // Queues the clearing of every selected infobase when there are several (one question for
    // all); false when one or none is selected.
    bool queueForSelection(InfobaseTreePage* page, int v8Version);
    void setBusy(bool busy);
    friend class WindowClearingView;

    InfobaseTabs* tabs_;
    InfobaseTrees* trees_;
    QLabel* caption_ = nullptr;
    QComboBox* comboClearMode_ = nullptr;
    QPushButton* subButClearCache_ = nullptr;
    QMenu* popupMenuClear_ = nullptr;
    QAction* forCurIB_ = nullptr;
    QAction* forAllIB_ = nullptr;
    QAction* treeItem_ = nullptr;
    QProgressBar* progressBar_ = nullptr;
    bool busy_ = false;
    int pauseEach_ = 100;
    int pauseRemoved_ = 200;
    ClearBalloon lastBalloon_;
    jobs::JobQueue* queue_ = nullptr;
};

} // namespace velmora::gui
