/*
 * Checks that WallClock::Current falls back to a SystemClock whenever no other clock is installed.
 */
#include "engine/base/WallClock.h"

#include "engine/base/ManualClock.h"
#include "engine/base/SystemClock.h"

#include <gtest/gtest.h>
#include <typeinfo>

namespace rr {
namespace {

class WallClockTest : public ::testing::Test {
protected:
    // The clocks installed below are locals of the test body, so the pointer to them must not
    // outlive the test.
    void TearDown() override { WallClock::SetCurrent(nullptr); }
};

TEST_F(WallClockTest, CurrentIsTheSystemClockUntilAnotherIsInstalled) {
    EXPECT_EQ(typeid(WallClock::Current()), typeid(SystemClock));

    ManualClock manual(DateTime(2030, 5, 5, 5, 5, 5, DateTimeKind::Utc));
    WallClock::SetCurrent(&manual);
    // Comparing addresses shows that the installed object itself is returned.
    EXPECT_EQ(&WallClock::Current(), &manual);
    EXPECT_EQ(WallClock::Current().NowUtc(), DateTime(2030, 5, 5, 5, 5, 5, DateTimeKind::Utc));
    manual.AdvanceSeconds(1);
    EXPECT_EQ(WallClock::Current().NowUtc().Second(), 6);

    ManualClock other;
    WallClock::SetCurrent(&other);
    EXPECT_EQ(&WallClock::Current(), &other);

    WallClock::SetCurrent(nullptr);
    EXPECT_EQ(typeid(WallClock::Current()), typeid(SystemClock));
}

} // namespace
} // namespace rr
