// An infobase ID comes from a list file that anyone may have written. Every place that turns an ID
// into a path must refuse one that is not a plain name, whatever the files such a path would reach.
#include "core/cache/CacheFolder.h"
#include "core/cache/DataFolders.h"
#include "core/cache/Locks.h"
#include "core/catalogue/TreeFill.h"
#include "core/params/InfobaseParams.h"
#include "support/CatalogueBuilder.h"
#include "support/PipeWatchdog.h"
#include "support/Sandbox.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using velmora::test::Sandbox;

namespace {

const char* const kHostileIds[] = {"../../..", "/etc", "a/b", ".", "..", ""};

class HostileId : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        // What a path made of the ID would reach: a user name and a lock marker the attacker
        // chose. Each stays inside the sandbox.
        box.makeDir("~/.1cv8/1C/1cv8");
        planted = QDir::cleanPath(box.path("~/.1cv8/1C/1cv8/") + QString::fromUtf8(GetParam()));
        box.writeFile(planted + "/def.usr", "\xEF\xBB\xBF{\"Злоумышленник\"}\r\n");
        box.writeFile(planted + "/1Cv8.lck", "");
    }
    QString id() const { return QString::fromUtf8(GetParam()); }
    Sandbox box;
    QString planted;
};

TEST_P(HostileId, NamesNoFolder) {
    EXPECT_EQ(velmora::cache::GetCacheFolder(83, velmora::cache::kRoamingCache, id()), "");
    EXPECT_EQ(velmora::cache::GetCacheFolder(83, velmora::cache::kLocalCache, id()), "");
    EXPECT_EQ(velmora::cache::LockFileName(id(), 83), "");
    // Clearing: the ID names no folder to delete.
    EXPECT_FALSE(velmora::cache::CacheFolder::ofListedId(
                     velmora::cache::GetV8UserDataFolder(83, velmora::cache::kRoamingCache), id())
                     .isValid());
}

TEST_P(HostileId, FindsNoLockAndRemovesNone) {
    EXPECT_FALSE(velmora::cache::HasLockFile(id(), 83));
    EXPECT_FALSE(velmora::cache::IsInfobaseLocked(id(), 83));
    EXPECT_TRUE(QFileInfo::exists(planted + "/1Cv8.lck"));
}

TEST_P(HostileId, ReadsNoLastUserAndStoresNone) {
    EXPECT_EQ(velmora::params::GetLastUserName(id(), 83), "");
    const velmora::params::InfobaseParams p = velmora::params::ReadInfobaseParams(id(), 83);
    EXPECT_EQ(p[velmora::params::PUserName], "");
    EXPECT_FALSE(QFileInfo::exists(box.settingsFolder() + "ibases83.ini"));
}

TEST_P(HostileId, GivesNoCacheSizeOrStateInTheTree) {
    box.writeFile(planted + "/cache.bin", QByteArray(5000, 'x'));
    velmora::catalogue::FillOptions o;
    o.generation = 83;
    o.listFile = velmora::test::CatalogueBuilder()
                     .infobase("Злая", QString::fromUtf8(GetParam()))
                     .server("s", "r")
                     .write(box, velmora::test::Generation::V83);
    o.infobaseSettingsFile = box.settingsFolder() + "ibases83.ini";
    o.measureCacheSizes = true;
    const velmora::catalogue::FillResult r = velmora::catalogue::TreeFill(o);
    const velmora::catalogue::TreeNode& listRoot = *r.tree.topLevel()[1];
    ASSERT_EQ(listRoot.children.size(), 1u);
    EXPECT_EQ(listRoot.children[0]->record->CASHESIZE, 0);
    EXPECT_EQ(listRoot.children[0]->picture, velmora::catalogue::PictureInfobase);
    EXPECT_TRUE(QFileInfo::exists(planted + "/1Cv8.lck"));
}

INSTANTIATE_TEST_SUITE_P(Ids, HostileId, ::testing::ValuesIn(kHostileIds), [](const auto& info) {
    std::string name;
    for (const char c : std::string(info.param))
        name += c == '.' ? "Dot" : c == '/' ? "Slash" : std::string(1, c);
    return name.empty() ? std::string("Empty") : name;
});

#ifndef Q_OS_WIN // named pipes in the file system are Linux's
TEST(LastUser, ANamedPipeInPlaceOfDefUsrDoesNotHoldTheLookUp) {
    Sandbox box;
    const QString id = "4b3bd3d6-9b6e-4b6f-8b8c-0123456789ab";
    box.makeDir("~/.1cv8/1C/1cv8/" + id);
    velmora::test::PipeWatchdog pipe(box.path("~/.1cv8/1C/1cv8/" + id + "/def.usr"));
    ASSERT_TRUE(pipe.made());
    EXPECT_EQ(velmora::params::GetLastUserName(id, 83), "");
    pipe.finish();
    EXPECT_FALSE(pipe.rescued()) << "the look-up waited for a writer";
}
#endif

} // namespace
