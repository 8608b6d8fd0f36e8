#pragma once

#include "core/settings/AttentionSettings.h"

#include <QDateTime>
#include <QString>
#include <QVector>

namespace velmora::attention {

// Why an infobase needs care, in the order the reasons are listed.
enum class AttentionKind {
    FolderMissing, // a file infobase whose folder is gone
    InUse,         // its cache folder holds the platform's lock: someone works in it now
    NewRelease,    // the last update check found a newer configuration release
    LargeCache,    // its cache is larger than the limit of the settings
    NoBackup,      // no good copy in any backup catalogue
    OldBackup,     // the newest good copy is older than the limit of the settings
    NeverStarted,  // no start is known (no entry in the run history)
};

// The kind's name in JSON: "folderMissing", "inUse", "newRelease", "largeCache", "noBackup",
// "oldBackup", "neverStarted".
QString AttentionKindName(AttentionKind kind);

struct AttentionReason {
    AttentionKind kind;
    QString text; // Russian, one short phrase

    bool operator==(const AttentionReason&) const = default;
};

// What the rules look at for one infobase; the caller gathers it from the tree fill, the backup
// catalogues and the last update check.
struct AttentionInput {
    bool folderMissing = false;
    bool inUse = false;
    QString newRelease; // the release the last check found; empty when none was found
    qint64 cacheSize = 0;
    bool backupsWatched = true; // false where no copy can be made from here (a web infobase)
    QDateTime lastGoodBackup;   // end of the newest good copy; invalid when there is none
    QDateTime lastStart;        // invalid when the infobase was never started
    QDateTime now;
};

// Every reason that holds, in the order of AttentionKind; empty when the infobase is fine. A limit
// of 0 switches its rule off. A copy is too old when more than backupAgeDays whole days lie
// between its end and now; a cache is too large when it has more bytes than the limit.
QVector<AttentionReason> AttentionReasons(const AttentionInput& input,
                                          const settings::AttentionSettings& limits);

} // namespace velmora::attention
