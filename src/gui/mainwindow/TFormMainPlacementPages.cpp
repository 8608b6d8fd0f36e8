// Pages and tabs of the main window: what entering and leaving each of them does.
#include "gui/mainwindow/TFormMain.h"

#include "gui/settings/SettingsPage.h"
#include "gui/tray/Tray.h"

#include "core/diag/EventLog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolTip>

namespace velmora::gui {

void TFormMain::connectPages() {
    connect(settingsPage_, &SettingsPage::saveRequested, this, &TFormMain::BtnSaveSettingClick);
    connect(settingsPage_, &SettingsPage::styleChosen, this, &TFormMain::ComboBoxStyleChange);
    connect(settingsPage_, &SettingsPage::fontSizeLeft, this, &TFormMain::ComboSizeFontExit);

    previousPage_ = pageControl2_->currentIndex();
    connect(pageControl2_, &QStackedWidget::currentChanged, this, [this](int page) {
        showHint({}); // the control it spoke of is gone with its page
        if (previousPage_ == ApplicationsPage)
            TabSheet01Exit();
        else if (previousPage_ == InfobasePage)
            TabSheet5Exit();
        else if (previousPage_ == SettingsPage)
            TabSheet03Exit();
        previousPage_ = page;
        if (page == ApplicationsPage)
            TabSheet01Enter();
        else if (page == InfobasePage)
            TabSheet5Enter();
        else if (page == SettingsPage)
            TabSheet03Enter();
    });

    previousTab_ = pageControl1_->currentIndex();
    connect(pageControl1_, &QTabWidget::currentChanged, this, [this](int tab) {
        showHint({});
        if (previousTab_ == HistoryTab)
            TabSheet4Exit();
        previousTab_ = tab;
        enterTab(tab);
        PageControl1Change();
    });
}

void TFormMain::enterTab(int tab) {
    if (tab == HistoryTab)
        TabSheet4Enter();
    else if (tab >= Tab83 && tab <= Tab81)
        TabSheetGenerationEnter(tab == Tab83 ? 83 : tab == Tab82 ? 82 : 81);
}

void TFormMain::enterShownPageAndTab() {
    // The page and tab the window starts with were never "changed to", yet they are entered:
    // the current platform code, the enabled page buttons and the command panel depend on it.
    switch (pageControl2_->currentIndex()) {
    case ApplicationsPage:
        TabSheet01Enter();
        break;
    case InfobasePage:
        TabSheet5Enter();
        enterTab(pageControl1_->currentIndex());
        break;
    case SettingsPage:
        TabSheet03Enter();
        break;
    default:
        break;
    }
}

int TFormMain::GetCurrent1CVersion() const {
    switch (pageControl1_->currentIndex()) {
    case Tab83:
        return 83;
    case Tab82:
        return 82;
    default:
        return 81;
    }
}

void TFormMain::UpdateEnabled(bool pEnabled) {
    commandPanel_->setEnabled(pEnabled);
    for (QWidget* child : commandPanel_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (qobject_cast<QAbstractButton*>(child) || qobject_cast<QComboBox*>(child))
            child->setEnabled(pEnabled);
    auto* folder = findChild<QLabel*>(QStringLiteral("LabelFolderIB"));
    auto* lastDate = findChild<QLabel*>(QStringLiteral("LabelLastDate"));
    if (folder)
        folder->setVisible(pEnabled);
    if (auto* open = findChild<QWidget*>(QStringLiteral("SButOpenCacheFolder")))
        open->setVisible(pEnabled);
    if (!pEnabled) {
        clearPageStatus();
        if (lastDate)
            lastDate->clear();
    }
    if (lastDate)
        lastDate->setVisible(folder ? folder->isVisibleTo(this) : pEnabled);
}

void TFormMain::TabSheet01Enter() {
    butHome_->setEnabled(false);
    clearPageStatus();
    statusPanels_[0]->setText(QStringLiteral("Выберите приложение для запуска"));
}

void TFormMain::TabSheet01Exit() {
    butHome_->setEnabled(true);
    clearPageStatus();
}

void TFormMain::TabSheet5Enter() {
    butIB_->setEnabled(false);
    // The status bar held another page's texts: the selected infobase's come back.
    const int tab = pageControl1_->currentIndex();
    if (tab != HistoryTab)
        showTreeSelection(tab == Tab83 ? 83 : tab == Tab82 ? 82 : 81);
    FormSetFocus();
}

void TFormMain::TabSheet5Exit() {
    butIB_->setEnabled(true);
}

void TFormMain::TabSheet03Enter() {
    settingsPage_->ComboBoxIBDefault->setFocus(Qt::OtherFocusReason);
    clearPageStatus();
    statusPanels_[0]->setText(QStringLiteral("Параметры программы"));
}

void TFormMain::TabSheet03Exit() {
    // The page's own text does not belong to the page shown next.
    clearPageStatus();
}

void TFormMain::clearPageStatus() {
    for (int i = 0; i < 3; ++i)
        statusPanels_[i]->clear();
}

void TFormMain::TabSheetGenerationEnter(int v8Version) {
    currentV8Version_ = v8Version;
    UpdateEnabled(true);
    // After UpdateEnabled, which enables every button of the command panel: the launch buttons
    // then follow the selection.
    showTreeSelection(v8Version);
    CheckChangingStyle();
    FormSetFocus();
}

void TFormMain::TabSheet4Enter() {
    setHistoryTabMode(true);
}

void TFormMain::TabSheet4Exit() {
    setHistoryTabMode(false);
}

void TFormMain::setHistoryTabMode(bool history) {
    // The history list starts and nothing else: actions, updates, editing and clearing are off.
    for (const char* name : {"ButActions", "ButUpdates"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(!history);
    btnEditIB_->setEnabled(!history);
    for (const char* name : {"SubButClearCache", "ComboClearMode"})
        if (auto* w = findChild<QWidget*>(QString::fromLatin1(name)))
            w->setEnabled(!history);
}

void TFormMain::TabSheet4MouseMove() {
    const QRect pc = pageControl2_->geometry();
    const QPoint at = pageControl2_->mapToGlobal(
        QPoint(pc.left() + pc.width() + 55, pc.top() + pc.height() / 2 + 65));
    QToolTip::showText(at,
                       QStringLiteral("<b>История</b><br>История запуска информационных баз \r\n "),
                       tabs_[HistoryTab], {}, 3000);
}

void TFormMain::PageControl1Change() {
    // Not while the window is still being built: that would show it before it is ready.
    if (tray_->isVisible() && isVisible()) {
        diag::WriteLog(QStringLiteral("PageControl1Change"), QStringLiteral("MainForm"),
                       QStringLiteral(" TrayIcon1DblClick(Sender) "));
        TrayIcon1DblClick();
    }
    FormSetFocus();
}

} // namespace velmora::gui
