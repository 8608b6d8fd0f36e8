/*
 * Compares catalogue fills made ahead by TreePrefill with the same fills made directly by
 * TreeFill, and checks when a prepared fill must be withheld. A Fixture lays out a sandbox with an
 * infobase list, settings and cache folders, and its options go both to the TreePrefill
 * constructor and later to take. A result counts as equal when dump turns both into the same text.
 * The remaining tests change options or files between the fill and take, drop a prefill untaken,
 * or put a pipe where the list should be.
 */
#include "core/catalogue/TreePrefill.h"
#include "support/CatalogueBuilder.h"
#include "support/PipeWatchdog.h"
#include "support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

#include <functional>

using namespace velmora::catalogue;
using velmora::test::CatalogueBuilder;
using velmora::test::Sandbox;

namespace {

// The fixture lists kGuidA and kGuidB as infobases, while kOrphan has a cache folder but no list
// entry, which is what brings up the removed configurations group.
const QString kGuidA = "aaaaaaaa-0000-0000-0000-000000000001";
const QString kGuidB = "bbbbbbbb-0000-0000-0000-000000000002";
const QString kOrphan = "dddddddd-0000-0000-0000-000000000004";

// Everything a fill hands to the window, one line per node in tree order.
QStringList dump(const FillResult& r) {
    // Error and warnings are part of the first line, so two fills with equal trees but different
    // complaints still compare as different.
    QStringList out{QString("found=%1 count=%2 caption=%3 error=%4 warnings=%5")
                        .arg(r.listFileFound)
                        .arg(r.count)
                        .arg(r.tabCaption, r.error, r.warnings.join('|'))};
    // A lambda has no name for itself inside its body, so walk receives itself as self. The root
    // is not printed, and one leading space per level makes a node under the wrong parent change
    // the text.
    const auto walk = [&](const auto& self, const TreeNode& node, int depth) -> void {
        for (const auto& child : node.children) {
            QString line = QString(depth, ' ') + child->caption +
                           QString(" p%1 b%2").arg(child->picture).arg(child->bold);
            if (const auto& rec = child->record)
                line += QString(" %1|%2|%3|%4|%5|%6|%7")
                            .arg(rec->DBFolder, rec->DBID, rec->CONNECT, rec->VERSION)
                            .arg(rec->BASESIZE)
                            .arg(rec->LASTDATE.toString(Qt::ISODateWithMs))
                            .arg(QString::fromUtf8(rec->FOLDERNAME));
            out << line;
            self(self, *child, depth + 1);
        }
    };
    walk(walk, r.tree.root(), 0);
    // The requests are listed in their stored order, so a different order fails the comparison
    // too. They point at nodes of r's tree, which must still be alive here.
    for (const CacheSizeRequest& request : r.pendingSizes)
        out << "size " + request.node->caption + " " + request.folder;
    return out;
}

// A fresh sandbox per test. Settings exist for generation 83 alone, so fills for 82 and 81 run
// with their settings file absent.
struct Fixture {
    Sandbox box;
    QString list;
    Fixture() {
        const QString present = box.makeDir("bases/present");
        box.writeFile("bases/present/1Cv8.1CD", QByteArray(3000, 'x'));
        box.writeFile(box.makeDir("~/.1cv8/1C/1cv8/" + kGuidB) + "/1Cv8.lck", "");
        box.writeFile(box.makeDir("~/.1cv8/1C/1cv8/" + kOrphan) + "/f.bin", QByteArray(10, 'x'));
        box.writeFile("~/.config/1CVelmora/ibases83.ini",
                      "\xEF\xBB\xBF[" + kGuidA.toUpper().toUtf8() +
                          "]\r\nVersion=3.0.34.12\r\nFavorites=1\r\n");
        list = box.writeFile("~/.1C/1cestart/ibases.v8i", CatalogueBuilder()
                                                              .bom()
                                                              .group("Отдел", "g1")
                                                              .infobase("Склад", kGuidA)
                                                              .file(present)
                                                              .folder("/Отдел")
                                                              .infobase("Бухгалтерия", kGuidB)
                                                              .server("s", "b")
                                                              .infobase("Старая", "old")
                                                              .connect("Srvr=\"s\";")
                                                              .line("Version", "8.2.19.130")
                                                              .bytes());
    }
    // The list is shared by all generations and just the settings path varies, for example
    // ibases82.ini for 82. With measuring off, cache sizes are left as requests in pendingSizes,
    // which dump prints.
    FillOptions options(int generation, bool showDel = true) const {
        FillOptions o;
        o.generation = generation;
        o.listFile = list;
        o.infobaseSettingsFile =
            box.path("~/.config/1CVelmora/ibases" + QString::number(generation) + ".ini");
        o.showDelConfigs = showDel;
        o.measureCacheSizes = false;
        return o;
    }
};

} // namespace

TEST(CatalogueTreePrefill, HandsOutEachFillOnceAsTheWindowWouldHaveReadIt) {
    Fixture f;
    TreePrefill prefill({f.options(83), f.options(82), f.options(81)});
    // Taken out of order: a later fill is waited for as well.
    for (int generation : {82, 83, 81}) {
        const std::optional<FillResult> ready = prefill.take(f.options(generation));
        ASSERT_TRUE(ready.has_value()) << generation;
        // The direct fill runs now, on unchanged files, so any difference comes from preparing the
        // result ahead. The second take below must find nothing, as the result was already handed
        // over.
        EXPECT_EQ(dump(*ready), dump(TreeFill(f.options(generation)))) << generation;
        EXPECT_FALSE(prefill.take(f.options(generation)).has_value()) << generation;
    }
    // The fixture is rich enough for the comparison to mean something.
    const QStringList lines = dump(*TreePrefill({f.options(83)}).take(f.options(83)));
    // Two equally poor trees would also compare equal, so these lines look for the version from
    // the settings, the group made from kOrphan and a pending size for kGuidB.
    EXPECT_TRUE(lines.join('\n').contains("Склад [3.0.34.12]")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.join('\n').contains("[Удаленные конфигурации]"));
    EXPECT_TRUE(lines.join('\n').contains("size Бухгалтерия"));
}

// Each case makes the fills, then applies change and asks again. An empty answer tells the caller
// to do the fill itself.
TEST(CatalogueTreePrefill, OtherOptionsOrChangedFilesAreLeftToTheCaller) {
    const struct {
        const char* what;
        int generation;                              // the fill asked for
        std::function<FillOptions(Fixture&)> change; // the options asked for after the fill
    } cases[] = {
        {"another list file", 83,
         [](Fixture& f) {
             FillOptions o = f.options(83);
             // The copy has the same bytes, so the path alone must be enough to refuse the
             // prepared fill.
             o.listFile = f.box.writeFile("other.v8i", f.box.readFile("~/.1C/1cestart/ibases.v8i"));
             return o;
         }},
        {"removed configurations off", 83, [](Fixture& f) { return f.options(83, false); }},
        {"sizes measured by the fill", 83,
         [](Fixture& f) {
             FillOptions o = f.options(83);
             o.measureCacheSizes = true;
             return o;
         }},
        {"list file rewritten", 83,
         [](Fixture& f) {
             f.box.writeFile(
                 "~/.1C/1cestart/ibases.v8i",
                 CatalogueBuilder().bom().infobase("Новая", kGuidA).connect("Srvr=\"s\";").bytes());
             return f.options(83);
         }},
        {"list file rewritten at once to the same size", 83,
         [](Fixture& f) {
             // The last letters я and б both take two bytes in UTF-8, so the name stays 22 bytes
             // long and the file size cannot give the change away.
             QByteArray bytes = f.box.readFile("~/.1C/1cestart/ibases.v8i");
             bytes.replace(QString("Бухгалтерия").toUtf8(), QString("Бухгалтериб").toUtf8());
             f.box.writeFile("~/.1C/1cestart/ibases.v8i", bytes);
             return f.options(83);
         }},
        {"settings file changed", 83,
         [](Fixture& f) {
             f.box.writeFile("~/.config/1CVelmora/ibases83.ini", "");
             return f.options(83);
         }},
        {"settings file created", 82,
         [](Fixture& f) {
             // The fixture has no ibases82.ini, so the fill found none. Even an empty file
             // appearing there afterwards must count as a change.
             f.box.writeFile("~/.config/1CVelmora/ibases82.ini", "");
             return f.options(82);
         }},
    };
    for (const auto& c : cases) {
        Fixture f;
        // The second fill is for a different generation than the first: 83 is paired with 81, and
        // 82 with 83. Having its result in hand shows that the worker is past the first fill, so
        // change cannot slip in before the files are read.
        const int other = c.generation == 83 ? 81 : 83;
        TreePrefill prefill({f.options(c.generation), f.options(other)});
        // The later fill taken first: the change comes after both.
        ASSERT_TRUE(prefill.take(f.options(other)).has_value()) << c.what;
        const FillOptions asked = c.change(f);
        EXPECT_FALSE(prefill.take(asked).has_value()) << c.what;
    }
}

TEST(CatalogueTreePrefill, DroppedBeforeAnyTakeEndsItsWorker) {
    Fixture f;
    // Each temporary is destroyed at the end of its statement, with no take before it. A worker
    // that did not end would show up as a hang or crash, hence no expectation beyond SUCCEED.
    for (int i = 0; i < 3; ++i)
        TreePrefill({f.options(83), f.options(82), f.options(81)});
    SUCCEED();
}

#ifndef Q_OS_WIN // named pipes in the file system are Linux's
TEST(CatalogueTreePrefill, APipeInPlaceOfTheListIsNeitherWaitedForNorVouchedFor) {
    Fixture f;
    // The regular file has to go first, since a pipe cannot be created at a path that is taken.
    QFile::remove(f.list);
    velmora::test::PipeWatchdog pipe(f.list);
    ASSERT_TRUE(pipe.made());
    TreePrefill prefill({f.options(83)});
    // Opening a pipe for reading normally blocks until a writer opens it, so a plain open in the
    // fill would stall here.
    EXPECT_FALSE(prefill.take(f.options(83)).has_value());
    pipe.finish();
    EXPECT_FALSE(pipe.rescued()) << "the fill made ahead waited for a writer";
}
#endif
