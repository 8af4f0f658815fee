/*
 * Exercises the ad client against the local ad SDK: spacing between interstitials, rewarded
 * outcomes, load retries, the banner and the rule for the first level. StartClient builds a new
 * loop and host from the current settings and runs one second, enough for initialisation and the
 * first loads at 0.5 s latency. Settings must therefore be changed before the start, while fill
 * and the next outcome can be switched on the running SDK. Tests that need the state before
 * initialisation call StartSdks and run no frames at first.
 */
#include "game/services/MaxAdsClient.h"

#include "engine/timing/Time.h"
#include "game/common/SavedKeys.h"
#include "game/core/DataGame.h"
#include "game/services/AdmobAppOpenService.h"
#include "tests/game/services/AdsFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace {

using sdk::AdFormat;
using Outcome = sdk::LocalAdsSdk::Outcome;

class MaxAdsClientTest : public ::testing::Test, public AdsFixture {
protected:
    // The frame of the SDK's close or display failure of the rewarded unit.
    void WatchRewardedClose() {
        // Subscribes beside the client to the same SDK, so the frame of the close can be compared
        // with the frame of the client's answer. It has to be called after each StartClient, since
        // every start brings a new SDK.
        sdk::AdsSdk::Listener listener;
        listener.hidden = [this](const std::string&, const sdk::AdInfo&) {
            closeFrame = rr::Time::FrameCount();
        };
        listener.displayFailed = [this](const std::string&, sdk::AdErrorCode) {
            closeFrame = rr::Time::FrameCount();
        };
        watch = Ads().Subscribe(AdFormat::Rewarded, listener);
    }

    // Empty means not answered yet, which the tests must tell apart from an answer of Failed.
    std::optional<ShowResult> result;
    std::uint64_t resultFrame = 0;
    std::uint64_t closeFrame = 0;
    sdk::AdsSdk::Subscription watch;
};

TEST_F(MaxAdsClientTest, InterstitialsKeepThirtySecondsFromTheirLoadAndFromARewardedShow) {
    struct Case {
        const char* what;
        bool rewardedFirst;
        double wait;
        bool shows;
    };
    const Case cases[] = {
        {"10 s after the load", false, 10.0, false},
        {"30 s after the load", false, 30.0, true},
        {"10 s after a rewarded show", true, 10.0, false},
        {"30 s after a rewarded show", true, 30.0, true},
    };
    for (const Case& c : cases) {
        // This time is static and survives a new loop, so without the reset a case would inherit
        // the spacing of the one before.
        MaxAdsClient::LastTimeShowed = {};
        MaxAdsClient& client = StartClient();
        ASSERT_TRUE(client.IsInterstitialLoaded()) << c.what;
        if (c.rewardedFirst) {
            // Past the load's spacing, so only the rewarded show holds it back.
            RunFor(30.0);
            client.ShowRewardedVideo("BuyCar", nullptr);
            // Longer than the 5 s a show lasts, so the rewarded ad is closed and CurrentShow is
            // free to reveal the interstitial.
            RunFor(6.0);
            ASSERT_FALSE(Ads().CurrentShow()) << c.what;
        }
        // To the exact second on the wall clock that the spacing reads.
        clock.AdvanceSeconds(c.wait - (clock.Now() - MaxAdsClient::LastTimeShowed).TotalSeconds());
        client.ShowInterstitial("Gameplay");
        EXPECT_EQ(Ads().CurrentShow().has_value(), c.shows) << c.what;
        if (!c.rewardedFirst) {
            // App-open ads are held back while an interstitial is up, so the flag must fall for a
            // real show and stay set for a refused one.
            EXPECT_EQ(AdmobAppOpenService::Instance().CanShow, !c.shows)
                << "cleared only for a show: " << c.what;
        }
    }
}

TEST_F(MaxAdsClientTest, TheRewardedOutcomeComesAFrameOrMoreAfterTheClose) {
    struct Case {
        Outcome next;
        ShowResult expected;
    };
    for (const Case c :
         {Case{Outcome::Finished, ShowResult::Finished}, Case{Outcome::Skipped, ShowResult::Skipped},
          Case{Outcome::Failed, ShowResult::Failed}}) {
        MaxAdsClient& client = StartClient();
        WatchRewardedClose();
        result.reset();
        Ads().SetNextOutcome(c.next);
        client.ShowRewardedVideo("BuyCar", [this](ShowResult outcome) {
            result = outcome;
            resultFrame = rr::Time::FrameCount();
        });
        EXPECT_FALSE(result) << "not inside the call";
        // A show lasts 5 s, so after 4 s a finished or skipped ad is still up, while a display
        // failure has already been answered. The next 2 s take it past the close.
        RunFor(4.0);
        EXPECT_EQ(result.has_value(), c.next == Outcome::Failed) << "the ad is still on screen";
        RunFor(2.0);
        ASSERT_TRUE(result) << ShowResultName(c.expected);
        EXPECT_EQ(*result, c.expected);
        // Strictly later: an answer in the same frame as the SDK's callback would fail here.
        EXPECT_GT(resultFrame, closeFrame) << ShowResultName(c.expected);
        // One load from the start and one after the show, also when the show failed.
        EXPECT_EQ(Ads().LoadCount(AdFormat::Rewarded, kRewarded), 2) << "the next ad loads at once";
    }
}

// Some networks send the reward only after the close: the player must still
// be paid, exactly once, and the next show must not inherit that reward.
TEST_F(MaxAdsClientTest, ARewardSentAfterTheClosePaysOnceAndOnlyForItsShow) {
    // Has to precede StartClient, which copies the settings into the host.
    settings.ads.mediation.rewardAfterClose = true;
    MaxAdsClient& client = StartClient();
    std::vector<ShowResult> results;
    const auto record = [&results](ShowResult outcome) {
        results.push_back(outcome);
    };
    for (const Outcome next : {Outcome::Finished, Outcome::Skipped}) {
        Ads().SetNextOutcome(next);
        client.ShowRewardedVideo("BuyCar", record);
        // Covers the 5 s show, the late reward and the 0.5 s load that the second show depends on.
        RunFor(7.0);
    }
    // Two entries mean one answer per show. The second being Skipped proves that the late reward
    // of the first was not carried over.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Skipped}));
}

TEST_F(MaxAdsClientTest, ARewardedRequestWithNoAdIsAnsweredFailedWithinTheCall) {
    // No frame has run, so the client exists but the SDK has not been initialised.
    StartSdks();
    MaxAdsClient& client = MaxAdsClient::Instance();
    client.ShowRewardedVideo("BuyCar", [this](ShowResult outcome) { result = outcome; });
    EXPECT_EQ(result, ShowResult::Failed) << "before the SDK is initialised";

    // Switched off before the first load, so the SDK initialises and then has no ad to give. The
    // answer still comes inside the call, unlike a display failure, which arrives in a later
    // frame.
    Ads().SetFill(false);
    RunFor(1.0);
    result.reset();
    client.ShowRewardedVideo("BuyCar", [this](ShowResult outcome) { result = outcome; });
    EXPECT_EQ(result, ShowResult::Failed) << "no fill";
}

// The times of the rewarded unit's load requests, as seen frame by frame.
std::vector<double> LoadTimes(MaxAdsClientTest& test, int count, double within) {
    // Gives up after the stated time and may return fewer entries than asked for, so callers must
    // check the size before indexing.
    std::vector<double> times;
    // Loads made before the call are the baseline and are not listed.
    int seen = test.Ads().LoadCount(AdFormat::Rewarded, AdsFixture::kRewarded);
    for (double t = 0.0; t < within && static_cast<int>(times.size()) < count; t += 1.0 / 60.0) {
        // Rounds to exactly one frame: 1/60 * 60 + 0.5 is 1.5, cut to 1. Stepping by single frames
        // dates each load to the frame it was made in.
        test.RunFor(1.0 / 60.0);
        const int now = test.Ads().LoadCount(AdFormat::Rewarded, AdsFixture::kRewarded);
        if (now != seen) {
            times.push_back(rr::Time::Now());
            seen = now;
        }
    }
    return times;
}

TEST_F(MaxAdsClientTest, FailedLoadsBackOffTwoFourEightSixteenSixteenAndASuccessResetsIt) {
    settings.ads.mediation.fillRate = 0.0;
    StartSdks();
    // Called for its effect: the first access puts the client in place, and its loads begin as
    // frames run.
    MaxAdsClient::Instance();
    const double latency = settings.ads.mediation.loadLatencySeconds;
    // The first load and five retries.
    const std::vector<double> times = LoadTimes(*this, 6, 60.0);
    // The delays add up to 46 s and five latencies to 2.5 s, so the sixth load comes at about 48.5
    // s, inside the 60 s allowed.
    ASSERT_EQ(times.size(), 6u);
    const double expected[] = {2.0, 4.0, 8.0, 16.0, 16.0};
    for (std::size_t i = 0; i < 5; ++i) {
        // The failure reaches the wrapper at a pump, the retry starts at the
        // client's next frame: a frame or two on top of latency and delay.
        const double gap = times[i + 1] - times[i] - latency;
        // The small tolerance absorbs rounding in the summed frame times; the upper bound of 0.1 s
        // leaves room for six frames.
        EXPECT_GE(gap, expected[i] - 1e-6) << "retry " << i + 1;
        EXPECT_LT(gap, expected[i] + 0.1) << "retry " << i + 1;
    }

    // The retry under way was already refused; the one after it fills.
    Ads().SetFill(true);
    // The refused load takes 0.5 s to fail, the next waits 16 s and then needs 0.5 s to fill: 17
    // s, within the 20.
    RunFor(20.0);
    ASSERT_TRUE(MaxAdsClient::Instance().IsRewardedVideoReady());
    // A display failure reloads at once; that load fails and is retried 2 s on.
    Ads().SetFill(false);
    Ads().SetNextOutcome(Outcome::Failed);
    MaxAdsClient::Instance().ShowRewardedVideo("BuyCar", nullptr);
    // The failure is delivered after the show call returns, so the immediate reload is counted as
    // the first of the two. A 2 s gap to the second shows that the earlier success reset the
    // delay; otherwise it would still be 16 s.
    const std::vector<double> after = LoadTimes(*this, 2, 10.0);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_GE(after[1] - after[0] - latency, 2.0 - 1e-6);
    EXPECT_LT(after[1] - after[0] - latency, 2.1);
}

TEST_F(MaxAdsClientTest, AWaitingInterstitialStartsNoSecondLoadAndTheBannerNeedsTheSdk) {
    StartSdks();
    MaxAdsClient& client = MaxAdsClient::Instance();
    // Nothing is initialised yet, so this toggle is dropped; the same call after the SDK is up
    // shows the banner.
    client.ToggleBanner(true);
    EXPECT_FALSE(client.LoadInterstitial()) << "no wrapper yet";
    RunFor(1.0);
    EXPECT_FALSE(Ads().IsViewVisible(AdFormat::Banner, kBanner))
        << "a toggle before the SDK is not remembered";
    EXPECT_FALSE(client.LoadInterstitial()) << "loaded and waiting";
    // One load in total: the refused request above never reached the SDK.
    EXPECT_EQ(Ads().LoadCount(AdFormat::Interstitial, kInterstitial), 1);
    client.ToggleBanner(true);
    EXPECT_TRUE(Ads().IsViewVisible(AdFormat::Banner, kBanner));
    EXPECT_FALSE(client.IsInterstitialPlacementCapped("Gameplay"));
}

TEST_F(MaxAdsClientTest, SetAdsShowsAnInterstitialOnlyAfterTheFirstLevel) {
    for (const int level : {0, 1}) {
        prefs.SetInt(SavedKeys::LEVEL, level);
        StartClient();
        DataGame& data = loop->GetScene().CreateGameObject("DataGame").AddComponent<DataGame>();
        // Passes the 30 s spacing that starts at the load, so the saved level alone decides
        // whether the ad shows.
        RunFor(30.0);
        data.SetAds("Gameplay");
        EXPECT_EQ(Ads().CurrentShow().has_value(), level > 0) << "LEVEL " << level;
    }
}

} // namespace
