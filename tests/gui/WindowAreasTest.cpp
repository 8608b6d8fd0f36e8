// The areas of the main window built on their own, over a fake of the window's interfaces: they
// put their controls where they are told and follow the tabs they are shown.
#include "gui/cache/CacheClearingPanel.h"
#include "gui/shared/AreaPlaces.h"
#include "gui/shared/InfobaseTabs.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "support/Sandbox.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <array>

using namespace velmora;
using gui::InfobaseTabs;

namespace {

// The infobase page of a window, with nothing else of the window: four tabs, a command panel
// ending with a stretch, a details bar and a tree menu.
class FakeInfobaseTabs : public InfobaseTabs {
public:
    FakeInfobaseTabs() {
        tabWidget = new QTabWidget(&window);
        for (int i = 0; i < 4; ++i) {
            tabs[i] = new QWidget(tabWidget);
            layouts[i] = new QVBoxLayout(tabs[i]);
            tabWidget->addTab(tabs[i], QStringLiteral("Вкладка %1").arg(i));
        }
        places.window = &window;
        places.commandPanel = new QWidget(&window);
        places.commandPanelLayout = new QVBoxLayout(places.commandPanel);
        places.commandPanelLayout->addWidget(new QPushButton(QStringLiteral("Первая")));
        places.commandPanelLayout->addStretch(1);
        places.detailsBar = new QWidget(&window);
        places.detailsBarLayout = new QHBoxLayout(places.detailsBar);
        places.treeMenu = new QMenu(&window);
    }

    QTabWidget* PageControl1() const override { return tabWidget; }
    QWidget* generationTab(int v8Version) const override {
        return v8Version >= 81 && v8Version <= 83 ? tabs[static_cast<std::size_t>(tabOf(v8Version))]
                                                  : nullptr;
    }
    QVBoxLayout* generationLayout(int v8Version) const override {
        return v8Version >= 81 && v8Version <= 83
                   ? layouts[static_cast<std::size_t>(tabOf(v8Version))]
                   : nullptr;
    }
    bool infobasePageShown() const override { return true; }
    int currentV8Version() const override { return 83; }
    void FormSetFocus() override { ++focusRequests; }

    QWidget window;
    QTabWidget* tabWidget = nullptr;
    std::array<QWidget*, 4> tabs{};
    std::array<QVBoxLayout*, 4> layouts{};
    gui::AreaPlaces places;
    int focusRequests = 0;
};

} // namespace

TEST(InfobaseTabs, CommandGenerationFollowsTheTabAndTheHistoryTabActsOn82) {
    FakeInfobaseTabs fake;
    const struct {
        int tab;
        int generation;
    } cases[] = {{InfobaseTabs::Tab83, 83},
                 {InfobaseTabs::Tab82, 82},
                 {InfobaseTabs::Tab81, 81},
                 {InfobaseTabs::HistoryTab, 82}};
    for (const auto& c : cases) {
        fake.tabWidget->setCurrentIndex(c.tab);
        EXPECT_EQ(fake.commandGeneration(), c.generation) << c.tab;
        if (c.tab != InfobaseTabs::HistoryTab)
            EXPECT_EQ(InfobaseTabs::tabOf(c.generation), c.tab);
    }
    EXPECT_EQ(InfobaseTabs::tabOf(0), InfobaseTabs::Tab82);
}

TEST(WindowAreas, TreesGoIntoTheirTabsAndFollowTheShownTab) {
    test::Sandbox box;
    FakeInfobaseTabs fake;
    gui::InfobaseTrees trees(&fake, fake.places, nullptr);

    for (int v : {81, 82, 83}) {
        gui::InfobaseTreePage* page = trees.page(v);
        ASSERT_NE(page, nullptr) << v;
        EXPECT_EQ(page->parentWidget(), fake.generationTab(v)) << v;
        EXPECT_GE(fake.generationLayout(v)->indexOf(page), 0) << v;
    }
    fake.tabWidget->setCurrentIndex(InfobaseTabs::Tab81);
    EXPECT_EQ(trees.activePage(), trees.page(81));
    fake.tabWidget->setCurrentIndex(InfobaseTabs::HistoryTab);
    EXPECT_EQ(trees.activePage(), nullptr);
    EXPECT_EQ(trees.commandPage(), trees.page(82));

    // F5 is the window's, the cache button the details bar's.
    EXPECT_TRUE(fake.window.actions().contains(trees.v8Refresh()));
    EXPECT_GE(fake.places.detailsBarLayout->indexOf(trees.SButOpenCacheFolder()), 0);

    // A tree's caption goes onto its own tab.
    emit trees.page(82)->tabCaptionChanged(82, QStringLiteral("1C:8.2 (5)"));
    EXPECT_EQ(fake.tabWidget->tabText(InfobaseTabs::Tab82), "1C:8.2 (5)");
}

TEST(WindowAreas, ClearingControlsGoBelowTheCommandButtonsAndIntoTheTreeMenu) {
    test::Sandbox box;
    FakeInfobaseTabs fake;
    gui::InfobaseTrees trees(&fake, fake.places, nullptr);
    gui::CacheClearingPanel panel(&fake, fake.places, &trees);

    QVBoxLayout* layout = fake.places.commandPanelLayout;
    const int combo = layout->indexOf(panel.ComboClearMode());
    const int button = layout->indexOf(panel.SubButClearCache());
    EXPECT_GT(combo, 0); // after the panel's own first button
    EXPECT_EQ(button, combo + 1);
    // The panel still ends with its stretch.
    EXPECT_NE(layout->itemAt(layout->count() - 1)->spacerItem(), nullptr);
    EXPECT_TRUE(fake.places.treeMenu->actions().contains(panel.PopupMenuTree_ClearCache()));

    // A clearing with nothing selected gives the keyboard back to the tree through the window
    // and ends at once, leaving the controls enabled.
    fake.tabWidget->setCurrentIndex(InfobaseTabs::Tab83);
    panel.ClearCacheForConfig();
    EXPECT_FALSE(panel.busy());
    EXPECT_EQ(fake.focusRequests, 1);
    EXPECT_TRUE(panel.SubButClearCache()->isEnabled());
}
