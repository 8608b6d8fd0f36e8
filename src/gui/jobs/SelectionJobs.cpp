/*
 * Prepares one operation for several selected infobases: turns tree nodes into job targets, asks
 * for consent and settles the archive folder, leaving the queueing to the caller.
 */
#include "gui/jobs/SelectionJobs.h"

#include "core/MessageSink.h"
#include "core/catalogue/DataTree.h"

#include <QDir>
#include <QFileDialog>

namespace velmora::gui {

// Null nodes and nodes without a record are skipped, so the result keeps the selection's order but
// may be shorter than it, or empty. Every target gets the same generation.
QVector<jobs::JobTarget> JobTargets(const std::vector<catalogue::TreeNode*>& nodes,
                                    int generation) {
    QVector<jobs::JobTarget> targets;
    for (const catalogue::TreeNode* node : nodes)
        if (node && node->record)
            targets.push_back(
                {node->caption, node->record->DBID, node->record->CONNECT, generation});
    return targets;
}

bool ConfirmForSelection(const QString& operation, int count, const QString& folder,
                         const QString& note) {
    QString question =
        QStringLiteral("%1: выбрано информационных баз: %2.").arg(operation).arg(count);
    if (!folder.isEmpty())
        question += QStringLiteral("\r\nКаталог: ") + QDir::toNativeSeparators(folder);
    if (!note.isEmpty())
        question += QStringLiteral("\r\n") + note;
    question += QStringLiteral("\r\nЗадания будут выполнены по очереди. Продолжать?");
    return messages().askQuestion(question);
}

QString FolderForSelection(QWidget* owner, const QString& programBackupPath) {
    // A path of blanks counts as not set and leads to the dialog; a set path is returned trimmed,
    // without checking that it exists.
    const QString set = programBackupPath.trimmed();
    if (!set.isEmpty())
        return set;
    return QFileDialog::getExistingDirectory(owner, QStringLiteral("Каталог для архивов"),
                                             QDir::homePath());
}

} // namespace velmora::gui
