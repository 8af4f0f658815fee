/*
 * Drives the level flow and the coin balance, and calls the analytics operations directly,
 * checking the exact calls that reach a recording SDK. The sink is marked ready before anything is
 * logged, so a report arrives within the call that caused it and no frame is needed to flush it.
 * Each step ends by taking the recorded calls, which leaves the recorder empty for the next step.
 * Order and number formatting are therefore part of what is checked.
 */
#include "game/services/Analytics.h"

#include "tests/game/core/LevelFlowFixture.h"
#include "tests/game/services/AnalyticsFixture.h"

namespace {

using Calls = std::vector<std::string>;

// The level flow and the saved state reporting into a ready sink.
class AnalyticsCatalogueTest : public LevelFlowTest {
protected:
    // Members are built before this body runs, so the fixture has already reset the sinks and
    // chosen the service sink when LogServer is called here.
    AnalyticsCatalogueTest() { UserLogServer::LogServer().InitComplete(true); }

    // Must stay above the reference below, which binds to the recorder inside it.
    AnalyticsFixture analytics;
    RecordingAnalyticsSdk& sdk = analytics.sdk;
};

// ----- Level start, win and loss -----

TEST_F(AnalyticsCatalogueTest, ALevelReportsItsStartThenItsWinWithTheSavedLevelAndWholeSeconds) {
    prefs.SetInt("LEVEL", 4);
    Start();
    EXPECT_EQ(sdk.Take(), Calls{"level_start level=4"});

    // The timer counts whole seconds: 2.5 s of play is reported as 2, in the six decimals of a
    // float parameter.
    Advance(2.5);
    AllCarsOut();
    EXPECT_EQ(sdk.Take(), Calls{"level_win level=4 time=2.000000"}) << "reported before LEVEL is raised";
    Advance(3.1);
    ASSERT_EQ(Saved(), 5);

    manager->InitLevel();
    EXPECT_EQ(sdk.Take(), Calls{"level_start level=5"}) << "starting the next level reports no loss";
}

TEST_F(AnalyticsCatalogueTest, ReplayingReportsOnlyTheNewStartAndTheLoseScreenReportsTheLoss) {
    Start();
    Advance(1.5);
    manager->InitLevel();
    // Restarting the timer reports a start of its own, which makes the third one. It also counts
    // from zero again: the loss below reports 4, not the 5 that 1.5 + 4.0 would give.
    manager->TimeLevel();
    EXPECT_EQ(sdk.Take(), (Calls{"level_start level=0", "level_start level=0", "level_start level=0"}));

    Advance(4.0);
    manager->StopTimeLevel(false);
    EXPECT_EQ(sdk.Take(), Calls{"level_lose level=0 time=4.000000"});
    Advance(2.0);
    EXPECT_EQ(manager->time, 4) << "the timer stopped with the report";
}

// ----- Coin totals -----

TEST_F(AnalyticsCatalogueTest, CoinChangesReportTheNewRunningTotal) {
    Start();
    // Discards the start report so that the first step sees coin reports alone.
    sdk.Take();
    struct Step {
        int coins;
        Calls reported;
    };
    // Earned and spent are separate running totals. The drop from 130 to 30 adds 100 to spent and
    // leaves earned at 130. The -1 is not taken as a balance: the following 40 counts as a rise of
    // 10 from 30, giving 140, where a rise from -1 would give 171.
    const Step steps[] = {
        {100, {"property total_earn=100"}},
        {130, {"property total_earn=130"}},
        {30, {"property total_spent=100"}},
        {30, {}},
        {-1, {}},
        {40, {"property total_earn=140"}},
    };
    for (const Step& step : steps) {
        data->SetCurrentCoin(step.coins);
        EXPECT_EQ(sdk.Take(), step.reported) << "balance " << step.coins;
    }
}

// ----- Service-side operations -----

TEST(AnalyticsTest, MonetizeLogsTheFormatEventAndForInterstitialAndVideoTheFollowUpAndAttribution) {
    rr::MemoryPreferenceStore store;
    rr::Preferences prefs(store);
    rr::Preferences::Install(&prefs);
    prefs.SetInt("LEVEL", 7);
    AnalyticsFixture analytics;
    UserLogServer::LogServer().InitComplete(true);
    struct Case {
        std::string_view event;
        std::string location;
        Calls reported;
    };
    // The follow-up carries the saved LEVEL, 7 here, as a string. The third case shows that an
    // interstitial shown for a reward stops after the format event.
    const Case cases[] = {
        {Analytics::log_show_interstitial_normal,
         "Gameplay",
         {"monetize_show_interstitial_normal location='Gameplay'",
          "interstitial_show level='7' placement='Gameplay'", "attribution interstitial_show {=}"}},
        {Analytics::log_show_video_reward,
         "BuyCar",
         {"monetize_show_video_reward location='BuyCar'", "rewarded_video_show level='7' placement='BuyCar'",
          "attribution rewarded_video_show {=}"}},
        {Analytics::log_show_interstitial_reward,
         "BuyCar",
         {"monetize_show_interstitial_reward location='BuyCar'"}},
    };
    for (const Case& c : cases) {
        Analytics::LogMonetize(c.event, c.location);
        EXPECT_EQ(analytics.sdk.Take(), c.reported) << c.event;
    }

    Analytics::LogAdRevenue("max", "NetworkA", "banner", "USD", 0.0125);
    Analytics::LogDaysPlaying("3");
    EXPECT_EQ(analytics.sdk.Take(), (Calls{"ad_impression_pindle ad_platform='max' ad_source='NetworkA' "
                                           "ad_format='banner' currency='USD' value=0.012500",
                                           "property days_playing=3"}));
    // The preferences are a local of this test, so the global pointer to them must be cleared
    // before they go out of scope.
    rr::Preferences::Install(nullptr);
}

} // namespace
