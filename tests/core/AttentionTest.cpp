// The reasons an infobase needs care: each rule on its own, its limit's edge, a limit of 0 that
// switches the rule off, and the order the reasons are listed in.
#include "core/attention/Attention.h"

#include <gtest/gtest.h>

#include <functional>

using namespace velmora::attention;
using velmora::settings::AttentionSettings;

namespace {

// A fixed moment that goes in through the input, so the age rules do not depend on the day the
// test runs.
const QDateTime kNow(QDate(2026, 12, 18), QTime(12, 0));
constexpr qint64 kMiB = 1024 * 1024;

// A healthy infobase: started yesterday, copied today, a small cache.
AttentionInput healthy() {
    AttentionInput in;
    in.cacheSize = 10 * kMiB;
    in.lastGoodBackup = kNow.addSecs(-3600);
    in.lastStart = kNow.addDays(-1);
    in.now = kNow;
    return in;
}

// A case names one departure from the healthy infobase. The change may touch the input, the limits
// or both, and expected lists the kinds in the order they must come.
struct Case {
    const char* name;
    std::function<void(AttentionInput&, AttentionSettings&)> change;
    QVector<AttentionKind> expected;
};

class AttentionRules : public ::testing::TestWithParam<Case> {};

TEST_P(AttentionRules, GiveTheirReasons) {
    AttentionInput in = healthy();
    AttentionSettings limits;
    // Starts from the default limits, 1024 MB and 7 days, which the edge cases below rely on.
    GetParam().change(in, limits);
    QVector<AttentionKind> kinds;
    for (const AttentionReason& r : AttentionReasons(in, limits)) {
        kinds << r.kind;
        EXPECT_FALSE(r.text.isEmpty());
    }
    // Compares whole lists, so an extra reason or a different order fails as surely as a missing
    // one.
    EXPECT_EQ(kinds, GetParam().expected);
}

using K = AttentionKind;
using In = AttentionInput;
using L = AttentionSettings;

// Both limits are exclusive: a cache of exactly 1024 MiB and a copy exactly 7 days old give no
// reason, while one byte or one second more does.
INSTANTIATE_TEST_SUITE_P(
    Attention, AttentionRules,
    ::testing::Values(
        Case{"Healthy", [](In&, L&) {}, {}},
        Case{"FolderMissing", [](In& in, L&) { in.folderMissing = true; }, {K::FolderMissing}},
        Case{"InUse", [](In& in, L&) { in.inUse = true; }, {K::InUse}},
        Case{"NewRelease", [](In& in, L&) { in.newRelease = "3.0.2.1"; }, {K::NewRelease}},
        Case{"CacheAtTheLimit", [](In& in, L&) { in.cacheSize = 1024 * kMiB; }, {}},
        Case{"CacheOneByteOver",
             [](In& in, L&) { in.cacheSize = 1024 * kMiB + 1; },
             {K::LargeCache}},
        Case{"CacheLimitFromSettings",
             [](In& in, L& l) {
                 // 6 MiB is far below the default limit, so the reason can only come from the
                 // limit of 5 set here.
                 l.cacheLimitMB = 5;
                 in.cacheSize = 6 * kMiB;
             },
             {K::LargeCache}},
        Case{"CacheLimitZeroIsOff",
             [](In& in, L& l) {
                 // Without the switch-off a limit of 0 would make any cache too large; 100000 MiB
                 // must still give no reason.
                 l.cacheLimitMB = 0;
                 in.cacheSize = 100000 * kMiB;
             },
             {}},
        Case{"NoBackup", [](In& in, L&) { in.lastGoodBackup = {}; }, {K::NoBackup}},
        Case{"BackupExactlySevenDaysOld",
             [](In& in, L&) { in.lastGoodBackup = kNow.addDays(-7); },
             {}},
        Case{"BackupSevenDaysAndASecondOld",
             [](In& in, L&) { in.lastGoodBackup = kNow.addDays(-7).addSecs(-1); },
             {K::OldBackup}},
        Case{"BackupAgeFromSettings",
             [](In& in, L& l) {
                 // A copy two days old would pass under the default of 7 days, so this shows that
                 // the stored limit is used.
                 l.backupAgeDays = 1;
                 in.lastGoodBackup = kNow.addDays(-2);
             },
             {K::OldBackup}},
        Case{"BackupAgeZeroIsOff",
             [](In& in, L& l) {
                 // Zero silences the missing copy as well as the old one, so NoBackup does not
                 // appear here.
                 l.backupAgeDays = 0;
                 in.lastGoodBackup = {};
             },
             {}},
        Case{"WebInfobaseNeedsNoCopy",
             [](In& in, L&) {
                 // The same missing copy gives NoBackup while backups are watched; this flag alone
                 // turns the rule off.
                 in.backupsWatched = false;
                 in.lastGoodBackup = {};
             },
             {}},
        Case{"NeverStarted", [](In& in, L&) { in.lastStart = {}; }, {K::NeverStarted}},
        Case{"AllInTheirOrder",
             [](In& in, L&) {
                 // The fields are set in the reverse of the expected order, so the order of the
                 // result comes from the rules. OldBackup cannot join in, because with no good
                 // copy there is no age to judge.
                 in.lastStart = {};
                 in.lastGoodBackup = {};
                 in.cacheSize = 2048 * kMiB;
                 in.newRelease = "1.0.0.2";
                 in.inUse = true;
                 in.folderMissing = true;
             },
             {K::FolderMissing, K::InUse, K::NewRelease, K::LargeCache, K::NoBackup,
              K::NeverStarted}}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

TEST(Attention, TextsNameTheFigures) {
    AttentionInput in = healthy();
    in.newRelease = "3.0.2.1";
    // 1536 / 1024 gives the 1,50 of the text below, written with a decimal comma and two places
    // beside the default limit of 1,00.
    in.cacheSize = 1536 * kMiB;
    in.lastGoodBackup = kNow.addDays(-30);
    const QVector<AttentionReason> reasons = AttentionReasons(in, AttentionSettings{});
    // Fatal if the count differs, because the texts below are read by index.
    ASSERT_EQ(reasons.size(), 3);
    EXPECT_EQ(reasons[0].text, "найден новый релиз конфигурации 3.0.2.1");
    EXPECT_EQ(reasons[1].text, "кэш 1,50 ГБ больше предела 1,00 ГБ");
    // The text names the limit of 7 days, not the copy's real age of 30.
    EXPECT_EQ(reasons[2].text, "нет хорошей копии за последние 7 дн.");
}

TEST(Attention, KindNamesAreDistinct) {
    QStringList names;
    // Walks the numeric values from the first kind to the last, so the enumerators must stay
    // contiguous. A kind added between them makes the list longer and fails the comparison until
    // its name is added here.
    for (int k = int(K::FolderMissing); k <= int(K::NeverStarted); ++k)
        names << AttentionKindName(AttentionKind(k));
    EXPECT_EQ(names, QStringList({"folderMissing", "inUse", "newRelease", "largeCache", "noBackup",
                                  "oldBackup", "neverStarted"}));
}
