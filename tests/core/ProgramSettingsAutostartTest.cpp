/*
 * Checks the desktop entry that starts the program with the user's session. sync() brings the
 * entry in line with the wanted state: it creates a missing one, removes an unwanted one and
 * leaves an existing one alone. The tests run on a sandboxed configuration folder, except the one
 * that only builds the entry's text.
 */
#include "platform/Autostart.h"
#include "support/ReadOnlyFolder.h"
#include "support/Sandbox.h"

#include <QFile>
#include <gtest/gtest.h>

namespace autostart = velmora::platform::autostart;

TEST(Autostart, EntryLivesInTheSessionAutostartFolder) {
    velmora::test::Sandbox box;
    EXPECT_EQ(autostart::entryPath(), box.configHome() + "/autostart/VelmoraAutorun.desktop");
    EXPECT_FALSE(autostart::exists());
}

TEST(Autostart, SyncCreatesRemovesAndNeverRewrites) {
    velmora::test::Sandbox box;
    ASSERT_TRUE(autostart::sync(true, "/opt/velmora/bin/velmora"));
    ASSERT_TRUE(autostart::exists());
    const QByteArray first = box.readFile("~/.config/autostart/VelmoraAutorun.desktop");
    EXPECT_TRUE(first.contains("\nExec=\"/opt/velmora/bin/velmora\"\n")) << first.constData();

    ASSERT_TRUE(autostart::sync(true, "/elsewhere/velmora"));
    EXPECT_EQ(box.readFile("~/.config/autostart/VelmoraAutorun.desktop"), first)
        << "an existing entry with another path is left unchanged";

    ASSERT_TRUE(autostart::sync(false, "/opt/velmora/bin/velmora"));
    EXPECT_FALSE(autostart::exists());
    // Removing an entry that is already gone counts as success.
    ASSERT_TRUE(autostart::sync(false, "/opt/velmora/bin/velmora"));
}

TEST(Autostart, NameComparesWithoutCase) {
    velmora::test::Sandbox box;
    // File names on Linux are case-sensitive, so opening the usual path would miss this file. Both
    // exists() and remove() have to find it regardless of case.
    box.writeFile("~/.config/autostart/velmoraautorun.DESKTOP", "[Desktop Entry]\n");
    EXPECT_TRUE(autostart::exists());
    ASSERT_TRUE(autostart::remove());
    EXPECT_FALSE(autostart::exists());
}

TEST(Autostart, ExecQuotesReservedCharacters) {
    // Two layers of escaping apply. Quoting the argument puts a backslash before the quote, the
    // dollar sign and the backslash, then the string rules of desktop files double each backslash.
    // So $ ends up after two backslashes, one backslash becomes four, and % is doubled because it
    // starts a field code.
    const QByteArray text = autostart::entryText("/my dir/a\"b$c\\d%e");
    EXPECT_TRUE(text.contains("\nExec=\"/my dir/a\\\\\"b\\\\$c\\\\\\\\d%%e\"\n"))
        << text.constData();
}

TEST(Autostart, FailureIsReported) {
    velmora::test::Sandbox box;
    // The folder is made before it is locked, so what fails is writing the entry, not creating its
    // folder.
    const QString dir = box.makeDir("~/.config/autostart");
    velmora::test::ReadOnlyFolder lock(dir);
    if (!lock.active())
        GTEST_SKIP() << "the file system cannot refuse writes here";
    QString error;
    EXPECT_FALSE(autostart::sync(true, "/x/velmora", &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(autostart::exists());
}
