// The details of the selected infobase and the small commands of the trees: copying the path or
// the name, opening the infobase folder or the list file's folder, saving a copy of a list file
// and the platform's own list editor. The rules are the core's (core/catalogue).
#include "gui/mainwindow/TFormMain.h"
#include "gui/trees/DetailsBar.h"

#include "gui/backup/ServiceActions.h"
#include "gui/dialogs/Dialogs.h"
#include "gui/settings/SettingsPage.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeMenu.h"
#include "gui/widgets/LinkLabel.h"

#include "core/MessageSink.h"
#include "core/catalogue/ClipboardTexts.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/InfobaseFolder.h"
#include "core/catalogue/ListFileCopy.h"
#include "core/io/MakePath.h"
#include "core/launch/StartV8.h"
#include "core/settings/Blank.h"

#include <QAction>
#include <QClipboard>
#include <QDateTime>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

namespace velmora::gui {

void TFormMain::buildDetails() {
    details_ = new DetailsBar(this, areaPlaces(), trees_,
                              {statusPanels_[0], statusPanels_[1], statusPanels_[2]},
                              {ActionEnterprise, ActionConfig},
                              {ToolButEnterp, ToolButConfig, serviceActions_->ButActions()});
    connect(details_, &DetailsBar::linkClicked, this, &TFormMain::LabelFolderIBClick);

    // A launch button does what its action does, so it is enabled with it.
    connect(ActionEnterprise, &QAction::enabledChanged, ToolButEnterp, &QWidget::setEnabled);
    connect(ActionConfig, &QAction::enabledChanged, ToolButConfig, &QWidget::setEnabled);

    const struct {
        const char* name;
        QString caption;
        QKeySequence shortcut;
        void (TFormMain::*handler)();
        QAction** item;
    } commands[] = {
        {"PopupMenuTree_BufCopy", QStringLiteral("Скопировать путь к ИБ в буфер обмена"),
         QKeySequence(Qt::Key_F11), &TFormMain::PopupMenuTree_BufCopyClick, &PopupMenuTree_BufCopy},
        {"PopupMenuTree_CopyName", QStringLiteral("Скопировать наименование в буфер обмена"),
         QKeySequence(Qt::CTRL | Qt::Key_C), &TFormMain::PopupMenuTree_CopyNameClick,
         &PopupMenuTree_CopyName},
        {"PopupMenuTree_OpenDirIB", QStringLiteral("Открыть каталог ИБ"),
         QKeySequence(Qt::CTRL | Qt::Key_F2), &TFormMain::PopupMenuTree_OpenDirIBClick,
         &PopupMenuTree_OpenDirIB},
    };
    for (const auto& command : commands) {
        // The menu item only shows the shortcut; the page's own action carries it, so that it
        // works wherever the focus is on the infobase page (a text field keeps its own Ctrl+C).
        QAction* item = new QAction(command.caption, PopupMenuTree);
        item->setObjectName(QLatin1String(command.name));
        item->setShortcut(command.shortcut);
        item->setShortcutContext(Qt::WidgetShortcut);
        connect(item, &QAction::triggered, this, command.handler);
        placeTreeMenuItem(PopupMenuTree, item);
        *command.item = item;

        auto* key = new QAction(command.caption, infobasePage());
        key->setObjectName(QLatin1String(command.name) + QStringLiteral("Key"));
        key->setShortcut(command.shortcut);
        key->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(key, &QAction::triggered, this, command.handler);
        infobasePage()->addAction(key);
    }

    for (int v : {81, 82, 83}) {
        InfobaseTreePage* page = trees_->page(v);
        connect(static_cast<LinkLabel*>(page->listFileLabel()), &LinkLabel::clicked, this,
                [this, v](Qt::KeyboardModifiers modifiers) { v8iBaseClick(v, modifiers); });
        connect(page->saveListButton(), &QToolButton::clicked, this,
                [this, v] { ButV8EStartClick(v); });
    }
    connect(BtnEditIB(), &QPushButton::clicked, this, &TFormMain::BtnEditIBClick);
}

void TFormMain::SelectTreeItem(InfobaseTreePage* Sender, catalogue::TreeNode* Node) {
    details_->SelectTreeItem(Sender, Node);
}

void TFormMain::showTreeSelection(int v8Version) {
    details_->showSelectionOf(trees_->page(v8Version));
}

void TFormMain::PopupMenuTree_BufCopyClick() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const InfobaseTreePage* page = trees_->commandPage();
    const catalogue::TreeNode* node = page->selectedNode();
    if (!node || node->level() < 1 || !node->record)
        return;
    const QString text = catalogue::InfobasePathText(node->record->CONNECT);
    clipboard->setText(text);
    messages().showMessage(catalogue::CopiedMessage(text));
}

void TFormMain::PopupMenuTree_CopyNameClick() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    const catalogue::TreeNode* node = trees_->commandPage()->selectedNode();
    if (!node || node->level() < 1)
        return;
    clipboard->setText(node->caption);
    messages().showMessage(catalogue::CopiedMessage(node->caption));
}

void TFormMain::PopupMenuTree_OpenDirIBClick() {
    LabelFolderIBClick();
}

void TFormMain::LabelFolderIBClick() {
    const QString connect = details_->linkConnect();
    if (settings::IsBlank(connect))
        return;
    const QString folder = catalogue::GetInfobaseFolder(connect);
    if (settings::IsBlank(folder)) {
        if (connect.startsWith(QLatin1String("Srv")))
            messages().showMessage(
                QStringLiteral("Вы выбрали клиент-серверный вариант конфигурации!"));
        return;
    }
    OpenFolder(this, folder);
}

void TFormMain::v8iBaseClick(int v8Version, Qt::KeyboardModifiers modifiers) {
    // The keys as they were when the click happened, like IsCtrlDown for the click's message.
    const InfobaseTreePage* page = trees_->page(v8Version);
    if (!page || !modifiers.testFlag(Qt::ControlModifier) || settings::IsBlank(page->listFile()))
        return;
    OpenFolder(this, QFileInfo(page->listFile()).absolutePath());
}

void TFormMain::ButV8EStartClick(int v8Version) {
    if (const InfobaseTreePage* page = trees_->page(v8Version))
        SaveIBtoFile(page->listFile());
}

void TFormMain::SaveIBtoFile(const QString& SourceFileName) {
    QString target = catalogue::ProposedListCopyName(SourceFileName, currentV8Version(),
                                                     QDateTime::currentDateTime());
    const QString folder = catalogue::ListCopyFolder(settingsPageWidget()->EditBackupPath->text());
    io::makePath(folder); // a folder that cannot be made leaves the dialog to start elsewhere
    if (!SelectSaveFile(QStringLiteral("Имя файла списка конфигураций для сохранения"),
                        QStringLiteral("Файлы списков конфигураций|*.v8i; *.v8i|Все файлы|*.*"),
                        folder, QStringLiteral("v8i"), target, this,
                        false)) // an existing file is never replaced: no question about it
        return;
    QString error;
    const bool saved = catalogue::SaveListCopy(SourceFileName, target, &error);
    QString message = catalogue::ListCopyMessage(saved, target);
    if (!saved)
        message += QStringLiteral("\r\n") + error;
    messages().showMessage(message);
}

void TFormMain::BtnEditIBClick() {
    // Without a connection string the platform opens its own list of infobases.
    launch::StartV8(GetCurrent1CVersion(), QStringLiteral("Enterprise"), QString(), QString(),
                    QString(), QString());
}

} // namespace velmora::gui
