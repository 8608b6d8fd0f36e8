#pragma once

#include "core/attention/Attention.h"
#include "core/backup/BackupCatalogue.h"
#include "core/settings/AttentionSettings.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <vector>

namespace velmora::backup {
struct CopyStatus;
}
namespace velmora::catalogue {
class DataTree;
struct FillResult;
} // namespace velmora::catalogue

namespace velmora::attention {

// How an infobase is reached, from the beginning of its connection string.
enum class InfobaseKind { File, Server, Web, Other };
InfobaseKind KindOfConnection(const QString& connect); // File=, Srvr=, ws=, anything else
QString KindName(InfobaseKind kind);                   // "file", "server", "web", "other"
QString KindText(InfobaseKind kind); // "файловая", "серверная", "веб", "другая"

// What the last update check says of an infobase's configuration.
enum class UpdateState {
    NotWatched, // no configuration ID in its parameters: it is never checked
    NotChecked, // no check has left its answer yet
    Current,    // the repository names no newer release
    NewRelease, // the repository names a newer release
    Unknown,    // the stored answer could not be read or compared
};
QString UpdateStateName(UpdateState state); // "notWatched", "notChecked", "current", ...

struct UpdateStatus {
    UpdateState state = UpdateState::NotWatched;
    QString configId;
    QString currentVersion;
    QString newVersion; // the release the repository names, when it named one
    QDateTime checked;  // when the answer was stored; invalid when there is none
    QString error;      // Unknown: why, as the check tells it
};
// One short Russian phrase: "не проверяется", "не проверялась", "актуальна",
// "новый релиз 3.0.2.1", "нет сведений".
QString UpdateStatusText(const UpdateStatus& status);

// Every update check keeps the repository's answer for the configuration in the settings folder
// (UpdateInfoFileName); this reads it back and compares it with the infobase's version, as the
// check did.
UpdateStatus LastUpdateStatus(const QString& configId, const QString& currentVersion);

// One infobase of the report. Sizes, dates and the in-use state are those of the tree fill, so
// they are what "velmora list" shows for the same infobase.
struct ReportRow {
    int generation = 83;
    QString caption; // as the tree shows it (with the version suffix)
    QString id;
    QString group; // DBFolder: "/" at the top level, "/A/B" below
    QString connect;
    InfobaseKind kind = InfobaseKind::Other;
    qint64 databaseSize = -1; // BASESIZE: -1 when it is no file infobase
    qint64 cacheSize = 0;     // CASHESIZE
    QDateTime lastStart;      // invalid when never started
    bool hasBackup = false;
    backup::CatalogueEntry lastBackup; // the newest good copy, when hasBackup
    QString lastBackupPath;
    UpdateStatus update;
    QVector<AttentionReason> reasons;
};

struct InfobaseReport {
    QDateTime made;
    settings::AttentionSettings limits;
    QVector<ReportRow> rows; // in the order of the fills, each in tree order

    int needCare() const;         // rows with at least one reason
    qint64 databaseTotal() const; // the file infobases' database files
    qint64 cacheTotal() const;
};

// A generation's tree (81, 82 or 83), filled as "velmora list" or the window fills it.
struct GenerationTree {
    int generation = 83;
    const catalogue::DataTree* tree = nullptr;
};

// The report of the filled trees: every infobase below the list roots once, in the first tree
// that holds its ID (the shared list of 8.2 and 8.3 shows an entry without a version in both; a
// favorite is the same infobase as its list entry; removed configurations are no infobases), with
// its newest good copy from the copies (BackupOverview) and the state of its last update check,
// and the reasons it needs care under the limits at the time now. The trees are only read.
InfobaseReport MakeInfobaseReport(const QVector<GenerationTree>& trees,
                                  const QVector<backup::CopyStatus>& copies,
                                  const settings::AttentionSettings& limits, const QDateTime& now);
// The same for the results of tree fills, in their order.
InfobaseReport MakeInfobaseReport(const std::vector<catalogue::FillResult>& fills,
                                  const QVector<backup::CopyStatus>& copies,
                                  const settings::AttentionSettings& limits, const QDateTime& now);

// The rows with the largest values of size (at most count, largest first, equal ones in report
// order), leaving out rows whose value is 0 or less.
QVector<const ReportRow*> LargestRows(const InfobaseReport& report,
                                      qint64 (*size)(const ReportRow&), int count);

} // namespace velmora::attention
