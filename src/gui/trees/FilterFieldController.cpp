/*
 * Spreads one search text over the three generation trees and the run history, and keeps the tab
 * captions and the nothing-matches lines in step. A text change runs through EditFilterChange,
 * which narrows the lists first and then reads their counts for the captions. Later rebuilds
 * arrive through countsChanged and new captions through tabCaptionChanged, and during a search
 * both lead to showCaptions. While active_ is true, captions_ holds the plain captions that the
 * tabs must get back afterwards.
 */
#include "gui/trees/FilterFieldController.h"

#include "gui/shared/InfobaseTabs.h"
#include "gui/trees/EmptyViewNotice.h"
#include "gui/trees/FilterField.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeFilterView.h"

#include "core/catalogue/Generation.h"
#include "core/catalogue/InfobaseFilter.h"

#include <QAction>
#include <QTabWidget>

namespace velmora::gui {

FilterFieldController::FilterFieldController(InfobaseTabs* tabs, const AreaPlaces& places,
                                             InfobaseTrees* trees, QWidget* fieldParent)
    : QObject(places.window)
    , tabs_(tabs) {
    field_ = new FilterField(fieldParent);
    connect(field_, &FilterField::textChanged, this, &FilterFieldController::EditFilterChange);
    connect(field_, &FilterField::leaveRequested, this, [this] { tabs_->FormSetFocus(); });
    connect(field_, &FilterField::matchesRequested, this, &FilterFieldController::enterMatches);

    for (int v : catalogue::kGenerations) {
        InfobaseTreePage* page = trees->page(v);
        auto* view = new TreeFilterView(page);
        // Slots follow the generation code: 81 goes to 0, 82 to 1 and 83 to 2, the same sum
        // treeFilter() uses.
        trees_[static_cast<std::size_t>(v - 81)] = view;
        connectTarget(view);
        // Connected after the trees' own handler, so the filtered caption is the last word.
        connect(page, &InfobaseTreePage::tabCaptionChanged, this,
                &FilterFieldController::tabCaptionSet);
    }

    actionFilter_ = new QAction(QStringLiteral("Поиск информационной базы"), places.window);
    actionFilter_->setObjectName(QStringLiteral("ActionFilter"));
    actionFilter_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    actionFilter_->setShortcutContext(Qt::WindowShortcut);
    places.window->addAction(actionFilter_);
    connect(actionFilter_, &QAction::triggered, this, &FilterFieldController::ActionFilterExecute);
}

TreeFilterView* FilterFieldController::treeFilter(int v8Version) const {
    if (v8Version < 81 || v8Version > 83)
        return nullptr;
    return trees_[static_cast<std::size_t>(v8Version - 81)];
}

void FilterFieldController::setHistoryTarget(FilterTarget* target) {
    if (history_ == target)
        return;
    if (history_) {
        // Drops every connection from the old target to this controller, including the lambda of
        // connectTarget(), which has this as its context object. Otherwise the old list could
        // still change captions and notices.
        history_->disconnect(this);
        if (active_)
            tabs_->PageControl1()->setTabText(InfobaseTabs::HistoryTab,
                                              captions_[InfobaseTabs::HistoryTab]);
    }
    if (auto* old = notices_.take(history_))
        old->hide();
    history_ = target;
    if (!history_)
        return;
    connectTarget(history_);
    // A target that arrives while a search is on has missed EditFilterChange, so it gets the
    // current text here. The plain caption of its tab was stored when the search began.
    if (active_) {
        history_->applyFilter(field_->text());
        showCaptions();
        showNotice(history_);
    }
}

void FilterFieldController::connectTarget(FilterTarget* target) {
    connect(target, &FilterTarget::countsChanged, this, [this, target] {
        if (active_)
            showCaptions();
        showNotice(target);
    });
}

void FilterFieldController::EditFilterChange(const QString& text) {
    const bool active = !catalogue::FilterQuery(text).isEmpty();
    if (!active_ && !active)
        return; // nothing changes while the field is empty
    // Only the step from empty to active may store captions: on a later keystroke the tabs already
    // show counts, and those would be saved as plain captions.
    if (!active_)
        rememberCaptions();
    for (TreeFilterView* tree : trees_)
        tree->applyFilter(text);
    if (history_)
        history_->applyFilter(text);
    // Set after the lists are narrowed, so the captions and notices below are worked out from the
    // new state and the new counts.
    active_ = active;
    if (active_)
        showCaptions();
    else
        restoreCaptions();
    showNotices();
}

void FilterFieldController::ActionFilterExecute() {
    if (!tabs_->infobasePageShown())
        return;
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

FilterTarget* FilterFieldController::activeTarget() const {
    const int tab = tabs_->PageControl1()->currentIndex();
    if (tab == InfobaseTabs::HistoryTab)
        return history_;
    for (int v : catalogue::kGenerations)
        if (InfobaseTabs::tabOf(v) == tab)
            return treeFilter(v);
    return nullptr;
}

void FilterFieldController::enterMatches() {
    // Without a query the lists are whole, so the selection is left alone and just the focus
    // moves.
    if (active_)
        if (FilterTarget* target = activeTarget())
            target->selectFirstMatch();
    tabs_->FormSetFocus();
}

EmptyViewNotice* FilterFieldController::notice(const FilterTarget* target) const {
    return notices_.value(target, nullptr);
}

void FilterFieldController::showNotices() {
    for (TreeFilterView* tree : trees_)
        showNotice(tree);
    if (history_)
        showNotice(history_);
}

void FilterFieldController::showNotice(FilterTarget* target) {
    const bool empty = active_ && target->showsNothing();
    EmptyViewNotice* line = notices_.value(target, nullptr);
    if (!line) {
        // A notice is made the first time a list comes up empty during a search; after that it is
        // kept and only shown or hidden.
        if (!empty || !target->itemView())
            return;
        line = new EmptyViewNotice(target->itemView(), QStringLiteral("Ничего не найдено"));
        notices_.insert(target, line);
    }
    line->setVisible(empty);
}

void FilterFieldController::rememberCaptions() {
    for (int tab = 0; tab < static_cast<int>(captions_.size()); ++tab)
        captions_[static_cast<std::size_t>(tab)] = tabs_->PageControl1()->tabText(tab);
}

void FilterFieldController::restoreCaptions() {
    for (int tab = 0; tab < static_cast<int>(captions_.size()); ++tab)
        tabs_->PageControl1()->setTabText(tab, captions_[static_cast<std::size_t>(tab)]);
}

void FilterFieldController::showCaptions() {
    QTabWidget* tabs = tabs_->PageControl1();
    for (int v : catalogue::kGenerations) {
        const TreeFilterView* tree = treeFilter(v);
        const int tab = InfobaseTabs::tabOf(v);
        tabs->setTabText(tab,
                         catalogue::FilteredTabCaption(captions_[static_cast<std::size_t>(tab)],
                                                       tree->matchCount(), tree->totalCount()));
    }
    if (history_)
        tabs->setTabText(InfobaseTabs::HistoryTab,
                         catalogue::FilteredTabCaption(captions_[InfobaseTabs::HistoryTab],
                                                       history_->matchCount(),
                                                       history_->totalCount()));
}

void FilterFieldController::tabCaptionSet(int v8Version, const QString& caption) {
    // With the filter off the tab keeps the caption as set, and rememberCaptions() picks it up
    // when a search begins.
    if (!active_)
        return;
    // The page has just overwritten the count, so its text becomes the new plain caption and
    // showCaptions() puts the count back.
    captions_[static_cast<std::size_t>(InfobaseTabs::tabOf(v8Version))] = caption;
    showCaptions();
}

} // namespace velmora::gui
