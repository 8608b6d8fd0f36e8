/*
 * Runs the clearing commands on a configuration tree: checks, questions, deletion, then the tree
 * and progress updates made through ClearingView. ClearCacheForConfig handles one selected node,
 * ClearCacheForAllConfigs the whole tree, and both leave the group of removed configurations to
 * RemoveCacheForAllDeletedIB. Raw TreeNode pointers are held across calls to the view, so two
 * rules apply throughout: after pause() returns false no node may be touched, and after
 * removeNode() the removed one may not be.
 */
#include "ClearCommands.h"

#include "core/MessageSink.h"
#include "core/cache/CacheClearing.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"
#include "core/settings/Blank.h"

#include <QFile>

#include <vector>

namespace velmora::cache {

using catalogue::TreeNode;

namespace {

QString text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

bool isRemovedGroup(const TreeNode& node) {
    return node.record && node.record->CONNECT == QLatin1String(catalogue::kRemovedGroupConnect);
}

bool isRemovedConfig(const TreeNode& node) {
    return node.record && node.record->CONNECT == text(catalogue::kRemovedConfigConnect);
}

// The folder name of a removed configuration: the name found on disk, byte for byte.
QByteArray removedFolderName(const TreeNode& node) {
    // The stored bytes come first because a name that is not valid UTF-8 would not survive the
    // trip through QString. The ID is the fallback, and the caption serves a node without a
    // record.
    if (node.record && !node.record->FOLDERNAME.isEmpty())
        return node.record->FOLDERNAME;
    return QFile::encodeName(node.record ? node.record->DBID : node.caption);
}

// An ID as it appears in a message: a runaway ID from a damaged list is cut short.
QString shownId(const QString& id) {
    // The cut text is 61 characters plus three dots, 64 in all, so a 200-character ID shows as 64
    // and one of exactly 64 stays whole.
    return id.size() > 64 ? id.left(61) + QStringLiteral("...") : id;
}

void reportUnusableId(const QString& id) {
    messages().showMessage(QStringLiteral("ID %1 не может быть именем каталога кэша: "
                                          "очистка не выполняется!")
                               .arg(shownId(id)));
}

// The roaming cache folder of a node: by the folder name for a removed configuration, by the
// plain-name rule for an ID from a list file.
CacheFolder roamingFolderOf(const ClearRequest& request, const TreeNode& node) {
    if (isRemovedConfig(node))
        return CacheFolder(request.roaming, removedFolderName(node));
    // node.record is used unchecked here, so the caller must already have made sure that the node
    // has one.
    return CacheFolder::ofListedId(request.roaming, node.record->DBID);
}

// Clears one listed infobase in the request's mode; false when a deletion failed.
bool clearInfobase(const ClearRequest& request, const CacheFolder& roaming, bool showWarnings) {
    // Hard mode removes the roaming and the local folder, both found by the same name, and reports
    // nothing itself. Soft mode works on the roaming folder alone and is the only one to use
    // showWarnings.
    if (request.mode == kHardClear)
        return RemoveCacheForDeletedIB(request.roaming, request.local, roaming.name());
    return V8SoftClearCash(roaming, showWarnings);
}

} // namespace

bool RemoveCacheForAllDeletedIB(const ClearRequest& request, TreeNode* group, bool* interrupted) {
    if (interrupted)
        *interrupted = false;
    bool ok = true;
    // Counts down because each pass removes its own node: with three children the indexes are 2,
    // 1, 0, and a removal does not shift those still to come. The size is tested again inside
    // since the view may have changed the list meanwhile.
    for (std::size_t i = group->children.size(); i-- > 0;) {
        if (i >= group->children.size())
            continue;
        TreeNode* child = group->children[i].get();
        const QByteArray name = removedFolderName(*child);
        request.view->selectNode(child);
        // On false the group and the child no longer exist, so the function returns without
        // another look at either.
        if (!request.view->pause(request.pauseRemoved)) {
            if (interrupted)
                *interrupted = true;
            return false;
        }
        if (!RemoveCacheForDeletedIB(request.roaming, request.local, name))
            ok = false;
        // The node goes even when its folder could not be removed; the failure lives on only in
        // the result.
        request.view->removeNode(child);
    }
    return ok;
}

ClearResult ClearCacheForConfig(const ClearRequest& request, TreeNode* selected) {
    // Top-level nodes are not cleared, except the removed-configurations group: it sits at the
    // top level, and clearing it is one of the commands.
    if (!selected || !selected->record || (selected->level() < 1 && !isRemovedGroup(*selected)))
        return ClearResult::Nothing;
    TreeNode& node = *selected;
    const QString id = node.record->DBID;
    const bool hard = request.mode == kHardClear;

    // The group is dealt with before the CONNECT and ID checks below, which are for single
    // configurations.
    if (isRemovedGroup(node)) {
        if (!messages().askQuestion(
                QStringLiteral("Удалить все временные файлы удаленных конфигураций?")))
            return ClearResult::Cancelled;
        request.view->selectNode(&node);
        bool interrupted = false;
        const bool ok = RemoveCacheForAllDeletedIB(request, &node, &interrupted);
        // Must come before the group node is used again: after an interruption it is gone along
        // with the old tree.
        if (interrupted)
            return ClearResult::Interrupted;
        request.view->showBalloon(text(kClearBalloonTitle),
                                  QStringLiteral("Очистка временных файлов удаленных \r\n "
                                                 "конфигураций завершена\r\n"),
                                  45);
        request.view->removeNode(&node);
        return ok ? ClearResult::Done : ClearResult::Failed;
    }
    // A record with a blank CONNECT is a group, which has no cache of its own.
    if (settings::IsBlank(node.record->CONNECT)) {
        messages().showMessage(QStringLiteral("Выберите конфигурацию,а не группу!"));
        return ClearResult::Refused;
    }

    const bool orphan = isRemovedConfig(node);
    const CacheFolder roaming = roamingFolderOf(request, node);
    // An unusable ID is refused before the lock test, so nothing on disk is looked at for it.
    if (!roaming.isValid()) {
        reportUnusableId(id);
        return ClearResult::Refused;
    }
    // The lock test comes before the question, so the user is not asked about a cache that cannot
    // be cleared now.
    if (CacheFolderLocked(roaming)) {
        messages().showMessage(QStringLiteral("В настоящий момент конфигурация используется!\r\n"
                                              "Закройте конфигурацию и попробуйте еще раз."));
        return ClearResult::Refused;
    }

    bool ask = true;
    if (!CacheFolderExists(roaming)) {
        // A blank local data folder makes this invalid, and CacheFolderExists then answers false,
        // so the case ends as "not needed" below.
        const CacheFolder local(request.local, roaming.name());
        // V8SoftClearCash deals with the roaming folder only, so in soft mode a missing one ends
        // the command without a look at the local folder.
        if (!hard) {
            messages().showMessage(QStringLiteral("Для конфигурации \"") + node.caption +
                                   QStringLiteral("\" каталог временных файлов отсутствует!") +
                                   QStringLiteral("\r\n") +
                                   QStringLiteral("Очистка не требуется!"));
            return ClearResult::NotNeeded;
        }
        if (!CacheFolderExists(local)) {
            messages().showMessage(
                QStringLiteral("Для конфигурации \"") + node.caption + QStringLiteral("\" ") +
                QStringLiteral("\r\n") + QStringLiteral(" каталоги временных файлов отсутствует!") +
                QStringLiteral("\r\n") + QStringLiteral("Очистка не требуется!"));
            return ClearResult::NotNeeded;
        }
        ask = false; // only the local folder is left: removed without a question
    }
    if (ask) {
        // The question for a removed configuration gives its ID and no mode, because its folders
        // are removed whole whichever mode is set.
        const QString question =
            orphan ? QStringLiteral("Будут удалены временные файлы удаленной конфигурации!\r\n") +
                         id + QStringLiteral("\r\n") + QStringLiteral("Продолжать?")
                   : QStringLiteral("Будут удалены временные файлы конфигурации \"") +
                         node.caption + QStringLiteral("\" !") + QStringLiteral("\r\n") +
                         QStringLiteral("Продолжать? ") + QStringLiteral("\r\n") +
                         QStringLiteral("\r\n") + QStringLiteral("(Установлен ") +
                         ClearModeText(request.mode) + QStringLiteral(" очистки)");
        if (!messages().askQuestion(question))
            return ClearResult::Cancelled;
    }

    if (orphan) {
        // Called directly rather than through clearInfobase, which would follow the mode and could
        // leave part of the cache behind.
        const bool ok = RemoveCacheForDeletedIB(request.roaming, request.local, roaming.name());
        // node refers to a removed object from here on; the balloon below uses fixed text only.
        request.view->removeNode(&node);
        request.view->showBalloon(text(kClearBalloonTitle),
                                  QStringLiteral("Очистка временных файлов удаленной \r\n "
                                                 "конфигурации завершена\r\n"),
                                  45);
        return ok ? ClearResult::Done : ClearResult::Failed;
    }
    const QString caption = node.caption;
    // With warnings on, soft mode names each item it could not delete before this closing message;
    // hard mode gives only the closing message.
    if (!clearInfobase(request, roaming, true)) {
        messages().showMessage(text(kClearFailed));
        return ClearResult::Failed;
    }
    request.view->showBalloon(caption,
                              hard ? QStringLiteral("Удаление временных файлов конфигурации "
                                                    "\r\nвыполнено успешно\r\n")
                                   : QStringLiteral("Очистка временных файлов конфигурации "
                                                    "\r\nвыполнена успешно\r\n"),
                              45);
    return ClearResult::Done;
}

ClearResult ClearCacheForAllConfigs(const ClearRequest& request, TreeNode* selected) {
    if (!messages().askQuestion(QStringLiteral("Удалить временные файлы для всех конфигураций?")))
        return ClearResult::Cancelled;
    catalogue::DataTree& tree = *request.tree;
    // The selection comes back afterwards: the selected node when it is not the first of its
    // siblings, else the tree's first node. The node itself is remembered rather than its
    // position, which the removed configurations above it would shift.
    const TreeNode* remembered = selected && selected->indexInParent() > 0 &&
                                         tree.positionOf(selected) >= 0 &&
                                         !(selected->parent && isRemovedGroup(*selected->parent))
                                     ? selected
                                     : nullptr;
    ClearingView& view = *request.view;
    view.showProgress(tree.nodeCount());
    view.suspendRepaint(true);

    bool ok = true;
    int progress = 0;
    // Each exit after this point goes through finish, otherwise the tree would stay unpainted and
    // the progress bar visible.
    const auto finish = [&](ClearResult result) {
        view.suspendRepaint(false);
        view.hideProgress();
        return result;
    };

    if (TreeNode* group = catalogue::FindNodeByText(tree, text(catalogue::kRemovedCaption))) {
        // Counted before the call, which empties the group. With 4 removed configurations the bar
        // moves to 4 and the first infobase after them makes it 5.
        progress = static_cast<int>(group->children.size());
        bool interrupted = false;
        if (!RemoveCacheForAllDeletedIB(request, group, &interrupted))
            ok = false;
        if (interrupted)
            return finish(ClearResult::Interrupted);
        view.removeNode(group);
        view.setProgress(progress);
    }

    // Collected only after the removed group has left the tree, so the list holds no deleted
    // nodes. The loop below removes none, which keeps the pointers good until a pause reports a
    // new tree.
    std::vector<TreeNode*> nodes;
    tree.forEach([&nodes](TreeNode& node) {
        nodes.push_back(&node);
        return true;
    });
    QStringList unusable;
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        TreeNode* node = *it;
        if (node->level() == 0 || !node->record)
            continue;
        view.selectNode(node);
        // Groups are selected in passing but take no pause and no progress step.
        if (settings::IsBlank(node->record->CONNECT))
            continue;
        view.setProgress(++progress);
        // On false the whole list of pointers is stale, so the command ends here without restoring
        // the selection.
        if (!view.pause(request.pauseEach))
            return finish(ClearResult::Interrupted);
        const CacheFolder roaming = CacheFolder::ofListedId(request.roaming, node->record->DBID);
        if (!roaming.isValid()) {
            // An ID that occurs on several nodes is listed once in the closing message.
            if (!unusable.contains(node->record->DBID))
                unusable << node->record->DBID;
            ok = false;
            continue;
        }
        // Warnings are off so that no message stops the run halfway; a failure shows only in the
        // result.
        if (!clearInfobase(request, roaming, false))
            ok = false;
    }

    // The position is looked up now, not before the run: a node at 7 with a removed group of two
    // configurations above it has moved up by three, to 4.
    TreeNode* restore = remembered ? tree.nodeAt(tree.positionOf(remembered)) : nullptr;
    if (!restore)
        restore = tree.nodeAt(0);
    if (restore)
        view.selectNode(restore);
    // Repainting resumes and the bar goes before the balloon and the message appear. The value
    // returned here is not used; the real result follows at the end.
    finish(ClearResult::Done);
    const TreeNode* first = tree.nodeAt(0);
    view.showBalloon(first ? first->caption : text(kClearBalloonTitle),
                     QStringLiteral("Очистка временных файлов всех конфигураций \r\nвыполнена\r\n"),
                     65);
    if (!unusable.isEmpty()) {
        // Shortened only now, so that duplicates were compared by full ID: two long IDs that share
        // their first 61 characters both stay in the list.
        for (QString& id : unusable)
            id = shownId(id);
        messages().showMessage(QStringLiteral("Кэш не очищен: эти ID не могут быть именами "
                                              "каталогов кэша:\r\n") +
                               unusable.join(QStringLiteral("\r\n")));
    }
    return ok ? ClearResult::Done : ClearResult::Failed;
}

} // namespace velmora::cache
