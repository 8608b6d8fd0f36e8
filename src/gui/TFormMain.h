#pragma once

#include <QMainWindow>
#include <QStringList>

#include <array>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QToolButton;
class QVBoxLayout;
class QHBoxLayout;

namespace velmora::platform {
class TerminationSignals;
}

namespace velmora::gui {

class MessageBoxSink;

// The main window. It shows one of three pages (applications, infobases, settings) above a bottom
// bar of page buttons and a status bar; the infobase page holds the tabs 1C:8.3, 1C:8.2, 1C:8.1
// and "История". The areas of the program fill the empty containers this frame provides.
//
// The frame's own work: the command-line switches, the start-up initialisation, the first
// activation, closing in order (also at SIGTERM, SIGINT and the end of the desktop session) and
// the window services used by every area.
class TFormMain : public QMainWindow {
    Q_OBJECT
public:
    // Page indexes of PageControl2 and tab indexes of PageControl1.
    enum Page { ApplicationsPage = 0, InfobasePage = 1, SettingsPage = 2 };
    enum Tab { Tab83 = 0, Tab82 = 1, Tab81 = 2, HistoryTab = 3 };

    // arguments: the command line without the program name; "-Edit", "-NoEdit" and "-NoLog" are
    // acted on, everything else is ignored.
    explicit TFormMain(const QStringList& arguments = {}, QWidget* parent = nullptr);
    ~TFormMain() override;

    // ---- Pages and containers -------------------------------------------------------------
    QStackedWidget* PageControl2() const { return pageControl2_; }
    QWidget* applicationsPage() const { return pages_[ApplicationsPage]; } // TabSheet01
    QWidget* infobasePage() const { return pages_[InfobasePage]; }         // TabSheet5
    QWidget* settingsPage() const { return pages_[SettingsPage]; }         // TabSheet03
    // Empty layouts of the applications page and of the settings page's scrolled content.
    QVBoxLayout* applicationsLayout() const { return applicationsLayout_; }
    QVBoxLayout* settingsLayout() const { return settingsLayout_; }

    QTabWidget* PageControl1() const { return pageControl1_; }
    // The tab of a generation (81, 82, 83) and the empty layout its tree goes into; nullptr for
    // any other code.
    QWidget* generationTab(int v8Version) const;
    QVBoxLayout* generationLayout(int v8Version) const;
    QWidget* historyTab() const { return tabs_[HistoryTab]; } // TabSheet4
    QVBoxLayout* historyLayout() const { return tabLayouts_[HistoryTab]; }
    // The command panel at the right of the infobase tabs and the details bar below them.
    QWidget* CommandPanel() const { return commandPanel_; }
    QVBoxLayout* commandPanelLayout() const { return commandPanelLayout_; }
    QWidget* detailsBar() const { return detailsBar_; }
    QHBoxLayout* detailsBarLayout() const { return detailsBarLayout_; }
    // " Редактировать ИБ" on the command panel, shown or hidden by -Edit / -NoEdit.
    QPushButton* BtnEditIB() const { return btnEditIB_; }

    // The bottom bar and its buttons.
    QWidget* StatusPanel() const { return statusPanel_; }
    QPushButton* ButIB() const { return butIB_; }
    QPushButton* ButHome() const { return butHome_; }
    QPushButton* SButSetting() const { return sButSetting_; }
    QPushButton* ButAppExit() const { return butAppExit_; }
    QToolButton* ButMenu() const { return butMenu_; }
    // " Вернуться" below the settings page.
    QPushButton* BtnResturn() const { return btnResturn_; }

    QStatusBar* StatusBar1() const;
    // The four panels of the status bar (0..3).
    QLabel* statusPanel(int index) const;

    // ---- State ----------------------------------------------------------------------------
    // Closing really closes (exit commands, end of session); nothing clears it.
    bool forceClose() const { return forceClose_; }
    void setForceClose() { forceClose_ = true; }
    // False when the program was started with -NoLog.
    bool loggingSwitch() const { return loggingSwitch_; }
    // Whether the first activation has filled a generation's tree (81, 82, 83).
    bool treeFilled(int v8Version) const;

    // ---- Services -------------------------------------------------------------------------
    // Gives the keyboard focus to the list of the active infobase tab.
    void FormSetFocus();
    // A yes/no question; true for yes.
    bool AskQuestion(const QString& text);
    // Another start of the program asked for the window: shown, restored, raised and focused.
    void bringToFront();
    // The end of the session (SIGTERM, SIGINT, the session manager): force-close, log, close.
    void WMQueryEndSession();

    // ---- Handlers of the frame ------------------------------------------------------------
    void ButIBClick();
    void ButHomeClick();
    void SButSettingClick();
    void BtnResturnClick();
    void ButAppExitClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void buildFrame();
    QWidget* buildInfobasePage();
    QWidget* buildSettingsPage();
    QWidget* buildBottomBar();
    void buildStatusBar();
    void setupEndOfSession();

    // Start-up.
    void FormCreate(const QStringList& arguments);
    void applySwitches(const QStringList& arguments);
    void InitForm();
    void applyCaption();
    void FormActivate();

    // Closing.
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    // Hooks filled by the areas that own them (each defined in that area's TFormMain*.cpp).
    void firstFillTree(int v8Version); // tree fill and reselection at the first activation
    void registerHotKeysAtStart();     // FormCreate: global hot keys when the setting is on
    bool hideToTrayOnClose() const;    // the close button hides the window to the tray
    void hideToTray();
    void SaveFormPos(); // window placement and selected infobases
    void unregisterHotKeys();
    void releaseTrayIcon();

    std::unique_ptr<MessageBoxSink> sink_;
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

    bool forceClose_ = false;
    bool loggingSwitch_ = true;
    std::array<bool, 3> treeFilled_{}; // 81, 82, 83
};

} // namespace velmora::gui
