// The tree command "Создать ярлык на \"Рабочий стол\"": a desktop entry that starts the selected
// infobase without this program. The rules are the core's (core/shortcuts).
#include "gui/mainwindow/TFormMain.h"
#include "gui/trees/InfobaseTreePage.h"
#include "gui/trees/InfobaseTrees.h"

#include "core/catalogue/DataTree.h"
#include "core/shortcuts/DesktopShortcut.h"

#include <QTabWidget>

namespace velmora::gui {

void TFormMain::PopupMenuTree_CreateShortcutClick() {
    const int tab = PageControl1()->currentIndex();
    if (tab != Tab83 && tab != Tab82 && tab != Tab81)
        return;
    const int code = GetCurrent1CVersion();
    const catalogue::TreeNode* node = trees_->page(code)->selectedNode();
    if (!node || node->level() == 0 || !node->record)
        return;
    shortcuts::CreateInfobaseShortcut(
        {node->caption, node->record->DBID, node->record->CONNECT, code});
}

QString TFormMain::CreateShortcut(const QString& SrcFileName, const QString& LinkName,
                                  const QString& WorkDir, const QString& Parameters,
                                  const QString& Description) {
    return shortcuts::CreateShortcut(SrcFileName, LinkName, WorkDir, Parameters, Description);
}

} // namespace velmora::gui
