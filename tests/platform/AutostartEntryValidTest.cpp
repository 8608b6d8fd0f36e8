#include "platform/Autostart.h"
#include "support/DesktopEntryCheck.h"
#include "support/Sandbox.h"

#include <gtest/gtest.h>

namespace autostart = velmora::platform::autostart;

// The autostart entry is read by every desktop's session manager; one it judges invalid is
// silently skipped, and the program would not start with the session.
class AutostartEntryValid : public testing::TestWithParam<const char*> {};

TEST_P(AutostartEntryValid, PassesDesktopFileValidate) {
    velmora::test::Sandbox box;
    const QString executable = box.root() + QString::fromUtf8(GetParam());
    ASSERT_TRUE(autostart::create(executable));
    EXPECT_EQ(velmora::test::desktopEntryProblems(autostart::entryPath()), QString())
        << autostart::entryText(executable).constData();
}

INSTANTIATE_TEST_SUITE_P(Executables, AutostartEntryValid,
                         testing::Values("/usr/bin/velmora", "/Мои программы/velmora",
                                         "/a b/quote\"d/velmora", "/dollar$HOME/velmora",
                                         "/back\\slash/velmora", "/per%cent/velmora",
                                         "/back`tick/velmora", "/semi;colon/velmora"));
