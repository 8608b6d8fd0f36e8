/*
 * Builds the main window and switches between its three pages: applications, infobases and
 * settings. The constructor first makes the frame, whose widgets and layouts are kept in members,
 * and then adds the functional areas, which receive their places through areaPlaces(). The pages
 * lie in one stack above a bottom bar of page buttons, with the status bar beneath. Generations
 * are named by platform code (81, 82, 83) and turned into tab positions in one helper, so the code
 * and the tab index must not be mixed up.
 */
#include "gui/mainwindow/TFormMain.h"
#include "gui/mainwindow/StatusPanelLabel.h"

#include "gui/dialogs/MessageBoxSink.h"
#include "gui/mainwindow/InfobaseTabBar.h"
#include "gui/mainwindow/WindowSnap.h"
#include "gui/settings/SettingsPage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeIcons.h"
#include "gui/updates/UpdateChecks.h"
#include "gui/widgets/ElidedLabel.h"

#include "core/catalogue/TreePrefill.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmora::gui {

namespace {

// Index of a generation's tab, or -1.
int generationTabIndex(int v8Version) {
    // An unknown code gives -1, which generationTab() and generationLayout() turn into null.
    // buildInfobasePage() uses the result unchecked, as it passes just the three known codes.
    switch (v8Version) {
    case 83:
        return TFormMain::Tab83;
    case 82:
        return TFormMain::Tab82;
    case 81:
        return TFormMain::Tab81;
    default:
        return -1;
    }
}

QPushButton* barButton(const QString& name, const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(name);
    // The button is reached with the Tab key, while a mouse click leaves the keyboard focus where
    // it was, for instance in a tree.
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

} // namespace

// The order of the steps counts: each area takes pointers to what earlier steps made. A new step
// belongs after everything it reads from the window's members.
TFormMain::TFormMain(const QStringList& arguments, QWidget* parent)
    : QMainWindow(parent)
    , sink_(std::make_unique<MessageBoxSink>(this)) {
    setObjectName(QStringLiteral("TFormMain"));
    // Installed before the rest is built, so a message raised by a later step already has this
    // sink to go to.
    setMessageSink(sink_.get());
    startTreePrefill();
    buildFrame();
    // Needs the frame: areaPlaces() copies the panel and layout pointers that buildFrame() set,
    // and settingsPage_ comes from there too.
    trees_ = new InfobaseTrees(this, areaPlaces(), settingsPage_);
    // A plain pointer is handed over; the window remains the owner of the prefill.
    trees_->usePrefill(prefill_.get());
    setupEndOfSession();
    buildTray();
    buildServiceMenu();
    buildLaunchCommands();
    buildFavorites();
    updateChecks_ =
        new UpdateChecks(this, areaPlaces(), trees_, settingsPage_, settingsIni_, tray_);
    buildCacheClearing();
    buildParamsCommands();
    buildApplications();
    buildServiceActions();
    buildJobs();
    buildAttention();
    buildDetails();
    buildFilter();
    buildTabOrder();
    connectPages();
    watchWindowState();
    snapToScreenEdges(this);
    // Comes last, when every area above exists.
    FormCreate(arguments);
}

TFormMain::~TFormMain() {
    // FormDestroy() runs while the sink is still installed. The sink is then withdrawn before
    // sink_ is destroyed with the other members, which happens after this body, so no pointer to
    // it is left behind.
    FormDestroy();
    setMessageSink(nullptr);
}

void TFormMain::buildFrame() {
    setWindowTitle(QStringLiteral("Velmora"));
    // These flags replace the default set, and the maximise button is left out of them.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    resize(686, 600);
    setMinimumSize(574, 588);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    // Created before the pages, because the methods that build them use it as the parent widget.
    pageControl2_ = new QStackedWidget(central);
    pageControl2_->setObjectName(QStringLiteral("PageControl2"));

    auto* apps = new QWidget(pageControl2_);
    apps->setObjectName(QStringLiteral("TabSheet01"));
    applicationsLayout_ = new QVBoxLayout(apps);
    pages_[ApplicationsPage] = apps;
    pages_[InfobasePage] = buildInfobasePage();
    pages_[SettingsPage] = buildSettingsPage();
    // Pages enter the stack in array order, so the page constants serve both as positions in
    // pages_ and as stack indexes. A new page needs its constant and its array slot to agree.
    for (QWidget* page : pages_)
        pageControl2_->addWidget(page);
    pageControl2_->setCurrentIndex(InfobasePage);

    layout->addWidget(pageControl2_, 1);
    layout->addWidget(buildBottomBar());
    setCentralWidget(central);
    buildStatusBar();
}

AreaPlaces TFormMain::areaPlaces() const {
    // A snapshot: the members are copied as they stand at the moment of the call, so a widget made
    // later is missing from places taken earlier.
    AreaPlaces places;
    // The method is const, yet the areas need a window they can change.
    places.window = const_cast<TFormMain*>(this);
    places.commandPanel = commandPanel_;
    places.commandPanelLayout = commandPanelLayout_;
    places.detailsBar = detailsBar_;
    places.detailsBarLayout = detailsBarLayout_;
    places.treeMenu = PopupMenuTree;
    places.serviceMenu = popupMenuService_;
    return places;
}

QWidget* TFormMain::buildInfobasePage() {
    auto* page = new QWidget(pageControl2_);
    page->setObjectName(QStringLiteral("TabSheet5"));
    auto* outer = new QVBoxLayout(page);
    infobasePageLayout_ = outer;
    // The tabs and the command panel share this row, which takes all the spare height; the details
    // bar lies below it across the full width.
    auto* row = new QHBoxLayout;
    outer->addLayout(row, 1);

    pageControl1_ = new InfobaseTabWidget(page);
    pageControl1_->setObjectName(QStringLiteral("PageControl1"));
    // Names and captions are matched by position, and that position becomes the tab index. Their
    // order has to follow Tab83, Tab82, Tab81 and HistoryTab, or the icons and layouts end up on
    // the wrong tabs.
    const char* names[] = {"TabSheet1", "TabSheet2", "TabSheet3", "TabSheet4"};
    const QString captions[] = {QStringLiteral("1C:8.3"), QStringLiteral("1C:8.2"),
                                QStringLiteral("1C:8.1"), QStringLiteral("История")};
    for (int i = 0; i < 4; ++i) {
        tabs_[i] = new QWidget(pageControl1_);
        tabs_[i]->setObjectName(QString::fromLatin1(names[i]));
        tabLayouts_[i] = new QVBoxLayout(tabs_[i]);
        tabLayouts_[i]->setContentsMargins(0, 0, 0, 0);
        pageControl1_->addTab(tabs_[i], captions[i]);
    }
    for (int v8Version : {83, 82, 81})
        pageControl1_->setTabIcon(generationTabIndex(v8Version), generationTabIcon(v8Version));
    pageControl1_->setTabIcon(HistoryTab, historyTabIcon());
    row->addWidget(pageControl1_, 1);

    commandPanel_ = new QWidget(page);
    commandPanel_->setObjectName(QStringLiteral("CommandPanel"));
    commandPanelLayout_ = new QVBoxLayout(commandPanel_);
    commandPanelLayout_->setContentsMargins(0, 0, 0, 0);
    btnEditIB_ =
        barButton(QStringLiteral("BtnEditIB"), QStringLiteral(" Редактировать ИБ"), commandPanel_);
    commandPanelLayout_->addWidget(btnEditIB_);
    // Takes up the free height, so the button stays at the top of the panel.
    commandPanelLayout_->addStretch(1);
    row->addWidget(commandPanel_);

    detailsBar_ = new QWidget(page);
    detailsBar_->setObjectName(QStringLiteral("detailsBar"));
    detailsBarLayout_ = new QHBoxLayout(detailsBar_);
    detailsBarLayout_->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(detailsBar_);
    return page;
}

QWidget* TFormMain::buildSettingsPage() {
    // The gui:: is needed: inside this class the bare name SettingsPage means the page's index,
    // not the widget's type.
    settingsPage_ = new gui::SettingsPage(pageControl2_);
    // This layout and the button below are taken from the settings page, not created here.
    settingsLayout_ = settingsPage_->columnLayout();
    btnResturn_ = settingsPage_->BtnResturn;
    connect(btnResturn_, &QPushButton::clicked, this, &TFormMain::BtnResturnClick);
    return settingsPage_;
}

QWidget* TFormMain::buildBottomBar() {
    statusPanel_ = new QWidget(this);
    statusPanel_->setObjectName(QStringLiteral("StatusPanel"));
    auto* bar = new QHBoxLayout(statusPanel_);
    bar->setContentsMargins(6, 4, 6, 4); // room for the captions at the window's minimum width
    bar->setSpacing(4);
    butIB_ =
        barButton(QStringLiteral("ButIB"), QStringLiteral("Информационные базы"), statusPanel_);
    butHome_ =
        barButton(QStringLiteral("ButHome"), QStringLiteral("Приложения и команды"), statusPanel_);
    sButSetting_ =
        barButton(QStringLiteral("SButSetting"), QStringLiteral("Параметры"), statusPanel_);
    butAppExit_ =
        barButton(QStringLiteral("ButAppExit"), QStringLiteral("  Выход   "), statusPanel_);
    butMenu_ = new QToolButton(statusPanel_);
    butMenu_->setObjectName(QStringLiteral("ButMenu"));
    butMenu_->setText(QStringLiteral("☰"));
    butMenu_->setAutoRaise(true);
    bar->addWidget(butIB_);
    bar->addWidget(butHome_);
    bar->addWidget(sButSetting_);
    // Hover hints go here, between the page buttons and "Выход": the status bar keeps its data.
    hintLabel_ = new ElidedLabel(statusPanel_);
    hintLabel_->setObjectName(QStringLiteral("LabelHint"));
    hintLabel_->setProperty("explanatory", true);
    hintLabel_->setTextFormat(Qt::PlainText);
    hintLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred); // never in the way
    hintLabel_->hide(); // until there is a hint: an empty line takes no spacing either
    bar->addWidget(hintLabel_, 1);
    // While the hint is hidden, this spacer takes the free width and keeps the last two buttons at
    // the right edge. With a hint shown, the label's stretch of 1 wins the room.
    bar->addStretch(0);
    bar->addWidget(butAppExit_);
    bar->addWidget(butMenu_);
    connect(butIB_, &QPushButton::clicked, this, &TFormMain::ButIBClick);
    connect(butHome_, &QPushButton::clicked, this, &TFormMain::ButHomeClick);
    connect(sButSetting_, &QPushButton::clicked, this, &TFormMain::SButSettingClick);
    connect(butAppExit_, &QPushButton::clicked, this, &TFormMain::ButAppExitClick);
    return statusPanel_;
}

void TFormMain::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    // The designed widths, from left to right. The first and last panels may shorten their text,
    // and the last also takes the width left over.
    const int widths[] = {250, 140, 140, 50};
    for (int i = 0; i < 4; ++i) {
        statusPanels_[i] = new StatusPanelLabel(widths[i], bar, i == 0 || i == 3);
        statusPanels_[i]->setFrameShape(QFrame::Panel);
        statusPanels_[i]->setFrameShadow(i == 3 ? QFrame::Raised : QFrame::Sunken);
        bar->addWidget(statusPanels_[i], i == 3 ? 1 : 0);
    }
}

bool TFormMain::event(QEvent* event) {
    // A hover hint (empty when the mouse left its control) would replace every panel of the
    // status bar, as a temporary message does: it is shown in the bottom bar instead.
    if (event->type() == QEvent::StatusTip) {
        showHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TFormMain::showHint(const QString& text) {
    hintLabel_->setText(text);
    // An empty hint hides the label again, which gives its room back to the spacer.
    hintLabel_->setVisible(!text.isEmpty());
}

QStatusBar* TFormMain::StatusBar1() const {
    return statusBar();
}

QLabel* TFormMain::statusPanel(int index) const {
    // An index outside 0 to 3 gives null, so the caller has to test the result.
    return index >= 0 && index < 4 ? statusPanels_[index] : nullptr;
}

QWidget* TFormMain::generationTab(int v8Version) const {
    const int i = generationTabIndex(v8Version);
    return i < 0 ? nullptr : tabs_[i];
}

QVBoxLayout* TFormMain::generationLayout(int v8Version) const {
    const int i = generationTabIndex(v8Version);
    return i < 0 ? nullptr : tabLayouts_[i];
}

bool TFormMain::infobasePageShown() const {
    return pageControl2_->currentIndex() == InfobasePage;
}

bool TFormMain::treeFilled(int v8Version) const {
    // The range test comes first and guards the array: 81 reads element 0, 83 element 2, and any
    // other code is simply not filled.
    return v8Version >= 81 && v8Version <= 83 && treeFilled_[v8Version - 81];
}

void TFormMain::ButIBClick() {
    if (pageControl2_->currentIndex() != InfobasePage)
        pageControl2_->setCurrentIndex(InfobasePage);
}

void TFormMain::ButHomeClick() {
    pageControl2_->setCurrentIndex(ApplicationsPage);
}

void TFormMain::SButSettingClick() {
    pageControl2_->setCurrentIndex(SettingsPage);
    // The page buttons go away with the bar while the settings are open; BtnResturnClick() brings
    // them back.
    statusPanel_->hide();
}

void TFormMain::BtnResturnClick() {
    pageControl2_->setCurrentIndex(InfobasePage);
    statusPanel_->show();
    const int code = currentV8Version_;
    // Returns to the tab of the current generation: 81 and 83 have their own, and every other
    // code, 82 included, leads to the 8.2 tab.
    pageControl1_->setCurrentIndex(code == 81 ? Tab81 : code == 83 ? Tab83 : Tab82);
    // Called on leaving the settings, after the infobase page is back in front.
    CheckChangingStyle();
}

void TFormMain::ButAppExitClick() {
    // Has to come before close(), which delivers the close event before it returns.
    setForceClose();
    close();
}

} // namespace velmora::gui
