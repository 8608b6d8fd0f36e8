/*
 * Checks how favorites travel between the settings ini, where a section per infobase id holds a
 * flag and a name, and the favorites group of the catalogue tree. Most fill tests go through
 * Catalogue, which writes a list and settings files into a sandbox and runs a whole TreeFill,
 * while the rest build an ini and a small tree in memory and call the functions directly. Data
 * runs in both directions: a fill turns stored flags into nodes of the group, and a toggle turns a
 * node back into stored keys. The two meet only through the ini, so a toggle shows in the tree
 * after the next FillFavorites.
 */
#include "core/favorites/Favorites.h"
#include "core/catalogue/TreeFill.h"
#include "core/ini/IniFile.h"
#include "support/CatalogueBuilder.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::favorites;
using catalogue::TreeNode;
using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::Sandbox;

namespace {

const QString kGuidA = "aaaaaaaa-0000-0000-0000-000000000001";
// The letters matter here: the test on case turns this id into upper case, which a guid of digits
// alone would survive unchanged.
const QString kGuidB = "bbbbbbbb-0000-0000-0000-000000000002";
const QString kGuidC = "cccccccc-0000-0000-0000-000000000003";

// A list file and the per-infobase files of 8.2 and 8.3 in a sandbox, filled as the window does.
struct Catalogue {
    Sandbox box;
    QString list;
    // One list is written and serves both generations, so a difference between fill(82) and
    // fill(83) comes from the generation and its settings file, not from the list.
    explicit Catalogue(const CatalogueBuilder& builder) {
        list = builder.write(box, Generation::V83);
    }
    // The name is appended without a separator, so 83 gives ibases83.ini directly behind whatever
    // settingsFolder() returns.
    QString settingsFile(int generation) const {
        return box.settingsFolder() + "ibases" + QString::number(generation) + ".ini";
    }
    void writeSettings(int generation, const QByteArray& text) const {
        // Tests pass plain "\n"; it becomes "\r\n" here and a UTF-8 byte order mark goes in front.
        // Text that already has "\r\n" would end up with a doubled "\r".
        QByteArray crlf = text;
        crlf.replace("\n", "\r\n");
        box.writeFile(settingsFile(generation), "\xEF\xBB\xBF" + crlf);
    }
    // May be called without writeSettings before it, as the refill test does. The favorites group
    // is then there but empty.
    catalogue::FillResult fill(int generation) const {
        catalogue::FillOptions o;
        o.generation = generation;
        o.listFile = list;
        o.infobaseSettingsFile = settingsFile(generation);
        o.measureCacheSizes = false;
        return catalogue::TreeFill(o);
    }
};

// Takes direct children in tree order, so one comparison checks names, number and order together.
QStringList captions(const TreeNode& node) {
    QStringList out;
    for (const auto& child : node.children)
        out << child->caption;
    return out;
}

} // namespace

TEST(Favorites, TheFavoritesFlagReadsAsAnIntegerOtherThanZero) {
    // An empty value and a missing key are separate cases: "" is written to the file, nullptr is
    // not. Both must read as no favorite, as must text that is no number.
    const struct {
        const char* value; // nullptr: no key at all
        bool favorite;
    } cases[] = {{"1", true},   {"0", false}, {"2", true},     {"-1", true},    {"0x10", true},
                 {"да", false}, {"", false},  {"true", false}, {nullptr, false}};
    for (const auto& c : cases) {
        ini::IniFile file;
        // Another key makes sure the section exists, so the nullptr case tests a missing key and
        // not a missing section.
        file.writeString("id", "Other", "x");
        if (c.value)
            file.writeString("id", "Favorites", QString::fromUtf8(c.value));
        EXPECT_EQ(IsStoredFavorite(file, "id"), c.favorite) << (c.value ? c.value : "(missing)");
    }
}

TEST(Favorites, StoredFavoritesComeInFileOrderWithTheirNamesOrTheUnknownName) {
    ini::IniFile file;
    // Section a drops out through its zero flag and d because it has a name but no flag, which
    // leaves b, c and e. Of these c has no name key and e has an empty one.
    file.parse("[b]\r\nFavorites=1\r\nFavoritesName=Склад\r\n"
               "[a]\r\nFavorites=0\r\nFavoritesName=Убранная\r\n"
               "[c]\r\nFavorites=1\r\n"
               "[d]\r\nFavoritesName=Без флага\r\n"
               "[e]\r\nFavorites=1\r\nFavoritesName=\r\n");
    const std::vector<StoredFavorite> favorites = ReadFavorites(file);
    ASSERT_EQ(favorites.size(), 3u);
    EXPECT_EQ(favorites[0].id, "b");
    EXPECT_EQ(favorites[0].name, "Склад");
    EXPECT_EQ(favorites[1].id, "c");
    EXPECT_EQ(favorites[1].name, "<Неизвестный элемент>");
    EXPECT_EQ(favorites[2].id, "e");
    EXPECT_EQ(favorites[2].name, ""); // stored empty: shown empty, not as unknown
}

TEST(Favorites, AFillShowsTheFavoritesOfItsTreeOnly) {
    // The list order is A, B, C while the settings below name C before A, so the captions show
    // which of the two orders the group follows.
    Catalogue c(CatalogueBuilder()
                    .infobase("Бухгалтерия", kGuidA)
                    .server("s", "r")
                    .infobase("Склад", kGuidB)
                    .server("s", "r")
                    .infobase("Зарплата", kGuidC)
                    .file("/nowhere"));
    // C is a favorite, then A; B is not; "gone" is no longer listed.
    c.writeSettings(83, "[" + kGuidC.toUtf8() +
                            "]\nFavorites=1\nFavoritesName=ЗП\n"
                            "[gone]\nFavorites=1\nFavoritesName=Удалена\n"
                            "[" +
                            kGuidA.toUtf8() +
                            "]\nFavorites=1\nVersion=3.0.1\n"
                            "[" +
                            kGuidB.toUtf8() + "]\nFavorites=0\nFavoritesName=Склад\n");
    // The references taken below point into r.tree, so r has to stay alive as long as they are
    // used.
    const catalogue::FillResult r = c.fill(83);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    const TreeNode& group = *r.tree.topLevel()[0];
    EXPECT_EQ(group.caption, "[Избранное]");
    EXPECT_TRUE(group.bold);
    // "gone" carries the flag but has no infobase in the tree and is left out. A has a Version but
    // no FavoritesName, so it gets the placeholder.
    ASSERT_EQ(captions(group), (QStringList{"ЗП", "<Неизвестный элемент>"}));
    const TreeNode& zp = *group.children[0];
    EXPECT_EQ(zp.picture, catalogue::PictureFavorite);
    EXPECT_TRUE(zp.bold);
    EXPECT_EQ(zp.record->DBID, kGuidC);
    EXPECT_EQ(zp.record->CONNECT, "File=\"/nowhere\";");
    EXPECT_EQ(zp.record->VERSION, "83");
    EXPECT_EQ(zp.record->BASESIZE, 0); // copied from the infobase's node
    // A node in the group counts as a favorite, a node below the second top-level entry does not,
    // even though both carry an infobase record.
    EXPECT_TRUE(IsFavoriteNode(zp));
    EXPECT_FALSE(IsFavoriteNode(*r.tree.topLevel()[1]->children[0]));
    // The favorites are no infobases of the list: the count stays.
    EXPECT_EQ(r.tabCaption, "1C:v8.3 (3)");

    // The 8.2 file holds other favorites, even though both trees read one list.
    c.writeSettings(82, "[" + kGuidB.toUtf8() + "]\nFavorites=1\nFavoritesName=Склад 8.2\n");
    // B is switched off in the 83 file and on in the 82 file, so reading the wrong file would show
    // here at once.
    const catalogue::FillResult r82 = c.fill(82);
    EXPECT_EQ(captions(*r82.tree.topLevel()[0]), QStringList{"Склад 8.2"});
    EXPECT_EQ(r82.tree.topLevel()[0]->children[0]->record->VERSION, "82");
}

TEST(Favorites, AnIdThatOnlyDiffersInCaseIsNoFavorite) {
    Catalogue c(CatalogueBuilder().infobase("Склад", kGuidB).server("s", "r"));
    // Flag and name are complete; the case of the id is the one thing that keeps this section from
    // matching.
    c.writeSettings(83, "[" + kGuidB.toUpper().toUtf8() + "]\nFavorites=1\nFavoritesName=Ф\n");
    EXPECT_TRUE(c.fill(83).tree.topLevel()[0]->children.empty());
}

TEST(Favorites, RefillingReplacesTheFavoritesAndATreeWithoutGroupIsLeftAlone) {
    Catalogue c(CatalogueBuilder().infobase("Склад", kGuidB).server("s", "r"));
    catalogue::FillResult r = c.fill(83);
    // From here on the favorites come from this ini in memory and no longer from the sandbox, so
    // each change can be refilled without writing a file.
    ini::IniFile file;
    file.writeBool(kGuidB, "Favorites", true);
    file.writeString(kGuidB, "FavoritesName", "Один");
    ASSERT_TRUE(FillFavorites(r.tree, file, 83));
    // The second call with the same ini must not append: captions would then hold "Один" twice.
    ASSERT_TRUE(FillFavorites(r.tree, file, 83));
    EXPECT_EQ(captions(*r.tree.topLevel()[0]), QStringList{"Один"});
    file.writeBool(kGuidB, "Favorites", false);
    // True means that the group was found, not that it received anything; here it ends up empty.
    ASSERT_TRUE(FillFavorites(r.tree, file, 83));
    EXPECT_TRUE(r.tree.topLevel()[0]->children.empty());

    catalogue::DataTree empty;
    EXPECT_FALSE(FillFavorites(empty, file, 83));
    catalogue::DataTree noGroup;
    // The count of 1 below shows that a missing group is not created on the way.
    noGroup.root().addChild("Информационные базы (83)", catalogue::PictureGroup);
    EXPECT_FALSE(FillFavorites(noGroup, file, 83));
    EXPECT_EQ(noGroup.nodeCount(), 1);
}

TEST(Favorites, ToggleAddsUnderTheCaptionRemovesKeepingTheNameAndRefusesGroups) {
    catalogue::DataTree tree;
    TreeNode* group = tree.root().addChild("[Избранное]", catalogue::PictureFavorites);
    TreeNode* listRoot = tree.root().addChild("Информационные базы (83)", catalogue::PictureGroup);
    TreeNode* folder = listRoot->addChild("Отдел", catalogue::PictureGroup);
    // The folder has a record but an empty CONNECT, while listRoot has no record at all. They are
    // refused with different results, IsGroup and None.
    folder->record = catalogue::TMyRec{};
    TreeNode* base = folder->addChild("Склад [3.0.34.12]", catalogue::PictureInfobase);
    base->record = catalogue::TMyRec{};
    base->record->DBID = kGuidB;
    base->record->CONNECT = "Srvr=\"s\";Ref=\"w\";";

    ini::IniFile file;
    EXPECT_EQ(ToggleFavorite(file, nullptr), FavoriteChange::None);
    EXPECT_EQ(ToggleFavorite(file, listRoot), FavoriteChange::None); // top level
    EXPECT_EQ(ToggleFavorite(file, folder), FavoriteChange::IsGroup);
    // A refused toggle must not even leave an empty section behind.
    EXPECT_TRUE(file.sections().isEmpty());

    EXPECT_EQ(ToggleFavorite(file, base), FavoriteChange::Added);
    EXPECT_EQ(file.readString(kGuidB, "Favorites"), "1");
    EXPECT_EQ(file.readString(kGuidB, "FavoritesName"), "Склад [3.0.34.12]");

    // The group's node has to exist before it can be toggled further down; the fill finds base by
    // its DBID.
    ASSERT_TRUE(FillFavorites(tree, file, 83));
    ASSERT_EQ(group->children.size(), 1u);
    // A later change of the version does not rename the favorite.
    base->caption = "Склад [3.0.35.1]";
    ASSERT_TRUE(FillFavorites(tree, file, 83));
    EXPECT_EQ(group->children[0]->caption, "Склад [3.0.34.12]");

    // Toggling the node inside the group works like toggling the infobase itself, since both carry
    // the same DBID. The tree is not refilled here, so the node stays in place and only the ini
    // changes.
    EXPECT_EQ(ToggleFavorite(file, group->children[0].get()), FavoriteChange::Removed);
    // Removing writes 0 instead of deleting the key, and the name stays beside it.
    EXPECT_EQ(file.readString(kGuidB, "Favorites"), "0");
    EXPECT_EQ(file.readString(kGuidB, "FavoritesName"), "Склад [3.0.34.12]");
    // Adding again takes the current caption.
    EXPECT_EQ(ToggleFavorite(file, base), FavoriteChange::Added);
    EXPECT_EQ(file.readString(kGuidB, "FavoritesName"), "Склад [3.0.35.1]");
}

TEST(Favorites, RemovedConfigurationsAndTheirGroupAreNeverAdded) {
    catalogue::DataTree tree;
    tree.root().addChild("[Избранное]", catalogue::PictureFavorites);
    TreeNode* removedGroup = tree.root().addChild(QString::fromUtf8(catalogue::kRemovedCaption),
                                                  catalogue::PictureRemovedGroup);
    removedGroup->record = catalogue::TMyRec{};
    removedGroup->record->DBID = QString::fromUtf8(catalogue::kRemovedGroupId);
    removedGroup->record->CONNECT = QString::fromUtf8(catalogue::kRemovedGroupConnect);
    TreeNode* removed = removedGroup->addChild("Удаленная", catalogue::PictureInfobase);
    removed->record = catalogue::TMyRec{};
    removed->record->DBID = kGuidC;
    removed->record->CONNECT = QString::fromUtf8(catalogue::kRemovedConfigConnect);
    removed->record->VERSION = QString::fromUtf8(catalogue::kRemovedVersion);

    ini::IniFile file;
    // The group sits at top level, where a toggle gives None, but a direct AddFavorite reports
    // IsGroup. The configuration below it is recognised as removed by both.
    const struct {
        const TreeNode* node;
        FavoriteChange toggled;
        FavoriteChange added;
    } cases[] = {
        {removedGroup, FavoriteChange::None, FavoriteChange::IsGroup},
        {removed, FavoriteChange::IsRemoved, FavoriteChange::IsRemoved},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToggleFavorite(file, c.node), c.toggled) << c.node->caption.toStdString();
        EXPECT_EQ(AddFavorite(file, c.node), c.added) << c.node->caption.toStdString();
    }
    EXPECT_TRUE(file.sections().isEmpty()) << "nothing written";
}

TEST(Favorites, RemovingWorksFromTheStoredKeysAlone) {
    ini::IniFile file;
    file.writeBool(kGuidA, "Favorites", true);
    file.writeString(kGuidA, "FavoritesName", "Ушедшая");
    // No tree is involved, so a favorite whose infobase has left the list can still be removed.
    // The repeat finds the flag at 0 and reports None.
    EXPECT_EQ(RemoveFavorite(file, kGuidA), FavoriteChange::Removed);
    EXPECT_EQ(file.readString(kGuidA, "Favorites"), "0");
    EXPECT_EQ(file.readString(kGuidA, "FavoritesName"), "Ушедшая");
    EXPECT_EQ(RemoveFavorite(file, kGuidA), FavoriteChange::None);
}
