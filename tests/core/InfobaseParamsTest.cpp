/*
 * Checks how an infobase's launch parameters are read from and written to the per-generation
 * settings file, and how the last user's name is taken from def.usr when none is stored. Each test
 * plants files in a sandbox, calls the reader or writer, and then compares the returned list or
 * reopens the settings file to see what was stored. The infobase ID links the two sources: it is
 * the section name in the settings and the folder name that holds def.usr.
 */
#include "core/params/InfobaseParams.h"
#include "LaunchTestSupport.h"
#include "core/ini/IniFile.h"
#include "core/params/PasswordProtection.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

using namespace velmora::params;

namespace {

const QString kId = "4b3bd3d6-9b6e-4b6f-8b8c-0123456789ab";
// The UTF-8 byte order mark. writeSettings adds it itself; text for writeDefUsr must bring its
// own, because the mark changes the name that is read.
const QByteArray kBom = "\xEF\xBB\xBF";

class InfobaseParamsTest : public ::testing::Test {
protected:
    void writeSettings(int generation, const QByteArray& text) {
        sandbox.writeFile(QString("~/.config/1CVelmora/ibases%1.ini").arg(generation), kBom + text);
    }
    // Writes the bytes unchanged into the generation's own folder; a generation other than 83 or
    // 82 goes to 1cv81.
    void writeDefUsr(int generation, const QByteArray& bytes) {
        const QString folder = generation == 83 ? "1cv8" : generation == 82 ? "1cv82" : "1cv81";
        sandbox.writeFile("~/.1cv8/1C/" + folder + "/" + kId + "/def.usr", bytes);
    }
    // Opens the file anew on each call, so call it after the code under test has written.
    velmora::ini::IniFile settings(int generation) const {
        return velmora::ini::IniFile(
            sandbox.path(QString("~/.config/1CVelmora/ibases%1.ini").arg(generation)));
    }
    velmora::test::Sandbox sandbox;
};

TEST_F(InfobaseParamsTest, AnInfobaseWithoutSectionGivesTheDefaults) {
    const InfobaseParams p = ReadInfobaseParams(kId, 83);
    EXPECT_EQ(p, QStringList({"false", "", "", "", "", "", "false", "", "", "", "", "false", "", "",
                              "", "false", "false", "false"}));
}

// The keys stand in the file in the same order as the entries returned, so a shifted index shows
// up as a wrong neighbour. The P constants index this list: PUserName is 7.
TEST_F(InfobaseParamsTest, ReadsAllEighteenEntriesInOrder) {
    writeSettings(82, "[" + kId.toUtf8() +
                          "]\r\nCheckUpdate=1\r\nVersion=3.0.1.2\r\nConfigID=Accounting/20\r\n"
                          "V8Platform=82\r\nBackupPath=/b\r\nBackupPrefix=acc_\r\nSavePrompt=1\r\n"
                          "UserName=Иванов\r\nUserPassword=AAA=\r\nDataProcFile=/e.epf\r\n"
                          "CommandLine=/UC\r\nUseAppExe=1\r\nAppExe=/alt/1cv8\r\n"
                          "ConfigUserName=Админ\r\nConfigUserPassword=BBB=\r\nCheckRequire=0\r\n"
                          "CheckLogin=1\r\nConfigCheckLogin=1\r\n");
    EXPECT_EQ(ReadInfobaseParams(kId, 82),
              QStringList({"true", "3.0.1.2", "Accounting/20", "82", "/b", "acc_", "true", "Иванов",
                           "AAA=", "/e.epf", "/UC", "true", "/alt/1cv8", "Админ", "BBB=", "false",
                           "true", "true"}));
    EXPECT_EQ(ReadInfobaseParams(kId, 83)[PUserName], "") << "other generations stay apart";
}

// Any non-zero integer is true, so 5 gives "true"; "yes" is not a number and gives "false".
TEST_F(InfobaseParamsTest, BooleansReadAsIntegers) {
    writeSettings(83,
                  "[" + kId.toUtf8() +
                      "]\r\nCheckUpdate=0\r\nSavePrompt=1\r\nUseAppExe=5\r\nCheckRequire=yes\r\n");
    const InfobaseParams p = ReadInfobaseParams(kId, 83);
    EXPECT_EQ(p[PCheckUpdate], "false");
    EXPECT_EQ(p[PSavePrompt], "true");
    EXPECT_EQ(p[PUseAppExe], "true");
    EXPECT_EQ(p[PCheckRequire], "false");
}

// The first read finds a blank name, takes Петров from def.usr, stores it and blanks the password
// in its result only. The file still holds AAA=, so the second read, which finds a stored name,
// returns both.
TEST_F(InfobaseParamsTest, TheLastUserFillsABlankUserNameOnce) {
    writeSettings(83, "[" + kId.toUtf8() + "]\r\nUserName=\r\nUserPassword=AAA=\r\n");
    writeDefUsr(83, kBom + "{\"Петров\"}\r\n{second line}\r\n");
    InfobaseParams p = ReadInfobaseParams(kId, 83);
    EXPECT_EQ(p[PUserName], "Петров");
    EXPECT_EQ(p[PUserPassword], "") << "the stored password belongs to nobody known";
    EXPECT_EQ(settings(83).readString(kId, "UserName"), "Петров");

    p = ReadInfobaseParams(kId, 83);
    EXPECT_EQ(p[PUserName], "Петров");
    EXPECT_EQ(p[PUserPassword], "AAA=");
}

// The two sources name different users, so the result shows which one was used.
TEST_F(InfobaseParamsTest, AStoredUserNameIsKeptAndDefUsrIsNotRead) {
    writeSettings(83, "[" + kId.toUtf8() + "]\r\nUserName=Сидоров\r\nUserPassword=AAA=\r\n");
    writeDefUsr(83, kBom + "{\"Петров\"}\r\n");
    const InfobaseParams p = ReadInfobaseParams(kId, 83);
    EXPECT_EQ(p[PUserName], "Сидоров");
    EXPECT_EQ(p[PUserPassword], "AAA=");
}

// The false in the fourth argument returns the found name without storing it.
TEST_F(InfobaseParamsTest, TheLastUserIsNotWrittenOnPreview) {
    writeDefUsr(83, kBom + "{\"Петров\"}\r\n");
    EXPECT_EQ(ReadInfobaseParams(kId, 83, nullptr, false)[PUserName], "Петров");
    EXPECT_FALSE(settings(83).valueExists(kId, "UserName"));
}

// UserName is filled in so that the ordinary user's fallback stays out of the way and only the
// Designer pair is tested.
TEST_F(InfobaseParamsTest, TheDesignerUserIsNeverTakenFromDefUsr) {
    writeSettings(83, "[" + kId.toUtf8() + "]\r\nUserName=u\r\nConfigUserPassword=BBB=\r\n");
    writeDefUsr(83, kBom + "{\"Петров\"}\r\n");
    const InfobaseParams p = ReadInfobaseParams(kId, 83);
    EXPECT_EQ(p[PConfigUserName], "");
    EXPECT_EQ(p[PConfigUserPassword], "") << "no Designer user, no Designer password";
}

// The name becomes the suffix of the generated test name, so it must be unique and made of
// letters, digits or underscores.
struct LastUserCase {
    const char* name;
    QByteArray bytes;
    QString expected;
};

// WithParamInterface adds just the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class GetLastUserNameTest : public InfobaseParamsTest,
                            public ::testing::WithParamInterface<LastUserCase> {};

TEST_P(GetLastUserNameTest, TakesTheNameFromTheFirstLine) {
    writeDefUsr(82, GetParam().bytes);
    EXPECT_EQ(GetLastUserName(kId, 82), GetParam().expected);
}

// The expected length is the first line's length, mark included, less five for the mark, {" and
// "}. Бухгалтер: 14 - 5 = 9. Admin without the mark: 9 - 5 = 4. The long line is cut to 80 first,
// so 80 - 5 = 75. Three characters or none leave nothing, and a blank first line does not pass the
// search on to the second.
INSTANTIATE_TEST_SUITE_P(
    Table, GetLastUserNameTest,
    ::testing::Values(
        LastUserCase{"withMark", kBom + "{\"Бухгалтер\"}\r\n", "Бухгалтер"},
        // Without the mark the count is one short: the last character of the name is lost.
        LastUserCase{"withoutMark", "{\"Admin\"}\n", "Admi"},
        LastUserCase{"blankLine", kBom.mid(0, 0) + "   \r\n{\"x\"}", ""},
        LastUserCase{"empty", "", ""}, LastUserCase{"tooShort", kBom + "{}", ""},
        // Only the first 80 characters count: the closing part lies beyond them.
        LastUserCase{"longLine", kBom + "{\"" + QByteArray(90, 'a') + "\"}", QString(75, 'a')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InfobaseParamsTest, NoDefUsrGivesNoName) {
    EXPECT_EQ(GetLastUserName(kId, 81), "");
}

TEST_F(InfobaseParamsTest, WritingARecordKeepsTheMarksOfOtherParts) {
    writeSettings(83, "[" + kId.toUtf8() +
                          "]\r\nLastRunDate=01.02.2026 10:11:12\r\nFavorites=1\r\n"
                          "FavoritesName=Моя база\r\nSavePrompt=1\r\n");
    InfobaseRecord r;
    r.checkUpdate = true;
    r.version = "1.0";
    r.userName = "u";
    // The outer spaces are trimmed before the password is protected, so it comes back as "secret".
    // The blank password below is stored as an empty string.
    r.userPassword = "  secret  ";
    r.configUserPassword = "   ";
    r.useAppExe = true;
    r.appExe = "/alt";
    ASSERT_TRUE(WriteInfobaseRecord(kId, 83, r));
    const velmora::ini::IniFile f = settings(83);
    EXPECT_EQ(f.readString(kId, "LastRunDate"), "01.02.2026 10:11:12");
    EXPECT_EQ(f.readString(kId, "FavoritesName"), "Моя база");
    EXPECT_TRUE(f.readBool(kId, "Favorites"));
    EXPECT_TRUE(f.readBool(kId, "SavePrompt"));
    // The four keys already present keep their places at the front, hence mid(4); the 17 written
    // keys follow, including those whose fields were left unset. SavePrompt is not among them,
    // which is why its old value survives.
    EXPECT_EQ(f.keys(kId).mid(4),
              QStringList({"CheckUpdate", "Version", "ConfigID", "V8Platform", "BackupPath",
                           "BackupPrefix", "CheckRequire", "CheckLogin", "ConfigCheckLogin",
                           "UserName", "ConfigUserName", "UserPassword", "ConfigUserPassword",
                           "DataProcFile", "CommandLine", "UseAppExe", "AppExe"}));
    EXPECT_EQ(f.readString(kId, "ConfigUserPassword"), "");
    const QString stored = f.readString(kId, "UserPassword");
    EXPECT_FALSE(stored.contains("secret"));
    EXPECT_EQ(UnprotectPassword(stored), "secret");
}

} // namespace
