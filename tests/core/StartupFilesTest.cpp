/*
 * Covers the files made at program start: the settings folder, the infobase lists and the event
 * log. PrepareSettingsFolder comes first, since the lists and the log both lie in the folder it
 * returns, and OpenEventLog must succeed before WriteStartupLine has a log to write to.
 */
#include "core/settings/StartupFiles.h"
#include "core/diag/EventLog.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace velmora::settings;
using velmora::test::Sandbox;

TEST(StartupFiles, CreatesTheThreeInfobaseFilesAsBareByteOrderMarks) {
    Sandbox sandbox;
    EXPECT_EQ(PrepareSettingsFolder(), sandbox.settingsFolder());
    // Written before the call, to prove that an existing list keeps its content while the two
    // absent ones are created.
    sandbox.writeFile(sandbox.settingsFolder() + "ibases82.ini", "\xEF\xBB\xBF[x]\r\nk=v\r\n\r\n");
    EXPECT_TRUE(CreateEmptyInfobaseFiles().isEmpty());
    EXPECT_EQ(sandbox.readFile(sandbox.settingsFolder() + "ibases81.ini"), "\xEF\xBB\xBF");
    EXPECT_EQ(sandbox.readFile(sandbox.settingsFolder() + "ibases82.ini"),
              "\xEF\xBB\xBF[x]\r\nk=v\r\n\r\n");
    EXPECT_EQ(sandbox.readFile(sandbox.settingsFolder() + "ibases83.ini"), "\xEF\xBB\xBF");
}

TEST(StartupFiles, ReadOnlySettingsFolderIsReportedAndLeavesNothingBehind) {
    Sandbox sandbox;
    const QString folder = PrepareSettingsFolder();
    velmora::test::ReadOnlyFolder readOnly(folder);
    if (!readOnly.active())
        GTEST_SKIP() << "this file system cannot make a folder read-only";
    const QStringList failures = CreateEmptyInfobaseFiles();
    // One failure for each list: the first error does not stop the others from being tried.
    ASSERT_EQ(failures.size(), 3);
    EXPECT_TRUE(
        failures[0].startsWith("Не удалось создать файл настроек " + folder + "ibases81.ini"));
    // Hidden entries are counted too, so a leftover temporary file would be noticed.
    EXPECT_TRUE(
        QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    QString error;
    // The log goes into a Log folder below this one, so it cannot be opened either, and the reason
    // must be given.
    EXPECT_FALSE(OpenEventLog(true, &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(StartupFiles, FirstLineNamesSystemComputerAndUser) {
    Sandbox sandbox;
    PrepareSettingsFolder();
    ASSERT_TRUE(OpenEventLog(true));
    WriteStartupLine();
    const QString log =
        QString::fromUtf8(sandbox.readFile(sandbox.settingsFolder() + "Log/tovrel.log"));
    EXPECT_TRUE(log.contains(": Starting Application (step 1) ; MainForm ; ")) << log.toStdString();
    EXPECT_TRUE(log.contains(" v.")) << log.toStdString();
    velmora::diag::InitLog(sandbox.path("unused/"), false);
}
