/*
 * Checks two text rules behind the parameters dialog: how a release number is put into an infobase
 * caption, and how the lines of a configuration list become caption and parameter pairs. Both are
 * functions of their arguments alone, so no files or settings are set up.
 */
#include "core/params/ParamsDialogRules.h"
#include "LaunchTestSupport.h"

#include <gtest/gtest.h>

using namespace velmora::params;

// The caption is cut at its first "[", so "Зарплата [1] [2]" with release 3 gives "Зарплата [3]",
// and a caption starting with "[" keeps nothing of its text. With neither bracket nor release it
// comes back untouched, outer spaces included.
TEST(CaptionWithRelease, FollowsTheSavedRelease) {
    const struct {
        const char* caption;
        const char* release;
        const char* expected;
    } cases[] = {
        {"Бухгалтерия [3.0.1.1]", "3.0.2.5", "Бухгалтерия [3.0.2.5]"},
        {"Бухгалтерия [3.0.1.1]", "", "Бухгалтерия"},
        {"Бухгалтерия [3.0.1.1]", "  ", "Бухгалтерия"},
        {"Бухгалтерия", "3.0.2.5", "Бухгалтерия [3.0.2.5]"},
        {"Бухгалтерия", "", "Бухгалтерия"},
        {"  Склад  ", "", "  Склад  "},
        {"  Склад  ", "1.1", "Склад [1.1]"},
        {"[8.3] Торговля", "11.5", " [11.5]"},
        {"[8.3] Торговля", "", ""},
        {"Зарплата [1] [2]", "3", "Зарплата [3]"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CaptionWithRelease(QString::fromUtf8(c.caption), QString::fromUtf8(c.release)),
                  QString::fromUtf8(c.expected))
            << c.caption << " + " << c.release;
}

TEST(ConfigIdEntries, TakesEveryKeyLineOfEverySectionInFileOrder) {
    const QVector<ConfigIdEntry> entries = ConfigIdEntries(
        {"[RU]", "Accounting/20=Бухгалтерия предприятия", "  HRM/30=ЗУП=3  ", "; Trade/11=Торговля",
         "no equals sign", "Tail=x]", "", "[KZ]", "AccountingKz/10=Бухгалтерия для Казахстана"});
    // Nine lines give four entries: section headers, the empty line and the line without "=" drop
    // out, and so does "Tail=x]" in spite of its "=".
    ASSERT_EQ(entries.size(), 4);
    // Widening "=" to " = " before the split leaves a space in front of the caption and one after
    // the parameter.
    EXPECT_EQ(entries[0].caption, " Бухгалтерия предприятия");
    EXPECT_EQ(entries[0].param, "Accounting/20 ");
    EXPECT_EQ(entries[1].caption, " ЗУП = 3") << "every \"=\" is widened";
    EXPECT_EQ(entries[1].param, "HRM/30 ");
    EXPECT_EQ(entries[2].param, "; Trade/11 ") << "a \";\" line counts like any other";
    EXPECT_EQ(entries[3].caption, " Бухгалтерия для Казахстана");
}
