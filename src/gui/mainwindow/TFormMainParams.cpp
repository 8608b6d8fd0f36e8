// The tree commands of one infobase's own settings: "Параметры конфигурации" (F2), which opens the
// parameters dialog and refreshes the node's caption, and the desktop shortcut (Ctrl+F5).
#include "gui/app/Application.h"
#include "gui/mainwindow/TFormMain.h"
#include "gui/params/TFormParams.h"
#include "gui/params/TranslucentWindow.h"
#include "gui/trees/DataTreeModel.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"
#include "gui/trees/TreeMenu.h"

#include "core/MessageSink.h"
#include "core/catalogue/TreeFill.h"
#include "core/io/FileRead.h"
#include "core/params/InfobaseParams.h"
#include "core/params/ParamsDialogRules.h"
#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"
#include "core/text/TextDecoding.h"

#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>

namespace velmora::gui {

namespace {

// A tree menu item that shows its shortcut, and the window's own action that makes the shortcut
// work while the infobase page is shown.
QAction* treeCommand(TFormMain* form, const char* name, const QString& caption,
                     const QKeySequence& key, void (TFormMain::*handler)()) {
    auto* item = new QAction(caption, form->PopupMenuTree);
    item->setObjectName(QLatin1String(name));
    item->setShortcut(key);
    // Both actions carry the same key. In Qt, two enabled actions whose shortcut contexts overlap
    // make the key ambiguous, and then neither is triggered. The narrow widget context keeps the
    // menu item from competing with the window's action.
    item->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(item, &QAction::triggered, form, [form, handler] { (form->*handler)(); });
    placeTreeMenuItem(form->PopupMenuTree, item);

    auto* working = new QAction(caption, form);
    working->setObjectName(QLatin1String(name) + QStringLiteral("_Key"));
    working->setShortcut(key);
    working->setShortcutContext(Qt::WindowShortcut);
    // The page is looked at when the key is pressed, not when the command is built, so the key
    // runs nothing while another page is shown.
    QObject::connect(working, &QAction::triggered, form, [form, handler] {
        if (form->PageControl2()->currentIndex() == TFormMain::InfobasePage)
            (form->*handler)();
    });
    // A shortcut works only once its action has been added to a widget; being a child object of
    // the form is not enough.
    form->addAction(working);
    return item;
}

} // namespace

// PopupMenuTree must exist before this runs, since the items are created as its children. The two
// fields keep the menu items, not the window's own key actions.
void TFormMain::buildParamsCommands() {
    PopupMenuTree_CreateShortcut = treeCommand(
        this, "PopupMenuTree_CreateShortcut", QStringLiteral("Создать ярлык на \"Рабочий стол\""),
        QKeySequence(Qt::CTRL | Qt::Key_F5), &TFormMain::PopupMenuTree_CreateShortcutClick);
    PopupMenuTree_Param =
        treeCommand(this, "PopupMenuTree_Param", QStringLiteral("Параметры конфигурации"),
                    QKeySequence(Qt::Key_F2), &TFormMain::PopupMenuTree_ParamClick);
}

void TFormMain::PopupMenuTree_ParamClick() {
    const int tab = PageControl1()->currentIndex();
    const int code = tab == Tab83 ? 83 : tab == Tab81 ? 81 : 82;
    InfobaseTreePage* page = trees_->page(code);
    catalogue::TreeNode* node = page ? page->selectedNode() : nullptr;
    if (!node || node->level() == 0 || !node->record)
        return;
    if (settings::IsBlank(node->record->CONNECT)) {
        messages().showMessage(QStringLiteral("Параметры для группы не предусмотрены!"));
        return;
    }
    if (node->record->CONNECT == QString::fromUtf8(catalogue::kRemovedConfigConnect)) {
        messages().showMessage(
            QStringLiteral("Параметры для удаленных конфигураций не предусмотрены!"));
        return;
    }
    // The id is copied out now because the node itself may be gone by the time the dialog returns.
    const QString id = node->record->DBID;
    const QStringList listParams{id, node->caption, QString::number(code)};

    const TranslucentWindow translucent(this, 150);
    const io::FileText configIds = io::readTextFile(settings::GetSettingsFile(0));
    if (configIds.status != io::ReadStatus::Read) {
        Application::ApplicationEvents1Exception(
            configIds.status == io::ReadStatus::Missing
                ? QStringLiteral("Файл %1 не найден.").arg(settings::GetSettingsFile(0))
                : configIds.error);
        return;
    }
    TFormParams dialog(this);
    dialog.Init(listParams, text::splitLines(configIds.text), code);
    // exec() runs its own event loop, so a refill can happen before it returns. If the count is 4
    // here and 5 afterwards, the old node pointer must not be touched, and the copied id leads to
    // the new node.
    const quint64 fills = page->fillCount();
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A tree filled anew while the dialog was open holds new nodes: find the infobase again.
    if (page->fillCount() != fills)
        node = page->GetNodeByDataID(id, false);
    if (!node)
        return;
    // The release comes from the record read again after the dialog was accepted, not from
    // anything gathered before it opened.
    node->caption =
        params::CaptionWithRelease(node->caption, params::ReadInfobaseRecord(id, code).version);
    // The caption was assigned directly on the node, so the model has to be told of the change.
    page->model()->nodeChanged(node);
}

} // namespace velmora::gui
