#include "main/WindowsSandbox.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

// The whole program runs inside one sandboxed profile, so even a test that forgets its own never
// touches the prefix's real one. A QGuiApplication, because the hot keys and the window services
// need the Windows platform plugin.
int main(int argc, char** argv) {
    velmora::test::WindowsSandbox outer;
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
