// The command line with settings files it cannot read: it says so on stderr, goes on with the
// defaults and writes nothing over them.
#include "support/CatalogueBuilder.h"
#include "support/FakePlatform.h"
#include "support/Sandbox.h"
#include "support/VelmoraProcess.h"

#include <gtest/gtest.h>

using velmora::test::FakePlatform;
using velmora::test::ProcessOutput;
using velmora::test::Sandbox;

namespace {

// Has to stay above kLegacyRecord, whose initialiser reads it: globals of one source file are
// initialised from top to bottom.
const QString kId = "11111111-aaaa-bbbb-cccc-000000000001";
// A record in windows-1251: "UserName=Иванов" is no UTF-8.
const QByteArray kLegacyRecord = "[" + kId.toUtf8() +
                                 "]\r\nCheckLogin=1\r\nUserName=\xC8\xE2\xE0"
                                 "\xED\xEE\xE2\r\n";

ProcessOutput run(const QStringList& args) {
    return velmora::test::runVelmora(args);
}

// Gives each test a catalogue with one file infobase under kId and an installed fake starter, so
// what a test adds is only the settings file that cannot be read.
class StoredFilesCommand : public ::testing::Test {
protected:
    void SetUp() override {
        base = box.makeDir("bases/Бухгалтерия");
        velmora::test::CatalogueBuilder()
            .infobase("Бухгалтерия", kId)
            .file(base)
            .line("Version", "8.3")
            .write(box, velmora::test::Generation::V83);
        fake.install("1cv8/common/1cestart");
    }
    Sandbox box;
    // Declared after box because its initialiser takes paths from it.
    FakePlatform fake{box.platformRoot(), box.path("fake.log")};
    QString base;
};

TEST_F(StoredFilesCommand, AnUnreadableRecordIsReportedTheStartUsesDefaultsAndNothingIsStamped) {
    const QString ibases = box.writeFile(box.settingsFolder() + "ibases83.ini", kLegacyRecord);
    const ProcessOutput o = run({"run", "--id", kId});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("Ошибка: Файл " + ibases)) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("Не удалось записать время запуска")) << o.err.toStdString();
    // Stops the test here if nothing was started, since the next line indexes the first run.
    ASSERT_EQ(fake.waitForRuns(1).size(), 1);
    EXPECT_FALSE(fake.runs()[0].argv.join(' ').contains("/N")) << "no stored user was passed";
    // Compared byte for byte: a file decoded with replacement characters and saved again would
    // differ.
    EXPECT_EQ(box.readFile(ibases), kLegacyRecord);
}

TEST_F(StoredFilesCommand, ListSaysTheProgramSettingsCannotBeReadAndStillLists) {
    // A folder in place of the file cannot be read as one, whatever rights the user running the
    // test has.
    box.makeDir(box.settingsFolder() + "default.ini");
    const ProcessOutput o = run({"list", "--generation", "83"});
    // The infobases are printed all the same, so the exit code is what tells a script about the
    // unread settings; the start above ends with 0 despite its error.
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains("default.ini")) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains("Используются настройки по умолчанию")) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains("Бухгалтерия")) << o.out.toStdString();
}

} // namespace
