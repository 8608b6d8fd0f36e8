#pragma once

#include "core/updates/UpdateInfo.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace velmora::catalogue {
class DataTree;
struct TreeNode;
} // namespace velmora::catalogue
namespace velmora::platform {
class FileDownloader;
}

namespace velmora::updates {

inline constexpr char kChooseConfigText[] = "Выберите конфигурацию!";
inline constexpr char kNoConfigIdText[] =
    "Не определен идентификатор конфигурации!\r\nНеобходио открыть форму параметров (F5) и "
    "\r\nустановить идентификатор конфигурации.";
inline constexpr char kNoCandidatesText[] =
    "В списке не найдены конфигурации с установленным\r\nпризнаком проверки обновлений";
inline constexpr char kTotalsTitle[] = "Проверка обновлений";
inline constexpr char kLogSource[] = "GroupUpdates";

// An infobase node as the update checks see it, with its update parameters.
struct UpdateTarget {
    enum Status {
        Ignored,     // no node, a top-level node or a node without record: nothing happens
        NotInfobase, // a group or a removed configuration: kChooseConfigText
        NoConfigId,  // no configuration ID: kNoConfigIdText
        Ready,
    };
    Status status = Ignored;
    int position = -1; // in tree order
    QString caption;
    QString id;       // DBID
    QString configId; // ConfigID of the parameters
    QString version;  // Version of the parameters
    bool checkUpdate = false;
};

// Reads the update parameters of a node from the generation's per-infobase file.
UpdateTarget ReadUpdateTarget(const catalogue::DataTree& tree, const catalogue::TreeNode* node,
                              int v8Version);

// Every node the check of all visits, in tree order: from the list root ("Информационные базы (")
// on, the nodes below the top level with the pictures 2 to 6 that stand for an infobase and have
// a configuration ID. Only those with checkUpdate are checked; the others only get their EDITION.
std::vector<UpdateTarget> GroupTargets(const catalogue::DataTree& tree, int v8Version);

struct GroupOutcome {
    UpdateTarget target;
    UpdateInfo info;
};

// The log lines of one checked infobase.
QString BeforeCheckDetails(const UpdateTarget& target, int v8Version);
QString AfterCheckDetails(const GroupOutcome& outcome);
// The text of the totals balloon (count > 0).
QString TotalsText(int count, int updateCount);

// The check of all: the targets with checkUpdate are checked a few at a time through the
// downloader. Each infobase's two log lines ("BeforeCheckUpdates", "AfterCheckUpdates") are
// written together and in tree order, and checked() follows them in the same order; finished()
// comes last (also when there was nothing to check).
class GroupCheck : public QObject {
    Q_OBJECT
public:
    GroupCheck(platform::FileDownloader& downloader, int v8Version, QString host,
               std::vector<UpdateTarget> targets, QObject* parent = nullptr);

    void start();
    bool running() const { return running_; }
    int total() const { return static_cast<int>(checked_.size()); }
    int count() const { return count_; }
    int updateCount() const { return updateCount_; }
    const std::vector<GroupOutcome>& outcomes() const { return outcomes_; }

signals:
    void checked(const velmora::updates::GroupOutcome& outcome);
    void finished(int count, int updateCount);

private:
    void arrived(std::size_t index, const UpdateInfo& info);
    void flush();

    platform::FileDownloader& downloader_;
    int v8Version_;
    QString host_;
    std::vector<UpdateTarget> checked_;
    std::vector<std::optional<UpdateInfo>> results_;
    std::vector<GroupOutcome> outcomes_;
    std::size_t next_ = 0;
    int count_ = 0;
    int updateCount_ = 0;
    bool running_ = false;
};

} // namespace velmora::updates
