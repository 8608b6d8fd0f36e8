#include "support/Sandbox.h"
#include "x11/X11Session.h"

#include <QApplication>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

namespace {

// What CTest counts as skipped (SKIP_RETURN_CODE of the desktop tests).
constexpr int kSkipped = 77;

// The shared window manager and tray end with the program, while Qt is still there.
class DesktopSession : public ::testing::Environment {
public:
    void TearDown() override { velmora::test::X11Session::stop(); }
};

bool listingOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}

} // namespace

// Tests of the desktop session (tray, global hot keys) need a real X server; the test command
// starts Xvfb. Without a display they cannot run: the program says so and is counted as skipped,
// it never passes silently.
int main(int argc, char** argv) {
    velmora::test::Sandbox outer;
    const bool listing = listingOnly(argc, argv); // before gtest takes its flags out
    ::testing::InitGoogleTest(&argc, argv);
    if (listing)
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fprintf(stderr, "no DISPLAY: the desktop tests need an X server and were skipped\n");
        return kSkipped;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    ::testing::AddGlobalTestEnvironment(new DesktopSession);
    return RUN_ALL_TESTS();
}
