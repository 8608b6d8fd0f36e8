#pragma once

#include "core/cache/FolderSizes.h"
#include "core/catalogue/CatalogueSettings.h"
#include "core/catalogue/DataTree.h"
#include "core/catalogue/ListFileReader.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace velmora::catalogue {

class CacheSizeWalks;

// Captions of the special top-level nodes.
inline constexpr char kFavoritesCaption[] = "[Избранное]";
inline constexpr char kRemovedCaption[] = "[Удаленные конфигурации]";
inline constexpr char kRemovedGroupId[] = "0-0-0-0-0";
inline constexpr char kRemovedGroupConnect[] = "removed";
inline constexpr char kRemovedConfigConnect[] = "Конфигурация была удалена";
// The version of the removed-configurations group and of each removed configuration.
inline constexpr char kRemovedVersion[] = "x.x";

// Whether a connection string is one of the stand-ins of the removed-configurations group or of a
// removed configuration: no infobase to start or to keep as a favorite stands behind it.
inline bool IsRemovedConnect(const QString& connect) {
    return connect == QLatin1String(kRemovedGroupConnect) ||
           connect == QString::fromUtf8(kRemovedConfigConnect);
}
// A removed configuration: the cache folder of an infobase no longer listed.
inline bool IsRemovedConfiguration(const TMyRec& rec) {
    return rec.CONNECT == QString::fromUtf8(kRemovedConfigConnect);
}

struct FillOptions {
    int generation = 83;           // 81, 82 or 83 (anything else counts as 83)
    QString listFile;              // the generation's list file (SetV8iFileNames)
    QString infobaseSettingsFile;  // the generation's "ibases8x.ini"
    bool showDelConfigs = false;   // add the removed-configurations group
    bool measureCacheSizes = true; // false: CASHESIZE stays 0, see FillResult::pendingSizes
    // When set, the cache folders of the listed infobases start being measured there as soon as
    // the list is read, so that the walks run while the tree is built; MeasurePendingSizes takes
    // their sizes from it. Without it, a fill that measures uses walks of its own.
    CacheSizeWalks* sizeWalks = nullptr;
    // The list file as ReadListFile has already read it (several generations share one file);
    // when null, the fill reads listFile itself.
    std::shared_ptr<const ListReadResult> listRead;

    bool operator==(const FillOptions&) const = default;
};

// A cache folder whose size belongs in a node's CASHESIZE.
struct CacheSizeRequest {
    TreeNode* node = nullptr;
    QString folder;
    QByteArray nativeFolder; // when set: the folder exactly as the file system spells it
};

struct FillResult {
    int generation = 83;
    QString listFile;
    DataTree tree;
    bool listFileFound = false;
    int count = 0;        // infobases below the list root
    QString tabCaption;   // "1C:v8.3 (N)"; empty when the caption stays as it was
    QString error;        // not empty: the fill failed; the tree holds what it left
    QStringList warnings; // things the user may want to know (unreadable caches, ...)
    // Cache folders not measured yet (all of them when measureCacheSizes was false).
    std::vector<CacheSizeRequest> pendingSizes;
};

// Builds a generation's tree from its list file: favorites group with the favorites stored in the
// per-infobase settings file, list root with the list's groups to depth 7, siblings sorted by
// caption in the user's locale, status pictures, version suffixes, the count and, when asked,
// the removed configurations.
FillResult TreeFill(const FillOptions& options);

// Options for a generation from the program settings (default.ini) and the standard places.
FillOptions MakeFillOptions(int generation, const CatalogueSettings& settings);
// Fills a generation's tree the way the window does, reading the program settings.
FillResult FillGeneration(int generation, bool measureCacheSizes = true);

// Measures cache folders on the size-walking threads (cache::GetFolderSizes): onMeasured gets
// the index of each request with its size as soon as it is known, one call at a time, from a
// walking thread; returning false skips the rest. Returns when all walks have ended.
void MeasureCacheSizes(const std::vector<CacheSizeRequest>& requests,
                       const cache::FolderSizeReceiver& onMeasured);
// Starts measuring the pending cache folders that are not under way yet in the background.
void StartPendingSizes(const FillResult& result, CacheSizeWalks& walks);
// Measures every pending cache folder and stores the sizes in the records; the folders already
// measured or under way in walks are taken from there.
void MeasurePendingSizes(FillResult& result, CacheSizeWalks* walks = nullptr);

} // namespace velmora::catalogue
