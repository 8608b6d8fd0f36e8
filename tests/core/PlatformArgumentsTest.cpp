#include "core/launch/PlatformArguments.h"
#include "LaunchTestSupport.h"

#include <gtest/gtest.h>

using velmora::launch::SplitPlatformArguments;

namespace {

struct SplitCase {
    const char* text;
    QStringList expected;
};

class SplitPlatformArgumentsTest : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitPlatformArgumentsTest, SplitsByThePlatformsQuotingRules) {
    EXPECT_EQ(SplitPlatformArguments(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SplitPlatformArgumentsTest,
    ::testing::Values(
        SplitCase{R"( Config  /IBConnectionString "Srvr=""a"";Ref=""b"";" )",
                  {"Config", "/IBConnectionString", R"(Srvr="a";Ref="b";)"}},
        SplitCase{"", {}}, SplitCase{"   \t ", {}},
        SplitCase{R"( Enterprise  /F"/srv/bases/Бухгалтерия" )",
                  {"Enterprise", "/F/srv/bases/Бухгалтерия"}},
        // A backslash is an ordinary character, also before a closing quote.
        SplitCase{R"(/F"C:\bases\" /N"x")", {R"(/FC:\bases\)", "/Nx"}},
        SplitCase{R"(/P"" next)", {"/P", "next"}}, SplitCase{R"("")", {""}},
        SplitCase{"a\tb", {"a", "b"}},
        SplitCase{R"(/N"Иван Петров" /P"pa ss")", {"/NИван Петров", "/Ppa ss"}},
        // Outside quotes a pair of quotes is an empty quoted part; inside, one literal quote.
        SplitCase{R"(a""b)", {"ab"}}, SplitCase{R"("a""b")", {R"(a"b)"}},
        SplitCase{R"("unterminated  text)", {"unterminated  text"}}));

} // namespace
