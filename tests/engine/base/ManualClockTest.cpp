/*
 * Tests a clock that moves only when told to, with the local zone set to Berlin so that expected
 * wall times are fixed. Each test sets or advances the clock, then reads it back as UTC, as local
 * time or as the local date. Berlin is one hour ahead of UTC in winter and two in summer, and most
 * expected values follow from that. The kind of a DateTime decides how a setter interprets it.
 */
#include "engine/base/ManualClock.h"

#include "tests/engine/base/ScopedTimeZone.h"

#include <gtest/gtest.h>

namespace rr {
namespace {

using test::kBerlin;
using test::ScopedTimeZone;

// Members are built in order and destroyed in reverse, so the zone is in place for the clock's
// whole life.
class ManualClockTest : public ::testing::Test {
protected:
    ScopedTimeZone mZone{kBerlin};
    ManualClock mClock;
};

TEST_F(ManualClockTest, StartsAtAFixedInstant) {
    EXPECT_EQ(mClock.NowUtc(), DateTime(2026, 1, 1, 12, 0, 0, DateTimeKind::Utc));
    // The kind is asserted separately, so the test doesn't rely on equality taking it into
    // account.
    EXPECT_EQ(mClock.NowUtc().Kind(), DateTimeKind::Utc);
    EXPECT_EQ(mClock.Now(), DateTime(2026, 1, 1, 13, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(mClock.Now().Kind(), DateTimeKind::Local);
}

TEST_F(ManualClockTest, SetLocalAndSetUtcTakeEachKindForWhatItMeans) {
    struct Case {
        const char* name;
        bool viaLocal;
        DateTime given;
        DateTime nowUtc;
    };
    // In July 12:00 in Berlin is 10:00 UTC. A value marked local or UTC means the same instant to
    // either setter; an unspecified one takes the setter's own meaning, giving 10:00 through
    // SetLocal and 12:00 through SetUtc.
    const Case cases[] = {
        {"local reading", true, DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Local),
         DateTime(2026, 7, 1, 10, 0, 0, DateTimeKind::Utc)},
        {"unspecified as local", true, DateTime(2026, 7, 1, 12, 0, 0),
         DateTime(2026, 7, 1, 10, 0, 0, DateTimeKind::Utc)},
        {"utc instant to SetLocal", true, DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Utc),
         DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Utc)},
        {"utc instant", false, DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Utc),
         DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Utc)},
        {"unspecified as utc", false, DateTime(2026, 7, 1, 12, 0, 0),
         DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Utc)},
        {"local value to SetUtc", false, DateTime(2026, 7, 1, 12, 0, 0, DateTimeKind::Local),
         DateTime(2026, 7, 1, 10, 0, 0, DateTimeKind::Utc)},
    };
    for (const Case& c : cases) {
        if (c.viaLocal) {
            mClock.SetLocal(c.given);
        } else {
            mClock.SetUtc(c.given);
        }
        EXPECT_EQ(mClock.NowUtc(), c.nowUtc) << c.name;
        EXPECT_EQ(mClock.NowUtc().Kind(), DateTimeKind::Utc) << c.name;
    }
}

TEST_F(ManualClockTest, AdvanceMovesBothReadingsAndCrossesDst) {
    // 25 October 2026, 02:30 CEST: the first pass through the repeated hour.
    mClock.SetUtc(DateTime(2026, 10, 25, 0, 30, 0, DateTimeKind::Utc));
    // Kept to show that two instants an hour apart can give equal local readings; only NowUtc
    // tells them apart.
    const DateTime before = mClock.Now();
    EXPECT_EQ(before, DateTime(2026, 10, 25, 2, 30, 0, DateTimeKind::Local));
    mClock.AdvanceSeconds(3600);
    // An hour later the wall clock reads 02:30 again (CET).
    EXPECT_EQ(mClock.Now(), before);
    EXPECT_EQ(mClock.NowUtc(), DateTime(2026, 10, 25, 1, 30, 0, DateTimeKind::Utc));
    // Steps may be negative and fractional: 01:30 less two hours is 23:30 the day before, and the
    // extra half second makes it 23:29:59.5.
    mClock.AdvanceSeconds(-7200.5);
    EXPECT_EQ(mClock.NowUtc(), DateTime(2026, 10, 24, 23, 30, 0, DateTimeKind::Utc).AddSeconds(-0.5));
}

TEST_F(ManualClockTest, SetLocalFromALocalReadingOfARepeatedHourKeepsItsInstant) {
    // 02:30 happens twice that night, at 00:30 and 01:30 UTC. The value comes from ToLocalTime
    // because the date and time fields alone couldn't say which pass is meant.
    const DateTime firstPass = DateTime(2026, 10, 25, 0, 30, 0, DateTimeKind::Utc).ToLocalTime();
    mClock.SetLocal(firstPass);
    EXPECT_EQ(mClock.NowUtc(), DateTime(2026, 10, 25, 0, 30, 0, DateTimeKind::Utc));
}

TEST_F(ManualClockTest, TodayIsLocalMidnight) {
    // 23:30 UTC on 30 June is already 1 July in Berlin.
    mClock.SetUtc(DateTime(2026, 6, 30, 23, 30, 0, DateTimeKind::Utc));
    // The local time is 01:30 on 1 July, so Today has to take the date after conversion and then
    // drop the time.
    const DateTime today = mClock.Today();
    EXPECT_EQ(today, DateTime(2026, 7, 1, 0, 0, 0, DateTimeKind::Local));
    EXPECT_EQ(today.Kind(), DateTimeKind::Local);
}

TEST_F(ManualClockTest, ElapsedSinceAStampFollowsTheClock) {
    mClock.SetLocal(DateTime(2026, 12, 23, 9, 14, 16, DateTimeKind::Local));
    // The stamp goes through decimal text and back, and must return as the same local reading for
    // the subtraction below to give the elapsed time.
    const std::string stamp = std::to_string(mClock.Now().ToBinary());
    mClock.AdvanceSeconds(90.25);
    const std::optional<DateTime> then = DateTime::ParseBinaryText(stamp);
    ASSERT_TRUE(then.has_value());
    // 90.25 is exact in binary, and the quarter second shows that the stamp keeps fractions.
    EXPECT_DOUBLE_EQ((mClock.Now() - *then).TotalSeconds(), 90.25);
}

} // namespace
} // namespace rr
