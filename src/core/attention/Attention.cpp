/*
 * Applies the attention rules to facts already gathered for one infobase and words each rule that
 * holds as a short phrase. The rules are independent, apart from the two about backups, which
 * exclude each other. Nothing is read from disk or clock here: the current time comes in with the
 * input.
 */
#include "Attention.h"

#include "core/cache/FormatByteSize.h"

namespace velmora::attention {

QString AttentionKindName(AttentionKind kind) {
    switch (kind) {
    case AttentionKind::FolderMissing:
        return QStringLiteral("folderMissing");
    case AttentionKind::InUse:
        return QStringLiteral("inUse");
    case AttentionKind::NewRelease:
        return QStringLiteral("newRelease");
    case AttentionKind::LargeCache:
        return QStringLiteral("largeCache");
    case AttentionKind::NoBackup:
        return QStringLiteral("noBackup");
    case AttentionKind::OldBackup:
        return QStringLiteral("oldBackup");
    case AttentionKind::NeverStarted:
        return QStringLiteral("neverStarted");
    }
    // Reached only by a value outside the enumeration.
    return {};
}

QVector<AttentionReason> AttentionReasons(const AttentionInput& in,
                                          const settings::AttentionSettings& limits) {
    QVector<AttentionReason> reasons;
    if (in.folderMissing)
        reasons.push_back({AttentionKind::FolderMissing, QStringLiteral("нет каталога базы")});
    if (in.inUse)
        reasons.push_back({AttentionKind::InUse, QStringLiteral("база сейчас используется")});
    if (!in.newRelease.isEmpty())
        reasons.push_back(
            {AttentionKind::NewRelease,
             QStringLiteral("найден новый релиз конфигурации %1").arg(in.newRelease)});
    // The comparison is strict, so a cache of exactly the limit gives no reason.
    if (limits.cacheLimitMB > 0 && in.cacheSize > limits.cacheLimitBytes())
        reasons.push_back(
            {AttentionKind::LargeCache, QStringLiteral("кэш %1 больше предела %2")
                                            .arg(cache::FormatByteSize(in.cacheSize),
                                                 cache::FormatByteSize(limits.cacheLimitBytes()))});
    if (in.backupsWatched && limits.backupAgeDays > 0) {
        // Validity is tested first, as secsTo gives 0 for an invalid time and a missing copy would
        // pass for a fresh one.
        if (!in.lastGoodBackup.isValid())
            reasons.push_back(
                {AttentionKind::NoBackup, QStringLiteral("нет ни одной хорошей копии")});
        else if (in.lastGoodBackup.secsTo(in.now) > qint64(limits.backupAgeDays) * 86400)
            reasons.push_back(
                {AttentionKind::OldBackup, QStringLiteral("нет хорошей копии за последние %1 дн.")
                                               .arg(limits.backupAgeDays)});
    }
    if (!in.lastStart.isValid())
        reasons.push_back({AttentionKind::NeverStarted, QStringLiteral("ни разу не запускалась")});
    return reasons;
}

} // namespace velmora::attention
