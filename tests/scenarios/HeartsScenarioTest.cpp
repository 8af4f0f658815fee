// The heart pool as a player meets it, through the automation protocol: the
// challenge screen's display, spends, the recovery on the wall clock (moved
// by hand, across a restart too) and the more-lives offer's ad refill.
#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>

namespace {

// The challenge screen open: 10 answers.
const std::string kChallengeScreen = OpenFromModeDialog("btnChallenge");

// Spends, each followed by the lose-heart beat: two answers each.
std::string Spends(int count) {
    std::string script;
    for (int i = 0; i < count; ++i) {
        script += "hearts spend challenge\nadvance 1.1\n";
    }
    return script;
}

TEST(HeartsScenarioTest, TheFirstSpendStartsTheTimerWhichCountsDownAndRefillsTheCap) {
    const auto dir = TempDir("hearts-timer");
    const GameRun run = RunGame(dir, kChallengeScreen + "hearts\n" + Spends(1) +
                                         "hearts\n"
                                         "clock-advance 61\n"
                                         "advance 0.1\n"
                                         "hearts\n"
                                         "clock-advance 839\n"
                                         "advance 0.1\n"
                                         "hearts\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 20u);
    EXPECT_EQ(run.answers[10]["challenge"]["timer"], "Full");
    EXPECT_EQ(run.answers[10]["heart"], 5);
    const nlohmann::json& spent = run.answers[13];
    EXPECT_EQ(spent["heart"], 4);
    EXPECT_EQ(spent["challenge"]["count"], "4");
    EXPECT_EQ(spent["challenge"]["timer"], "00:15:00");
    EXPECT_EQ(spent["timeLeft"], 900.0);
    EXPECT_EQ(run.answers[16]["challenge"]["timer"], "00:13:59");
    const nlohmann::json& refilled = run.answers[19];
    EXPECT_EQ(refilled["heart"], 5);
    EXPECT_EQ(refilled["challenge"]["timer"], "Full");
    EXPECT_EQ(refilled["timeLeft"], 900.0) << "the next period runs on into the full pool";
    std::filesystem::remove_all(dir);
}

// Closed for a while with hearts missing: the period runs on, and at most one
// heart comes back however long the game stayed closed.
struct AbsenceCase {
    const char* name;
    int secondsAway;
    int heartsBack;
};

class HeartsAbsenceTest : public ::testing::TestWithParam<AbsenceCase> {};

TEST_P(HeartsAbsenceTest, TheRecoveryRunsWhileTheGameIsClosed) {
    const AbsenceCase& c = GetParam();
    const auto dir = TempDir(std::string("hearts-away-") + c.name);
    const GameRun first = RunGame(dir, kChallengeScreen + Spends(3) + "hearts\n");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.answers.size(), 17u);
    ASSERT_EQ(first.answers[16]["heart"], 2);

    const GameRun second =
        RunGame(dir, "clock-advance " + std::to_string(c.secondsAway) + "\n" + kChallengeScreen + "hearts\n");
    ASSERT_EQ(second.exitCode, 0);
    ASSERT_EQ(second.answers.size(), 12u);
    const nlohmann::json& back = second.answers[11];
    EXPECT_EQ(back["heart"], 2 + c.heartsBack);
    EXPECT_EQ(back["challenge"]["count"], std::to_string(2 + c.heartsBack));
    const double left = back["timeLeft"];
    const double expected = c.heartsBack == 0 ? 900.0 - c.secondsAway : 900.0;
    EXPECT_NEAR(left, expected, 30.0) << "the real seconds between the runs count too";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Absences, HeartsAbsenceTest,
                         ::testing::Values(AbsenceCase{"tenMinutes", 600, 0},
                                           AbsenceCase{"twoHours", 7200, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Out of hearts, the offer's ad for each outcome it can have: one heart and
// the offer closed only for a watched ad, the ad-failure dialog when none
// could be shown, and the offer left open when it was skipped.
struct RefillCase {
    const char* outcome;
    int hearts;
    bool offerOpen;
    bool failureDialog;
};

class HeartsRefillTest : public ::testing::TestWithParam<RefillCase> {};

TEST_P(HeartsRefillTest, TheMoreLivesAdGivesAHeartOnlyWhenWatched) {
    const RefillCase& c = GetParam();
    const auto dir = TempDir(std::string("hearts-refill-") + c.outcome);
    const GameRun run = RunGame(dir, kChallengeScreen + Spends(6) + "state\n" + "ads next " + c.outcome +
                                         "\n"
                                         "click Canvas/dialogMoreLives/Panel/btnAddHeart\n"
                                         "advance 8\n"
                                         "state\n"
                                         "hearts\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 28u);
    const nlohmann::json& out = run.answers[22];
    ASSERT_TRUE(Has(out["dialogs"], "dialogMoreLives")) << "a spend without a heart offers more lives";
    EXPECT_EQ(run.answers[20]["heart"], 0);
    const nlohmann::json& after = run.answers[26];
    const nlohmann::json& hearts = run.answers[27];
    EXPECT_FALSE(Has(after["dialogs"], "dialogLoadingAds")) << "the overlay goes with the ad";
    EXPECT_EQ(Has(after["dialogs"], "dialogMoreLives"), c.offerOpen);
    EXPECT_EQ(Has(after["dialogs"], "dialogLoadAdsFails"), c.failureDialog);
    EXPECT_EQ(hearts["heart"], c.hearts);
    EXPECT_EQ(hearts["challenge"]["count"], std::to_string(c.hearts)) << "the display shows the refill";
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, HeartsRefillTest,
                         ::testing::Values(RefillCase{"finished", 1, false, false},
                                           RefillCase{"skipped", 0, true, false},
                                           RefillCase{"failed", 0, true, true}),
                         [](const auto& info) { return std::string(info.param.outcome); });

} // namespace
