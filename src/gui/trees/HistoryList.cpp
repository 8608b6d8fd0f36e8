/*
 * Shows the start history as a table and keeps the selection and the bold rows right while rows
 * are filtered or hidden. Rows come from the trees through UpdateHistory into model_, pass filter_
 * and reach view_, so a row number from the view must be mapped back before it indexes
 * model_->rows(). Rows can disappear in two ways: a predicate removes them from filter_, while
 * showRow only hides them in the view and leaves the numbering alone. The bold rows are worked out
 * again after either, and the delegate reads them when painting.
 */
#include "gui/trees/HistoryList.h"

#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"

#include "core/launch/ConnectionMask.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace velmora::gui {

namespace {

// The first rows shown are bold in the list's own font, on the background the model gives its
// newest rows; while a filter hides rows, the first rows that remain are the bold ones.
class HistoryRowDelegate : public QStyledItemDelegate {
public:
    HistoryRowDelegate(const HistoryList* list, QObject* parent)
        : QStyledItemDelegate(parent)
        , list_(list) {}

protected:
    // The model marks its own newest rows as bold, but hidden rows shift which ones come first on
    // screen. Where the model and the list agree, the model's background stays; where they differ,
    // both font and background are replaced.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const bool bold = list_->isBoldRow(index.row());
        if (bold == index.data(HistoryModel::BoldRole).toBool()) {
            option->font.setBold(bold);
            return;
        }
        option->font.setBold(bold);
        // A row that became bold borrows the background of row 0 in the same column; one that lost
        // its bold gets an empty brush, which paints no highlight.
        option->backgroundBrush =
            bold ? index.siblingAtRow(0).data(Qt::BackgroundRole).value<QBrush>() : QBrush();
    }

private:
    const HistoryList* list_;
};

bool isFindKey(const QKeyEvent& event) {
    return event.key() == Qt::Key_F2 && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace

HistoryList::HistoryList(InfobaseTrees* trees, QWidget* parent)
    : QWidget(parent)
    , trees_(trees) {
    setObjectName(QStringLiteral("HistoryList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);

    auto* toolbar = new QHBoxLayout;
    refreshButton_ = new QToolButton(this);
    refreshButton_->setObjectName(QStringLiteral("ToolButRefresh"));
    refreshButton_->setText(QStringLiteral("Обновить"));
    refreshButton_->setToolTip(QStringLiteral("Обновить"));
    refreshButton_->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    refreshButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    refreshButton_->setAutoRaise(true);
    refreshButton_->setFocusPolicy(Qt::NoFocus);
    toolbar->addWidget(refreshButton_);

    // F2 works while the list has the focus (see eventFilter); the action only shows it, so it
    // never competes with another F2 of the window.
    findAction_ = new QAction(QStringLiteral("Найти ИБ (F2)"), this);
    findAction_->setObjectName(QStringLiteral("ActionFindTreeNode"));
    findAction_->setShortcut(QKeySequence(Qt::Key_F2));
    findAction_->setShortcutContext(Qt::WidgetShortcut);
    findAction_->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    findButton_ = new QToolButton(this);
    findButton_->setObjectName(QStringLiteral("ToolButFind"));
    findButton_->setDefaultAction(findAction_);
    findButton_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    findButton_->setAutoRaise(true);
    findButton_->setFocusPolicy(Qt::NoFocus);
    toolbar->addWidget(findButton_);
    toolbar->addStretch(1);
    layout->addLayout(toolbar);

    model_ = new HistoryModel(this);
    filter_ = new HistoryFilter(this);
    filter_->setSourceModel(model_);
    view_ = new QTableView(this);
    view_->setObjectName(QStringLiteral("ListViewHistory"));
    // Must come before the column settings and the selectionModel() connection below: the columns
    // exist once a model is set, and setModel() installs a new selection model.
    view_->setModel(filter_);
    view_->setItemDelegate(new HistoryRowDelegate(this, view_));
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setShowGrid(true);
    view_->setWordWrap(false);
    // Sibling names often differ only at their ends: those stay in sight (full name in the tip).
    view_->setTextElideMode(Qt::ElideMiddle);
    view_->verticalHeader()->hide();
    view_->horizontalHeader()->setHighlightSections(false);
    view_->horizontalHeader()->setStretchLastSection(false);
    view_->setColumnWidth(HistoryModel::CaptionColumn, 250);
    fitPlatformColumn();
    view_->setColumnWidth(HistoryModel::DateColumn, 150);
    view_->setColumnHidden(HistoryModel::ConnectColumn, true);
    view_->setColumnHidden(HistoryModel::IdColumn, true);
    view_->setFocusPolicy(Qt::StrongFocus);
    view_->installEventFilter(this);
    layout->addWidget(view_, 1);

    // Bold rows are stored as row numbers, so whatever renumbers the rows makes them stale. Hiding
    // a row sends none of these signals; showRow() and changeRows() cover that case.
    connect(filter_, &QAbstractItemModel::modelReset, this, &HistoryList::updateBoldRows);
    connect(filter_, &QAbstractItemModel::layoutChanged, this, &HistoryList::updateBoldRows);
    connect(filter_, &QAbstractItemModel::rowsInserted, this, &HistoryList::updateBoldRows);
    connect(filter_, &QAbstractItemModel::rowsRemoved, this, &HistoryList::updateBoldRows);

    connect(refreshButton_, &QToolButton::clicked, this, [this] { UpdateHistory(); });
    connect(findAction_, &QAction::triggered, this, &HistoryList::findSelected);
    connect(view_, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid())
            emit ListViewHistoryDblClick();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (!current.isValid()) {
                    emit selectionEmptied();
                    return;
                }
                const QModelIndex source = filter_->mapToSource(current);
                const auto& row = model_->rows()[static_cast<std::size_t>(source.row())];
                emit entrySelected(row.connect);
            });
}

bool HistoryList::UpdateHistory() {
    InfobaseTreePage* page82 = trees_->page(82);
    // An empty 8.2 tree leaves the earlier rows in place, so the result can be true without a
    // rebuild.
    if (!page82 || page82->tree().isEmpty())
        return model_->rowCount() > 0;
    std::vector<favorites::GenerationTree> sources;
    for (int generation : {81, 82, 83})
        sources.push_back({generation, &trees_->page(generation)->tree()});
    model_->setRows(favorites::HistoryRows(sources));
    if (model_->rowCount() == 0)
        return false;
    // Select before the signal: HistoryListFilter answers rowsAvailable by moving the selection
    // off a hidden row, and a later selectRow(0) would undo that.
    selectRow(0);
    emit rowsAvailable();
    return true;
}

bool HistoryList::selectedEntry(QString* id, int* generation) const {
    const QModelIndex current = view_->currentIndex();
    // A table can have a current index whose row is not selected, so both are checked; on false
    // the two outputs are left untouched.
    if (!current.isValid() || !view_->selectionModel()->isRowSelected(current.row(), {}))
        return false;
    const QModelIndex source = filter_->mapToSource(current);
    if (!source.isValid())
        return false;
    const auto& row = model_->rows()[static_cast<std::size_t>(source.row())];
    *id = row.id;
    *generation = row.generation;
    return true;
}

QString HistoryList::selectedConnect() const {
    const QModelIndex current = view_->currentIndex();
    if (!current.isValid() || !view_->selectionModel()->isRowSelected(current.row(), {}))
        return {};
    const QModelIndex source = filter_->mapToSource(current);
    if (!source.isValid())
        return {};
    return model_->rows()[static_cast<std::size_t>(source.row())].connect;
}

// Moving the current index to another row fires currentRowChanged and with it entrySelected; the
// explicit select then marks exactly this row. A row out of range, such as 0 in an empty list, is
// ignored.
void HistoryList::selectRow(int row) {
    const QModelIndex index = filter_->index(row, HistoryModel::CaptionColumn);
    if (!index.isValid())
        return;
    view_->setCurrentIndex(index);
    view_->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect |
                                               QItemSelectionModel::Rows);
    view_->scrollTo(index);
}

void HistoryList::setRowFilter(HistoryFilter::Predicate predicate) {
    // Remembered as a source index because the predicate renumbers the filtered rows. With model
    // row 5 selected and rows 2, 5 and 9 accepted, mapFromSource() gives row 1, and that row is
    // selected. If row 5 is rejected, the result is invalid and row 0 takes over.
    const QModelIndex selected = filter_->mapToSource(view_->currentIndex());
    filter_->setPredicate(std::move(predicate));
    const QModelIndex still = filter_->mapFromSource(selected);
    if (still.isValid())
        selectRow(still.row());
    else
        selectRow(0);
}

void HistoryList::showRow(int row, bool shown) {
    view_->setRowHidden(row, !shown);
    // Inside changeRows() the bold rows are worked out once at the end rather than after each row.
    if (!batch_)
        updateBoldRows();
}

void HistoryList::fitPlatformColumn() {
    // 80 pixels, or what the caption "Платформа" needs in the style's font.
    const int caption = view_->horizontalHeader()->sectionSizeHint(HistoryModel::PlatformColumn);
    view_->setColumnWidth(HistoryModel::PlatformColumn, std::max(80, caption));
}

void HistoryList::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Either change can alter the width the caption needs. For a hint of 95 the column becomes 95
    // pixels wide, for 64 it gets 80.
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fitPlatformColumn();
}

// Collects view row numbers from the top, skipping hidden rows, until kBoldHistoryRows are found
// or the rows run out. With rows 0 and 1 hidden, the search passes over them and starts collecting
// at row 2.
void HistoryList::updateBoldRows() {
    boldRows_.clear();
    for (int row = 0; row < filter_->rowCount() && boldRows_.size() < favorites::kBoldHistoryRows;
         ++row)
        if (!view_->isRowHidden(row))
            boldRows_.append(row);
}

void HistoryList::changeRows(const std::function<void()>& batch) {
    // The rows are the sections of the (hidden) vertical header. While it takes updates, every
    // hidden or shown section has it work out the positions of all sections again to repaint
    // from there; without them the positions are worked out once, when the view lays out.
    QHeaderView* rows = view_->verticalHeader();
    const bool wasEnabled = rows->updatesEnabled();
    rows->setUpdatesEnabled(false);
    batch_ = true;
    batch();
    batch_ = false;
    updateBoldRows();
    rows->setUpdatesEnabled(wasEnabled);
    // The switch above covered the header alone; the viewport is a widget of its own and has to
    // redraw rows whose bold state changed.
    view_->viewport()->update();
}

void HistoryList::keepSelectionShown() {
    const QModelIndex current = view_->currentIndex();
    if (current.isValid() && !view_->isRowHidden(current.row()))
        return;
    // With no row left, clear() also drops the current index, so currentRowChanged reports an
    // invalid index and selectionEmptied goes out.
    if (const int row = firstShownRow(); row >= 0)
        selectRow(row);
    else
        view_->selectionModel()->clear();
}

int HistoryList::firstShownRow() const {
    for (int row = 0; row < filter_->rowCount(); ++row)
        if (!view_->isRowHidden(row))
            return row;
    return -1;
}

void HistoryList::findSelected() {
    QString id;
    int generation = 0;
    if (selectedEntry(&id, &generation))
        emit ActionFindTreeNodeExecute(id, generation);
}

bool HistoryList::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_) {
        // Qt asks with ShortcutOverride before it looks for shortcuts; once accepted, the same key
        // arrives as the KeyPress handled below.
        if (event->type() == QEvent::ShortcutOverride &&
            isFindKey(*static_cast<QKeyEvent*>(event))) {
            event->accept(); // the list's own key, not a window shortcut
            return true;
        }
        if (event->type() == QEvent::KeyPress && isFindKey(*static_cast<QKeyEvent*>(event))) {
            // The key is swallowed even when no row is selected, so F2 does not reach the table.
            findSelected();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace velmora::gui
