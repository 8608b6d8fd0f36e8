/*
 * Checks that SaveScreenCopy replaces an existing file with a baseline JPEG of the primary screen,
 * and that a missing target folder gives false and an error text.
 */
#include "platform/desktop/ScreenCapture.h"
#include "support/Sandbox.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QScreen>
#include <gtest/gtest.h>

using namespace velmora::desktop;

TEST(ScreenCapture, PrimaryScreenAsBaselineJpeg) {
    velmora::test::Sandbox box;
    const QString file = box.path("~/shot.jpg");
    box.writeFile("~/shot.jpg", "old");
    ASSERT_TRUE(SaveScreenCopy(0, file));
    QImageReader reader(file);
    EXPECT_EQ(reader.format(), "jpeg");
    QScreen* screen = QGuiApplication::primaryScreen();
    // Geometry is in logical pixels: 800x600 at ratio 2 must give a 1600x1200 image.
    EXPECT_EQ(reader.size(), screen->geometry().size() * screen->devicePixelRatio());
    const QByteArray bytes = box.readFile("~/shot.jpg");
    EXPECT_TRUE(bytes.contains(QByteArray("\xFF\xC0", 2))) << "baseline frame";
    // Compressed JPEG data follows each FF byte with 00 or a restart marker, so pixels cannot
    // imitate this pair.
    EXPECT_FALSE(bytes.contains(QByteArray("\xFF\xC2", 2))) << "no progressive frame";
}

TEST(ScreenCapture, AnUnwritableNameIsAFailure) {
    velmora::test::Sandbox box;
    QString error;
    EXPECT_FALSE(SaveScreenCopy(95, box.path("~/no/such/folder/shot.jpg"), &error));
    EXPECT_FALSE(error.isEmpty());
}
