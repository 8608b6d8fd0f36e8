#pragma once

#include "gui/shared/AreaPlaces.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <array>

class QAction;

namespace velmora::gui {

class EmptyViewNotice;
class FilterField;
class FilterTarget;
class InfobaseTabs;
class InfobaseTrees;
class TreeFilterView;

// The instant filter of the main window: the field above the infobase tabs narrows the three
// trees and the run history at once, and the tabs show how many infobases match while the field
// is not empty. Emptying the field gives every list and every tab caption back as they were.
// Ctrl+F (a window shortcut) puts the keyboard in the field. A list the filter empties says that
// nothing matches.
class FilterFieldController : public QObject {
    Q_OBJECT
public:
    // The field is made as a child of fieldParent (the infobase page), for the window to place.
    FilterFieldController(InfobaseTabs* tabs, const AreaPlaces& places, InfobaseTrees* trees,
                          QWidget* fieldParent);

    FilterField* EditFilter() const { return field_; }
    QAction* ActionFilter() const { return actionFilter_; } // Ctrl+F
    // The filter of a generation's tree (81, 82, 83); nullptr for any other code.
    TreeFilterView* treeFilter(int v8Version) const;
    // The run history's list, once there is one (not owned); its tab shows its matches too.
    void setHistoryTarget(FilterTarget* target);
    FilterTarget* historyTarget() const { return history_; }
    // True while the field holds something to look for.
    bool active() const { return active_; }

    // The field's text changed: every list is narrowed (or shown whole) and the captions follow.
    void EditFilterChange(const QString& text);
    // Ctrl+F: the field gets the keyboard with its text selected (on the infobase page only).
    void ActionFilterExecute();
    // The list of the active tab (a tree or the history); nullptr when it has none yet.
    FilterTarget* activeTarget() const;
    // The line saying that nothing matches in a list (nullptr before the list was first emptied).
    EmptyViewNotice* notice(const FilterTarget* target) const;

private:
    void connectTarget(FilterTarget* target);
    // Shows or hides the line of every list that says nothing matches.
    void showNotices();
    void showNotice(FilterTarget* target);
    // The down arrow in the field: into the list of the active tab, at its first match.
    void enterMatches();
    void showCaptions();
    void rememberCaptions();
    void restoreCaptions();
    // A tree's fill set its tab caption while the filter was on.
    void tabCaptionSet(int v8Version, const QString& caption);

    InfobaseTabs* tabs_;
    FilterField* field_ = nullptr;
    QAction* actionFilter_ = nullptr;
    std::array<TreeFilterView*, 3> trees_{}; // 81, 82, 83
    FilterTarget* history_ = nullptr;
    std::array<QString, 4> captions_; // the tabs' own captions, by tab index
    QHash<const FilterTarget*, EmptyViewNotice*> notices_;
    bool active_ = false;
};

} // namespace velmora::gui
