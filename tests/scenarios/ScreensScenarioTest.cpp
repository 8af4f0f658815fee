// The screens as a player meets them, through the automation protocol: the
// loading screen, the HUD dialogs and the win screen, by path and by click.
#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>

namespace {

// Answers come back in script order, one for each command line, so answers[n] belongs to the
// command counted n from 0, and adding or removing a command shifts every index behind it. The
// advances add up: state is read at 3.9 s, at 3.9 + 3.6 = 7.5 s, at 10.9 s and at 11.05 s, which
// puts the last two readings just before and just after the 11 s mark.
TEST(ScreensScenarioTest, TheSplashThenTheBarThenTheFirstLevelAtElevenSeconds) {
    const auto dir = TempDir("loading");
    const GameRun run = RunGame(dir, "advance 3.9\n"
                                     "state\n"
                                     "advance 3.6\n"
                                     "state\n"
                                     "value Canvas/loadingDialog/loadBar\n"
                                     "advance 3.4\n"
                                     "state\n"
                                     "advance 0.15\n"
                                     "state\n"
                                     "text Canvas/txtLevel\n");
    ASSERT_EQ(run.exitCode, 0);
    // An ASSERT, because the fixed indexes below would read past the end if the run had answered
    // fewer commands.
    ASSERT_EQ(run.answers.size(), 10u);
    EXPECT_TRUE(Has(run.answers[1]["dialogs"], "loadingTav"));
    EXPECT_TRUE(Has(run.answers[3]["dialogs"], "loadingDialog"));
    // No advance lies between the second state and this value, so the half-full bar is the reading
    // at 7.5 s, give or take a hundredth.
    EXPECT_NEAR(run.answers[4]["value"].get<double>(), 0.5, 0.01);
    EXPECT_EQ(run.answers[6]["loading"], true);
    // The run is const, so the json lookup cannot add a missing key as null: the answer has to
    // carry "map" with a null value.
    EXPECT_EQ(run.answers[6]["map"], nullptr) << "no level before 11 s";
    EXPECT_EQ(run.answers[8]["loading"], false);
    EXPECT_EQ(run.answers[8]["map"], "3x3");
    // Compared with the whole array, so a second open dialog would fail as well; the Has checks
    // above ask only that one name be among the open ones.
    EXPECT_EQ(run.answers[8]["dialogs"], nlohmann::json::array({"dialogLogin"}))
        << "a first start opens the login calendar over the first level";
    EXPECT_EQ(run.answers[9]["text"], "Level 0");
    std::filesystem::remove_all(dir);
}

// The network is on while the settings and the daily board are opened and closed, and goes off
// just before the drag, so the connection dialog can only be the result of that last press. A
// state follows each opening, which shows whether that dialog took play away.
TEST(ScreensScenarioTest, DialogsHoldPlayWhileOpenAndOfflinePressesAskForAConnection) {
    const auto dir = TempDir("dialogs");
    const GameRun run = RunGame(dir, "network on\n"
                                     "loading-skip\n"
                                     "login close\n"
                                     "click Canvas/groupBtn/btnSetting\n"
                                     "state\n"
                                     "click Canvas/dialogSetting/Panel/btnClose\n"
                                     "state\n"
                                     "click Canvas/groupBtn/btnDaily\n"
                                     "state\n"
                                     "click Canvas/dialogDaily/Panel/btnClose\n"
                                     "network off\n"
                                     "drag Level/Cars/0 0 2\n"
                                     "state\n"
                                     "click Canvas/dialogNoInternet/Panel/btnClose\n"
                                     "state\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 15u);
    // The hand is looked up in the answer to loading-skip itself, which comes before the login
    // calendar is closed.
    EXPECT_EQ(run.answers[1]["tutor"], true) << "the first level shows the hand";
    EXPECT_EQ(run.answers[4]["isPlay"], false);
    EXPECT_EQ(run.answers[4]["dialogs"], nlohmann::json::array({"dialogSetting"}));
    EXPECT_EQ(run.answers[6]["isPlay"], true);
    EXPECT_EQ(run.answers[6]["dialogs"], nlohmann::json::array());
    EXPECT_EQ(run.answers[8]["isPlay"], true) << "the daily board does not hold play";
    EXPECT_EQ(run.answers[8]["dialogs"], nlohmann::json::array({"dialogDaily"}));
    EXPECT_EQ(run.answers[12]["isPlay"], false);
    EXPECT_EQ(run.answers[12]["dialogs"], nlohmann::json::array({"dialogNoInternet"}));
    // The network is still off here: closing the dialog is enough to give play back.
    EXPECT_EQ(run.answers[14]["isPlay"], true);
    std::filesystem::remove_all(dir);
}

// Counted from the drag, the script looks at the win at 4 s, at the ad claim at 4 s and 6.1 s, and
// at the plain claim at 6.1 s and 9.1 s. The two claims come up one after the other, so each is
// checked once before it shows and once after. Shortening an advance can move a check to the wrong
// side of its reveal.
TEST(ScreensScenarioTest, AWonLevelRevealsTheClaimsAndThePlainClaimPaysAndGoesOn) {
    const auto dir = TempDir("win");
    const GameRun run = RunGame(dir, "network on\n"
                                     "loading-skip\n"
                                     "login close\n"
                                     "drag Level/Cars/0 0 2\n"
                                     "advance 4\n"
                                     "state\n"
                                     "active Canvas/dialogWin/Panel/btnAddCoinAds\n"
                                     "advance 2.1\n"
                                     "active Canvas/dialogWin/Panel/btnAddCoinAds\n"
                                     "active Canvas/dialogWin/Panel/btnAddCoin\n"
                                     "advance 3\n"
                                     "active Canvas/dialogWin/Panel/btnAddCoin\n"
                                     "text Canvas/dialogWin/Panel/btnAddCoin/txtCoin\n"
                                     "click Canvas/dialogWin/Panel/btnAddCoin\n"
                                     "state\n"
                                     "advance 1.6\n"
                                     "state\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 17u);
    const nlohmann::json& won = run.answers[5];
    EXPECT_EQ(won["win"], "done");
    // The win alone has already raised the saved level from 0 to 1, while the claim is still to
    // come; the claim decides the coins and builds the next level.
    EXPECT_EQ(won["savedLevel"], 1);
    EXPECT_TRUE(Has(won["dialogs"], "dialogWin"));
    EXPECT_TRUE(Has(won["dialogs"], "hidePanel")) << "no claim for the first 2 s";
    EXPECT_EQ(run.answers[6]["active"], false);
    EXPECT_EQ(run.answers[8]["active"], true);
    // At 6.1 s the ad claim stands alone; the plain one follows within the next 3 s.
    EXPECT_EQ(run.answers[9]["active"], false);
    EXPECT_EQ(run.answers[11]["active"], true);
    // Taken from the game's answer and not written into the test, so the label and the balance are
    // checked against whatever this level pays.
    const int levelCoin = won["levelCoin"];
    EXPECT_EQ(run.answers[12]["text"], "+ " + std::to_string(levelCoin));
    // The state is read with no advance after the click, so the coins have to be there at once,
    // while the next level is looked for 1.6 s later. The comparison with levelCoin alone also
    // relies on a balance of 0 before the claim.
    EXPECT_EQ(run.answers[14]["coins"], levelCoin) << "the balance is saved at the claim";
    EXPECT_EQ(run.answers[16]["level"], 1);
    EXPECT_EQ(run.answers[16]["dialogs"], nlohmann::json::array());
    EXPECT_EQ(run.answers[16]["win"], "none");
    std::filesystem::remove_all(dir);
}

// The win screen's claim with an ad, for each outcome the ad can have: the
// multiplied coins only when it was watched to the end, the ad-failure dialog
// when none could be shown, and the screen left as it was when it was skipped.
struct RewardedClaimCase {
    // Sent after "ads next", and used again in the directory name and in the test's name, so it
    // has to be a word the game knows and also one that fits both.
    const char* outcome;
    bool paidMultiplied;
    bool failureDialog;
};

class RewardedClaimTest : public ::testing::TestWithParam<RewardedClaimCase> {};

TEST_P(RewardedClaimTest, TheClaimWithAnAdPaysOnlyAWatchedAd) {
    const RewardedClaimCase& c = GetParam();
    // The outcome in the name gives each case a directory of its own, so a save from one case does
    // not reach another.
    const auto dir = TempDir(std::string("rewarded-") + c.outcome);
    // The outcome is set before the press that uses it. The 6.5 s after the drag lie past the 6.1
    // s at which the plain win test finds the ad claim active, so the click meets a button that is
    // showing. The first literal is wrapped in std::string because two char pointers cannot be
    // added.
    const GameRun run = RunGame(dir, std::string("network on\n"
                                                 "loading-skip\n"
                                                 "login close\n"
                                                 "ads next ") +
                                         c.outcome +
                                         "\n"
                                         "drag Level/Cars/0 0 2\n"
                                         "advance 6.5\n"
                                         "state\n"
                                         "click Canvas/dialogWin/Panel/btnAddCoinAds\n"
                                         "advance 8\n"
                                         "state\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 10u);
    const nlohmann::json& won = run.answers[6];
    // Without the win screen there is nothing to click, so the checks on the claim would mean
    // nothing and the test stops.
    ASSERT_TRUE(Has(won["dialogs"], "dialogWin"));
    const int levelCoin = won["levelCoin"];
    const int bonus = won["bonusCoef"];
    const nlohmann::json& after = run.answers[9];
    EXPECT_FALSE(Has(after["dialogs"], "dialogLoadingAds")) << "the overlay goes with the ad";
    if (c.paidMultiplied) {
        // The factor replaces the plain pay and is not added to it: a level paying 20 with a
        // factor of 3 has to leave 60, not 80.
        EXPECT_EQ(after["coins"], levelCoin * bonus);
        EXPECT_EQ(after["level"], 1) << "the next level is built";
    } else {
        // The plain pay is held back too, since neither claim has gone through yet.
        EXPECT_EQ(after["coins"], 0);
        EXPECT_TRUE(Has(after["dialogs"], "dialogWin")) << "the win screen stays usable";
    }
    // Compared with the flag and not just tested for presence, so a skipped ad that opened the
    // failure dialog would fail as well.
    EXPECT_EQ(Has(after["dialogs"], "dialogLoadAdsFails"), c.failureDialog);
    std::filesystem::remove_all(dir);
}

// The values follow the order of the struct's fields: outcome, paidMultiplied, failureDialog. The
// lambda turns the outcome into the end of the test's name, which googletest requires to be unique
// and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Outcomes, RewardedClaimTest,
                         ::testing::Values(RewardedClaimCase{"finished", true, false},
                                           RewardedClaimCase{"skipped", false, false},
                                           RewardedClaimCase{"failed", false, true}),
                         [](const auto& info) { return std::string(info.param.outcome); });

// The HUD's skip, for each outcome of its rewarded ad: only a watched ad
// moves the player on to the next level; a failed one says so.
struct SkipCase {
    const char* outcome;
    // The level expected both in the save and in play: 1 after a skip from level 0, otherwise
    // still 0.
    int savedLevel;
    bool failureDialog;
};

class SkipTest : public ::testing::TestWithParam<SkipCase> {};

TEST_P(SkipTest, OnlyAWatchedAdSkipsTheLevel) {
    const SkipCase& c = GetParam();
    const auto dir = TempDir(std::string("skip-") + c.outcome);
    // Two seconds of play pass before the outcome is set and the button pressed, and the 7 s after
    // the press have to cover the ad and the building of the next level.
    const GameRun run = RunGame(dir, std::string("network on\n"
                                                 "loading-skip\n"
                                                 "login close\n"
                                                 "advance 2\n"
                                                 "ads next ") +
                                         c.outcome +
                                         "\n"
                                         "click Canvas/groupBtn/btnSkip\n"
                                         "advance 7\n"
                                         "state\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 8u);
    const nlohmann::json& after = run.answers[7];
    EXPECT_EQ(after["savedLevel"], c.savedLevel);
    // Checked apart from the save, because a skip that only wrote the new number, or only built
    // the new level, would pass one of the two checks.
    EXPECT_EQ(after["level"], c.savedLevel) << "the level in play follows the saved one";
    EXPECT_EQ(Has(after["dialogs"], "dialogLoadAdsFails"), c.failureDialog);
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SkipTest,
                         ::testing::Values(SkipCase{"finished", 1, false}, SkipCase{"skipped", 0, false},
                                           SkipCase{"failed", 0, true}),
                         [](const auto& info) { return std::string(info.param.outcome); });

// The lose screen's replay with an ad, for each way the ad can go: only a
// watched ad replays the level; closed early the lose screen stays as it was;
// an ad that fails to display, or none to show at all, opens the ad-failure
// dialog over the lose screen.
struct AdReplayCase {
    // Names the directory and the test. It stands apart from the ad commands because the last case
    // sets no outcome and works through the ad fill instead.
    const char* name;
    // Empty or exactly one command with its newline: the answer count below allows for 0 or 1 and
    // no more. The same goes for next.
    const char* setup; // sent before the level starts
    const char* next;  // sent just before the press
    // Drives two checks at once: a replayed level is no longer lost and its lose screen is gone,
    // otherwise both stay.
    bool replayed;
    bool failureDialog;
};

class AdReplayTest : public ::testing::TestWithParam<AdReplayCase> {};

TEST_P(AdReplayTest, OnlyAWatchedAdReplaysTheLostLevel) {
    const AdReplayCase& c = GetParam();
    const auto dir = TempDir(std::string("ad-replay-") + c.name);
    // Car 7 of level 15 drives into the pedestrian's walk; the level is the
    // saved one, so that a replay builds it again.
    const GameRun run = RunGame(dir, std::string(c.setup) +
                                         "prefs-set LEVEL int 15\n"
                                         "network on\n"
                                         "loading-skip\n"
                                         "login close\n"
                                         "drag Level/Cars/7 2 0\n"
                                         "advance 3.5\n"
                                         "state\n"
                                         "active Canvas/dialogLose/Panel/btnRetryAds\n" +
                                         c.next +
                                         "click Canvas/dialogLose/Panel/btnRetryAds\n"
                                         "advance 8\n"
                                         "state\n");
    ASSERT_EQ(run.exitCode, 0);
    // The optional commands move the answers behind them. With noFill the setup adds one, so the
    // lost state sits at 1 + 6 = 7; with the other three it sits at 6, and the command in next
    // adds its answer only later. Each of the four cases ends up with 11 + 1 = 12 answers.
    const std::size_t setupAnswers = std::string(c.setup).empty() ? 0 : 1;
    const std::size_t nextAnswers = std::string(c.next).empty() ? 0 : 1;
    ASSERT_EQ(run.answers.size(), 11u + setupAnswers + nextAnswers);
    const nlohmann::json& lost = run.answers[setupAnswers + 6];
    ASSERT_TRUE(Has(lost["dialogs"], "dialogLose"));
    // The noFill case passes this too: the button is offered even when no ad can be shown, and the
    // press is what finds that out.
    EXPECT_EQ(run.answers[setupAnswers + 7]["active"], true) << "offered before the free retry shows";
    // The last answer is the closing state wherever the optional commands have moved it.
    const nlohmann::json& after = run.answers.back();
    EXPECT_FALSE(Has(after["dialogs"], "dialogLoadingAds")) << "the overlay goes with the ad";
    EXPECT_EQ(after["isLose"], !c.replayed);
    EXPECT_EQ(Has(after["dialogs"], "dialogLose"), !c.replayed);
    EXPECT_EQ(after["level"], 15) << "a replay never moves on";
    EXPECT_EQ(Has(after["dialogs"], "dialogLoadAdsFails"), c.failureDialog);
    std::filesystem::remove_all(dir);
}

// The two failing cases differ in where the ad breaks down: displayFailure has one that fails when
// shown, while noFill turns the fill off before the level starts and so needs no outcome for the
// press. Both have to end in the same dialog.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, AdReplayTest,
    ::testing::Values(AdReplayCase{"watched", "", "ads next finished\n", true, false},
                      AdReplayCase{"closedEarly", "", "ads next skipped\n", false, false},
                      AdReplayCase{"displayFailure", "", "ads next failed\n", false, true},
                      AdReplayCase{"noFill", "ads fill off\n", "", false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Going on to the next level is an interstitial opportunity: the ad shows
// once the ad client's 30 s since the last full-screen ad (here: since the
// interstitial loaded, on the wall clock, which headless runs move by hand)
// have passed, and not before.
TEST(ScreensScenarioTest, ThePlainClaimOffersAnInterstitialOnceTheSpacingAllows) {
    // Both runs play the same script and differ only in the clock step, 5 s against 40 s, on
    // either side of the 30 s spacing, so a difference in the result comes from the spacing alone.
    for (const bool spaced : {false, true}) {
        const auto dir = TempDir(spaced ? "interstitial-spaced" : "interstitial-early");
        // The 10 s of play bring up the plain claim, which the win test finds active 9.1 s after
        // the drag. They do not count towards the spacing, which runs on the wall clock moved by
        // clock-advance. The clock has to move before the click, since the claim is the moment at
        // which the ad may show.
        const GameRun run = RunGame(dir, std::string("network on\n"
                                                     "loading-skip\n"
                                                     "login close\n"
                                                     "drag Level/Cars/0 0 2\n"
                                                     "advance 10\n") +
                                             (spaced ? "clock-advance 40\n" : "clock-advance 5\n") +
                                             "click Canvas/dialogWin/Panel/btnAddCoin\n"
                                             "advance 2\n"
                                             "ads\n");
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.answers.size(), 9u);
        const nlohmann::json& ads = run.answers[8];
        // Both branches are made json so that the early run is compared with a JSON null and not
        // with a null char pointer.
        EXPECT_EQ(ads["showing"], spaced ? nlohmann::json("INTER") : nlohmann::json(nullptr)) << ads.dump();
        std::filesystem::remove_all(dir);
    }
}

// Counted from the drag, the hit is read at 1.5 s and the lose screen at 3.5 s; the free retry is
// missing at 3.5 s and there at 6.5 s. The level is started directly by number, with no
// loading-skip or login close before it.
TEST(ScreensScenarioTest, APedestrianHitShowsTheBoardThenTheLoseScreenAndRetryReplays) {
    const auto dir = TempDir("lose");
    // Car 7 of level 15 drives into the pedestrian's walk.
    const GameRun run = RunGame(dir, "network on\n"
                                     "level-start 15\n"
                                     "drag Level/Cars/7 2 0\n"
                                     "advance 1.5\n"
                                     "state\n"
                                     "advance 2\n"
                                     "state\n"
                                     "active Canvas/dialogLose/Panel/btnRetry\n"
                                     "advance 3\n"
                                     "active Canvas/dialogLose/Panel/btnRetry\n"
                                     "click Canvas/dialogLose/Panel/btnRetry\n"
                                     "advance 1.1\n"
                                     "state\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 13u);
    const nlohmann::json& hit = run.answers[4];
    // The level already counts as lost at the hit, before the lose screen is open, so isLose alone
    // does not tell that the screen is showing.
    ASSERT_EQ(hit["isLose"], true);
    EXPECT_TRUE(Has(hit["dialogs"], "hidePanel")) << "the board stays in view, input blocked";
    EXPECT_FALSE(Has(hit["dialogs"], "dialogLose"));
    EXPECT_TRUE(Has(run.answers[6]["dialogs"], "dialogLose"));
    EXPECT_FALSE(Has(run.answers[6]["dialogs"], "hidePanel"));
    // Two seconds of play lie between the two readings, so a timer still running would have moved
    // on.
    EXPECT_EQ(run.answers[6]["time"], hit["time"]) << "the lose screen stopped the level timer";
    EXPECT_EQ(run.answers[7]["active"], false);
    EXPECT_EQ(run.answers[9]["active"], true);
    const nlohmann::json& replayed = run.answers[12];
    EXPECT_EQ(replayed["isLose"], false);
    EXPECT_EQ(replayed["dialogs"], nlohmann::json::array());
    // The state comes 1.1 s after the retry, so a reading of 1 shows that the timer both went back
    // to zero and started again; a timer carried over from the lost round would read more.
    EXPECT_EQ(replayed["time"], 1) << "the replayed level's timer runs";
    // An ASSERT that fails returns before this line, so the directory of such a run stays on disk;
    // a failed EXPECT still reaches it.
    std::filesystem::remove_all(dir);
}

} // namespace
