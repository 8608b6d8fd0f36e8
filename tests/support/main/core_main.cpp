#include "support/Sandbox.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// Every test program runs inside one sandbox for its whole life, so that even a test that forgets
// its own sandbox never touches the real home folder; tests make finer sandboxes of their own.
int main(int argc, char** argv) {
    velmora::test::Sandbox outer;
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
