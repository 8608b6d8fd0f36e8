/*
 * Checks how an asked picture quality becomes the one used, and how a date and time become a
 * proposed file name.
 */
#include "platform/desktop/ScreenCapture.h"

#include <gtest/gtest.h>

using namespace velmora::desktop;

TEST(ScreenCopyQuality, Rule) {
    // In these cases 0 selects 95, other values below 10 become 50, and 10 to 100 pass unchanged.
    const struct {
        int asked;
        int used;
    } cases[] = {{0, 95}, {5, 50}, {1, 50}, {9, 50}, {-3, 50}, {10, 10}, {80, 80}, {100, 100}};
    for (const auto& c : cases)
        EXPECT_EQ(screenCopyQuality(c.asked), c.used) << c.asked;
}

TEST(ScreenCopyName, DayMonthYearHourMinute) {
    // Seconds are dropped and numbers padded: 9:05:59 gives 0905.
    EXPECT_EQ(proposedScreenCopyName(QDateTime(QDate(2014, 12, 14), QTime(9, 5, 59))),
              "ScreenCopy_14122014_0905.jpg");
    EXPECT_EQ(proposedScreenCopyName(QDateTime(QDate(2026, 1, 2), QTime(23, 0))),
              "ScreenCopy_02012026_2300.jpg");
}
