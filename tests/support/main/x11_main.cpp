#include "support/Sandbox.h"

#include <QApplication>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

// Tests of the desktop session (tray, global hot keys) need a real X server. The test command
// starts Xvfb; without a display these tests are filtered out rather than failed.
int main(int argc, char** argv) {
    velmora::test::Sandbox outer;
    ::testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> app;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        ::testing::GTEST_FLAG(filter) = "-*";
        std::fprintf(stderr, "no DISPLAY: X11 tests skipped\n");
    } else {
        qputenv("QT_QPA_PLATFORM", "xcb");
        app = std::make_unique<QApplication>(argc, argv);
    }
    return RUN_ALL_TESTS();
}
