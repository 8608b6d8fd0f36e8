#include "gui/tray/TrayQuickLaunch.h"

#include "core/favorites/QuickLaunchNames.h"

#include <QAction>
#include <QMenu>

namespace velmora::gui {

TrayQuickLaunch::TrayQuickLaunch(QMenu* menu, QIcon favoriteIcon, QObject* parent)
    : QObject(parent)
    , menu_(menu)
    , favoriteIcon_(std::move(favoriteIcon)) {}

void TrayQuickLaunch::InsertPopupMenuTrayItems(const QString& ItemName, const QString& StrCaption,
                                               int v8Version, bool IsSeparator) {
    if (PopupMenuTrayItemsFind(ItemName))
        return;
    auto* item = new QAction(menu_);
    item->setObjectName(ItemName);
    item->setData(v8Version);
    if (IsSeparator) {
        item->setSeparator(true);
        item->setText(QStringLiteral("-"));
    } else {
        item->setText(StrCaption);
        item->setIcon(favoriteIcon_);
        item->setProperty("imageIndex", kFavoriteImage);
    }
    connect(item, &QAction::triggered, this, [this, item] { emit PopupMenuTrayItemsClick(item); });
    const QList<QAction*> items = menu_->actions();
    menu_->insertAction(items.isEmpty() ? nullptr : items.first(), item);
    showSeparatorsBetweenItems();
}

void TrayQuickLaunch::showSeparatorsBetweenItems() {
    // A block without favorites would leave its separator right on the next one: only a
    // separator below an item is drawn, so the menu never shows two lines in a row or a line on
    // top.
    bool itemAbove = false;
    for (QAction* item : menu_->actions()) {
        if (item->isSeparator()) {
            item->setVisible(itemAbove);
            itemAbove = false;
        } else if (item->isVisible()) {
            itemAbove = true;
        }
    }
}

void TrayQuickLaunch::DestroyPopupMenuTrayItems(int v8Version) {
    const QList<QAction*> items = menu_->actions();
    for (auto it = items.crbegin(); it != items.crend(); ++it) {
        QAction* item = *it;
        if (item->parent() == menu_ &&
            favorites::BelongsToQuickLaunchBlock(item->objectName(), v8Version)) {
            menu_->removeAction(item);
            // Not at once: the entry may be the one whose click led here.
            item->deleteLater();
        }
    }
    showSeparatorsBetweenItems();
}

QAction* TrayQuickLaunch::PopupMenuTrayItemsFind(const QString& ACaption) const {
    for (QAction* item : menu_->actions())
        if (favorites::SameQuickLaunchName(item->objectName(), ACaption))
            return item;
    return nullptr;
}

} // namespace velmora::gui
