/*
 * Checks the count-down to the next daily claim on a clock that the tests set by hand. SaveTask
 * records a claim at the clock's current time, and ShowTask later works out the seconds left,
 * saves them and writes the label. The tests read the saved seconds and the label, at times around
 * midnight and daylight saving changes, once a claim is due, and with damaged saved lengths.
 */
#include "game/meta/CountDownDaily.h"

#include "engine/base/Log.h"
#include "engine/base/ManualClock.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "game/common/SavedKeys.h"
#include "tests/engine/base/ScopedTimeZone.h"
#include "tests/game/meta/LocalTime.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using rr::DateTime;

constexpr float kInfinity = std::numeric_limits<float>::infinity();

class CountDownDailyTest : public ::testing::Test {
protected:
    CountDownDailyTest() : prefs(store) {
        rr::Preferences::Install(&prefs);
        rr::WallClock::SetCurrent(&clock);
        rr::GameObject& object = scene.CreateGameObject("Timer");
        label = &object.AddComponent<rr::Text>();
        timer = &object.AddComponent<CountDownDaily>();
        timer->timerText = label;
    }
    ~CountDownDailyTest() override {
        // Destroys the components while the clock and preferences are still installed, in case
        // their teardown uses either.
        scene.Clear();
        rr::WallClock::SetCurrent(nullptr);
        rr::Preferences::Install(nullptr);
    }

    float Left() const { return prefs.GetFloat(SavedKeys::DAILY_TIME_LEFT); }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    rr::ManualClock clock;
    rr::Scene scene;
    rr::Text* label = nullptr;
    CountDownDaily* timer = nullptr;
};

// The next claim is due at the first local midnight after the claim, on the
// wall clock: a day that loses or gains an hour to daylight saving still
// ends at its midnight, not 24 hours after the claim's midnight.
TEST_F(CountDownDailyTest, TheNextClaimIsDueAtTheFirstLocalMidnightAfterTheClaim) {
    // Has to come before the cases, whose local times depend on the zone.
    const rr::test::ScopedTimeZone zone(rr::test::kBerlin);
    struct Case {
        const char* what;
        DateTime claim;
        DateTime now;
        float left;
    };
    // On 29 March 23:30 is only 22.5 hours after midnight, so counting 24 hours would leave 5400
    // seconds instead of 1800. On 25 October it is 24.5 hours after, and the same count would give
    // -1800.
    const Case cases[] = {
        {"a claim at 23:59, a second before midnight", Local(2026, 6, 10, 23, 59),
         Local(2026, 6, 10, 23, 59, 59), 1.0f},
        {"a claim at 23:59, just past midnight", Local(2026, 6, 10, 23, 59), Local(2026, 6, 11, 0, 0, 1),
         -1.0f},
        {"a claim early in the day", Local(2026, 6, 10, 0, 30), Local(2026, 6, 10, 18, 0), 6.0f * 3600.0f},
        {"the day the clocks go forward", Local(2026, 3, 29, 0, 30), Local(2026, 3, 29, 23, 30), 1800.0f},
        {"the day the clocks go back", Local(2026, 10, 25, 0, 30), Local(2026, 10, 25, 23, 30), 1800.0f},
        {"across the change back", Local(2026, 10, 24, 23, 0), Local(2026, 10, 25, 0, 0, 1), -1.0f},
        {"days away", Local(2026, 6, 10, 12, 0), Local(2026, 6, 14, 9, 0), -3.0f * 86400.0f - 9.0f * 3600.0f},
    };
    for (const Case& c : cases) {
        clock.SetLocal(c.claim);
        // Also restarts the count after a case that ended at or below 0, where ShowTask alone
        // would write nothing.
        timer->SaveTask();
        EXPECT_EQ(Left(), 86400.0f) << c.what;
        clock.SetLocal(c.now);
        timer->ShowTask();
        EXPECT_EQ(Left(), c.left) << c.what;
    }
}

TEST_F(CountDownDailyTest, WhileAClaimIsDueTheStepWritesNothing) {
    clock.SetLocal(Local(2026, 6, 10, 9, 0));
    timer->SaveTask();
    clock.SetLocal(Local(2026, 6, 11, 9, 0));
    timer->ShowTask();
    const float due = Left();
    ASSERT_LE(due, 0.0f);
    // A marker the timer would not write itself, so any update of the label shows.
    label->text = "kept";
    // A fresh calculation would now give 33 hours past midnight, -118800, instead of the -32400 of
    // the day before.
    clock.SetLocal(Local(2026, 6, 12, 9, 0));
    timer->ShowTask();
    EXPECT_EQ(Left(), due) << "the seconds left stay as the step that found the claim due left them";
    EXPECT_EQ(label->text, "kept");
}

TEST_F(CountDownDailyTest, TheLabelShowsHoursMinutesAndSecondsOfWholeSeconds) {
    // 3661.9 drops its fraction and splits into 1 hour, 1 minute and 1 second; 59.99 must not
    // round up to a minute. 6.4e10 seconds is over 17 million hours, more than a 32-bit int can
    // hold as seconds, and shows the cap. Negative values and NaN show zero.
    const std::pair<float, const char*> cases[] = {
        {3661.9f, "01:01:01"}, {59.99f, "00:00:59"},  {86400.0f, "24:00:00"},  {-5.0f, "00:00:00"},
        {0.0f, "00:00:00"},    {6.4e10f, "99:59:59"}, {kInfinity, "99:59:59"}, {std::nanf(""), "00:00:00"},
    };
    for (const auto& [seconds, shown] : cases) {
        timer->DisplayTime(seconds);
        EXPECT_EQ(label->text, shown) << seconds;
    }
}

// A saved length that is no number would keep the seconds left from ever
// reaching 0, and one of years would hold the calendar shut: either ends the
// count-down (the claim is due) with one warning, and the mended length
// stays quiet.
TEST_F(CountDownDailyTest, ADamagedLengthMakesTheClaimDueWithOneWarning) {
    for (const float length : {std::nanf(""), kInfinity, 1e30f, -5.0f}) {
        prefs.SetString(SavedKeys::DAILY_TIME, std::to_string(clock.Now().ToBinary()));
        prefs.SetFloat(SavedKeys::DAILY_LENGTH, length);
        // A positive rest keeps the claim from being due already, so the first ShowTask does look
        // at the damaged length.
        prefs.SetFloat(SavedKeys::DAILY_TIME_LEFT, 100.0f);
        rr::LogCapture log;
        timer->ShowTask();
        timer->ShowTask();
        EXPECT_EQ(Left(), 0.0f) << length;
        EXPECT_EQ(label->text, "00:00:00") << length;
        // ASSERT, because the next check reads the first line.
        ASSERT_EQ(log.Lines().size(), 1u) << length;
        EXPECT_NE(log.Lines()[0].text.find("DailyLength_"), std::string::npos) << log.Lines()[0].text;
    }
}

} // namespace
