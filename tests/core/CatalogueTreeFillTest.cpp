/*
 * Runs TreeFill on list files, settings files and data folders laid out in a sandbox, and checks
 * the tree that comes out: grouping, sorting, pictures, sizes, counts and captions. Fixture writes
 * the list and fills from it in one step, so whatever else a case needs on disk, such as a lock
 * file, a settings section or a cache file, must be in place before fill() is called. Cache sizes
 * are either measured during the fill or left pending and measured afterwards, and both ways must
 * agree. The remaining cases feed in damaged or hostile-looking lists, where the fill has to stay
 * bounded and report an error or warning as needed.
 */
#include "core/catalogue/CacheSizeWalks.h"
#include "core/catalogue/TreeFill.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace velmora::catalogue;
using velmora::test::Sandbox;

namespace {

const QString kGuidA = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kGuidB = "bbbbbbbb-0000-0000-0000-000000000002";
const QString kGuidC = "cccccccc-0000-0000-0000-000000000003";
// Used as the ID of a data folder that no list entry names, except in the grouping test, where it
// is just a fourth listed ID.
const QString kOrphan = "dddddddd-0000-0000-0000-000000000004";

// Gives one complete section ending in a line end, so sections can be joined with "+". An empty
// connect makes it a group, and Version is written only when given. OrderInList is 0 throughout,
// so the order expected in the trees comes from the captions.
QByteArray section(const QString& name, const QString& connect, const QString& id,
                   const QString& folder, const QString& version = {}) {
    QString s = "[" + name + "]\r\nConnect=" + connect + "\r\nID=" + id +
                "\r\nOrderInList=0\r\n"
                "Folder=" +
                folder + "\r\n";
    if (!version.isEmpty())
        s += "Version=" + version + "\r\n";
    return s.toUtf8();
}

QString fileConnect(const QString& folder) {
    return "File=\"" + folder + "\";";
}

// Owns the sandbox for the length of a test. A later fill() overwrites the same list file, while
// settings and cache folders made earlier stay, which lets a test fill repeatedly under changed
// conditions.
struct Fixture {
    Sandbox box;
    QString list;
    FillResult fill(int generation, const QByteArray& listBytes, bool showDel = false,
                    bool sizes = true) {
        // The list goes to this one path whatever the generation; FillOptions::generation decides
        // which entries are used.
        list = box.writeFile("~/.1C/1cestart/ibases.v8i", "\xEF\xBB\xBF" + listBytes);
        FillOptions o;
        o.generation = generation;
        o.listFile = list;
        // The settings file is named here but not created; a test that needs one writes it before
        // filling.
        o.infobaseSettingsFile =
            box.path("~/.config/1CVelmora/ibases" + QString::number(generation) + ".ini");
        o.showDelConfigs = showDel;
        o.measureCacheSizes = sizes;
        return TreeFill(o);
    }
    // Creates the folder and returns its path. Generation 83 uses "1cv8" without the last digit,
    // others use their number, as in "1cv82". Tests call it again for the same ID to put more
    // files inside.
    QString cacheDir(const QString& id, int generation = 83) {
        const QString g = generation == 83 ? "1cv8" : "1cv" + QString::number(generation);
        return box.makeDir("~/.1cv8/1C/" + g + "/" + id);
    }
};

// Lists direct children in tree order, without descending.
QStringList captions(const TreeNode& node) {
    QStringList out;
    for (const auto& c : node.children)
        out << c->caption;
    return out;
}

} // namespace

TEST(CatalogueTreeFill, EntriesOfAnotherGenerationLeaveOnlyFavorites) {
    Fixture f;
    const FillResult r = f.fill(83, section("A", fileConnect("/x"), kGuidA, "/", "8.2.19.130"));
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_EQ(captions(r.tree.root()), QStringList{"[Избранное]"});
    EXPECT_TRUE(r.tree.topLevel()[0]->bold);
    EXPECT_EQ(r.tree.topLevel()[0]->picture, PictureFavorites);
    EXPECT_EQ(r.tabCaption, "1C:v8.3 (0)");
    const FillResult r82 = f.fill(82, section("A", fileConnect("/x"), kGuidA, "/", "8.2.19.130"));
    EXPECT_EQ(r82.tabCaption, "1C:v8.2 (1)");
}

TEST(CatalogueTreeFill, GroupsHoldTheirMembersAndEmptyGroupsGo) {
    Fixture f;
    // "Пустая" has no members and goes, "Сирота" names a group that does not exist and is not
    // shown, and the section without an ID line has no values to place. That leaves three
    // infobases, which is the expected count.
    const FillResult r =
        f.fill(83, section("Отдел", "", "g1", "/") + section("Пустая", "", "g2", "/") +
                       section("Зарплата", "Srvr=\"s\";Ref=\"z\";", kGuidB, "/Отдел") +
                       section("Бухгалтерия", "Srvr=\"s\";Ref=\"b\";", kGuidA, "/Отдел") +
                       section("Сирота", "Srvr=\"s\";Ref=\"o\";", kGuidC, "/Нет такой") +
                       section("Склад", "Srvr=\"s\";Ref=\"w\";", kOrphan, "/") +
                       "[Без ID]\r\nConnect=Srvr=\"s\";\r\nFolder=/\r\n");
    ASSERT_EQ(captions(r.tree.root()), (QStringList{"[Избранное]", "Информационные базы (83)"}));
    const TreeNode& listRoot = *r.tree.topLevel()[1];
    EXPECT_EQ(listRoot.picture, PictureGroup);
    EXPECT_FALSE(listRoot.record.has_value());
    ASSERT_EQ(captions(listRoot), (QStringList{"Отдел", "Склад"}));
    const TreeNode& group = *listRoot.children[0];
    EXPECT_EQ(captions(group), (QStringList{"Бухгалтерия", "Зарплата"})); // sorted
    EXPECT_EQ(group.record->DBFolder, "/");
    // Groups carry -1 as their base size, as does an infobase whose database file was not looked
    // at.
    EXPECT_EQ(group.record->BASESIZE, -1);
    EXPECT_EQ(group.children[0]->record->DBFolder, "/Отдел");
    EXPECT_EQ(r.count, 3);
    EXPECT_EQ(r.tabCaption, "1C:v8.3 (3)");
}

TEST(CatalogueTreeFill, GroupsAreFilledToDepthSeven) {
    Fixture f;
    QByteArray list;
    QString path;
    // On the first pass path is empty, so G1 lies in "/" and path becomes "/G1". On the second, G2
    // lies in "/G1" and path becomes "/G1/G2", and so on to eight levels.
    for (int level = 1; level <= 8; ++level) {
        const QString name = "G" + QString::number(level);
        list += section(name, "", "g" + QString::number(level), path.isEmpty() ? "/" : path);
        path += "/" + name;
        // An infobase inside every group: the one inside G7 (seven deep) shows, inside G8 not.
        list += section("Base" + QString::number(level), "Srvr=\"s\";",
                        "id" + QString::number(level), path);
    }
    const FillResult r = f.fill(83, list);
    // Counts Base1 to Base7; groups are not part of the number.
    EXPECT_EQ(r.count, 7);
    const TreeNode* node = r.tree.topLevel()[1]->children[0].get();
    for (int level = 1; level <= 7; ++level) {
        EXPECT_EQ(node->caption, "G" + QString::number(level));
        // Inside G7 only its infobase is left: the empty G8 was never filled and is removed.
        ASSERT_EQ(node->children.size(), level < 7 ? 2u : 1u) << level;
        EXPECT_EQ(node->children[0]->caption, "Base" + QString::number(level));
        node = node->children.back().get(); // "G.." sorts after "Base.."
    }
}

TEST(CatalogueTreeFill, StatusPicturesVersionSuffixAndSortByNewCaption) {
    Fixture f;
    const QString present = f.box.makeDir("bases/present");
    f.box.writeFile("bases/present/1Cv8.1CD", QByteArray(3000, 'x'));
    // A lock file in the data folder marks the infobase as in use, and this takes precedence over
    // its missing database folder.
    f.box.writeFile(f.cacheDir(kGuidC) + "/1Cv8.lck", "");
    f.box.writeFile("~/.config/1CVelmora/ibases83.ini",
                    "\xEF\xBB\xBF[" + kGuidA.toUpper().toUtf8() + "]\r\nVersion=3.0.34.12\r\n");
    const FillResult r =
        f.fill(83, section("Б", fileConnect(present), kGuidA, "/") +
                       section("Бб", fileConnect(f.box.path("bases/gone")), kGuidB, "/") +
                       section("В", fileConnect(f.box.path("bases/gone")), kGuidC, "/") +
                       section("Г", "file=\"" + present + "\";", "idg", "/"));
    const TreeNode& listRoot = *r.tree.topLevel()[1];
    ASSERT_EQ(captions(listRoot), (QStringList{"Б [3.0.34.12]", "Бб", "В", "Г"}));
    EXPECT_EQ(listRoot.children[0]->picture, PictureInfobase);
    EXPECT_EQ(listRoot.children[0]->record->BASESIZE, 3000);
    EXPECT_EQ(listRoot.children[1]->picture, PictureFolderMissing);
    EXPECT_EQ(listRoot.children[2]->picture, PictureInUse);
    // "file=" in lower case is no file infobase.
    EXPECT_EQ(listRoot.children[3]->picture, PictureInfobase);
    // The folder does exist and holds a database file, but it is not consulted, so size and date
    // stay unset.
    EXPECT_EQ(listRoot.children[3]->record->BASESIZE, -1);
    EXPECT_TRUE(listRoot.children[3]->record->LASTDATE.date().year() <= 1899);
    // The date of the database file is the last run when no stamp exists.
    EXPECT_EQ(listRoot.children[0]->record->LASTDATE.date(), QDate::currentDate());
    for (const auto& c : listRoot.children)
        EXPECT_FALSE(c->bold);
}

TEST(CatalogueTreeFill, RemovedConfigurationsOnlyWhenAskedAndPresent) {
    Fixture f;
    const QByteArray list = section("A", "Srvr=\"s\";", kGuidA, "/");
    // None of these four folders may be shown as a removed configuration: one belongs to a listed
    // ID, one has the all-zero ID, and the other two have names that are not IDs.
    f.cacheDir(kGuidA);
    f.cacheDir("00000000-0000-0000-0000-000000000000");
    f.cacheDir("1CEStart");
    f.cacheDir(QString(30, 'x'));
    EXPECT_EQ(f.fill(83, list, true).tree.topLevel().size(), 2u); // nothing to show

    // The file lies in a subfolder, so the 1234 bytes are found only if the walk descends.
    f.box.writeFile(f.cacheDir(kOrphan) + "/sub/file.bin", QByteArray(1234, 'x'));
    EXPECT_EQ(f.fill(83, list, false).tree.topLevel().size(), 2u); // setting off

    const FillResult r = f.fill(83, list, true);
    ASSERT_EQ(captions(r.tree.root()),
              (QStringList{"[Избранное]", "[Удаленные конфигурации]", "Информационные базы (83)"}));
    const TreeNode& removed = *r.tree.topLevel()[1];
    EXPECT_TRUE(removed.bold);
    EXPECT_EQ(removed.picture, PictureRemovedGroup);
    // The group gets a record with fixed placeholder values, unlike the list root, which has no
    // record.
    EXPECT_EQ(removed.record->DBID, "0-0-0-0-0");
    EXPECT_EQ(removed.record->CONNECT, "removed");
    EXPECT_EQ(removed.record->VERSION, "x.x");
    ASSERT_EQ(captions(removed), QStringList{kOrphan});
    const TreeNode& orphan = *removed.children[0];
    EXPECT_FALSE(orphan.bold);
    EXPECT_EQ(orphan.picture, PictureInfobase);
    EXPECT_EQ(orphan.record->CONNECT, "Конфигурация была удалена");
    EXPECT_EQ(orphan.record->CASHESIZE, 1234);
    // Just the listed "A" counts; the removed configuration is shown but not added.
    EXPECT_EQ(r.count, 1);
}

TEST(CatalogueTreeFill, IdsThatAreNotPlainNamesNeverLeadOutOfTheDataFolder) {
    Fixture f;
    // Joined to the data folder ~/.1cv8/1C/1cv8, the ID "../outside" would lead here and report
    // 5000 bytes, and "../1cv8/x" would reach the lock file below and turn the picture to in use.
    // Sizes of 0 and the plain picture show that neither path was followed.
    f.box.writeFile("~/.1cv8/1C/outside/big.bin", QByteArray(5000, 'x'));
    f.box.writeFile("~/.1cv8/1C/1cv8/x/1Cv8.lck", "");
    const FillResult r = f.fill(83, section("A", "Srvr=\"s\";", "../outside", "/") +
                                        section("B", "Srvr=\"s\";", "../1cv8/x", "/") +
                                        section("C", "Srvr=\"s\";", "/etc", "/"));
    const TreeNode& listRoot = *r.tree.topLevel()[1];
    ASSERT_EQ(listRoot.children.size(), 3u);
    for (const auto& c : listRoot.children) {
        EXPECT_EQ(c->record->CASHESIZE, 0) << c->caption.toStdString();
        EXPECT_EQ(c->picture, PictureInfobase) << c->caption.toStdString();
    }
    EXPECT_FALSE(r.warnings.isEmpty());
}

TEST(CatalogueTreeFill, CacheSizesNowOrLater) {
    Fixture f;
    f.box.writeFile(f.cacheDir(kGuidA) + "/a/b/c.bin", QByteArray(700, 'x'));
    f.box.writeFile(f.cacheDir(kGuidA) + "/d.bin", QByteArray(300, 'x'));
    // Both entries have the same ID and so share one data folder; each is to show its full 700 +
    // 300 = 1000 bytes.
    const QByteArray list =
        section("A", "Srvr=\"s\";", kGuidA, "/") + section("A2", "Srvr=\"s\";", kGuidA, "/");
    const FillResult now = f.fill(83, list);
    EXPECT_EQ(now.tree.topLevel()[1]->children[0]->record->CASHESIZE, 1000);
    EXPECT_TRUE(now.pendingSizes.empty());
    EXPECT_EQ(now.count, 2); // duplicate IDs: both shown, and the user is told
    EXPECT_TRUE(now.warnings.join("\n").contains(kGuidA));

    // With measuring off the sizes stay 0 and each node is queued in pendingSizes.
    // MeasurePendingSizes then writes the results into the nodes of the same FillResult.
    FillResult later = f.fill(83, list, false, false);
    EXPECT_EQ(later.tree.topLevel()[1]->children[0]->record->CASHESIZE, 0);
    ASSERT_EQ(later.pendingSizes.size(), 2u);
    MeasurePendingSizes(later);
    EXPECT_EQ(later.tree.topLevel()[1]->children[1]->record->CASHESIZE, 1000);
}

// Walks started as the list is read (and the rest started after the fill) give every node,
// the favorite's copy included, the size a fill that measures gives it; a list read beforehand
// is used as it was read.
TEST(CatalogueTreeFill, SizesFromWalksStartedEarlyAndAListReadBeforehand) {
    Fixture f;
    f.box.writeFile(f.cacheDir(kGuidA) + "/a/b/c.bin", QByteArray(700, 'x'));
    f.box.writeFile(f.cacheDir(kGuidB) + "/d.bin", QByteArray(30, 'x'));
    f.box.writeFile(f.cacheDir(kOrphan) + "/e.bin", QByteArray(5, 'x'));
    f.box.writeFile("~/.config/1CVelmora/ibases83.ini",
                    "[" + kGuidB.toUtf8() + "]\r\nFavorites=1\r\nFavoritesName=Fav\r\n");
    const QByteArray list = section("A", "Srvr=\"s\";", kGuidA, "/") +
                            section("B", "Srvr=\"s\";", kGuidB, "/") +
                            section("C", "Srvr=\"s\";", kGuidC, "/");
    const FillResult plain = f.fill(83, list, true);

    // Nodes without a record, the favorites group and the list root, are skipped. The group of
    // removed configurations has one and therefore appears with 0. Returning true lets forEach go
    // on to the next node.
    auto sizes = [](const FillResult& r) {
        QStringList out;
        r.tree.forEach([&](const TreeNode& node) {
            if (node.record)
                out << node.caption + "=" + QString::number(node.record->CASHESIZE);
            return true;
        });
        return out;
    };
    // Records in tree order: the favorite, the removed configurations, the list.
    const QStringList expected = {
        "Fav=30", "[Удаленные конфигурации]=0", kOrphan + "=5", "A=700", "B=30", "C=0"};
    EXPECT_EQ(sizes(plain), expected);

    FillOptions o;
    o.generation = 83;
    o.listFile = f.list;
    o.infobaseSettingsFile = f.box.path("~/.config/1CVelmora/ibases83.ini");
    o.showDelConfigs = true;
    o.measureCacheSizes = false;
    // FillOptions holds a plain pointer to the walks, so they must outlive the fill and the
    // measuring that follows.
    CacheSizeWalks walks;
    o.sizeWalks = &walks;
    FillResult early = TreeFill(o);
    // Walks are looked up by the folder's path in the file system's encoding, not by the ID.
    auto native = [&](const QString& id) {
        return QFile::encodeName(f.box.path("~/.1cv8/1C/1cv8/" + id));
    };
    // The fill starts walks for IDs it meets in the list. The orphan's folder is named by no
    // entry, so its walk begins only with StartPendingSizes.
    EXPECT_TRUE(walks.started(native(kGuidA)));
    EXPECT_FALSE(walks.started(native(kOrphan))) << "not listed";
    StartPendingSizes(early, walks);
    EXPECT_TRUE(walks.started(native(kOrphan)));
    // Takes the sizes from the given walks and empties the pending list.
    MeasurePendingSizes(early, &walks);
    EXPECT_TRUE(early.pendingSizes.empty());
    EXPECT_EQ(sizes(early), expected);

    // The list as read beforehand, whatever the file says now.
    o.listRead = std::make_shared<const ListReadResult>(ReadListFile(f.list));
    f.box.writeFile("~/.1C/1cestart/ibases.v8i", section("Other", "Srvr=\"s\";", kGuidC, "/"));
    o.measureCacheSizes = true;
    o.sizeWalks = nullptr;
    const FillResult fromRead = TreeFill(o);
    EXPECT_EQ(sizes(fromRead), expected);
}

TEST(CatalogueTreeFill, MissingOrBadListFile) {
    Fixture f;
    FillOptions o;
    o.generation = 81;
    o.listFile = f.box.path("~/.1C/1cv81/ibases.v8i");
    // A missing list is not an error. The tab caption stays empty, yet the list root is kept
    // although it has no children, unlike a list whose entries all belong to another generation.
    const FillResult missing = TreeFill(o);
    EXPECT_FALSE(missing.listFileFound);
    EXPECT_TRUE(missing.error.isEmpty());
    EXPECT_TRUE(missing.tabCaption.isEmpty());
    EXPECT_EQ(captions(missing.tree.root()),
              (QStringList{"[Избранное]", "Информационные базы (81)"}));

    o.listFile = f.box.makeDir("folder.v8i");
    // A folder in place of the file does give an error, and the result still has both top-level
    // nodes to show.
    const FillResult folder = TreeFill(o);
    EXPECT_FALSE(folder.error.isEmpty());
    EXPECT_EQ(folder.tree.topLevel().size(), 2u);
}

TEST(CatalogueTreeFill, RepeatedGroupsCannotExplode) {
    Fixture f;
    QByteArray list;
    QString path = "/";
    // Each of the 20 groups on a level has the same path and so would hold all 20 of the next.
    // Filled in full, that is 20^7 = 1,280,000,000 nodes on the seventh level from a list of 141
    // sections, so the fill must stop with an error.
    for (int level = 1; level <= 7; ++level) {
        for (int copy = 0; copy < 20; ++copy)
            list += section("G", "", "g", path);
        path += path == "/" ? "G" : "/G";
    }
    // Placed in the innermost path, so the chain of groups leads to a member.
    list += section("Base", "Srvr=\"s\";", kGuidA, path);
    const FillResult r = f.fill(83, list);
    EXPECT_FALSE(r.error.isEmpty());
}

// A group with an empty name ("[]", or a lone "[" left by damage) has the path "": its members
// are looked for under "/" like any level-1 group, and the path of a group inside it is
// "" + "/" + name, never the top level again. Before, the copies of the empty group were
// filled from the top level down to the depth limit, and a few of them hit the node limit.
TEST(CatalogueTreeFill, GroupsWithAnEmptyNameFollowThePathRule) {
    struct Case {
        const char* what;
        QByteArray emptyGroups;
    } cases[] = {
        {"\"[]\" headers", section("", "", "e1", "/") + section("", "", "e2", "/") +
                               section("", "", "e3", "/") + section("", "", "e4", "/")},
        {"lone \"[\" headers", "[\r\nConnect=\r\nID=e1\r\nFolder=/\r\n"
                               "[\r\nConnect=\r\nID=e2\r\nFolder=/\r\n"
                               "[ \r\nConnect=\r\nID=e3\r\nFolder=/\r\n"
                               "[\x01\r\nConnect=\r\nID=e4\r\nFolder=/\r\n"},
    };
    for (const Case& c : cases) {
        Fixture f;
        QByteArray list = c.emptyGroups;
        for (int i = 0; i < 10; ++i)
            list +=
                section("Base" + QString::number(i), "Srvr=\"s\";", "b" + QString::number(i), "/");
        // Members are looked up under "/" plus the group's path. An empty group inside another has
        // the path "/", so its members need the Folder "//". Without this entry the inner groups
        // would be empty and removed, and the counts below would not hold.
        list += section("Внутри", "Srvr=\"s\";", kGuidA, "//");
        const FillResult r = f.fill(83, list);
        ASSERT_TRUE(r.error.isEmpty()) << c.what << ": " << r.error.toStdString();
        const TreeNode& listRoot = *r.tree.topLevel()[1];
        // The ten infobases and the four empty-named groups at the top level.
        ASSERT_EQ(listRoot.children.size(), 14u) << c.what;
        // Ten infobases at the top, then in each of the four empty-named groups the same ten again
        // plus one "Внутри" in each of its four inner groups: 10 + 4 * 14 = 66.
        EXPECT_EQ(r.count, 10 + 4 * (10 + 4)) << c.what;
        for (const auto& group : listRoot.children) {
            if (!group->caption.isEmpty())
                continue;
            // Each holds what "/" holds (the path rule); the groups "" inside it have the path
            // "/" and so hold only the member written with the Folder "//".
            QStringList inside = captions(*group);
            ASSERT_EQ(inside.size(), 14) << c.what;
            EXPECT_EQ(inside.count(""), 4) << c.what;
            for (const auto& child : group->children) {
                if (!child->caption.isEmpty())
                    continue;
                EXPECT_EQ(captions(*child), QStringList{"Внутри"}) << c.what;
            }
        }
    }
}

TEST(CatalogueTreeFill, AnEmptyNamedGroupHoldsNoCopyOfItself) {
    Fixture f;
    // No entry has a Folder starting with "//" here, which is what separates this case from the
    // one above: groups nested in the empty-named group have nothing to hold.
    const FillResult r = f.fill(83, "[]\r\nConnect=\r\nID=e\r\nFolder=/\r\n" +
                                        section("Склад", "Srvr=\"s\";", kGuidA, "/") +
                                        section("Отдел", "", "g", "/") +
                                        section("Касса", "Srvr=\"s\";", kGuidB, "/Отдел"));
    ASSERT_TRUE(r.error.isEmpty());
    const TreeNode& listRoot = *r.tree.topLevel()[1];
    ASSERT_EQ(captions(listRoot), (QStringList{"", "Отдел", "Склад"}));
    // Its copy of itself (path "/") and of "Отдел" (path "/Отдел", members under "//Отдел")
    // find no members and are removed as empty groups.
    EXPECT_EQ(captions(*listRoot.children[0]), QStringList{"Склад"});
    EXPECT_EQ(captions(*listRoot.children[1]), QStringList{"Касса"});
}
