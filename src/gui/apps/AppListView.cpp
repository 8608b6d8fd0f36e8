/*
 * Keeps the application entries in a four-column item model and shows them through one sorting
 * proxy in either a table or an icon list. Both views share the proxy and the selection model, so
 * changing the style keeps the selected row. Row numbers taken and returned by the methods are
 * proxy rows, in sorted order; methods that change data map them to the source model first. A
 * change of the current row, by the user or by selectRow, leaves as rowChanging.
 */
#include "gui/apps/AppListView.h"

#include "gui/apps/FileIcon.h"

#include <QCollator>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListView>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTableView>

namespace velmora::gui {

namespace {

// The entry's ID travels with the items under this role and is not displayed; entryAt and rowOfId
// read it back from column 0.
constexpr int IdRole = Qt::UserRole + 1;

// Underlines the row under the mouse, as a hot-tracking list does.
class HotTrackDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_MouseOver)
            option->font.setUnderline(true);
    }
};

// Sorts captions as the user reads them: by the locale's collation, capitals and small letters
// alike.
class CaptionOrder : public QSortFilterProxyModel {
public:
    explicit CaptionOrder(QObject* parent)
        : QSortFilterProxyModel(parent) {
        collator_.setCaseSensitivity(Qt::CaseInsensitive);
        // Digit runs are compared as numbers, so "App 2" sorts before "App 10", where a plain text
        // comparison would put "App 10" first.
        collator_.setNumericMode(true);
    }

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
        return collator_.compare(left.data().toString(), right.data().toString()) < 0;
    }

private:
    QCollator collator_;
};

// Gives both views the same behaviour. The delegate gets the view as its parent because a view
// does not take ownership of its delegate.
void prepare(QAbstractItemView* view) {
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setMouseTracking(true);
    view->setItemDelegate(new HotTrackDelegate(view));
}

} // namespace

AppListView::AppListView(QWidget* parent)
    : QStackedWidget(parent)
    , model_(new QStandardItemModel(0, 4, this))
    , proxy_(new CaptionOrder(this))
    , table_(new QTableView(this))
    , list_(new QListView(this)) {
    setObjectName(QStringLiteral("AppListView"));
    model_->setHorizontalHeaderLabels({QStringLiteral("Наименование"), QStringLiteral("Команда"),
                                       QStringLiteral("Параметры"),
                                       QStringLiteral("Рабочая папка")});
    proxy_->setSourceModel(model_);
    // The proxy sorts dynamically by default, so this one call also keeps later additions and
    // renames in order; addRow and setRow rely on that when they report a row's place.
    proxy_->sort(0);

    table_->setObjectName(QStringLiteral("AppListViewTable"));
    table_->setModel(proxy_);
    prepare(table_);
    table_->setShowGrid(true);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setHighlightSections(false);
    // Without clickable headers the user cannot sort by another column, and the order stays by
    // caption.
    table_->horizontalHeader()->setSectionsClickable(false);
    table_->setWordWrap(false);

    list_->setObjectName(QStringLiteral("AppListViewIcons"));
    list_->setModel(proxy_);
    // Must come after setModel, which gives the view a selection model of its own. Sharing is
    // possible only because both views show the same proxy.
    list_->setSelectionModel(table_->selectionModel());
    prepare(list_);
    list_->setUniformItemSizes(true);

    addWidget(table_);
    addWidget(list_);

    // One connection serves both views, since they share this selection model. When the list
    // becomes empty the current index is invalid and nothing is emitted.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid())
                    emit rowChanging(current.row());
            });
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(table_), static_cast<QAbstractItemView*>(list_)})
        connect(view, &QAbstractItemView::doubleClicked, this,
                [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    setViewStyle(Table);
    setLoadedColumns();
}

// The table needs no further setup; the other three styles are all the one list view, configured
// anew on each call. The focus proxy follows the visible view, so focusing this widget reaches the
// rows.
void AppListView::setViewStyle(Style style) {
    style_ = style;
    if (style == Table) {
        setCurrentWidget(table_);
        setFocusProxy(table_);
        return;
    }
    const int iconSize = style == Icons ? 32 : 16;
    list_->setIconSize(QSize(iconSize, iconSize));
    list_->setViewMode(style == Icons ? QListView::IconMode : QListView::ListMode);
    // Small icons run across and wrap to the next line; a list runs down in columns.
    list_->setFlow(style == List ? QListView::TopToBottom : QListView::LeftToRight);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    list_->setMovement(QListView::Static);
    list_->setWordWrap(style == Icons);
    // Each view its own shape: big icons over their captions in wide cells, small icons in a
    // grid of equal cells read across, a list in columns read down.
    const QSize grid = style == Icons        ? QSize(110, 64)
                       : style == SmallIcons ? QSize(180, 24)
                                             : QSize();
    // The empty size used for List switches the grid off, so items take their own size and the
    // spacing of 2 separates them.
    list_->setGridSize(grid);
    list_->setSpacing(style == List ? 2 : 0);
    setCurrentWidget(list_);
    setFocusProxy(list_);
    // Laid out at once, so that the scrolling below works with the positions of the new style.
    list_->doItemsLayout();
    if (list_->currentIndex().isValid())
        list_->scrollTo(list_->currentIndex());
}

QAbstractItemView* AppListView::currentView() const {
    return style_ == Table ? static_cast<QAbstractItemView*>(table_)
                           : static_cast<QAbstractItemView*>(list_);
}

int AppListView::rowCount() const {
    return proxy_->rowCount();
}

void AppListView::clear() {
    // Removes only the rows; the model's own clear() would also drop the columns and their header
    // labels.
    model_->removeRows(0, model_->rowCount());
}

// The model appends at its end while the proxy decides the visible place. With "A" and "C"
// present, adding "B" makes source row 2, and the returned proxy row is 1.
int AppListView::addRow(const apps::AppEntry& entry) {
    QList<QStandardItem*> items;
    for (const QString& text : {entry.name, entry.commandLine, entry.arguments, entry.workFolder}) {
        auto* item = new QStandardItem(text);
        item->setData(entry.id, IdRole);
        items << item;
    }
    // The picture of the program, so that the icon views show icons.
    items.first()->setIcon(GetFileIcon(entry.commandLine));
    model_->appendRow(items);
    return proxy_->mapFromSource(model_->index(model_->rowCount() - 1, 0)).row();
}

int AppListView::setRow(int row, const apps::AppEntry& entry) {
    // Mapped to the source once, before any change: setting a new caption can re-sort the proxy at
    // once, after which the old row number may belong to another entry. The source row does not
    // move.
    const QModelIndex source = proxy_->mapToSource(proxy_->index(row, 0));
    if (!source.isValid())
        return -1;
    const QString texts[] = {entry.name, entry.commandLine, entry.arguments, entry.workFolder};
    for (int column = 0; column < 4; ++column) {
        QStandardItem* item = model_->item(source.row(), column);
        item->setText(texts[column]);
        item->setData(entry.id, IdRole);
    }
    model_->item(source.row(), 0)->setIcon(GetFileIcon(entry.commandLine));
    return proxy_->mapFromSource(source).row();
}

void AppListView::removeRow(int row) {
    // A row outside the list maps to an invalid index and is ignored.
    const QModelIndex source = proxy_->mapToSource(proxy_->index(row, 0));
    if (source.isValid())
        model_->removeRow(source.row());
}

apps::AppEntry AppListView::entryAt(int row) const {
    apps::AppEntry entry;
    // A row outside the list gives a default-constructed entry. The columns below must match the
    // order in which addRow and setRow write them.
    if (row < 0 || row >= rowCount())
        return entry;
    entry.id = proxy_->index(row, 0).data(IdRole).toString();
    entry.name = proxy_->index(row, 0).data().toString();
    entry.commandLine = proxy_->index(row, 1).data().toString();
    entry.arguments = proxy_->index(row, 2).data().toString();
    entry.workFolder = proxy_->index(row, 3).data().toString();
    return entry;
}

// Compares IDs exactly, including case, and returns the first match in sorted order.
int AppListView::rowOfId(const QString& id) const {
    for (int row = 0; row < rowCount(); ++row)
        if (proxy_->index(row, 0).data(IdRole).toString() == id)
            return row;
    return -1;
}

int AppListView::selectedRow() const {
    // The table's selection model is also the list's, so this holds in every style, even while the
    // table is hidden.
    const QModelIndexList rows = table_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

void AppListView::selectRow(int row) {
    const QModelIndex index = proxy_->index(row, 0);
    if (!index.isValid())
        return;
    // Sets the current row together with the selection, which triggers rowChanging. If the row is
    // already current, no signal follows.
    table_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                         QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

void AppListView::setLoadedColumns() {
    // Column 2 is not touched, so a width the user has dragged for the arguments survives a
    // reload.
    table_->setColumnWidth(0, 250);
    table_->setColumnWidth(1, 250);
    table_->setColumnHidden(3, true);
}

} // namespace velmora::gui
