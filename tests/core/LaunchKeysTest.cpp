/*
 * Checks how lines of text become a list of launch keys, and how a key is switched on or off in a
 * command line. Parsing adds the leading slash, and toggling works on keys that already have it.
 */
#include "core/launch/LaunchKeys.h"
#include "LaunchTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora::launch;

namespace {

TEST(LaunchKeys, ParsesTheLinesOfEverySection) {
    // Ten lines give five keys. Section headers, blank lines, a line without an equals sign and
    // one without a name are skipped. Sections do not separate keys and a repeated name is kept,
    // so UC appears twice. Only the first equals sign splits, which leaves "a=b" as the
    // description of WA+.
    const QVector<LaunchKey> keys =
        ParseLaunchKeys({"[KEYS]", "UC=Игнорирование блокировок", "   ClearCache=Очистка кэша",
                         "no equals sign", "", "=только описание", "  [Other]  ",
                         "L=Каталог (например,\"RU\")", "UC=again", "WA+=a=b"});
    ASSERT_EQ(keys.size(), 5);
    EXPECT_EQ(keys[0].parameter, "/UC");
    EXPECT_EQ(keys[0].description, "Игнорирование блокировок");
    EXPECT_EQ(keys[1].parameter, "/ClearCache");
    EXPECT_EQ(keys[2].parameter, "/L");
    EXPECT_EQ(keys[2].description, "Каталог (например,\"RU\")");
    EXPECT_EQ(keys[3].parameter, "/UC");
    EXPECT_EQ(keys[4].parameter, "/WA+");
    EXPECT_EQ(keys[4].description, "a=b");
}

struct ToggleCase {
    const char* line;
    const char* key;
    const char* expected;
};

class ToggleLaunchKeyTest : public ::testing::TestWithParam<ToggleCase> {};

TEST_P(ToggleLaunchKeyTest, TogglesWholeWords) {
    EXPECT_EQ(ToggleLaunchKey(GetParam().line, GetParam().key), GetParam().expected);
}

// Presence is tested in the exact letter case, removal ignores it: "/uc" alone gains a "/UC", but
// "/uc /UC /X" loses both. Spaces at the ends of the line are trimmed, and a quoted value such as
// "RU" survives the removal of its neighbour.
INSTANTIATE_TEST_SUITE_P(
    Table, ToggleLaunchKeyTest,
    ::testing::Values(ToggleCase{"", "/UC", "/UC"}, ToggleCase{"/UC", "/UC", ""},
                      ToggleCase{"/ClearCache /UC", "/UC", "/ClearCache"},
                      ToggleCase{"  /ClearCache  ", "/UC", "/ClearCache /UC"},
                      ToggleCase{"/UC /ClearCache /L", "/ClearCache", "/UC /L"},
                      // "/L" is only the start of "/LX": not present.
                      ToggleCase{"/LX", "/L", "/LX /L"}, ToggleCase{"/WA- /WA+", "/WA+", "/WA-"},
                      ToggleCase{"/uc", "/UC", "/uc /UC"},
                      // Found as written, removed in every letter case.
                      ToggleCase{"/uc /UC /X", "/UC", "/X"},
                      ToggleCase{"/L \"RU\"  /UC", "/UC", "/L \"RU\""}));

} // namespace
