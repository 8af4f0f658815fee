#include "game/meta/CountDownDailyTask.h"

#include "engine/base/ManualClock.h"
#include "engine/base/WallClock.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/Preferences.h"
#include "engine/scene/Scene.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "tests/game/meta/LocalTime.h"
#include "tests/game/services/AnalyticsFixture.h"

#include <gtest/gtest.h>

namespace {

using rr::DateTime;
using Calls = std::vector<std::string>;

// The day's timer alone, without a board: what a new day does to the rest of
// the game (the shop's ad unlocks, the days played and their report).
class CountDownDailyTaskTest : public ::testing::Test {
protected:
    CountDownDailyTaskTest() : prefs(store) {
        rr::Preferences::Install(&prefs);
        rr::WallClock::SetCurrent(&clock);
        UserLogServer::LogServer().InitComplete(true);
        rr::GameObject& object = scene.CreateGameObject("Daily");
        object.AddComponent<DataGame>();
        label = &object.AddComponent<rr::Text>();
        timer = &object.AddComponent<CountDownDailyTask>();
        timer->timerText = label;
        analytics.sdk.Take();
    }
    ~CountDownDailyTaskTest() override {
        scene.Clear();
        rr::WallClock::SetCurrent(nullptr);
        rr::Preferences::Install(nullptr);
    }

    rr::MemoryPreferenceStore store;
    rr::Preferences prefs;
    rr::ManualClock clock;
    AnalyticsFixture analytics;
    rr::Scene scene;
    rr::Text* label = nullptr;
    CountDownDailyTask* timer = nullptr;
};

// Two frames at each time of the clock, with the shop's count of ad unlocks
// at 3 before them: the frame after the one that finds the day over starts
// a new day (never before the midnight that ends the running one, however
// the clock is moved), counts one day played whatever the time away, reports
// it, and empties the shop's count.
TEST_F(CountDownDailyTaskTest, ANewDayStartsAfterMidnightCountsOneDayPlayedAndEmptiesTheShopsAdCount) {
    struct Step {
        const char* what;
        DateTime now;
        float left;
        const char* shown;
        int totalDay;
        Calls reported;
    };
    const Step steps[] = {
        {"the first step: no day yet",
         Local(2026, 3, 10, 10, 0),
         14.0f * 3600.0f,
         "14:00:00",
         0,
         {"property days_playing=0"}},
        {"a second before midnight", Local(2026, 3, 10, 23, 59, 59), 1.0f, "00:00:01", 0, {}},
        {"a second past midnight",
         Local(2026, 3, 11, 0, 0, 1),
         86399.0f,
         "23:59:59",
         1,
         {"property days_playing=1"}},
        {"four days away",
         Local(2026, 3, 15, 12, 0),
         12.0f * 3600.0f,
         "12:00:00",
         2,
         {"property days_playing=2"}},
        {"the clock moved two days back", Local(2026, 3, 13, 12, 0), 60.0f * 3600.0f, "60:00:00", 2, {}},
    };
    for (const Step& step : steps) {
        prefs.SetInt(SavedKeys::ADS_SHOP, 3);
        clock.SetLocal(step.now);
        timer->ShowTask();
        timer->ShowTask();
        EXPECT_EQ(prefs.GetFloat(SavedKeys::DAILY_TASK_TIME_LEFT), step.left) << step.what;
        EXPECT_EQ(label->text, step.shown) << step.what;
        EXPECT_EQ(prefs.GetInt(SavedKeys::TOTAL_DAY, -1), step.totalDay) << step.what;
        EXPECT_EQ(DataGame::TOTAL_DAY, step.totalDay) << step.what;
        EXPECT_EQ(prefs.GetInt(SavedKeys::ADS_SHOP), step.reported.empty() ? 3 : 0) << step.what;
        EXPECT_EQ(analytics.sdk.Take(), step.reported) << step.what;
    }
}

} // namespace
