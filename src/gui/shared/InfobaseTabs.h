#pragma once

class QTabWidget;
class QVBoxLayout;
class QWidget;

namespace velmora::gui {

// The infobase page of the main window as its areas see it: the generation tabs and the history
// tab, which of them is shown, and where the keyboard goes back after a command. The window
// implements it; a test can fake it.
class InfobaseTabs {
public:
    // Tab indexes of PageControl1.
    enum Tab { Tab83 = 0, Tab82 = 1, Tab81 = 2, HistoryTab = 3 };

    virtual ~InfobaseTabs() = default;

    // The tab widget holding the four tabs (captions, the current tab and its changes).
    virtual QTabWidget* PageControl1() const = 0;
    // The tab of a generation (81, 82, 83) and the empty layout its tree goes into; nullptr for
    // any other code.
    virtual QWidget* generationTab(int v8Version) const = 0;
    virtual QVBoxLayout* generationLayout(int v8Version) const = 0;
    // True while the infobase page (not the applications or the settings page) is shown.
    virtual bool infobasePageShown() const = 0;
    // The current platform code: 83, 82 or 81 after that tab was entered, 0 before.
    virtual int currentV8Version() const = 0;
    // Gives the keyboard focus to the list of the active infobase tab.
    virtual void FormSetFocus() = 0;

    // The generation the tree commands act on: the active tab's, and 8.2 on the history tab.
    int commandGeneration() const;
    // The tab of a generation; any code other than 83 and 81 gives the 8.2 tab.
    static int tabOf(int v8Version);
};

} // namespace velmora::gui
