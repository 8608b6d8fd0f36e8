#pragma once

#include "core/catalogue/DataTree.h"

#include <QString>

#include <memory>
#include <vector>

namespace velmora::ini {
class IniFile;
}

namespace velmora::favorites {

// Keys of a favorite in the generation's per-infobase settings file (section: the infobase ID).
inline constexpr char kFavoritesKey[] = "Favorites";
inline constexpr char kFavoritesNameKey[] = "FavoritesName";
// The caption of a favorite stored without a name.
inline constexpr char kUnknownFavoriteName[] = "<Неизвестный элемент>";

// A favorite as stored: the infobase ID (the section's name) and the caption it was added under.
struct StoredFavorite {
    QString id;
    QString name;
};

// True when "Favorites" of the section reads as an integer other than 0; missing or not a number
// reads as false.
bool IsStoredFavorite(const ini::IniFile& file, const QString& id);
// The sections of the file marked as favorites, in file order.
std::vector<StoredFavorite> ReadFavorites(const ini::IniFile& file);

// The favorites group of a tree: its first node when that is captioned "[Избранное]", otherwise
// the first node whose caption begins with it (upper case); null when there is none.
catalogue::TreeNode* FavoritesGroup(catalogue::DataTree& tree);
// True for a child of the favorites group of its tree (a favorite node).
bool IsFavoriteNode(const catalogue::TreeNode& node);

// The favorite nodes of the stored favorites whose infobase is in the tree (looked up by ID, the
// found node's record bearing that very ID), in the given order: caption the stored name,
// picture 7, bold, the record copied from the infobase's node with VERSION the generation code.
// Favorites of infobases not in the tree give no node.
std::vector<std::unique_ptr<catalogue::TreeNode>>
MakeFavoriteNodes(catalogue::DataTree& tree, const std::vector<StoredFavorite>& favorites,
                  int generation);

// Rebuilds the favorites group of a tree from the per-infobase settings file: the old favorite
// nodes are removed, the group made bold and the favorites appended. Returns false when the tree
// has no favorites group (then nothing changed).
bool FillFavorites(catalogue::DataTree& tree, const ini::IniFile& file, int generation);

// What adding or removing a favorite did.
enum class FavoriteChange {
    None,      // no infobase node: nothing written
    Removed,   // the node was a favorite: "Favorites" is now 0, the name kept
    Added,     // "Favorites" is now 1 and "FavoritesName" the node's caption
    IsGroup,   // a group (also the removed-configurations group) cannot be one: nothing written
    IsRemoved, // a removed configuration (no longer listed) cannot be one: nothing written
};
// Why a removed configuration is not added.
inline constexpr char kRemovedNoFavoriteText[] =
    "Удаленная конфигурация не может быть добавлена в избранное!";
// The favorite toggle for a tree node: a favorite node (picture 7) is removed, a group refused,
// any other node with a record added under its current caption. The change is made in the file
// held in memory; the caller saves it.
FavoriteChange ToggleFavorite(ini::IniFile& file, const catalogue::TreeNode* node);
// Adds a node below the top level to the favorites under its caption (IsGroup for a group or a
// node of the top level, IsRemoved for a removed configuration, None without a record).
FavoriteChange AddFavorite(ini::IniFile& file, const catalogue::TreeNode* node);
// Removes the favorite of an ID, keeping its name; None when it is no favorite. Works from the
// stored keys alone: the infobase need not be listed any more.
FavoriteChange RemoveFavorite(ini::IniFile& file, const QString& id);

// The infobase's own node of an ID (not its favorite): the first in tree order whose record bears
// the ID exactly; null when there is none.
catalogue::TreeNode* FindInfobaseNode(catalogue::DataTree& tree, const QString& id);

} // namespace velmora::favorites
