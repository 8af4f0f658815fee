#include "engine/base/SystemClock.h"

#include "tests/engine/base/ScopedTimeZone.h"

#include <ctime>
#include <gtest/gtest.h>

namespace rr {
namespace {

TEST(SystemClock, ReadsTheRealTimeAsUtcAndAsLocal) {
    test::ScopedTimeZone zone(test::kKolkata);
    const SystemClock clock;
    const std::time_t before = std::time(nullptr);
    const DateTime utc = clock.NowUtc();
    const std::time_t after = std::time(nullptr);
    EXPECT_EQ(utc.Kind(), DateTimeKind::Utc);
    const int64_t seconds = (utc.Ticks() - DateTime::kUnixEpochTicks) / TimeSpan::kTicksPerSecond;
    EXPECT_GE(seconds, before);
    EXPECT_LE(seconds, after);

    const DateTime local = clock.Now();
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Kolkata is UTC+5:30 all year; allow the two reads to straddle a second.
    EXPECT_NEAR((local - utc).TotalSeconds(), 5.5 * 3600, 1.0);
}

} // namespace
} // namespace rr
