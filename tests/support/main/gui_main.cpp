#include "support/Sandbox.h"

#include <QApplication>
#include <gtest/gtest.h>

// Widget tests run offscreen unless a platform is chosen from outside.
int main(int argc, char** argv) {
    velmora::test::Sandbox outer;
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
