/*
 * Keeps favorites as marks in the infobase sections of an IniFile and mirrors them as nodes of a
 * DataTree. FillFavorites goes from file to tree: ReadFavorites collects the marked sections,
 * MakeFavoriteNodes copies the records of the matching infobase nodes, and the results replace the
 * group's children. ToggleFavorite, AddFavorite and RemoveFavorite change only the IniFile object,
 * so a later FillFavorites is what brings their effect into the tree.
 */
#include "Favorites.h"

#include "core/catalogue/TreeFill.h"
#include "core/ini/IniFile.h"
#include "core/settings/Blank.h"

namespace velmora::favorites {

using catalogue::TreeNode;

namespace {

const QString& favoritesCaption() {
    static const QString caption = QString::fromUtf8(catalogue::kFavoritesCaption);
    return caption;
}

} // namespace

bool IsStoredFavorite(const ini::IniFile& file, const QString& id) {
    return file.readInteger(id, QString::fromLatin1(kFavoritesKey), 0) != 0;
}

std::vector<StoredFavorite> ReadFavorites(const ini::IniFile& file) {
    std::vector<StoredFavorite> result;
    const QString nameKey = QString::fromLatin1(kFavoritesNameKey);
    const QString unknown = QString::fromUtf8(kUnknownFavoriteName);
    for (const QString& id : file.sections())
        if (IsStoredFavorite(file, id))
            result.push_back(
                {id, file.valueExists(id, nameKey) ? file.readString(id, nameKey) : unknown});
    return result;
}

TreeNode* FavoritesGroup(catalogue::DataTree& tree) {
    if (tree.isEmpty())
        return nullptr;
    TreeNode* first = tree.topLevel().front().get();
    if (first->caption == favoritesCaption())
        return first;
    return catalogue::FindNodeByText(tree, favoritesCaption());
}

bool IsFavoriteNode(const TreeNode& node) {
    const TreeNode* parent = node.parent;
    // Picture, caption and top level are tested together, so a nested node that merely bears the
    // same caption does not turn its children into favorites.
    return parent && parent->picture == catalogue::PictureFavorites &&
           parent->caption == favoritesCaption() && parent->level() == 0;
}

std::vector<std::unique_ptr<TreeNode>>
MakeFavoriteNodes(catalogue::DataTree& tree, const std::vector<StoredFavorite>& favorites,
                  int generation) {
    std::vector<std::unique_ptr<TreeNode>> nodes;
    for (const StoredFavorite& favorite : favorites) {
        // A favorite still in the group would be a copy of a copy: only the infobase's own node
        // counts.
        const TreeNode* found = FindInfobaseNode(tree, favorite.id);
        if (!found)
            continue;
        auto node = std::make_unique<TreeNode>();
        node->caption = favorite.name;
        node->picture = catalogue::PictureFavorite;
        node->bold = true;
        // A copy, so that setting VERSION below leaves the infobase's own node alone.
        // FindInfobaseNode returns only nodes that have a record, which makes the dereference
        // valid.
        node->record = *found->record;
        node->record->VERSION = QString::number(generation);
        nodes.push_back(std::move(node));
    }
    return nodes;
}

bool FillFavorites(catalogue::DataTree& tree, const ini::IniFile& file, int generation) {
    TreeNode* group = FavoritesGroup(tree);
    if (!group)
        return false;
    // Going from the back keeps the remaining indices valid: three children are removed as 2, 1,
    // 0, and an empty group never enters the body.
    for (std::size_t i = group->children.size(); i-- > 0;)
        group->removeChild(i);
    group->bold = true;
    for (auto& node : MakeFavoriteNodes(tree, ReadFavorites(file), generation)) {
        // The node goes straight into children, so its parent link is set by hand; IsFavoriteNode
        // depends on it.
        node->parent = group;
        group->children.push_back(std::move(node));
    }
    return true;
}

FavoriteChange ToggleFavorite(ini::IniFile& file, const TreeNode* node) {
    // A top-level node ends here as None, whereas AddFavorite called directly with the same node
    // and its record answers IsGroup.
    if (!node || node->level() < 1 || !node->record)
        return FavoriteChange::None;
    if (node->picture == catalogue::PictureFavorite) {
        file.writeBool(node->record->DBID, QString::fromLatin1(kFavoritesKey), false);
        return FavoriteChange::Removed;
    }
    return AddFavorite(file, node);
}

FavoriteChange AddFavorite(ini::IniFile& file, const TreeNode* node) {
    if (!node || !node->record)
        return FavoriteChange::None;
    // A blank CONNECT marks a group, and the removed-configurations group is known by its own
    // CONNECT value.
    if (node->level() < 1 || settings::IsBlank(node->record->CONNECT) ||
        node->record->CONNECT == QLatin1String(catalogue::kRemovedGroupConnect))
        return FavoriteChange::IsGroup;
    // A removed configuration is only a cache folder left behind: there is nothing to start.
    if (catalogue::IsRemovedConfiguration(*node->record))
        return FavoriteChange::IsRemoved;
    const QString& id = node->record->DBID;
    file.writeBool(id, QString::fromLatin1(kFavoritesKey), true);
    file.writeString(id, QString::fromLatin1(kFavoritesNameKey), node->caption);
    return FavoriteChange::Added;
}

FavoriteChange RemoveFavorite(ini::IniFile& file, const QString& id) {
    // Without this check an ID that is no favorite would get a 0 written and be reported as
    // Removed.
    if (!IsStoredFavorite(file, id))
        return FavoriteChange::None;
    file.writeBool(id, QString::fromLatin1(kFavoritesKey), false);
    return FavoriteChange::Removed;
}

TreeNode* FindInfobaseNode(catalogue::DataTree& tree, const QString& id) {
    TreeNode* found = nullptr;
    tree.forEach([&](TreeNode& node) {
        // A favorite node carries a copy of the record with the same DBID, so the ID alone cannot
        // tell it from the infobase's own node.
        if (node.record && node.record->DBID == id && !IsFavoriteNode(node)) {
            found = &node;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace velmora::favorites
