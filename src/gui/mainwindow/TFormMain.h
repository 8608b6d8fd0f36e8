#pragma once

#include "core/ini/IniFile.h"
#include "gui/shared/AreaPlaces.h"
#include "gui/shared/InfobaseLauncher.h"
#include "gui/shared/InfobaseTabs.h"

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;
class QMenu;
class QTimer;
class QAction;

namespace velmora::platform {
class TerminationSignals;
}
namespace velmora::desktop {
class GlobalHotKeys;
}

namespace velmora::jobs {
class JobQueue;
}
namespace velmora::catalogue {
struct TreeNode;
class TreePrefill;
} // namespace velmora::catalogue

namespace velmora::gui {

class AppsPage;
class CacheClearingPanel;
class FavoritesGroup;
class HistoryList;
class AttentionPanel;
class JobsPanel;
class TrayQuickLaunch;
class DetailsBar;
class InfobaseTreePage;
class FilterFieldController;
class ServiceActions;
class InfobaseTrees;
class LaunchTargets;
class MessageBoxSink;
class SettingsPage;
class Tray;
class UpdateChecks;

// The main window. It shows one of three pages (applications, infobases, settings) above a bottom
// bar of page buttons and a status bar; the infobase page holds the tabs 1C:8.3, 1C:8.2, 1C:8.1
// and "История". The areas of the program fill the empty containers this frame provides.
//
// The frame's own work: the command-line switches, the start-up initialisation, the first
// activation, closing in order (also at SIGTERM, SIGINT and the end of the desktop session) and
// the window services used by every area.
//
// The areas see the window only through the interfaces it implements (InfobaseTabs,
// InfobaseLauncher, LaunchTargets' users) and the places it hands them (AreaPlaces).
class TFormMain : public QMainWindow, public InfobaseTabs, public InfobaseLauncher {
    Q_OBJECT
public:
    // Page indexes of PageControl2; the tab indexes of PageControl1 are InfobaseTabs::Tab.
    enum Page { ApplicationsPage = 0, InfobasePage = 1, SettingsPage = 2 };

    // arguments: the command line without the program name; "-Edit", "-NoEdit" and "-NoLog" are
    // acted on, everything else is ignored.
    explicit TFormMain(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TFormMain() override;

    // ---- Pages and containers -------------------------------------------------------------
    QStackedWidget* PageControl2() const { return pageControl2_; }
    QWidget* applicationsPage() const { return pages_[ApplicationsPage]; } // TabSheet01
    QWidget* infobasePage() const { return pages_[InfobasePage]; }         // TabSheet5
    QWidget* settingsPage() const { return pages_[SettingsPage]; }         // TabSheet03

    QTabWidget* PageControl1() const override { return pageControl1_; }
    // The tab of a generation (81, 82, 83) and the empty layout its tree goes into; nullptr for
    // any other code.
    QWidget* generationTab(int v8Version) const override;
    QVBoxLayout* generationLayout(int v8Version) const override;
    bool infobasePageShown() const override;
    QWidget* historyTab() const { return tabs_[HistoryTab]; } // TabSheet4
    // The command panel at the right of the infobase tabs and the details bar below them.
    QWidget* CommandPanel() const { return commandPanel_; }
    QWidget* detailsBar() const { return detailsBar_; }
    // " Редактировать ИБ" on the command panel, shown or hidden by -Edit / -NoEdit.
    QPushButton* BtnEditIB() const { return btnEditIB_; }

    // The bottom bar and its buttons.
    QWidget* StatusPanel() const { return statusPanel_; }
    QPushButton* ButIB() const { return butIB_; }
    QPushButton* ButHome() const { return butHome_; }
    // " Вернуться" below the settings page.
    QPushButton* BtnResturn() const { return btnResturn_; }

    // The four panels of the status bar (0..3).
    QLabel* statusPanel(int index) const;
    // The line of the bottom bar that shows the hover hints (never the status bar's panels).
    QLabel* hintLabel() const { return hintLabel_; }

    // ---- State ----------------------------------------------------------------------------
    // Closing really closes (exit commands, end of session); nothing clears it.
    bool forceClose() const { return forceClose_; }
    // True once the window has closed for good (the program ends with it). An end of session
    // asked for while the window is still starting closes it before the event loop runs.
    bool hasClosed() const { return closed_; }
    void setForceClose() { forceClose_ = true; }
    // False when the program was started with -NoLog.
    bool loggingSwitch() const { return loggingSwitch_; }
    // Whether the first activation has filled a generation's tree (81, 82, 83).
    bool treeFilled(int v8Version) const;

    // ---- Services -------------------------------------------------------------------------
    // Gives the keyboard focus to the list of the active infobase tab.
    void FormSetFocus() override;
    // A yes/no question; true for yes.
    bool AskQuestion(const QString& text);
    // Another start of the program asked for the window: shown, restored, raised and focused.
    void bringToFront();
    // The end of the session (SIGTERM, SIGINT, the session manager): force-close, log, close.
    void WMQueryEndSession();

    // ---- Program settings (TFormMainSettings.cpp) ------------------------------------------
    // The settings page; its controls are the live settings.
    gui::SettingsPage* settingsPageWidget() const { return settingsPage_; }
    // The one INI object on "default.ini", open from InitForm to the end.
    ini::IniFile& SettingsIniFile() { return settingsIni_; }
    void GetSetting();
    // Writes the controls to "default.ini" and makes the autostart entry match; false when
    // "default.ini" could not be written (the reason in error).
    bool SaveSetting(QString* error = nullptr);

    // ---- Tray icon, hot keys, notices (TFormMainTray.cpp) ---------------------------------
    gui::Tray* tray() const { return tray_; }
    void ShowTrayIcon(const QString& title, const QString& hint, int AIconType);
    quint16 keyid1() const { return keyid1_; }
    quint16 keyid2() const { return keyid2_; }
    quint16 AddHotKey(quint16 modifiers, quint16 vk);
    void TrayIcon1DblClick();
    void MenuItemMaxClick();
    void MenuItemScreenCaptureClick();
    void ApplicationEvents1Activate();
    void Timer1Timer();
    QTimer* Timer1() const { return timer1_; }

    // ---- Navigation, appearance, placement (TFormMainPlacement*.cpp) ----------------------
    // The current platform code: 83, 82 or 81 after that tab was entered, 0 before.
    int currentV8Version() const override { return currentV8Version_; }
    // The code of the active tab at the moment of the call (81 on the history tab).
    int GetCurrent1CVersion() const;
    void SetNewStile(const QString& styleName, int styleIndex);
    bool styleChanged() const { return styleChanged_; }
    QMenu* PopupMenuService() const { return popupMenuService_; }

    // ---- Infobase trees (InfobaseTrees.h) --------------------------------------------------
    InfobaseTrees* infobaseTrees() const { return trees_; }
    // ---- Launching (TFormMainLaunch.cpp) ----------------------------------------------------
    // The trees and the history list as the launch commands see them (installed by the trees;
    // not owned).
    void setLaunchTargets(LaunchTargets* targets);
    // Start the given node, or the selected one of the active tab (on the history tab: the
    // selected row's infobase), in 1C:Enterprise or Designer mode.
    void RunV8Enterprise(catalogue::TreeNode* ASelNode, bool WithParams,
                         bool WithoutLogin) override;
    void RunV8Config(catalogue::TreeNode* ASelNode, bool WithParams, bool WithoutLogin) override;
    // Mode 0 1C:Enterprise, else Designer; Shift: without credentials, Ctrl: the chooser first,
    // Alt alone: nothing.
    void Execute1C(int Mode, bool AShift, bool ACtrl, bool AAlt);
    // A double-click on an infobase (trees, history) by "OnDblClick".
    void RunByDblClickSetting(catalogue::TreeNode* node);
    void PopupMenuRun1C_1Click();
    QAction* ActionEnterprise = nullptr;  // F3
    QAction* ActionConfig = nullptr;      // F4
    QToolButton* ToolButEnterp = nullptr; // with the drop-down menu of 1C:Enterprise starts
    QToolButton* ToolButConfig = nullptr; // with the drop-down menu of Designer starts
    QMenu* PopupMenuTree = nullptr;       // the launch items of the tree's context menu

    // ---- Configuration updates (gui/updates) ----------------------------------------------
    UpdateChecks* updateChecks() const { return updateChecks_; }

    // ---- Cache clearing (TFormMainCache.cpp, gui/cache) ------------------------------------
    CacheClearingPanel* cacheClearing() const { return cacheClearing_; }

    // ---- Parameters dialog and desktop shortcuts (TFormMainParams.cpp, TFormMainShortcut.cpp) --
    // "Параметры конфигурации" (F2) for the selected infobase; the caption follows the release.
    void PopupMenuTree_ParamClick();
    QAction* PopupMenuTree_Param = nullptr;
    QAction* PopupMenuTree_CreateShortcut = nullptr;

    // ---- Application list (TFormMainApps.cpp, gui/apps) ------------------------------------
    AppsPage* appsPage() const { return appsPage_; }

    // ---- Favorites, run history, tray quick launch (TFormMainFavorites.cpp) ----------------
    FavoritesGroup* favoritesGroup() const { return favoritesGroup_; }
    HistoryList* historyList() const { return historyList_; }
    TrayQuickLaunch* trayQuickLaunch() const { return trayQuickLaunch_; }
    // A quick-launch entry: Designer mode while Shift and Ctrl are held, else 1C:Enterprise.
    void PopupMenuTrayItemsClick(QAction* Sender);
    // ---- Details of the selection and the tree commands (TFormMainDetails.cpp) -------------
    DetailsBar* details() const { return details_; }
    void PopupMenuTree_BufCopyClick();   // F11
    void PopupMenuTree_CopyNameClick();  // Ctrl+C
    void PopupMenuTree_OpenDirIBClick(); // Ctrl+F2
    void LabelFolderIBClick();
    QAction* PopupMenuTree_BufCopy = nullptr;
    QAction* PopupMenuTree_CopyName = nullptr;
    QAction* PopupMenuTree_OpenDirIB = nullptr;
    // ---- Instant filter (TFormMainFilter.cpp, gui/trees/FilterField*) -----------------------
    // The field above the infobase tabs that narrows the trees and the history (Ctrl+F).
    FilterFieldController* infobaseFilter() const { return infobaseFilter_; }
    // ---- Service operations (TFormMainBackup.cpp, gui/backup) -----------------------------
    ServiceActions* serviceActions() const { return serviceActions_; }
    JobsPanel* jobsPanel() const { return jobsPanel_; }
    AttentionPanel* attentionPanel() const { return attentionPanel_; }
    QToolButton* ButAttention() const { return butAttention_; }
    jobs::JobQueue* jobQueue() const { return jobQueue_; }

    // ---- Keyboard (TFormMainTabOrder.cpp) ---------------------------------------------------
    // The controls of the infobase page in the order Tab walks them (hidden ones included).
    QList<QWidget*> infobasePageTabOrder() const;

    // ---- Handlers of the frame ------------------------------------------------------------
    void ButIBClick();
    void ButHomeClick();
    void SButSettingClick();
    void BtnResturnClick();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void customEvent(QEvent* event) override;

private:
    // ---- Handlers and parts used only inside the window ---------------------------------
    // Empty layouts of the applications page and of the settings page's scrolled content.
    QVBoxLayout* applicationsLayout() const { return applicationsLayout_; }
    QVBoxLayout* settingsLayout() const { return settingsLayout_; }
    QVBoxLayout* historyLayout() const { return tabLayouts_[HistoryTab]; }
    QVBoxLayout* commandPanelLayout() const { return commandPanelLayout_; }
    QHBoxLayout* detailsBarLayout() const { return detailsBarLayout_; }
    QPushButton* SButSetting() const { return sButSetting_; }
    QPushButton* ButAppExit() const { return butAppExit_; }
    QToolButton* ButMenu() const { return butMenu_; }
    QStatusBar* StatusBar1() const;
    void BtnSaveSettingClick();
    // The minimise reason (the window's tag): 0 ordinary, 9 stay on the taskbar, 15 hide.
    int minimizeReason() const { return tag_; }
    void setMinimizeReason(int reason) { tag_ = reason; }
    void WMHotkey(quint16 id);
    void MenuItemExitClick();
    void ApplicationEvents1Minimize();
    void UpdateEnabled(bool pEnabled);
    void CheckChangingStyle();
    void SetFontSize(int v8Version);
    void SetFormPos();
    void ButMenuClick();
    void PopupMenuService_OpenSettingClick();
    void PopupMenuService_AboutClick();
    // Shows the launch-key chooser; true and the chosen line in AParams when confirmed.
    bool ChoosParameters(catalogue::TreeNode* ASelNode, const QString& AConnectLine,
                         const QString& AUserName, const QString& APassword, QString& AParams);
    // The after-start action of "ActionAfterRun".
    void OnAfterRunV8App(const QString& StrID);
    void ActionEnterpriseExecute();
    void ActionRun1CExecute();
    void ActionConfigExecute();
    void PopupMenuRun1C_0Click();
    void PopupMenuTree_Run1CClick();
    void PopupMenuTree_Run1C2Click();
    void PopupMenuTree_Run1C3Click();
    void PopupMenuTree_RunConfig1Click();
    QAction* PopupMenuRun1C_0 = nullptr;
    QAction* PopupMenuConfig_0 = nullptr;
    // "Создать ярлык на \"Рабочий стол\"" (Ctrl+F5) for the selected infobase.
    void PopupMenuTree_CreateShortcutClick();
    // Writes a desktop entry on the desktop; the full name written, or empty.
    QString CreateShortcut(const QString& SrcFileName, const QString& LinkName,
                           const QString& WorkDir, const QString& Parameters,
                           const QString& Description);
    void ListViewHistoryDblClick();
    // Shows what is known of a node of a tree (nullptr for none) and enables the commands that
    // need an infobase.
    void SelectTreeItem(InfobaseTreePage* Sender, catalogue::TreeNode* Node);
    // The list-file caption of a generation's tree, clicked with these modifier keys held.
    void v8iBaseClick(int v8Version, Qt::KeyboardModifiers modifiers);
    // "Сохранить список ИБ" of a generation's tree.
    void ButV8EStartClick(int v8Version);
    void SaveIBtoFile(const QString& SourceFileName);
    void BtnEditIBClick();
    void ButAppExitClick();

    void buildFrame();
    // Where the areas put their controls.
    AreaPlaces areaPlaces() const;
    void buildLaunchCommands();
    void buildCacheClearing();
    void buildParamsCommands();
    void buildApplications();
    // "ListViewStyle": the application list's view style, and pressing the stored one.
    int listViewStyle() const;
    void applyListViewStyle(int style);
    AppsPage* appsPage_ = nullptr;
    void buildDetails();
    // SelectTreeItem for the selected node of a generation's tree (none for its first node).
    void showTreeSelection(int v8Version);
    DetailsBar* details_ = nullptr;
    CacheClearingPanel* cacheClearing_ = nullptr;
    void buildFavorites();
    void historyTabEntered();
    // The launch actions and the status panels follow the history list's selected row.
    void showHistorySelection();
    FavoritesGroup* favoritesGroup_ = nullptr;
    HistoryList* historyList_ = nullptr;
    TrayQuickLaunch* trayQuickLaunch_ = nullptr;
    void buildFilter();
    void buildTabOrder();
    FilterFieldController* infobaseFilter_ = nullptr;
    void buildServiceActions();
    ServiceActions* serviceActions_ = nullptr;
    // The infobases that need care: the toggle of the command panel and the list below the trees.
    void buildAttention();
    void refreshAttention();
    void showChosenInfobase(int generation, const QString& id);
    AttentionPanel* attentionPanel_ = nullptr;
    QToolButton* butAttention_ = nullptr;
    // The jobs on several selected infobases and their panel below the trees.
    void buildJobs();
    jobs::JobQueue* jobQueue_ = nullptr;
    JobsPanel* jobsPanel_ = nullptr;
    QVBoxLayout* infobasePageLayout_ = nullptr;
    void runV8(int mode, catalogue::TreeNode* node, bool withParams, bool withoutLogin);
    LaunchTargets* launchTargets_ = nullptr;
    QWidget* buildInfobasePage();
    QWidget* buildSettingsPage();
    QWidget* buildBottomBar();
    void buildStatusBar();
    void showHint(const QString& text);
    void setupEndOfSession();

    // Start-up.
    void FormCreate(const QStringList& arguments);
    void applySwitches(const QStringList& arguments);
    void InitForm();
    void applyCaption();
    void FormActivate();
    void fillUnfilledTrees();
    void fillUnfilledTree(int v8Version);
    // At the first show: the shown tab's tree, then (after the window's repaint) the others.
    void fillShownTreeFirst();
    static constexpr QEvent::Type kFillOtherTrees = static_cast<QEvent::Type>(QEvent::User + 1);
    // The three trees as stored are read and grouped on a worker thread while the window is
    // built; the first fills take them when nothing they depend on has changed since.
    void startTreePrefill();
    void endTreePrefill();

    // Closing.
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    // Hooks filled by the areas that own them (each defined in that area's TFormMain*.cpp).
    void firstFillTree(int v8Version); // tree fill and reselection at the first activation
    void registerHotKeysAtStart();     // FormCreate: global hot keys when the setting is on
    bool hideToTrayOnClose() const;    // the close button hides the window to the tray
    void hideToTray();
    // Shows a hidden or minimised window again; a shown window keeps its state.
    void showRestored();
    void SaveFormPos(); // window placement and selected infobases
    void unregisterHotKeys();
    void releaseTrayIcon();

    // Parts of the window built by the settings, tray and placement areas.
    void buildTray();
    void connectPages();
    void buildServiceMenu();
    void initialControlStates();
    void seedCatalogues();
    void showLocalAddress();
    void watchWindowState();
    void TabSheet01Enter();
    void TabSheet01Exit();
    void TabSheet5Enter();
    void TabSheet5Exit();
    void TabSheet03Enter();
    void TabSheet03Exit();
    // Runs the enter rules of the page and tab shown when the window starts.
    void enterShownPageAndTab();
    void enterTab(int tab);
    // Empties status panels 0 to 2.
    void clearPageStatus();
    void TabSheetGenerationEnter(int v8Version);
    void TabSheet4Enter();
    void TabSheet4Exit();
    void setHistoryTabMode(bool history);
    void TabSheet4MouseMove();
    void PageControl1Change();
    void ComboBoxStyleChange(int index);
    void ComboSizeFontExit();

    std::unique_ptr<MessageBoxSink> sink_;
    std::unique_ptr<catalogue::TreePrefill> prefill_;
    InfobaseTrees* trees_ = nullptr;
    UpdateChecks* updateChecks_ = nullptr;
    platform::TerminationSignals* terminationSignals_ = nullptr;

    QStackedWidget* pageControl2_ = nullptr;
    std::array<QWidget*, 3> pages_{};
    QVBoxLayout* applicationsLayout_ = nullptr;
    QVBoxLayout* settingsLayout_ = nullptr;
    QTabWidget* pageControl1_ = nullptr;
    std::array<QWidget*, 4> tabs_{};
    std::array<QVBoxLayout*, 4> tabLayouts_{};
    QWidget* commandPanel_ = nullptr;
    QVBoxLayout* commandPanelLayout_ = nullptr;
    QWidget* detailsBar_ = nullptr;
    QHBoxLayout* detailsBarLayout_ = nullptr;
    QPushButton* btnEditIB_ = nullptr;
    QWidget* statusPanel_ = nullptr;
    QPushButton* butIB_ = nullptr;
    QPushButton* butHome_ = nullptr;
    QPushButton* sButSetting_ = nullptr;
    QPushButton* butAppExit_ = nullptr;
    QToolButton* butMenu_ = nullptr;
    QPushButton* btnResturn_ = nullptr;
    std::array<QLabel*, 4> statusPanels_{};
    QLabel* hintLabel_ = nullptr;

    gui::SettingsPage* settingsPage_ = nullptr;
    ini::IniFile settingsIni_;
    QString settingsFolder_;
    gui::Tray* tray_ = nullptr;
    desktop::GlobalHotKeys* hotKeys_ = nullptr;
    quint16 keyid1_ = 0;
    quint16 keyid2_ = 0;
    int tag_ = 0;
    QTimer* timer1_ = nullptr;
    QMenu* popupMenuService_ = nullptr;
    int currentV8Version_ = 0;
    int previousPage_ = -1;
    int previousTab_ = -1;
    bool styleChanged_ = false;

    bool forceClose_ = false;
    bool closed_ = false;
    // The state of a window minimised into the tray, while it is there.
    std::optional<Qt::WindowStates> stateInTray_;
    bool loggingSwitch_ = true;
    std::array<bool, 3> treeFilled_{}; // 81, 82, 83
};

} // namespace velmora::gui
