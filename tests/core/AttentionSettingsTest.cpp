// The two limits of the attention rules in "default.ini": defaults when missing or out of range,
// a round trip, and the other options' writer leaving them alone.
#include "core/settings/AttentionSettings.h"
#include "core/ini/IniFile.h"
#include "core/settings/ProgramSettings.h"

#include <gtest/gtest.h>

using namespace velmora::settings;
using velmora::ini::IniFile;

namespace {

// Reads the text into a fresh IniFile, with no file on disk, so nothing from another case can leak
// in.
IniFile parsed(const QByteArray& bytes) {
    IniFile ini;
    ini.parse(bytes);
    return ini;
}

// One stored text and the two limits expected from it; the name becomes part of the test's name,
// so it must be unique and made of letters, digits or underscores.
struct StoredCase {
    const char* name;
    QByteArray text;
    int cacheLimitMB;
    int backupAgeDays;
};

class StoredAttentionLimits : public ::testing::TestWithParam<StoredCase> {};

// The fallback is 1024 MB and 7 days. Zero is a stored value and not a missing one, so it must
// come back as 0.
TEST_P(StoredAttentionLimits, ReadAsStoredOrAsDefaults) {
    const AttentionSettings s = ReadAttentionSettings(parsed(GetParam().text));
    EXPECT_EQ(s.cacheLimitMB, GetParam().cacheLimitMB);
    EXPECT_EQ(s.backupAgeDays, GetParam().backupAgeDays);
}

// The last two cases mark the upper edge: 16777216 MB and 36500 days are accepted, and one more of
// either gives the default again. Section and key names match without regard to case.
INSTANTIATE_TEST_SUITE_P(
    AttentionSettings, StoredAttentionLimits,
    ::testing::Values(
        StoredCase{"NoSection", "[Default]\r\nStyle=2\r\n", 1024, 7},
        StoredCase{"Stored", "[Attention]\r\nCacheLimitMB=300\r\nBackupAgeDays=14\r\n", 300, 14},
        StoredCase{"ZeroSwitchesOff", "[Attention]\r\nCacheLimitMB=0\r\nBackupAgeDays=0\r\n", 0, 0},
        StoredCase{"KeysWithoutCase", "[attention]\r\ncachelimitmb=5\r\nBACKUPAGEDAYS=3\r\n", 5, 3},
        StoredCase{"Negative", "[Attention]\r\nCacheLimitMB=-1\r\nBackupAgeDays=-30\r\n", 1024, 7},
        StoredCase{"NoNumber", "[Attention]\r\nCacheLimitMB=много\r\nBackupAgeDays=\r\n", 1024, 7},
        StoredCase{"TooLarge", "[Attention]\r\nCacheLimitMB=16777217\r\nBackupAgeDays=36501\r\n",
                   1024, 7},
        StoredCase{"Largest", "[Attention]\r\nCacheLimitMB=16777216\r\nBackupAgeDays=36500\r\n",
                   16777216, 36500}),
    [](const ::testing::TestParamInfo<StoredCase>& info) { return std::string(info.param.name); });

} // namespace

TEST(AttentionSettings, SurviveSaveAndLoad) {
    AttentionSettings s;
    s.cacheLimitMB = 4096;
    s.backupAgeDays = 30;
    IniFile ini;
    SaveAttentionSettings(ini, s);
    // The limits pass through bytes and a second parse, so the text form is tested and not just
    // the values kept in memory.
    EXPECT_EQ(ReadAttentionSettings(parsed(ini.toBytes())), s);
    // 4096 MB is 4294967296 bytes, one more than 32 unsigned bits can hold, so the product has to
    // be computed in 64 bits.
    EXPECT_EQ(s.cacheLimitBytes(), 4096LL * 1024 * 1024);
}

TEST(AttentionSettings, OtherOptionsWriterLeavesThemAlone) {
    IniFile ini = parsed("[Attention]\r\nCacheLimitMB=77\r\nBackupAgeDays=2\r\n");
    // Both writers share one file. The values 77 and 2 differ from the defaults, so a section that
    // was dropped or reset would be noticed.
    SaveSetting(ini, ProgramSettings{});
    const AttentionSettings s = ReadAttentionSettings(parsed(ini.toBytes()));
    EXPECT_EQ(s.cacheLimitMB, 77);
    EXPECT_EQ(s.backupAgeDays, 2);
}

TEST(AttentionSettings, SavingKeepsTheOtherSections) {
    IniFile ini = parsed("[Default]\r\nStyle=2\r\n");
    // Default limits are written out as well, so the keys can be read back from the file directly.
    SaveAttentionSettings(ini, AttentionSettings{});
    EXPECT_EQ(ini.readInteger("Default", "Style"), 2);
    EXPECT_EQ(ini.readInteger("Attention", "CacheLimitMB"), 1024);
    EXPECT_EQ(ini.readInteger("Attention", "BackupAgeDays"), 7);
}
