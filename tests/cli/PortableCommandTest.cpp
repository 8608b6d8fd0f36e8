// Every command of the command line decides portable mode as the window does: a copy started
// from a removable device works only in the settings folder beside itself.
#include "cli/Cli.h"
#include "core/ini/IniFile.h"
#include "core/settings/SettingsLocation.h"
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/FixedRemovableProbe.h"
#include "support/Sandbox.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace settings = velmora::settings;

namespace {

const QString kId = "33333333-aaaa-bbbb-cccc-000000000003";

// Calls the command line inside the test process instead of starting a program. The executable
// path, the device probe and the portable mode are therefore process-wide state, which SetUp
// points at the sandbox's "stick" and TearDown puts back so that later tests do not inherit it.
class PortableCommand : public ::testing::Test {
protected:
    void SetUp() override {
        stick = sandbox.makeDir("stick/Apps");
        settings::resetPortableMode();
        settings::setRemovableDeviceProbe(&removable);
        settings::setExecutablePath(stick + "/velmora");

        base = sandbox.makeDir("bases/Склад");
        // The host has a list of its own; the copy on the stick names another one.
        velmora::test::CatalogueBuilder()
            .infobase("Чужая", "host")
            .file("/nowhere")
            .write(sandbox, velmora::test::Generation::V83);
        stickList = velmora::test::CatalogueBuilder()
                        .infobase("Склад", kId)
                        .file(base)
                        .line("Version", "8.3")
                        .writeTo(sandbox, "stick/Apps/ibases.v8i");
        // Lies beside the pretended executable and names the stick's own list for 8.3. Reading it
        // is what leads a command to stickList instead of the host's list.
        sandbox.writeFile(
            "stick/Apps/1CVelmora/default.ini",
            ("\xEF\xBB\xBF[IBases]\r\nCheck83=1\r\nv83=" + stickList + "\r\n").toUtf8());
        fake.install("1cv8/common/1cestart");
    }
    void TearDown() override {
        // The probe is a member of the fixture, so the global pointer must be cleared before the
        // fixture is destroyed.
        settings::setRemovableDeviceProbe(nullptr);
        settings::setExecutablePath(QString());
        settings::resetPortableMode();
    }
    // Printed text goes to this process's own stdout, hence the capture. The captured text is
    // fetched even when out is null, because fetching it is also what ends the capture.
    int run(const QStringList& arguments, QByteArray* out = nullptr) {
        ::testing::internal::CaptureStdout();
        const int code = velmora::cli::run(arguments);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (out)
            *out = QByteArray::fromStdString(printed);
        return code;
    }
    // SetUp does not create the host's settings folder, so its mere existence means a command
    // wrote there.
    bool hostSettingsTouched() const { return QFileInfo::exists(sandbox.settingsFolder()); }

    // Must stay declared before fake, whose initialiser takes its paths from the sandbox.
    velmora::test::Sandbox sandbox;
    velmora::test::FixedRemovableProbe removable{true};
    velmora::test::FakePlatform fake{sandbox.platformRoot(), sandbox.path("fake.log")};
    QString stick, base, stickList;
};

} // namespace

TEST_F(PortableCommand, ListReadsTheSettingsBesideTheExecutable) {
    QByteArray out;
    ASSERT_EQ(run({"list", "--generation", "83", "--json"}, &out), 0);
    const QJsonObject doc = QJsonDocument::fromJson(out).object();
    EXPECT_EQ(doc["listFile"].toString(), stickList) << out.constData();
    // The probe is asked about the folder of the executable, with a trailing slash, not about the
    // executable itself.
    EXPECT_EQ(removable.asked, stick + "/");
    EXPECT_FALSE(hostSettingsTouched());
}

TEST_F(PortableCommand, RunStampsTheStartOnTheDeviceOnly) {
    ASSERT_EQ(run({"run", "--id", kId}), 0);
    ASSERT_EQ(fake.waitForRuns(1).size(), 1);
    const velmora::ini::IniFile onStick(stick + "/1CVelmora/ibases83.ini");
    EXPECT_FALSE(onStick.readString(kId, "LastRunDate").isEmpty());
    EXPECT_TRUE(QFileInfo::exists(stick + "/1CVelmora/Log/tovrel.log"));
    EXPECT_FALSE(hostSettingsTouched());
}

TEST_F(PortableCommand, FixedDiskKeepsTheUsersSettingsFolder) {
    velmora::test::FixedRemovableProbe fixed{false};
    settings::setRemovableDeviceProbe(&fixed);
    QByteArray out;
    ASSERT_EQ(run({"list", "--generation", "83", "--json"}, &out), 0);
    // The path and the files on the stick are the same as before and only the probe's answer
    // differs, so the default.ini beside the executable must now be ignored.
    EXPECT_EQ(QJsonDocument::fromJson(out).object()["listFile"].toString(),
              sandbox.path("~/.1C/1cestart/ibases.v8i"));
}
