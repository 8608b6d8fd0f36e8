/*
 * Collects the infobases of the tree that have a configuration ID, requests update information for
 * those marked for checking, and reports the answers in tree order whatever order they arrive in.
 * GroupTargets supplies the candidates and the GroupCheck constructor keeps the marked ones.
 * start() sends one request per target, arrived() stores each answer in the slot of its index, and
 * flush() reports the unbroken run of answered slots from next_ on. This relies on checked_ and
 * results_ keeping the same length and order.
 */
#include "core/updates/GroupCheck.h"

#include "core/catalogue/DataTree.h"
#include "core/catalogue/TreeFill.h"
#include "core/diag/EventLog.h"
#include "core/params/InfobaseParams.h"
#include "core/settings/Blank.h"
#include "core/updates/UpdateCheck.h"

namespace velmora::updates {

using catalogue::TreeNode;

namespace {

const QString kListRootPrefix = QStringLiteral("Информационные базы (");

// A range test, so it depends on the order of the picture constants: one inserted between these
// two becomes a candidate as well.
bool isCandidatePicture(int picture) {
    return picture >= catalogue::PictureInfobase && picture <= catalogue::PictureFavorites;
}

// Each early return leaves the status reached so far. Ignored carries only the position;
// NotInfobase also has caption and id, but no update parameters.
UpdateTarget readTarget(const TreeNode* node, int position, int v8Version) {
    UpdateTarget target;
    target.position = position;
    if (!node || node->level() == 0 || !node->record)
        return target;
    target.caption = node->caption;
    target.id = node->record->DBID;
    const QString& connect = node->record->CONNECT;
    if (settings::IsBlank(connect) ||
        connect == QString::fromUtf8(catalogue::kRemovedConfigConnect)) {
        target.status = UpdateTarget::NotInfobase;
        return target;
    }
    // Reading only: the last-user lookup of the parameters must not write anything here.
    const params::InfobaseParams p =
        params::ReadInfobaseParams(target.id, v8Version, nullptr, false);
    target.configId = p.value(params::PConfigID);
    target.version = p.value(params::PVersion);
    // Only the exact text "true" switches the check on; an empty value or "True" leaves it off.
    target.checkUpdate = p.value(params::PCheckUpdate) == QLatin1String("true");
    target.status =
        settings::IsBlank(target.configId) ? UpdateTarget::NoConfigId : UpdateTarget::Ready;
    return target;
}

} // namespace

UpdateTarget ReadUpdateTarget(const catalogue::DataTree& tree, const TreeNode* node,
                              int v8Version) {
    return readTarget(node, node ? tree.positionOf(node) : -1, v8Version);
}

std::vector<UpdateTarget> GroupTargets(const catalogue::DataTree& tree, int v8Version) {
    std::vector<UpdateTarget> targets;
    // The lookup takes a non-const tree, hence the cast. The node found serves only as an address
    // to compare with during the walk.
    const TreeNode* start =
        catalogue::FindNodeByText(const_cast<catalogue::DataTree&>(tree), kListRootPrefix);
    if (!start)
        return targets;
    bool started = false;
    int position = -1;
    tree.forEach([&](const TreeNode& node) {
        // Counted before any filter, so skipped nodes keep their place and the position is an
        // index into the whole walk, not into the targets.
        ++position;
        // Once set, the flag stays set: nodes under later top-level nodes are considered too, not
        // just those under the start node.
        started = started || &node == start;
        if (!started || node.level() == 0 || !isCandidatePicture(node.picture))
            return true;
        UpdateTarget target = readTarget(&node, position, v8Version);
        if (target.status == UpdateTarget::Ready)
            targets.push_back(std::move(target));
        return true;
    });
    return targets;
}

QString BeforeCheckDetails(const UpdateTarget& target, int v8Version) {
    return target.caption + QStringLiteral(" [") + target.id + QStringLiteral("]: / IbID=") +
           target.configId + QStringLiteral(" / ver=") + target.version +
           QStringLiteral(" / platform=") + QString::number(v8Version);
}

QString AfterCheckDetails(const GroupOutcome& outcome) {
    const QString head =
        outcome.target.caption + QStringLiteral(" [") + outcome.target.id + QStringLiteral("]: ");
    // found is also false when the request failed, so that case gets the same log line; the reason
    // stays in outcome.info.errorText.
    if (outcome.info.found)
        return head + QStringLiteral("найдено обновление ") + outcome.info.newVersion +
               QStringLiteral(" от ") + outcome.info.updateDate;
    return head + QStringLiteral("обновление не найдено ");
}

QString TotalsText(int count, int updateCount) {
    if (updateCount == 0)
        return QStringLiteral("Новые обновления не найдены! \r\nВсего проверено конфигураций: ") +
               QString::number(count);
    return QStringLiteral("Найдены конфигурации (") + QString::number(updateCount) +
           QStringLiteral(") требующие обновлений ") + QStringLiteral("\r\n") +
           QStringLiteral("Всего проверено конфигураций: ") + QString::number(count);
}

GroupCheck::GroupCheck(platform::FileDownloader& downloader, int v8Version, QString host,
                       std::vector<UpdateTarget> targets, QObject* parent)
    : QObject(parent)
    , downloader_(downloader)
    , v8Version_(v8Version)
    , host_(std::move(host)) {
    for (UpdateTarget& t : targets)
        if (t.status == UpdateTarget::Ready && t.checkUpdate)
            checked_.push_back(std::move(t));
    // One empty optional per target, where empty means not answered yet. Neither vector changes
    // its size afterwards, so the indexes held by the callbacks stay valid.
    results_.resize(checked_.size());
}

void GroupCheck::start() {
    if (running_)
        return;
    running_ = true;
    count_ = static_cast<int>(checked_.size());
    // The host is shared by the whole program and GetUpdateInfo reads it while building the
    // address, so it must be set before the loop.
    SetUpdateHost(host_);
    for (std::size_t i = 0; i < checked_.size(); ++i)
        GetUpdateInfo(downloader_, checked_[i].configId, checked_[i].version, v8Version_, this,
                      [this, i](const UpdateInfo& info) { arrived(i, info); });
    // Without targets no answer would ever trigger flush(). The queued call emits finished() only
    // after start() has returned, so the caller can still connect to it.
    if (checked_.empty())
        QMetaObject::invokeMethod(
            this, [this] { flush(); }, Qt::QueuedConnection);
}

void GroupCheck::arrived(std::size_t index, const UpdateInfo& info) {
    results_[index] = info;
    flush();
}

// Example with three targets answered in the order 2, 0, 1: the first answer reports nothing, the
// second reports target 0, and the third reports 1 and 2 and then finishes.
void GroupCheck::flush() {
    const QString source = QString::fromUtf8(kLogSource);
    while (next_ < checked_.size() && results_[next_]) {
        GroupOutcome outcome{checked_[next_], *results_[next_]};
        // Advanced before the signal: if a slot runs an event loop and another answer arrives, the
        // nested flush() starts behind this outcome and does not report it twice.
        ++next_;
        diag::WriteLog(QStringLiteral("BeforeCheckUpdates"), source,
                       BeforeCheckDetails(outcome.target, v8Version_));
        if (outcome.info.found)
            ++updateCount_;
        diag::WriteLog(QStringLiteral("AfterCheckUpdates"), source, AfterCheckDetails(outcome));
        outcomes_.push_back(outcome);
        emit checked(outcome);
    }
    if (running_ && next_ == checked_.size()) {
        // Cleared before the signal, so slots see running() as false and an outer flush() does not
        // emit finished() a second time.
        running_ = false;
        emit finished(count_, updateCount_);
    }
}

} // namespace velmora::updates
