/*
 * Runs the notification-area icon: its menu, its clicks and its balloon. Clicks leave as signals,
 * so the owner decides what they do. The balloon's title, text, kind and timeout are kept as
 * state, and both ShowTrayIcon and the title and text setters end in ShowBalloonHint, which hands
 * that state to Qt and counts the call. Two free functions hold rules that need no tray object:
 * what minimising does, and which notice to give after start.
 */
#include "gui/tray/Tray.h"

#include "gui/app/ProgramIcon.h"

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QStyle>

namespace velmora::gui {

// The notices from startupNotice use the same numbers: their 1 falls to the default and gives
// Information, their 2 gives Warning.
QSystemTrayIcon::MessageIcon Tray::balloonKind(int AIconType) {
    switch (AIconType) {
    case 0:
        return QSystemTrayIcon::NoIcon;
    case 2:
        return QSystemTrayIcon::Warning;
    case 3:
        return QSystemTrayIcon::Critical;
    default:
        return QSystemTrayIcon::Information;
    }
}

// The icon is a child of this object, but the menu has no parent, because a QMenu accepts only a
// widget as one; the destructor deletes it.
Tray::Tray(QObject* parent)
    : QObject(parent)
    , TrayIcon1(new QSystemTrayIcon(this))
    , PopupMenuTray(new QMenu) {
    PopupMenuTray->setObjectName(QStringLiteral("PopupMenuTray"));
    MenuItemMax = PopupMenuTray->addAction(QStringLiteral("Развернуть (Ctrl+Shift+F9)"));
    MenuItemMax->setObjectName(QStringLiteral("MenuItemMax"));
    PopupMenuTray->addSeparator();
    MenuItemScreenCapture =
        PopupMenuTray->addAction(QStringLiteral("Снимок экрана (Ctrl+Shift+PrtScreen)"));
    MenuItemScreenCapture->setObjectName(QStringLiteral("MenuItemScreenCapture"));
    PopupMenuTray->addSeparator();
    MenuItemExit = PopupMenuTray->addAction(QIcon::fromTheme(QStringLiteral("application-exit")),
                                            QStringLiteral("Выход"));
    MenuItemExit->setObjectName(QStringLiteral("MenuItemExit"));
    // The default item is shown bold.
    QFont bold = MenuItemExit->font();
    bold.setBold(true);
    MenuItemExit->setFont(bold);
    PopupMenuTray->setDefaultAction(MenuItemExit);

    TrayIcon1->setIcon(programIcon());
    TrayIcon1->setToolTip(QApplication::applicationDisplayName());
    // The icon doesn't take ownership of its context menu.
    TrayIcon1->setContextMenu(PopupMenuTray);

    connect(TrayIcon1, &QSystemTrayIcon::activated, this, &Tray::activated);
    // The menu actions are wired signal to signal, so they need no slots here; only the icon's
    // activation passes through a method, which filters it.
    connect(MenuItemMax, &QAction::triggered, this, &Tray::MenuItemMaxClick);
    connect(MenuItemScreenCapture, &QAction::triggered, this, &Tray::MenuItemScreenCaptureClick);
    connect(MenuItemExit, &QAction::triggered, this, &Tray::MenuItemExitClick);
}

Tray::~Tray() {
    // The icon goes out of sight while its menu still exists; the icon object itself is deleted
    // later, by the QObject base.
    TrayIcon1->hide();
    delete PopupMenuTray;
}

bool Tray::isAvailable() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool Tray::isVisible() const {
    return TrayIcon1->isVisible();
}

void Tray::setVisible(bool visible) {
    // The tooltip is read again at each showing, so a display name set after construction still
    // appears.
    if (visible)
        TrayIcon1->setToolTip(QApplication::applicationDisplayName());
    TrayIcon1->setVisible(visible);
}

void Tray::activated(QSystemTrayIcon::ActivationReason reason) {
    // A single click does nothing; the menu opens by itself on the context click.
    if (reason == QSystemTrayIcon::DoubleClick)
        emit TrayIcon1DblClick();
}

// Writes the fields directly instead of calling the setters, which after a first balloon would
// each show one more. An empty title with the hint "Done" and kind 2 keeps the old title and shows
// "Done" as a warning.
void Tray::ShowTrayIcon(const QString& title, const QString& hint, int AIconType) {
    setVisible(true);
    if (!title.trimmed().isEmpty())
        title_ = title;
    if (!hint.trimmed().isEmpty())
        hint_ = hint;
    kind_ = balloonKind(AIconType);
    ShowBalloonHint();
}

void Tray::setBalloonTitle(const QString& title) {
    const bool changed = title != title_;
    // The new title is stored before the balloon is shown, since ShowBalloonHint reads the field.
    title_ = title;
    if (changed && shown_ > 0)
        ShowBalloonHint();
}

// Changing both title and text after a first balloon shows two balloons, one per setter;
// ShowTrayIcon changes both with one.
void Tray::setBalloonHint(const QString& hint) {
    const bool changed = hint != hint_;
    hint_ = hint;
    if (changed && shown_ > 0)
        ShowBalloonHint();
}

void Tray::ShowBalloonHint() {
    ++shown_;
    // Line ends are converted in a copy, so hint_ stays as the caller gave it and setBalloonHint
    // compares like with like.
    QString text = hint_;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    TrayIcon1->showMessage(title_, text, kind_, timeout_);
}

MinimizeOutcome minimizeOutcome(int reason, bool onMinimaze, bool trayAvailable) {
    // Tested first so that reason 9 wins over the option: 9 with onMinimaze set and a tray present
    // still stays on the taskbar.
    if (reason == 9)
        return MinimizeOutcome::StayOnTaskbar;
    if ((onMinimaze || reason == 15) && trayAvailable)
        return MinimizeOutcome::HideInTray;
    return MinimizeOutcome::StayOnTaskbar;
}

// The order of the checks sets the priority: a blank backup path hides any news about the hot
// keys, and at most one notice comes back.
std::optional<StartupNotice> startupNotice(bool backupPathBlank, bool useHotKeys, quint16 keyid1,
                                           quint16 keyid2) {
    if (backupPathBlank)
        return StartupNotice{QStringLiteral("Рекомендация"),
                             QStringLiteral("Каталог сохранения не заполнен!\r\nРекомендуется "
                                            "перейти в параметры и проверить настройки."),
                             1};
    // An id of 0 counts as a key that was not registered. This check stands before the one on
    // useHotKeys, so two registered keys are announced whatever that option says.
    if (keyid1 != 0 && keyid2 != 0)
        return StartupNotice{QStringLiteral("В системе зарегистрированы \"горячие\" клавиши"),
                             QStringLiteral("Ctrl-Shift-F9 - открытие главного окна \r\n"
                                            "Ctrl-Shift-PrtScr - Сохранение копии экрана в файл "),
                             1};
    // With the option off, missing registrations are expected and give no warning.
    if (!useHotKeys)
        return std::nullopt;
    const QString warning = QStringLiteral("Предупреждение!");
    if (keyid1 == 0 && keyid2 == 0)
        return StartupNotice{
            warning,
            QStringLiteral("Комбинации клавиш Ctrl-Shift-F9 и Ctrl-Shift-PrtScr\r\n"
                           "уже зарегистрированы в системе другим приложением!"),
            2};
    // The case of both ids being 0 has already returned, so here only the first key failed.
    if (keyid1 == 0)
        return StartupNotice{warning,
                             QStringLiteral("Комбинация клавиш Ctrl-Shift-F9\r\nуже "
                                            "зарегистрирована в системе другим приложением!"),
                             2};
    // Only keyid2 can be 0 by now, as with ids 5 and 0.
    return StartupNotice{warning,
                         QStringLiteral("Комбинация клавиш Ctrl-Shift-PrtScr\r\nуже "
                                        "зарегистрирована в системе другим приложением!"),
                         2};
}

} // namespace velmora::gui
