/*
 * Checks how a launch request becomes a command. BuildStartV8 turns the version, mode, connection,
 * extra keys, alternative executable and data processor into a plan holding the program, one
 * parameter text and the arguments split from it, or a problem. StartV8 takes the same inputs, and
 * the tests here follow it only into refusals, where it returns false and shows a message.
 * FindInstalledPlatforms and GetPlatformExe are checked against fake installations, which have to
 * be written into the sandbox before the call because the choice depends on the files found.
 */
#include "core/launch/StartV8.h"
#include "LaunchTestSupport.h"
#include "core/launch/PlatformExe.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

using namespace velmora::launch;

namespace {

// Placeholders in the table: %R is the sandbox root.
struct ParamCase {
    const char* name;
    const char* connection;
    const char* extra;
    // When no file stands at this path, the usual starter is expected instead, with no problem
    // reported.
    const char* alternativeExe;
    const char* dataProcessor;
    // Compared character by character, double blanks included: each piece brings its own, so "
    // Enterprise " followed by " /UC" gives two blanks between them.
    const char* expectedText;
    const char* expectedProgram;
};

class StartV8TextTest : public ::testing::TestWithParam<ParamCase> {
protected:
    // Makes what the table's successful rows refer to; the paths "nowhere", "none.epf" and
    // "alt/none" are left out on purpose, to test absent files.
    void SetUp() override {
        sandbox.writeFile("opt/1cv8/common/1cestart", "#");
        sandbox.writeFile("alt/1cv8", "#");
        sandbox.writeFile("epf/Обработка.epf", "#");
        sandbox.writeFile("epf/Отчёт \"Итоги\".epf", "#");
        sandbox.makeDir("bases/Бухгалтерия");
    }
    // The sandbox root is known only at run time, so the static table carries %R and every text
    // goes through here before use or comparison.
    QString fill(const char* text) const {
        return QString::fromUtf8(text).replace("%R", sandbox.root());
    }
    velmora::test::Sandbox sandbox;
};

TEST_P(StartV8TextTest, BuildsTheParameterTextPieceByPiece) {
    const ParamCase& c = GetParam();
    const StartPlan plan = BuildStartV8(83, "Enterprise", fill(c.connection), fill(c.extra),
                                        fill(c.alternativeExe), fill(c.dataProcessor));
    ASSERT_TRUE(plan.ok()) << plan.problem.toStdString();
    EXPECT_EQ(plan.command.parameterText, fill(c.expectedText));
    EXPECT_EQ(plan.command.program, fill(c.expectedProgram));
}

// A connection starting with File= becomes /F with the bare folder; others go whole into
// /IBConnectionString with inner quotes doubled, so Srvr="srv1" turns into Srvr=""srv1"". The
// match is case-sensitive: file= takes the second road, and its folder "nowhere" is not checked. A
// data processor that does not exist is left out of the text without failing the plan.
INSTANTIATE_TEST_SUITE_P(
    Table, StartV8TextTest,
    ::testing::Values(
        ParamCase{"file", R"(File="%R/bases/Бухгалтерия";)", R"( /N"u" /P"" )", "", "",
                  R"( Enterprise  /F"%R/bases/Бухгалтерия"  /N"u" /P"" )",
                  "%R/opt/1cv8/common/1cestart"},
        ParamCase{"server", R"(Srvr="srv1";Ref="acc";)", " /UC", "", "",
                  R"( Enterprise  /IBConnectionString "Srvr=""srv1"";Ref=""acc"";"  /UC)",
                  "%R/opt/1cv8/common/1cestart"},
        ParamCase{"lowerCaseFile", R"(file="%R/nowhere";)", "", "", "",
                  R"( Enterprise  /IBConnectionString "file=""%R/nowhere"";" )",
                  "%R/opt/1cv8/common/1cestart"},
        ParamCase{"emptyConnection", "", " /UC", "", "", " Enterprise  /UC",
                  "%R/opt/1cv8/common/1cestart"},
        ParamCase{"dataProcessorPresent", "", "", "", "%R/epf/Обработка.epf",
                  R"( Enterprise  /Execute "%R/epf/Обработка.epf")", "%R/opt/1cv8/common/1cestart"},
        ParamCase{"dataProcessorWithQuotes", "", "", "", R"(%R/epf/Отчёт "Итоги".epf)",
                  R"( Enterprise  /Execute "%R/epf/Отчёт ""Итоги"".epf")",
                  "%R/opt/1cv8/common/1cestart"},
        ParamCase{"dataProcessorMissing", "", "", "", "%R/epf/none.epf", " Enterprise ",
                  "%R/opt/1cv8/common/1cestart"},
        ParamCase{"alternativePresent", "", "", "%R/alt/1cv8", "", " Enterprise ", "%R/alt/1cv8"},
        ParamCase{"alternativeMissing", "", "", "%R/alt/none", "", " Enterprise ",
                  "%R/opt/1cv8/common/1cestart"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(StartV8, SplitsTheTextIntoThePlatformsArguments) {
    velmora::test::Sandbox sandbox;
    sandbox.writeFile("opt/1cv8/common/1cestart", "#");
    const StartPlan plan =
        BuildStartV8(83, "Config", R"(Srvr="a";Ref="b";)", R"( /N"Пётр" /P"" )", "", "");
    // Splitting undoes the quoting: doubled quotes inside a quoted piece become single again,
    // /N"Пётр" loses its quotes, and /P"" stays as a bare /P rather than vanishing.
    EXPECT_EQ(plan.command.arguments, QStringList({"Config", "/IBConnectionString",
                                                   R"(Srvr="a";Ref="b";)", "/NПётр", "/P"}));
}

TEST(StartV8, UsesTheFirstNameInTextOrderFor82) {
    velmora::test::Sandbox sandbox;
    sandbox.writeFile("opt/1cv82/x86_64/8.2.19.130/1cv8", "#");
    sandbox.writeFile("opt/1cv82/x86_64/8.2.9.10/1cv8", "#");
    sandbox.makeDir("opt/1cv82/x86_64/7.7.0.1");
    sandbox.writeFile("opt/1cv82/x86_64/9.0/1cv8", "#"); // not an "8" folder
    EXPECT_EQ(FindInstalledPlatforms(82),
              QStringList({sandbox.path("opt/1cv82/x86_64/8.2.19.130/1cv8"),
                           sandbox.path("opt/1cv82/x86_64/8.2.9.10/1cv8")}));
    const StartPlan plan = BuildStartV8(82, "Enterprise", "", "", "", "");
    // The plan takes the last entry of that list.
    EXPECT_EQ(plan.command.program, sandbox.path("opt/1cv82/x86_64/8.2.9.10/1cv8"));
}

TEST(StartV8, TheDataProcessorReachesThePlatformWhole) {
    velmora::test::Sandbox sandbox;
    sandbox.writeFile("opt/1cv8/common/1cestart", "#");
    // The name holds both quotes and " /UC", so a slip in quoting would cut it in two and pass /UC
    // as a separate key.
    const QString epf = sandbox.writeFile(R"(epf/Отчёт "Итоги" /UC.epf)", "#");
    const StartPlan plan = BuildStartV8(83, "Enterprise", "", "", "", epf);
    EXPECT_EQ(plan.command.arguments, QStringList({"Enterprise", "/Execute", epf}));
}

TEST(StartV8, TheNewestVersionFolderWinsWhateverItsArchitecture) {
    velmora::test::Sandbox sandbox;
    // In text order 8.2.9.10 comes after 8.2.19.130, though "aarch64" comes before "x86_64".
    sandbox.writeFile("opt/1cv82/aarch64/8.2.9.10/1cv8", "#");
    sandbox.writeFile("opt/1cv82/x86_64/8.2.19.130/1cv8", "#");
    sandbox.writeFile("opt/1C/v8.2/x86_64/1cv8", "#");
    // The older opt/1C layout is listed first and the rest by version name, whatever the
    // architecture. As the last entry is chosen, the older layout gives way to a versioned folder
    // here.
    EXPECT_EQ(FindInstalledPlatforms(82),
              QStringList({sandbox.path("opt/1C/v8.2/x86_64/1cv8"),
                           sandbox.path("opt/1cv82/x86_64/8.2.19.130/1cv8"),
                           sandbox.path("opt/1cv82/aarch64/8.2.9.10/1cv8")}));
    EXPECT_EQ(BuildStartV8(82, "Enterprise", "", "", "", "").command.program,
              sandbox.path("opt/1cv82/aarch64/8.2.9.10/1cv8"));
    sandbox.writeFile("opt/1cv8/i386/8.3.9.1/1cv8", "#");
    sandbox.writeFile("opt/1cv8/x86_64/8.3.22.1/1cv8", "#");
    EXPECT_EQ(GetPlatformExe(83, ""), sandbox.path("opt/1cv8/i386/8.3.9.1/1cv8"));
}

TEST(StartV8, FindsEveryArchitectureAndTheOlderLayout) {
    velmora::test::Sandbox sandbox;
    sandbox.writeFile("opt/1cv8/x86_64/8.3.22.1/1cv8", "#");
    sandbox.writeFile("opt/1cv8/aarch64/8.3.20.5/1cv8", "#");
    sandbox.writeFile("opt/1C/v8.3/i386/1cv8", "#");
    sandbox.makeDir("opt/1cv8/x86_64/8.3.23.1"); // no executable in it
    EXPECT_EQ(FindInstalledPlatforms(83),
              QStringList({sandbox.path("opt/1C/v8.3/i386/1cv8"),
                           sandbox.path("opt/1cv8/aarch64/8.3.20.5/1cv8"),
                           sandbox.path("opt/1cv8/x86_64/8.3.22.1/1cv8")}));
    // For 81 a fixed path comes back even though no file was made there.
    EXPECT_EQ(FindInstalledPlatforms(81), QStringList({sandbox.path("opt/1cv81/bin/1cv8")}));
}

TEST(StartV8, GetPlatformExePrefersTheInfobasesAlternative) {
    velmora::test::Sandbox sandbox;
    sandbox.writeFile("opt/1cv8/x86_64/8.3.22.1/1cv8", "#");
    sandbox.writeFile("home/.config/1CVelmora/ibases83.ini",
                      "[on]\r\nUseAppExe=1\r\nAppExe=/x/1cv8\r\n[off]\r\nUseAppExe=0\r\n"
                      "AppExe=/x/1cv8\r\n");
    // The alternative counts only with UseAppExe=1, and it is returned although nothing exists at
    // /x/1cv8.
    EXPECT_EQ(GetPlatformExe(83, "on"), "/x/1cv8");
    EXPECT_EQ(GetPlatformExe(83, "off"), sandbox.path("opt/1cv8/x86_64/8.3.22.1/1cv8"));
    EXPECT_EQ(GetPlatformExe(83, ""), sandbox.path("opt/1cv8/x86_64/8.3.22.1/1cv8"));
    // The section stands in the file for 83 and the sandbox holds no 82 platform, so the result is
    // empty.
    EXPECT_EQ(GetPlatformExe(82, "on"), "");
}

TEST(StartV8, Tells83FallbackWhenNoStarterExists) {
    velmora::test::Sandbox sandbox;
    velmora::test::RecordingSink sink;
    EXPECT_FALSE(StartV8(83, "Enterprise", "", "", "", ""));
    // With neither starter present, the message names the one under 1cv82, which is the fallback
    // for 83; once that file exists, the plan uses it.
    EXPECT_EQ(sink.shown,
              QStringList("Файл не найден!\r" + sandbox.path("opt/1cv82/common/1cestart")));
    sandbox.writeFile("opt/1cv82/common/1cestart", "#");
    EXPECT_EQ(BuildStartV8(83, "Enterprise", "", "", "", "").command.program,
              sandbox.path("opt/1cv82/common/1cestart"));
}

TEST(StartV8, TellsAMissingInfobaseFolderAndStartsNothing) {
    velmora::test::Sandbox sandbox;
    // The starter is present, so the refusal below can only be due to the infobase folder.
    sandbox.writeFile("opt/1cv8/common/1cestart", "#");
    const QString gone = sandbox.path("gone");
    const struct {
        QString connection;
        QString shown;
    } cases[] = {
        {"File=\"" + gone + "\";", gone},
        // The folder alone: the keys after it, passwords among them, are no part of it.
        {"File=\"" + gone + "\";Usr=\"u\";Pwd=\"тайна\";", gone},
        {"File=\"" + gone + "\";Pwd=тайна;wsp=\"тайна2\"", gone},
    };
    // Each case gets a new sink, so the comparison sees the messages of one launch and also proves
    // there was exactly one.
    for (const auto& c : cases) {
        velmora::test::RecordingSink sink;
        EXPECT_FALSE(StartV8(83, "Enterprise", c.connection, "", "", ""));
        EXPECT_EQ(sink.shown, QStringList("Каталог информационной базы не найден!\r" + c.shown));
    }
}

TEST(StartV8, TellsAMissing82Platform) {
    velmora::test::Sandbox sandbox;
    velmora::test::RecordingSink sink;
    EXPECT_FALSE(StartV8(82, "Enterprise", "", "", "", ""));
    // Unlike 83, there is no fixed starter path to name, so nothing follows the carriage return.
    EXPECT_EQ(sink.shown, QStringList("Файл не найден!\r"));
}

} // namespace
