#pragma once

#include <QIcon>
#include <QObject>
#include <QString>

class QAction;
class QMenu;

namespace velmora::gui {

// The quick-launch entries of the notification-area menu: one block per generation (its
// separator and its favorites), every entry inserted at the top of the menu, so a block reads
// from the top its last favorite, ..., its first favorite, its separator, and the block built
// last stands first. The fixed items of the menu stay below.
class TrayQuickLaunch : public QObject {
    Q_OBJECT
public:
    // The image index a favorite entry has in the menu's image list.
    static constexpr int kFavoriteImage = 3;

    // favoriteIcon: the picture of a favorite entry, the one the trees show for a favorite.
    TrayQuickLaunch(QMenu* menu, QIcon favoriteIcon, QObject* parent = nullptr);

    QMenu* menu() const { return menu_; }

    // Adds one entry at the top of the menu unless an entry of that name exists; its tag (the
    // action's data) is the generation code. A separator has the caption "-".
    void InsertPopupMenuTrayItems(const QString& ItemName, const QString& StrCaption, int v8Version,
                                  bool IsSeparator);
    // Removes the block of one generation; the fixed items and the other blocks stay.
    void DestroyPopupMenuTrayItems(int v8Version);
    // The first entry from the top whose name equals ACaption, "&" and letter case ignored.
    QAction* PopupMenuTrayItemsFind(const QString& ACaption) const;

signals:
    // An added entry was clicked.
    void PopupMenuTrayItemsClick(QAction* Sender);

private:
    void showSeparatorsBetweenItems();

    QMenu* menu_;
    QIcon favoriteIcon_;
};

} // namespace velmora::gui
