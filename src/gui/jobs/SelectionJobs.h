#pragma once

#include "core/jobs/InfobaseJobs.h"

#include <QString>
#include <QVector>

#include <vector>

class QWidget;

namespace velmora::catalogue {
struct TreeNode;
}

namespace velmora::gui {

// The infobases of a selection as jobs see them.
QVector<jobs::JobTarget> JobTargets(const std::vector<catalogue::TreeNode*>& nodes, int generation);

// Asks once whether an operation is to run on several infobases; the question names the
// operation, the count, the folder when given, and what the operation does to them (note).
bool ConfirmForSelection(const QString& operation, int count, const QString& folder = {},
                         const QString& note = {});

// The folder the archives of several infobases go to: the program's backup folder when one is
// set, else one the user picks (empty when the choice was cancelled).
QString FolderForSelection(QWidget* owner, const QString& programBackupPath);

} // namespace velmora::gui
