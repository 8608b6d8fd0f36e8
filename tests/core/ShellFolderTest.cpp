/*
 * Checks that each special folder asked for here resolves to a place inside the sandbox, and that
 * the system facts are filled in. The sandbox has to stand before the first lookup, because the
 * expected paths are taken from it.
 */
#include "core/settings/ShellFolder.h"
#include "core/settings/SystemFacts.h"
#include "support/Sandbox.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace velmora::settings;
using velmora::test::Sandbox;

TEST(SpecialFolder, LinuxPlacesWithTrailingDelimiter) {
    Sandbox sandbox;
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::AppData), sandbox.configHome() + '/');
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::LocalAppData), sandbox.dataHome() + '/');
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::Programs), sandbox.dataHome() + "/applications/");
    EXPECT_TRUE(QFileInfo(sandbox.dataHome() + "/applications").isDir()); // created when missing
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::ProgramFiles), sandbox.platformRoot() + '/');
    EXPECT_TRUE(GetSpecialFolder(SpecialFolder::Desktop).startsWith(sandbox.home() + '/'));
}

TEST(SpecialFolder, MissingXdgVariableFallsBackBelowHome) {
    Sandbox sandbox;
    // Removed only once the sandbox is up, so the lookup finds no value and must use its fallback.
    qunsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::AppData), sandbox.path("~/.config/"));
}

TEST(SystemFacts, OsNameEndsWithWordSize) {
    const QString name = GetOSName();
    // The expected suffix follows IsWow64, so the test holds on either word size.
    EXPECT_TRUE(name.endsWith(IsWow64() ? " (x64)" : " (x32)")) << name.toStdString();
    EXPECT_FALSE(GetOSVersion().isEmpty());
    EXPECT_FALSE(GetLocalUserName().isEmpty());
}
