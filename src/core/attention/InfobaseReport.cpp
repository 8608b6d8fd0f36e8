/*
 * Builds one report row for each infobase found in the filled trees and offers totals and rankings
 * over the rows. A walk through the trees selects the records, and each selected one is joined
 * with its newest backup, its stored parameters and the stored answer of its last update check.
 * These facts then go to the attention rules, whose reasons complete the row. Trees are taken in
 * the order given, and an ID met before is skipped, so the caller's order decides which generation
 * owns a shared infobase.
 */
#include "InfobaseReport.h"

#include "core/backup/BackupOverview.h"
#include "core/cache/Sizes.h"
#include "core/catalogue/InfobaseFolder.h"
#include "core/catalogue/TreeFill.h"
#include "core/io/FileRead.h"
#include "core/params/InfobaseParams.h"
#include "core/settings/Blank.h"
#include "core/updates/UpdateInfo.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace velmora::attention {

using catalogue::TreeNode;

InfobaseKind KindOfConnection(const QString& connect) {
    if (catalogue::IsFileConnection(connect))
        return InfobaseKind::File;
    // Blanks around the text and the case of the prefix do not matter: "  srvr=..." is still a
    // server connection. Text with neither prefix ends as Other.
    const QString head = connect.trimmed();
    if (head.startsWith(QLatin1String("Srvr="), Qt::CaseInsensitive))
        return InfobaseKind::Server;
    if (head.startsWith(QLatin1String("ws="), Qt::CaseInsensitive))
        return InfobaseKind::Web;
    return InfobaseKind::Other;
}

QString KindName(InfobaseKind kind) {
    switch (kind) {
    case InfobaseKind::File:
        return QStringLiteral("file");
    case InfobaseKind::Server:
        return QStringLiteral("server");
    case InfobaseKind::Web:
        return QStringLiteral("web");
    // Other leaves the switch and shares the final return with any value outside the enumeration.
    case InfobaseKind::Other:
        break;
    }
    return QStringLiteral("other");
}

QString KindText(InfobaseKind kind) {
    switch (kind) {
    case InfobaseKind::File:
        return QStringLiteral("файловая");
    case InfobaseKind::Server:
        return QStringLiteral("серверная");
    case InfobaseKind::Web:
        return QStringLiteral("веб");
    case InfobaseKind::Other:
        break;
    }
    return QStringLiteral("другая");
}

QString UpdateStateName(UpdateState state) {
    switch (state) {
    case UpdateState::NotWatched:
        return QStringLiteral("notWatched");
    case UpdateState::NotChecked:
        return QStringLiteral("notChecked");
    case UpdateState::Current:
        return QStringLiteral("current");
    case UpdateState::NewRelease:
        return QStringLiteral("newRelease");
    case UpdateState::Unknown:
        break;
    }
    return QStringLiteral("unknown");
}

QString UpdateStatusText(const UpdateStatus& status) {
    switch (status.state) {
    case UpdateState::NotWatched:
        return QStringLiteral("не проверяется");
    case UpdateState::NotChecked:
        return QStringLiteral("не проверялась");
    case UpdateState::Current:
        return QStringLiteral("актуальна");
    case UpdateState::NewRelease:
        return QStringLiteral("новый релиз %1").arg(status.newVersion);
    case UpdateState::Unknown:
        break;
    }
    return QStringLiteral("нет сведений");
}

// Works from the stored answer of an earlier check and starts no new one. The tests run from
// "nothing to check" through "no file" and "unreadable file" to the parsed answer, and each early
// return leaves the later fields unset.
UpdateStatus LastUpdateStatus(const QString& configId, const QString& currentVersion) {
    UpdateStatus status;
    status.configId = configId.trimmed();
    status.currentVersion = currentVersion;
    if (settings::IsBlank(configId))
        return status;
    const QString fileName = updates::UpdateInfoFileName(configId);
    // The check reads at most this much of a download; its stored answer is read the same way.
    const io::FileBytes file = io::readFileHead(fileName, 1024 * 1024);
    // A missing file means that no check has stored an answer yet, which is kept apart from a file
    // that exists but fails to read.
    if (file.status == io::ReadStatus::Missing) {
        status.state = UpdateState::NotChecked;
        return status;
    }
    // The file's modification time stands for the time of the check. It is set before the read
    // status is examined, so a failed read still shows when the answer was stored.
    status.checked = QFileInfo(fileName).lastModified().toLocalTime();
    if (file.status != io::ReadStatus::Read) {
        status.state = UpdateState::Unknown;
        status.error = file.error;
        return status;
    }
    // The version passed in is what the answer is compared with; info.found then separates a new
    // release from a current one.
    const updates::UpdateInfo info = updates::ReadUpdateInfoBytes(file.bytes, currentVersion);
    status.newVersion = info.newVersion;
    status.error = info.errorText;
    // Without a version of its own, or without a release named, nothing was compared.
    if (!status.error.isEmpty() || status.newVersion.isEmpty() || settings::IsBlank(currentVersion))
        status.state = UpdateState::Unknown;
    else
        status.state = info.found ? UpdateState::NewRelease : UpdateState::Current;
    return status;
}

int InfobaseReport::needCare() const {
    return int(std::count_if(rows.begin(), rows.end(),
                             [](const ReportRow& r) { return !r.reasons.isEmpty(); }));
}

qint64 InfobaseReport::databaseTotal() const {
    qint64 total = 0;
    for (const ReportRow& r : rows)
        total += std::max<qint64>(r.databaseSize, 0);
    return total;
}

qint64 InfobaseReport::cacheTotal() const {
    qint64 total = 0;
    for (const ReportRow& r : rows)
        total += r.cacheSize;
    return total;
}

namespace {

// Only the beginning of the root caption is compared, since the text goes on after the bracket.
const QString kListRootPrefix = QStringLiteral("Информационные базы (");

// The node must have a record, as it is dereferenced at once; MakeInfobaseReport checks this
// before the call. The row takes copies of what it needs, so it does not depend on the tree or the
// backup list afterwards.
ReportRow makeRow(int generation, const TreeNode& node,
                  const QHash<QString, const backup::CopyStatus*>& copies,
                  const settings::AttentionSettings& limits, const QDateTime& now) {
    const catalogue::TMyRec& rec = *node.record;
    ReportRow row;
    row.generation = generation;
    row.caption = node.caption;
    row.id = rec.DBID;
    row.group = rec.DBFolder;
    row.connect = rec.CONNECT;
    row.kind = KindOfConnection(rec.CONNECT);
    row.databaseSize = rec.BASESIZE;
    row.cacheSize = rec.CASHESIZE;
    // A zero date is not carried over. lastStart then stays invalid, which is what the
    // NeverStarted rule looks for.
    if (!catalogue::isZeroOrEarlier(rec.LASTDATE))
        row.lastStart = rec.LASTDATE;
    // The lookup gives a null pointer for an ID without a backup status, so the pointer is tested
    // before hasNewest.
    if (const backup::CopyStatus* copy = copies.value(rec.DBID); copy && copy->hasNewest) {
        row.hasBackup = true;
        row.lastBackup = copy->newest;
        row.lastBackupPath = copy->newestPath;
    }
    // Reading only: a report never stores the last user as the parameters dialog does.
    const params::InfobaseParams p =
        params::ReadInfobaseParams(rec.DBID, generation, nullptr, false);
    row.update = LastUpdateStatus(p.value(params::PConfigID), p.value(params::PVersion));

    AttentionInput in;
    // The tree's own tests: its picture for the lock, the folder check of its file infobases.
    in.inUse = node.picture == catalogue::PictureInUse;
    // The folder is looked up on disk only for a file infobase whose picture does not already say
    // that it is missing.
    in.folderMissing = row.kind == InfobaseKind::File &&
                       (node.picture == catalogue::PictureFolderMissing ||
                        !cache::FolderExists(catalogue::GetInfobaseFolder(rec.CONNECT)));
    // The version may also be filled when the infobase is current, and AttentionReasons takes any
    // non-empty text as a finding. So it is handed on only in the NewRelease state.
    if (row.update.state == UpdateState::NewRelease)
        in.newRelease = row.update.newVersion;
    in.cacheSize = row.cacheSize;
    in.backupsWatched = row.kind != InfobaseKind::Web;
    // Otherwise the time stays invalid, which the rules read as having no good copy.
    if (row.hasBackup)
        in.lastGoodBackup = row.lastBackup.ended;
    in.lastStart = row.lastStart;
    in.now = now;
    // Comes last because the rules need the sizes, backup, update state and start time collected
    // above.
    row.reasons = AttentionReasons(in, limits);
    return row;
}

} // namespace

InfobaseReport MakeInfobaseReport(const QVector<GenerationTree>& trees,
                                  const QVector<backup::CopyStatus>& copies,
                                  const settings::AttentionSettings& limits, const QDateTime& now) {
    InfobaseReport report;
    report.made = now;
    report.limits = limits;
    // Holds pointers into copies, which stays unchanged for the whole call. If an ID occurs twice,
    // the later status replaces the earlier.
    QHash<QString, const backup::CopyStatus*> byId;
    for (const backup::CopyStatus& c : copies)
        byId.insert(c.id, &c);
    QSet<QString> seen;
    for (const GenerationTree& generationTree : trees) {
        if (!generationTree.tree)
            continue;
        // Remembers whether the walk is below a root of the infobase list. It is set at each level
        // 0 node and applies to the nodes visited until the next one, so it relies on a root
        // coming before its descendants.
        bool inList = false;
        generationTree.tree->forEach([&](const TreeNode& node) {
            if (node.level() == 0) {
                inList = node.caption.startsWith(kListRootPrefix);
                return true;
            }
            if (!inList || !node.record || node.record->isGroup() ||
                catalogue::IsRemovedConfiguration(*node.record) || seen.contains(node.record->DBID))
                return true;
            // Marked only after all tests have passed, so a group or a removed configuration does
            // not use up an ID that a later tree may still report.
            seen.insert(node.record->DBID);
            report.rows << makeRow(generationTree.generation, node, byId, limits, now);
            return true;
        });
    }
    return report;
}

// Wraps each fill as a tree reference without copying the tree; the pointers are needed only
// during the call. The order of the fills is passed on as it is and so settles who owns a shared
// infobase.
InfobaseReport MakeInfobaseReport(const std::vector<catalogue::FillResult>& fills,
                                  const QVector<backup::CopyStatus>& copies,
                                  const settings::AttentionSettings& limits, const QDateTime& now) {
    QVector<GenerationTree> trees;
    for (const catalogue::FillResult& fill : fills)
        trees.push_back({fill.generation, &fill.tree});
    return MakeInfobaseReport(trees, copies, limits, now);
}

// The caller chooses the measure through the size function. The result points into report.rows and
// is valid only while the report exists and its rows are not changed.
QVector<const ReportRow*> LargestRows(const InfobaseReport& report,
                                      qint64 (*size)(const ReportRow&), int count) {
    QVector<const ReportRow*> rows;
    // Rows with a size of 0 or less are left out, so the result may be shorter than count.
    for (const ReportRow& r : report.rows)
        if (size(r) > 0)
            rows << &r;
    // Equal sizes keep their report order: for 5, 0, 9, 5 and a count of 2 the result is 9 and the
    // first 5.
    std::stable_sort(rows.begin(), rows.end(), [size](const ReportRow* a, const ReportRow* b) {
        return size(*a) > size(*b);
    });
    if (rows.size() > count)
        rows.resize(count);
    return rows;
}

} // namespace velmora::attention
