// The catalogue builder the tests share: the bytes it writes and that the program reads them as
// the list the test meant.
#include "support/CatalogueBuilder.h"
#include "core/catalogue/TreeFill.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

using velmora::test::CatalogueBuilder;
using velmora::test::Generation;
using velmora::test::Sandbox;

// A call such as file(), folder() or line() applies to the entry begun just before it. The
// expected bytes show the defaults: a group still writes an empty Connect line, "Склад" was given
// no folder and so gets "/", and the extra Version line follows Folder.
TEST(CatalogueBuilder, WritesSectionsInThePlatformsOrder) {
    const CatalogueBuilder list = CatalogueBuilder()
                                      .group("Отдел", "g")
                                      .infobase("Бух", "a")
                                      .file("/b/acc")
                                      .folder("/Отдел")
                                      .line("Version", "8.3")
                                      .infobase("Склад", "b")
                                      .server("s", "r");
    EXPECT_EQ(list.bytes(), "[Отдел]\r\nConnect=\r\nID=g\r\nFolder=/\r\n"
                            "[Бух]\r\nConnect=File=\"/b/acc\";\r\nID=a\r\nFolder=/Отдел\r\n"
                            "Version=8.3\r\n"
                            "[Склад]\r\nConnect=Srvr=\"s\";Ref=\"r\";\r\nID=b\r\nFolder=/\r\n");
    // Without file() or server() an infobase has no Connect line at all, unlike a group. lf()
    // turns the line ends into a bare "\n" and bom() puts three bytes in front.
    EXPECT_EQ(CatalogueBuilder().bom().lf().infobase("Без связи", "x").bytes(),
              "\xEF\xBB\xBF[Без связи]\nID=x\nFolder=/\n");
    // With no setting() call there is nothing to write, not even a byte order mark.
    EXPECT_TRUE(list.settingsBytes().isEmpty());
}

TEST(CatalogueBuilder, PutsEachGenerationsListAndSettingsWhereTheProgramReadsThem) {
    Sandbox box;
    const QString list81 = CatalogueBuilder()
                               .infobase("Старая", "o")
                               .server("s", "old")
                               .setting("Favorites", "1")
                               .write(box, Generation::V81);
    EXPECT_EQ(list81, box.path("~/.1C/1cv81/ibases.v8i"));
    // The section is named by the infobase's ID, not its caption, and the mark is there although
    // bom() was not called.
    EXPECT_EQ(box.readFile(box.settingsFolder() + "ibases81.ini"),
              "\xEF\xBB\xBF[o]\r\nFavorites=1\r\n");

    const QString list83 = CatalogueBuilder()
                               .group("Отдел", "g")
                               .infobase("Бух", "a")
                               .file("/b/acc")
                               .folder("/Отдел")
                               .setting("Favorites", "1")
                               .setting("FavoritesName", "Главная")
                               .write(box, Generation::V83);
    EXPECT_EQ(list83, box.path("~/.1C/1cestart/ibases.v8i"));
    EXPECT_FALSE(QFile::exists(box.settingsFolder() + "ibases82.ini"));

    // Reading the files back through TreeFill checks that the builder's bytes mean to the program
    // what the calls say.
    velmora::catalogue::FillOptions o;
    o.generation = 83;
    o.listFile = list83;
    o.infobaseSettingsFile = box.settingsFolder() + "ibases83.ini";
    o.measureCacheSizes = false;
    const velmora::catalogue::FillResult r = velmora::catalogue::TreeFill(o);
    ASSERT_TRUE(r.error.isEmpty()) << r.error.toStdString();
    // The favorites group first, then the list's root with the group and the infobase in it.
    const auto& top = r.tree.topLevel();
    // The size checks are ASSERTs because the lines after them index into the vectors.
    ASSERT_EQ(top.size(), 2u);
    ASSERT_EQ(top[0]->children.size(), 1u);
    // The favorite is captioned by FavoritesName, while the same infobase keeps "Бух" in the list.
    EXPECT_EQ(top[0]->children[0]->caption, "Главная");
    ASSERT_EQ(top[1]->children.size(), 1u);
    const velmora::catalogue::TreeNode& group = *top[1]->children[0];
    EXPECT_EQ(group.caption, "Отдел");
    ASSERT_EQ(group.children.size(), 1u);
    EXPECT_EQ(group.children[0]->caption, "Бух");
    EXPECT_EQ(group.children[0]->record->CONNECT, "File=\"/b/acc\";");
}
