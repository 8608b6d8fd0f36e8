/*
 * Pins down where the settings folder lies and which file an index stands for. A test installs a
 * fake removable-device probe and an executable path, calls DetectPortableMode, and then asks
 * GetSettingsFolder and GetSettingsFile, which follow the mode just detected. These settings are
 * shared by the whole process, so the fixture resets them after each test. A separate table fixes
 * which characters count as blank.
 */
#include "core/settings/SettingsLocation.h"
#include "core/settings/Blank.h"
#include "support/FixedRemovableProbe.h"
#include "support/ReadOnlyFolder.h"
#include "support/RecordingSink.h"
#include "support/Sandbox.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace velmora::settings;
using velmora::test::RecordingSink;
using velmora::test::Sandbox;

namespace {

using FixedProbe = velmora::test::FixedRemovableProbe;

// Portable mode and the executable's path are process-wide; every test leaves them as found.
class SettingsLocation : public ::testing::Test {
protected:
    // Each probe is a local of the test body and is gone by now, so the shared pointer to it must
    // be dropped before the next test.
    void TearDown() override {
        setRemovableDeviceProbe(nullptr);
        setExecutablePath({});
        resetPortableMode();
    }
    Sandbox sandbox;
};

} // namespace

// Six indexes have a file of their own; 80 and 84, the neighbours of 81 to 83, show that other
// numbers fall to default.ini, as does -1.
TEST_F(SettingsLocation, FileIndexNamesSixFilesAndDefaultsToDefaultIni) {
    const struct {
        int index;
        const char* name;
    } cases[] = {{0, "configid.ini"},  {1, "cmdkeys.ini"},   {3, "apps.ini"},
                 {81, "ibases81.ini"}, {82, "ibases82.ini"}, {83, "ibases83.ini"},
                 {2, "default.ini"},   {9, "default.ini"},   {80, "default.ini"},
                 {84, "default.ini"},  {-1, "default.ini"}};
    for (const auto& c : cases)
        EXPECT_EQ(GetSettingsFile(c.index), sandbox.settingsFolder() + c.name) << c.index;
}

TEST_F(SettingsLocation, NormalFolderFollowsXdgConfigHomeAndIsNotCreated) {
    FixedProbe fixed(false);
    setRemovableDeviceProbe(&fixed);
    EXPECT_FALSE(DetectPortableMode(sandbox.path("disk")));
    EXPECT_EQ(GetSettingsFolder(), sandbox.configHome() + "/1CVelmora/");
    EXPECT_FALSE(QFileInfo::exists(sandbox.settingsFolder()));
}

TEST_F(SettingsLocation, RemovableDeviceMakesPortableFolderBesideExecutable) {
    FixedProbe removable(true);
    setRemovableDeviceProbe(&removable);
    setExecutablePath(sandbox.path("stick/Apps/velmora"));
    sandbox.makeDir("stick/Apps");

    EXPECT_TRUE(DetectPortableMode(ExecutableFolder()));
    // The probe is asked about the executable's folder with its trailing slash, not about the
    // executable itself.
    EXPECT_EQ(removable.asked, sandbox.path("stick/Apps/"));
    EXPECT_TRUE(IsPortableMode());
    EXPECT_EQ(GetSettingsFolder(), sandbox.path("stick/Apps/1CVelmora/"));
    EXPECT_TRUE(QFileInfo(sandbox.path("stick/Apps/1CVelmora")).isDir());
    EXPECT_EQ(GetSettingsFile(83), sandbox.path("stick/Apps/1CVelmora/ibases83.ini"));
}

TEST_F(SettingsLocation, PortableFolderThatCannotBeCreatedIsReportedAndStillReturned) {
    FixedProbe removable(true);
    setRemovableDeviceProbe(&removable);
    setExecutablePath(sandbox.path("stick/velmora"));
    // The parent folder exists but refuses new entries, so making 1CVelmora in it must fail.
    velmora::test::ReadOnlyFolder readOnly(sandbox.makeDir("stick"));
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    RecordingSink sink;
    DetectPortableMode(ExecutableFolder());

    EXPECT_EQ(GetSettingsFolder(), sandbox.path("stick/1CVelmora/"));
    // Detection and the folder request together give one message, not one each.
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_TRUE(sink.shown[0].startsWith("Ошибка создания каталога настроек!\r\n"));
}

TEST_F(SettingsLocation, BlankDrivePathIsNeverPortable) {
    FixedProbe removable(true);
    setRemovableDeviceProbe(&removable);
    // The probe would answer yes, so the refusal can only come from the blank path.
    EXPECT_FALSE(DetectPortableMode(" "));
}

// Codes 1 and 31 are blank, but the no-break space, 0xA0, lies above 32 and counts as text.
TEST(IsBlank, IgnoresEveryCharacterUpToCode32AtBothEnds) {
    const struct {
        QString text;
        bool blank;
    } cases[] = {{"", true},
                 {" ", true},
                 {"\t\r\n \t", true},
                 {QString(QChar(1)) + QChar(31), true},
                 {" a ", false},
                 {"\t x", false},
                 {QString(QChar(0x00A0)), false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsBlank(c.text), c.blank) << c.text.toStdString();
}
