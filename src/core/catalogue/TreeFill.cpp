/*
 * Builds one generation's tree from the list file and then gives its records their cache sizes.
 * The rows of the generation are grouped by Folder and expanded level by level from the list root;
 * later passes prune empty groups, set pictures and captions, add orphaned caches, sort, add
 * favorites and collect the cache folders to measure. The order of the passes matters, because the
 * status pass gathers the IDs that the orphan search excludes, and the collected requests point at
 * nodes that must already be in place. Folder walks may start as soon as the rows are known, and
 * MeasurePendingSizes later picks up their results.
 */
#include "TreeFill.h"

#include "core/cache/CacheNames.h"
#include "core/cache/DataFolders.h"
#include "core/cache/OrphanCaches.h"
#include "core/cache/Sizes.h"
#include "core/catalogue/CacheSizeWalks.h"
#include "core/catalogue/Generation.h"
#include "core/catalogue/InfobaseFolder.h"
#include "core/catalogue/InfobaseSettingsIndex.h"
#include "core/catalogue/LastRunDate.h"
#include "core/catalogue/ListFileReader.h"
#include "core/favorites/Favorites.h"
#include "core/ini/IniFile.h"
#include "core/settings/Blank.h"
#include "core/settings/SettingsLocation.h"

#include <QCollator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace velmora::catalogue {

namespace {

// Groups below the list root are filled down to this level; deeper groups stay empty.
constexpr int kMaxGroupLevel = 7;
// A list whose groups repeat can multiply its nodes; past this the fill gives up.
constexpr int kMaxNodes = 100000;

// An ID as it appears in a message: a runaway ID from a damaged list is cut short.
QString shownId(const QString& id) {
    // 61 characters and three dots make 64, so a shortened ID is no longer than the longest one
    // shown whole.
    return id.size() > 64 ? id.left(61) + QStringLiteral("...") : id;
}

// The working state of a single fill. It refers to the caller's options and result, so both must
// outlive it, and its counters and ID sets are not reset, so run() is meant for one call per
// object.
class Filler {
public:
    Filler(const FillOptions& options, FillResult& result)
        : options_(options)
        , result_(result)
        , generation_(result.generation)
        , dataFolder_(cache::GetV8UserDataFolder(generation_, cache::kRoamingCache)) {}

    void run();

private:
    TreeNode* addEntry(TreeNode* parent, const ListEntry& row);
    TMyRec buildRecord(const ListEntry& row) const;
    void fillGroups(TreeNode* listRoot);
    void statusPass(TreeNode& node);
    void markInfobase(TreeNode& node);
    void addRemovedConfigurations();
    void sortChildren(TreeNode& node);
    void collectPending(TreeNode& node, bool underRemoved);
    void startListedSizes();
    // The roaming cache folder of a listed ID; empty when the ID is not a plain name.
    QString cacheFolderOf(const QString& id) const {
        return cache::IsPlainCacheName(id) ? dataFolder_ + id : QString();
    }

    const FillOptions& options_;
    FillResult& result_;
    const int generation_;
    // Declared after generation_ because members are initialised in declaration order and the
    // constructor reads generation_ to find this folder. Names are appended to it without a
    // separator.
    const QString dataFolder_;
    InfobaseSettingsIndex settings_;
    StagingTable table_;
    // Row numbers in table_ by the row's Folder, in list order. They are positions, so table_ must
    // not be reordered or shortened once this is filled.
    QHash<QString, std::vector<int>> rowsByFolder_;
    // IDs of the infobases the status pass has marked. They reveal duplicates and later tell
    // listed caches from orphaned ones.
    QSet<QString> knownIds_;
    // IDs already warned about, so that an ID listed three times gives one warning and not two.
    QSet<QString> reportedIds_;
    // Counts only nodes made from list rows, not the special top-level nodes.
    int nodes_ = 0;
    QCollator collator_;
};

TMyRec Filler::buildRecord(const ListEntry& row) const {
    TMyRec rec;
    rec.DBFolder = row.folder;
    rec.DBID = row.id;
    rec.CONNECT = row.connect;
    rec.VERSION = row.version;
    // A negative size means there is no database file to measure, and BaseSizeText shows it as
    // N/A. A file infobase whose database is missing gets 0 instead.
    rec.BASESIZE = -1;
    if (IsFileConnection(row.connect)) {
        // One look at the database file gives its size and its date.
        const QFileInfo database(GetInfobaseFolder(row.connect).trimmed() +
                                 QStringLiteral("/1Cv8.1CD"));
        const bool present = database.isFile();
        rec.BASESIZE = present ? database.size() : 0;
        // The file's modification time is only a fallback: a valid date from the settings replaces
        // it below. With neither, the record keeps the zero date, which means never.
        if (!row.isGroup() && present)
            rec.LASTDATE = database.lastModified().toLocalTime();
    }
    if (row.isGroup())
        return rec;
    const QDateTime stamp = ParseLastRunDate(settings_.lastRunDate(row.id));
    if (stamp.isValid())
        rec.LASTDATE = stamp;
    return rec;
}

TreeNode* Filler::addEntry(TreeNode* parent, const ListEntry& row) {
    // Node 100000 is still added and the next one throws. Repeated groups are what gets there: two
    // rows for group A and two for A/B give two A nodes with two B nodes each, so four B nodes,
    // and every further level can double again.
    if (++nodes_ > kMaxNodes)
        throw std::length_error("too many nodes");
    // The infobase picture is provisional; markInfobase may replace it once the whole list is in
    // the tree.
    TreeNode* node = parent->addChild(row.name(), row.isGroup() ? PictureGroup : PictureInfobase);
    node->record = buildRecord(row);
    return node;
}

void Filler::fillGroups(TreeNode* listRoot) {
    // Groups of one level with their paths, in tree order. A path is the captions from the
    // level-1 group down, joined by "/" ("A", "A/B", ...), and a group's members are the rows
    // whose Folder is "/" + path. An empty caption is joined like any other: a group "" inside
    // "" has the path "/", so its members are looked for under "//" and not under the top
    // level again; only a level-1 group "" shares its Folder with the top level.
    std::vector<std::pair<TreeNode*, QString>> level;
    auto addMembers = [&](TreeNode* parent, const QString& folder,
                          std::vector<std::pair<TreeNode*, QString>>* groups,
                          const QString* parentPath) {
        // A group that no row names as its Folder simply stays empty here, and the status pass
        // removes it.
        const auto it = rowsByFolder_.constFind(folder);
        if (it == rowsByFolder_.constEnd())
            return;
        for (int index : *it) {
            TreeNode* node = addEntry(parent, table_[index]);
            // Without a groups list the nodes are still added but not expanded. At depth 7 the
            // infobases inside a level-7 group therefore appear, while a group beside them stays
            // empty and is pruned later.
            if (groups && node->picture == PictureGroup)
                groups->emplace_back(node, parentPath
                                               ? *parentPath + QLatin1Char('/') + node->caption
                                               : node->caption);
        }
    };
    addMembers(listRoot, QStringLiteral("/"), &level, nullptr);
    for (int depth = 1; depth <= kMaxGroupLevel && !level.empty(); ++depth) {
        // The next level is collected separately because addMembers reads the parent's path
        // through a pointer into level; appending to level itself could move that string while it
        // is in use.
        std::vector<std::pair<TreeNode*, QString>> next;
        for (const auto& [node, path] : level)
            addMembers(node, QLatin1Char('/') + path, depth < kMaxGroupLevel ? &next : nullptr,
                       &path);
        level = std::move(next);
    }
}

// Needs a node with a record, which statusPass checks before the call.
void Filler::markInfobase(TreeNode& node) {
    TMyRec& rec = *node.record;
    // Every occurrence counts, so an ID listed twice adds two to the tab's number.
    ++result_.count;
    if (knownIds_.contains(rec.DBID) && !reportedIds_.contains(rec.DBID)) {
        reportedIds_.insert(rec.DBID);
        result_.warnings << QStringLiteral("ID %1 встречается в списке баз несколько раз.")
                                .arg(shownId(rec.DBID));
    }
    knownIds_.insert(rec.DBID);
    // An ID that is not a plain name yields an empty path, and then no lock file is looked for.
    const QString cacheFolder = cacheFolderOf(rec.DBID);
    // The lock file is checked first, so an infobase in use shows that picture even when its
    // database folder cannot be found.
    if (!cacheFolder.isEmpty() && QFileInfo::exists(cacheFolder + QStringLiteral("/1Cv8.lck")))
        node.picture = PictureInUse;
    else if (IsFileConnection(rec.CONNECT))
        node.picture = cache::FolderExists(GetInfobaseFolder(rec.CONNECT)) ? PictureInfobase
                                                                           : PictureFolderMissing;
    const QString version = settings_.version(rec.DBID);
    if (!settings::IsBlank(version))
        node.caption += QStringLiteral(" [") + version + QLatin1Char(']');
}

void Filler::statusPass(TreeNode& node) {
    // Goes backwards so that removing child i does not shift the children still to be visited.
    for (std::size_t i = node.children.size(); i-- > 0;) {
        TreeNode& child = *node.children[i];
        // Children come first, so emptiness travels upwards: if A holds only an empty group B, B
        // is removed and then A, now empty too, goes as well.
        statusPass(child);
        // The list root is a plain group below the tree root and falls under this rule too, so
        // run() must not use its listRoot pointer after this pass.
        if (child.picture == PictureGroup && child.children.empty())
            node.removeChild(i);
        else if (child.picture != PictureGroup && child.picture != PictureFavorites && child.record)
            markInfobase(child);
    }
}

// Must run after statusPass: knownIds_ has to be filled, or the caches of listed infobases would
// appear here as removed. Coming later also keeps these nodes out of the count.
void Filler::addRemovedConfigurations() {
    const QVector<cache::OrphanCacheFolder> orphans =
        cache::ListOrphanCacheFolders(dataFolder_, knownIds_);
    if (orphans.isEmpty())
        return;
    TreeNode* group =
        result_.tree.root().addChild(QString::fromUtf8(kRemovedCaption), PictureRemovedGroup);
    group->bold = true;
    TMyRec groupRec;
    groupRec.DBID = QString::fromUtf8(kRemovedGroupId);
    // This makes the connection non-empty, so isGroup() is false for this node. Code that wants to
    // leave the group out has to compare CONNECT with this value.
    groupRec.CONNECT = QString::fromUtf8(kRemovedGroupConnect);
    groupRec.VERSION = QLatin1String(kRemovedVersion);
    group->record = groupRec;
    for (const cache::OrphanCacheFolder& orphan : orphans) {
        TreeNode* node = group->addChild(orphan.name, PictureInfobase);
        TMyRec rec;
        rec.DBID = orphan.name;
        rec.FOLDERNAME = orphan.fileName;
        rec.CONNECT = QString::fromUtf8(kRemovedConfigConnect);
        rec.VERSION = QLatin1String(kRemovedVersion);
        node->record = rec;
    }
}

void Filler::sortChildren(TreeNode& node) {
    if (node.children.size() > 1) {
        // The sort keys are made once per caption instead of in every comparison. Only the owning
        // pointers move, so the nodes keep their addresses and their own children.
        std::vector<std::pair<QCollatorSortKey, std::unique_ptr<TreeNode>>> keyed;
        keyed.reserve(node.children.size());
        for (auto& child : node.children)
            keyed.emplace_back(collator_.sortKey(child->caption), std::move(child));
        // Stable, so siblings with equal captions keep the order of the list file.
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
        for (std::size_t i = 0; i < keyed.size(); ++i)
            node.children[i] = std::move(keyed[i].second);
    }
    for (auto& child : node.children)
        sortChildren(*child);
}

void Filler::collectPending(TreeNode& node, bool underRemoved) {
    for (auto& child : node.children) {
        // The removed-configurations group has a record and a non-empty connection but no cache
        // folder of its own, so it must be told apart from the entries below it.
        const bool removedGroup = child->picture == PictureRemovedGroup && child->record &&
                                  child->record->CONNECT == QLatin1String(kRemovedGroupConnect);
        if (child->record && !child->record->isGroup() && !removedGroup) {
            // Orphan names come from the data folder itself; list IDs only when they are plain.
            const QString& id = child->record->DBID;
            const QString folder = underRemoved ? dataFolder_ + id : cacheFolderOf(id);
            if (underRemoved && !child->record->FOLDERNAME.isEmpty())
                result_.pendingSizes.push_back(
                    {child.get(), folder,
                     QFile::encodeName(dataFolder_) + child->record->FOLDERNAME});
            else if (!folder.isEmpty())
                result_.pendingSizes.push_back({child.get(), folder, {}});
            else if (!id.isEmpty() && child->picture != PictureFavorite)
                result_.warnings << QStringLiteral("ID %1 не может быть именем каталога кэша; "
                                                   "размер кэша не определяется.")
                                        .arg(shownId(id));
        }
        // The flag is handed down, so the entries inside the removed group skip the plain-name
        // check above.
        collectPending(*child, underRemoved || removedGroup);
    }
}

// Every infobase of the generation will be measured (its node and its favorite alike), so its
// walk can start before the tree is built. A row the tree leaves out (below the deepest group)
// is only measured for nothing.
void Filler::startListedSizes() {
    if (!options_.sizeWalks)
        return;
    // The hash gives the folders in no particular order and a repeated ID gives its folder twice;
    // sizes are later asked for by folder, not by position.
    QStringList folders;
    for (const std::vector<int>& rows : std::as_const(rowsByFolder_))
        for (int index : rows)
            if (!table_[index].isGroup())
                if (const QString folder = cacheFolderOf(table_[index].id); !folder.isEmpty())
                    folders << folder;
    options_.sizeWalks->start(folders);
}

void Filler::run() {
    TreeNode& root = result_.tree.root();
    TreeNode* favorites = root.addChild(QString::fromUtf8(kFavoritesCaption), PictureFavorites);
    favorites->bold = true;
    TreeNode* listRoot = root.addChild(ListRootCaption(generation_), PictureGroup);

    ListReadResult read = options_.listRead ? *options_.listRead : ReadListFile(options_.listFile);
    result_.listFileFound = read.exists;
    // A missing list file is not reported as an error: the tree keeps its two empty top-level
    // nodes, and tabCaption stays empty.
    if (!read.exists)
        return;
    if (!read.error.isEmpty()) {
        result_.error = read.error;
        return;
    }
    // read is a copy even when the list was read beforehand, so moving its rows out leaves the
    // shared result intact for other generations.
    table_ = std::move(read.entries);
    // Must be loaded before fillGroups, since buildRecord takes the last-run dates from it.
    settings_ = InfobaseSettingsIndex(options_.infobaseSettingsFile);
    // Rows without values (sections without an ID line) have no Folder and are never shown.
    const QString versionText = GenerationVersionText(generation_);
    for (int i = 0; i < static_cast<int>(table_.size()); ++i)
        if (table_[i].hasValues && BelongsToGeneration(table_[i].version, versionText))
            rowsByFolder_[table_[i].folder].push_back(i);
    startListedSizes();

    try {
        fillGroups(listRoot);
    } catch (const std::length_error&) {
        // Drops the partly filled list. Returning here skips the later passes, so the count stays
        // 0 and nothing is left to measure.
        listRoot->children.clear();
        result_.error = QStringLiteral("Список баз %1 слишком велик для дерева: больше %2 узлов "
                                       "(возможно, группы в нем повторяются).")
                            .arg(options_.listFile)
                            .arg(kMaxNodes);
        return;
    }
    statusPass(root);
    if (options_.showDelConfigs)
        addRemovedConfigurations();
    // Starts at the tree root, so the favorites group, the list root and the removed group are
    // ordered by caption as well.
    sortChildren(root);
    favorites::FillFavorites(result_.tree, ini::IniFile(options_.infobaseSettingsFile),
                             generation_);
    // Comes last because the requests keep node pointers and must cover the favorites too.
    collectPending(root, false);
    result_.tabCaption = CountedTabCaption(generation_, result_.count);
}

} // namespace

FillResult TreeFill(const FillOptions& options) {
    FillResult result;
    // Has to be set before the Filler is built, because its constructor takes the generation from
    // the result.
    result.generation = NormalizeGeneration(options.generation);
    result.listFile = options.listFile;
    // Declared outside the fill so that walks started while the tree is built are still there when
    // their sizes are collected below.
    std::optional<CacheSizeWalks> ownWalks;
    FillOptions effective = options;
    if (options.measureCacheSizes && !effective.sizeWalks)
        effective.sizeWalks = &ownWalks.emplace();
    Filler(effective, result).run();
    if (options.measureCacheSizes)
        MeasurePendingSizes(result, effective.sizeWalks);
    return result;
}

FillOptions MakeFillOptions(int generation, const CatalogueSettings& settings) {
    FillOptions options;
    options.generation = NormalizeGeneration(generation);
    options.listFile = SetV8iFileNames(settings.lists).forGeneration(generation);
    options.infobaseSettingsFile = settings::GetSettingsFile(options.generation);
    options.showDelConfigs = settings.showDelConfigs;
    return options;
}

FillResult FillGeneration(int generation, bool measureCacheSizes) {
    FillOptions options = MakeFillOptions(generation, ReadCatalogueSettings());
    options.measureCacheSizes = measureCacheSizes;
    return TreeFill(options);
}

void MeasureCacheSizes(const std::vector<CacheSizeRequest>& requests,
                       const cache::FolderSizeReceiver& onMeasured) {
    QStringList folders;
    folders.reserve(static_cast<qsizetype>(requests.size()));
    // Requests with a nativeFolder are included as well, so that the index passed to the callback
    // is also the index in requests.
    for (const CacheSizeRequest& request : requests)
        folders << request.folder;
    cache::GetFolderSizes(folders, [&](qsizetype index, const cache::FolderSize& size) {
        const CacheSizeRequest& request = requests[static_cast<std::size_t>(index)];
        if (request.nativeFolder.isEmpty())
            return onMeasured(index, size);
        // A folder whose name is not valid UTF-8 is measured by its own bytes.
        cache::FolderSize native;
        native.complete = cache::GetFolderSize(request.nativeFolder, native.bytes);
        return onMeasured(index, native);
    });
}

namespace {

// A request's folder as the file system spells it.
QByteArray nativeFolderOf(const CacheSizeRequest& request) {
    // Starting and looking up walks both go through this spelling, so a folder started by
    // StartPendingSizes is found again by MeasurePendingSizes.
    return request.nativeFolder.isEmpty() ? QFile::encodeName(request.folder)
                                          : request.nativeFolder;
}

} // namespace

void StartPendingSizes(const FillResult& result, CacheSizeWalks& walks) {
    QList<QByteArray> folders;
    folders.reserve(static_cast<qsizetype>(result.pendingSizes.size()));
    for (const CacheSizeRequest& request : result.pendingSizes)
        folders << nativeFolderOf(request);
    walks.start(folders);
}

void MeasurePendingSizes(FillResult& result, CacheSizeWalks* walks) {
    std::vector<char> incomplete(result.pendingSizes.size(), 0);
    // A partial size is stored too; the flag only leads to a warning.
    auto store = [&](std::size_t index, const cache::FolderSize& size) {
        result.pendingSizes[index].node->record->CASHESIZE = size.bytes;
        incomplete[index] = !size.complete;
    };
    // The folders the walks have (or are measuring) are taken from them; the rest is measured now.
    std::vector<CacheSizeRequest> rest;
    // Maps a position in rest back to pendingSizes. If the walks know requests 0 and 2 of four,
    // rest holds 1 and 3, and a size reported for index 1 belongs to request 3.
    std::vector<std::size_t> restIndex;
    for (std::size_t i = 0; i < result.pendingSizes.size(); ++i) {
        const CacheSizeRequest& request = result.pendingSizes[i];
        std::optional<cache::FolderSize> size;
        if (walks)
            size = walks->sizeOf(nativeFolderOf(request));
        if (size) {
            store(i, *size);
        } else {
            rest.push_back(request);
            restIndex.push_back(i);
        }
    }
    MeasureCacheSizes(rest, [&](qsizetype index, const cache::FolderSize& size) {
        store(restIndex[static_cast<std::size_t>(index)], size);
        return true;
    });
    // Warnings in tree order, whichever walk ended first.
    for (std::size_t i = 0; i < incomplete.size(); ++i)
        if (incomplete[i])
            result.warnings << QStringLiteral("Каталог кэша %1 прочитан не полностью: "
                                              "размер неполный.")
                                   .arg(result.pendingSizes[i].folder);
    result.pendingSizes.clear();
}

} // namespace velmora::catalogue
