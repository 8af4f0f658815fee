/*
 * Drives the ads through text commands and reads the JSON answers, comparing them with what the
 * ads client then does. The commands are registered with the server in the constructor, while each
 * test starts the ads itself, because some settings must be in place before that start.
 */
#include "game/scene/AdsAutomation.h"

#include "engine/app/AutomationServer.h"
#include "tests/game/services/AdsFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

class AdsAutomationTest : public ::testing::Test, public AdsFixture {
protected:
    AdsAutomationTest() { AdsAutomation::Register(server); }

    // An answer that is not valid JSON makes the parser throw, which fails the test.
    nlohmann::json Ask(const std::string& line) { return nlohmann::json::parse(server.Execute(line)); }

    rr::AutomationServer server;
};

TEST_F(AdsAutomationTest, NextDecidesTheOutcomeOfTheNextRewardedAd) {
    struct Case {
        const char* word;
        ShowResult expected;
    };
    for (const Case c : {Case{"finished", ShowResult::Finished}, Case{"skipped", ShowResult::Skipped},
                         Case{"failed", ShowResult::Failed}}) {
        MaxAdsClient& client = StartClient();
        const nlohmann::json answer = Ask(std::string("ads next ") + c.word);
        ASSERT_EQ(answer["ok"], true) << answer;
        EXPECT_EQ(answer["next"], c.word);
        EXPECT_EQ(answer["rewardedReady"], true);
        std::optional<ShowResult> result;
        client.ShowRewardedVideo("BuyCar", [&result](ShowResult outcome) { result = outcome; });
        // Six seconds leave time for the ad to end without any input. The next query must then
        // show the forced outcome as used up.
        RunFor(6.0);
        EXPECT_EQ(result, c.expected) << c.word;
        EXPECT_EQ(Ask("ads")["next"], nullptr) << "used by one show only";
    }
}

TEST_F(AdsAutomationTest, FillOffFailsEveryLoadUntilFillRate) {
    StartSdks();
    ASSERT_EQ(Ask("ads fill off")["fill"], "off");
    MaxAdsClient& client = MaxAdsClient::Instance();
    RunFor(1.0);
    EXPECT_FALSE(client.IsRewardedVideoReady());
    EXPECT_FALSE(client.IsInterstitialLoaded());
    ASSERT_EQ(Ask("ads fill rate")["fill"], "rate");
    // The last failed load is retried 2 s later, so 3 s covers the wait and the load itself.
    RunFor(3.0);
    EXPECT_TRUE(client.IsRewardedVideoReady()) << "the retry 2 s on fills";
}

TEST_F(AdsAutomationTest, BadWordsAndARunWithoutAdsAreAnsweredWithErrors) {
    // The switch is set before the start in both halves of the test, so the first query meets a
    // run without ads and the later ones fail only because of their words.
    settings.ads.enabled = false;
    StartSdks();
    EXPECT_EQ(Ask("ads")["ok"], false) << "ads off";
    settings.ads.enabled = true;
    StartSdks();
    for (const char* line : {"ads fill maybe", "ads next later", "ads show now", "ads fill"}) {
        const nlohmann::json answer = Ask(line);
        EXPECT_EQ(answer["ok"], false) << line;
        EXPECT_FALSE(answer["error"].get<std::string>().empty()) << line;
    }
}

} // namespace
