// Appearance and window placement of the main window: styles, tree font size, size and
// position, the service menu.
#include "gui/mainwindow/TFormMain.h"

#include "gui/dialogs/About.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/mainwindow/OuterSize.h"
#include "gui/settings/SettingsPage.h"
#include "gui/styles/StyleThemes.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"

#include "core/diag/ErrorReport.h"
#include "core/diag/Failure.h"
#include "core/settings/ProgramSettings.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeView>

namespace velmora::gui {

// A name that is not blank wins over the index; the index counts only when the name is blank,
// which is how the style combo box calls this. Nothing is applied when no name results or the
// style is already active.
void TFormMain::SetNewStile(const QString& styleName, int styleIndex) {
    const QString name = styleName.trimmed().isEmpty() ? styleNameForIndex(styleIndex) : styleName;
    if (!name.trimmed().isEmpty() && name != activeStyleName())
        applyStyleByName(name); // a style that cannot be applied leaves the current one
}

void TFormMain::ComboBoxStyleChange(int index) {
    SetNewStile(QString(), index);
    styleChanged_ = true;
}

// The refill is put off until a platform tab is entered or the settings are saved. The flag is
// cleared only after all three fills, so an exception from one of them leaves it set and the next
// call fills the trees again.
void TFormMain::CheckChangingStyle() {
    if (!styleChanged_)
        return;
    for (int v8Version : {81, 82, 83})
        firstFillTree(v8Version);
    styleChanged_ = false;
}

void TFormMain::SetFontSize(int v8Version) {
    Q_UNUSED(v8Version); // always all three trees
    // Index 0 stands for 8 points and index 4 for 12. With nothing chosen the index is -1, which
    // gives 7 and fails the test below, so the trees keep their size.
    const int size = settingsPage_->ComboSizeFont->currentIndex() + 8;
    QTreeView* tree81 = trees_->page(81)->treeView();
    // Polishing first makes font() report the size that the style sheets give. One tree is enough
    // to compare, since all three receive the same sheet here.
    tree81->ensurePolished();
    if (size >= 8 && tree81->font().pointSize() != size) {
        // A font set with setFont does not survive the program's style sheet (it is put back
        // at every polish); the trees' own style sheet holds the size through style changes.
        const QString sheet = QStringLiteral("QTreeView { font-size: %1pt; }").arg(size);
        for (int v : {81, 82, 83}) {
            QTreeView* tree = trees_->page(v)->treeView();
            tree->setStyleSheet(sheet);
            tree->ensurePolished();
        }
    }
    // Handlers of pending events run inside this call, even when the size did not change, so
    // callers should not rely on state they read before it.
    QCoreApplication::processEvents();
}

void TFormMain::ComboSizeFontExit() {
    SetFontSize(0);
}

void TFormMain::SetFormPos() {
    using namespace settings::key;
    if (!settingsIni_.readBool(Default, WinPos, false)) {
        if (QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
            // The frame, not the client area, is centred, because move() places a window by its
            // frame. With 1920x1040 available from 0,0 and a frame of 690x624, the top left corner
            // becomes 615,208.
            QRect frame = frameGeometry();
            frame.moveCenter(screen->availableGeometry().center());
            move(frame.topLeft());
        }
        return;
    }
    // A missing, zero or negative value leaves that coordinate as it is. Each one is applied
    // separately, so a stored Left works without a stored Top.
    const int top = settingsIni_.readInteger(MainWin, Top, 0);
    const int left = settingsIni_.readInteger(MainWin, Left, 0);
    if (top > 0)
        move(x(), top);
    if (left > 0)
        move(left, y());
    // Width and Height are the outer size, as SaveFormPos writes it.
    resizeOuter(this, QSize(settingsIni_.readInteger(MainWin, Width, 690),
                            settingsIni_.readInteger(MainWin, Height, 624)));
}

// The window must still exist when this is called, as its frame is measured here. Standard
// exceptions end in the log and are not passed on, so the caller does not learn that saving
// failed.
void TFormMain::SaveFormPos() {
    using namespace settings::key;
    if (settingsIni_.fileName().isEmpty())
        return; // the start-up never got to the settings
    const QString id = QStringLiteral("[D410BF10-8A5E-4BD7-A1D0-3EC43BA87369}");
    try {
        try {
            const QRect outer = frameGeometry();
            settingsIni_.writeInteger(MainWin, Width, outer.width());
            settingsIni_.writeInteger(MainWin, Height, outer.height());
            settingsIni_.writeInteger(MainWin, Top, outer.top());
            settingsIni_.writeInteger(MainWin, Left, outer.left());
            settingsIni_.writeInteger(Shortcuts, ListViewStyle, listViewStyle());
            for (int v8Version : {81, 82, 83})
                settingsIni_.writeString(
                    ItemSelected, QStringLiteral("v") + QString::number(v8Version),
                    trees_ ? trees_->selectedInfobaseId(v8Version) : QString());
        } catch (...) {
            // Values written before the exception are still saved. A failed save is logged right
            // here, because the rethrow below carries the first exception, which the outer handler
            // then logs by itself.
            QString error;
            if (!settingsIni_.save(&error))
                diag::LogError(diag::Failure(error), QStringLiteral("Ошибка SaveFormPos "), id);
            throw;
        }
        QString error;
        if (!settingsIni_.save(&error))
            throw diag::Failure(error);
    } catch (const std::exception& error) {
        diag::LogError(error, QStringLiteral("Ошибка SaveFormPos "), id);
    }
}

// The button must exist before this call, and a second call would connect it twice. The releases
// submenu is left empty here and can be found by its object name.
void TFormMain::buildServiceMenu() {
    popupMenuService_ = new QMenu(this);
    popupMenuService_->setObjectName(QStringLiteral("PopupMenuService"));
    QMenu* releases = popupMenuService_->addMenu(QStringLiteral("Сведения о релизах"));
    releases->setObjectName(QStringLiteral("PopupMenuService_Releases"));
    popupMenuService_->addSeparator();
    popupMenuService_
        ->addAction(QIcon::fromTheme(QStringLiteral("folder-open")),
                    QStringLiteral("Открыть каталог настроек"), this,
                    &TFormMain::PopupMenuService_OpenSettingClick)
        ->setObjectName(QStringLiteral("PopupMenuService_OpenSetting"));
    popupMenuService_->addSeparator();
    popupMenuService_
        ->addAction(QIcon::fromTheme(QStringLiteral("help-about")), QStringLiteral("О программе.."),
                    this, &TFormMain::PopupMenuService_AboutClick)
        ->setObjectName(QStringLiteral("PopupMenuService_About"));
    connect(butMenu_, &QToolButton::clicked, this, &TFormMain::ButMenuClick);
}

void TFormMain::ButMenuClick() {
    // The offset is counted from the button's top left corner: for a button at 800,600 on the
    // screen the menu is asked to open at 600,510. popup() returns at once, without waiting for a
    // choice.
    popupMenuService_->popup(butMenu_->mapToGlobal(QPoint(-200, -90)));
}

void TFormMain::PopupMenuService_OpenSettingClick() {
    OpenFolder(this, settingsFolder_);
}

void TFormMain::PopupMenuService_AboutClick() {
    TFormAbout::showFor(this, settingsIni_);
}

} // namespace velmora::gui
