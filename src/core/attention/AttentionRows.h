#pragma once

#include "core/attention/InfobaseReport.h"
#include "core/backup/BackupOverview.h"
#include "core/settings/AttentionSettings.h"

#include <QDateTime>
#include <QStringList>
#include <QVector>

namespace velmora::attention {

// The infobases of the trees that need care, each with its reasons, by the rules of the report
// (MakeInfobaseReport): every infobase once, an entry that the 8.2 and 8.3 trees share counted
// as 8.3's. Sorted by generation, the newest first, then in tree order, whatever the order of
// trees. Reads each infobase's parameters, its last update check and its folder, so it takes as
// long as the report does; the trees are not changed.
QVector<ReportRow> AttentionRows(const QVector<GenerationTree>& trees,
                                 const QVector<backup::CopyStatus>& copies,
                                 const settings::AttentionSettings& limits, const QDateTime& now);

// What the backup catalogues the program knows (KnownCatalogueFolders) hold for the infobases of
// the trees, as "velmora report" reads them. Catalogues that cannot be read are named in problems.
QVector<backup::CopyStatus> CopiesOfTrees(const QVector<GenerationTree>& trees,
                                          QStringList* problems);

// How many of the rows belong to a generation and need care: the count of its tab caption.
int AttentionCount(const QVector<ReportRow>& rows, int generation);

} // namespace velmora::attention
