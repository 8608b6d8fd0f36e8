#pragma once

#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <optional>

class QAction;
class QMenu;

namespace velmora::gui {

// The notification-area icon of the main window with its menu and balloon.
class Tray : public QObject {
    Q_OBJECT
public:
    // Balloon kinds as callers number them: 0 none, 2 warning, 3 error, anything else information.
    static QSystemTrayIcon::MessageIcon balloonKind(int AIconType);
    static constexpr int kDefaultBalloonTimeout = 10000;

    explicit Tray(QObject* parent = nullptr);
    ~Tray() override;

    // Whether the desktop has a notification area at all; without one nothing may hide into it.
    static bool isAvailable();

    QSystemTrayIcon* TrayIcon1;
    QMenu* PopupMenuTray;
    QAction* MenuItemMax;
    QAction* MenuItemScreenCapture;
    QAction* MenuItemExit;

    // The first fixed item: quick-launch entries are inserted above it.
    QAction* fixedItemsStart() const { return MenuItemMax; }

    bool isVisible() const;
    void setVisible(bool visible);

    // Makes the icon visible, takes title and hint unless blank, sets the kind and shows the
    // balloon.
    void ShowTrayIcon(const QString& title, const QString& hint, int AIconType);

    // The balloon's state. Once a balloon was shown, a change of title or text shows it again.
    void setBalloonTitle(const QString& title);
    void setBalloonHint(const QString& hint);
    void setBalloonKind(QSystemTrayIcon::MessageIcon kind) { kind_ = kind; }
    void setBalloonTimeout(int ms) { timeout_ = ms; }
    QString balloonTitle() const { return title_; }
    QString balloonHint() const { return hint_; }
    QSystemTrayIcon::MessageIcon balloonKind() const { return kind_; }
    int balloonTimeout() const { return timeout_; }
    void ShowBalloonHint();
    // How many balloons were shown (for the window's own bookkeeping and tests).
    int balloonsShown() const { return shown_; }

signals:
    // A double-click on the icon or "Развернуть (Ctrl+Shift+F9)".
    void TrayIcon1DblClick();
    void MenuItemMaxClick();
    void MenuItemScreenCaptureClick();
    void MenuItemExitClick();

private:
    void activated(QSystemTrayIcon::ActivationReason reason);

    QString title_;
    QString hint_;
    QSystemTrayIcon::MessageIcon kind_ = QSystemTrayIcon::Information;
    int timeout_ = kDefaultBalloonTimeout;
    int shown_ = 0;
};

// What minimising does with the window.
enum class MinimizeOutcome { StayOnTaskbar, HideInTray };
// The minimise rule: reason 9 keeps the window on the taskbar; reason 15 or the hide-on-minimise
// option hide it in the notification area, provided there is one (otherwise it stays minimised,
// so it can always be got back).
MinimizeOutcome minimizeOutcome(int reason, bool onMinimaze, bool trayAvailable);

// The one-time notice after start.
struct StartupNotice {
    QString title;
    QString text;
    int AIconType;
};
std::optional<StartupNotice> startupNotice(bool backupPathBlank, bool useHotKeys, quint16 keyid1,
                                           quint16 keyid2);

} // namespace velmora::gui
