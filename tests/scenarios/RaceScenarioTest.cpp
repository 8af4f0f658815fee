// The race as a player meets it, through the automation protocol: entered
// from the mode dialog for a heart, moved by a won level, ended by the
// player or by a bot, its prize claimed, and left half-way from the notice.
#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>

namespace {

// The race introduction open from the mode dialog, over an optional saved
// state: 10 answers after the save's.
std::string RaceIntro(const std::string& save = "") {
    // The saved lines run before the dialogs are opened. Their answers come first, so a caller
    // that passes a save must add its line count to the 10.
    return save + OpenFromModeDialog("btnOpenRaceIntro");
}

// Start pressed and the heart's beat over, the bots pinned to table rows: 3
// answers.
std::string Started(const std::string& bots) {
    // The bots are pinned after the beat, once the race is running. The order of the rows given
    // here is also the order of "bots" in the answers: with "10 11 0 1", row 0 is bots[2].
    return "click Canvas/dialogRaceIntro/Panel/btnRace\n"
           "advance 1.1\n"
           "race bots " +
           bots + "\n";
}

// Every skin owned but trail 13: the prefs-set lines, one answer each.
std::string AllSkinsButOne(int& lines) {
    // The count is added to lines, not assigned, so the caller must start it at 0. The four kinds
    // give 14 + 9 + 8 + 13 = 44.
    std::string script;
    // The counts are exclusive ends: trails 0 to 12 are set, which leaves 13 unowned. A skin added
    // to the game needs its count raised here, or the prize is no longer certain.
    const std::pair<const char*, int> kinds[] = {{"CAR_", 14}, {"MAN_", 9}, {"ENVI_", 8}, {"TRAIL_", 13}};
    for (const auto& [prefix, count] : kinds) {
        for (int id = 0; id < count; ++id) {
            script += std::string("prefs-set ") + prefix + std::to_string(id) + " int 1\n";
            lines += 1;
        }
    }
    return script;
}

// Level 0's one car driven out, the level won and the board's update over:
// 3 answers.
const std::string kWinLevel0 = "level-start 0\n"
                               "drag Level/Cars/0 0 2\n"
                               "advance 6\n";

TEST(RaceScenarioTest, AWholeRaceWonByThePlayerPutsTheLastSkinOn) {
    const auto dir = TempDir("race-won");
    int saved = 0;
    const std::string own = AllSkinsButOne(saved);
    // Max, Lily, Zoe and Leo: Lily reaches the last step with the player.
    const GameRun run = RunGame(dir, RaceIntro(own) +
                                         "race\n"
                                         "click Canvas/dialogRaceIntro/Panel/btnRace\n"
                                         "state\n"
                                         "advance 1.1\n"
                                         "race bots 0 1 2 3\n"
                                         "hearts\n" +
                                         kWinLevel0 +
                                         "race\n"
                                         "advance 4\n"
                                         "state\n"
                                         "race\n"
                                         "race step 14\n"
                                         "advance 4.1\n" +
                                         kWinLevel0 +
                                         "advance 4\n"
                                         "race\n"
                                         "state\n"
                                         "click Canvas/dialogRacePrize/Panel/btnClaim\n"
                                         "advance 0.5\n"
                                         "race\n"
                                         "shop\n"
                                         "state\n");
    ASSERT_EQ(run.exitCode, 0);
    // The script's own answers start after the 44 saved lines and the 10 of the introduction, at
    // 54. The offsets below count from there, one for each command.
    const std::size_t at = static_cast<std::size_t>(saved) + 10;
    ASSERT_EQ(run.answers.size(), at + 26);
    const nlohmann::json& intro = run.answers[at];
    EXPECT_TRUE(intro["intro"]);
    EXPECT_GT(intro["lightAngle"], 0.0) << "the light turns while the introduction is open";
    // This state was read straight after the press, before the 1.1 seconds that let the beat
    // finish.
    EXPECT_TRUE(Has(run.answers[at + 2]["dialogs"], "hidePanel")) << "input blocked during the beat";
    EXPECT_FALSE(Has(run.answers[at + 2]["dialogs"], "dialogRaceInfor"));
    const nlohmann::json& pinned = run.answers[at + 4];
    EXPECT_TRUE(pinned["running"]);
    EXPECT_FALSE(pinned["intro"]);
    EXPECT_EQ(pinned["player"]["badge"], "You");
    EXPECT_EQ(run.answers[at + 5]["heart"], 4) << "one heart for the race";

    // Still moving after the 6 seconds that end kWinLevel0; the further 4 seconds before answer 11
    // let the board finish and the win screen open.
    const nlohmann::json& moving = run.answers[at + 9];
    EXPECT_TRUE(moving["updating"]) << "a won level moves the race";
    EXPECT_EQ(moving["curLevel"], 1);
    EXPECT_EQ(moving["textLevel"], "Level 1/15");
    EXPECT_EQ(moving["bots"][1]["level"], 2) << "Lily on entry 0 of her ladder";
    const nlohmann::json& after = run.answers[at + 11];
    EXPECT_EQ(after["win"], "done");
    EXPECT_TRUE(Has(after["dialogs"], "dialogWin")) << "the win screen follows the board";
    EXPECT_TRUE(Has(after["dialogs"], "dialogRaceInfor"));
    EXPECT_FALSE(run.answers[at + 12]["textLevelShown"]) << "the step label goes with the panel";

    // "race step 14" leaves the player one step short, and the second win of level 0 takes the
    // last one, 14 + 1 = 15. The race is thus ended by a real win and not by the command.
    const nlohmann::json& finished = run.answers[at + 19];
    EXPECT_EQ(finished["player"]["level"], 15);
    EXPECT_EQ(finished["bots"][1]["level"], 15);
    EXPECT_EQ(finished["player"]["rank"], 1) << "the player wins a tie on the last step";
    EXPECT_EQ(finished["bots"][1]["rank"], 2);
    EXPECT_TRUE(finished["prize"]["open"]);
    EXPECT_EQ(finished["prize"]["racePrize"], "SKIN");
    EXPECT_EQ(finished["prize"]["textRank"], "You finished in 1'st place");
    EXPECT_EQ(finished["prize"]["textClaim"], "Awesome");
    // The medal counts from 0 where the rank counts from 1: first place is 0 here, and third place
    // is 2 in the lost race.
    EXPECT_EQ(finished["prize"]["medal"], 0);
    // The type follows the order of the kinds in AllSkinsButOne counted from 0, so trails are 3.
    // With a single skin unowned the prize has just one possible value.
    EXPECT_EQ(finished["prize"]["skin"]["type"], 3) << "the only skin left: a trail";
    EXPECT_EQ(finished["prize"]["skin"]["index"], 13);
    const nlohmann::json& held = run.answers[at + 20];
    // Read in the same state as the open prize. The claim is what releases the win screen, as the
    // last state of this run checks.
    EXPECT_EQ(held["win"], "waiting") << "the last level's win screen waits for the claim";
    EXPECT_FALSE(Has(held["dialogs"], "dialogWin"));

    const nlohmann::json& over = run.answers[at + 23];
    EXPECT_FALSE(over["running"]);
    EXPECT_EQ(over["player"]["level"], 0);
    // The claim ends the race as well as paying it, so the board is reset within half a second of
    // the press.
    EXPECT_EQ(over["player"]["x"], -380.0) << "every runner back at the left edge";
    EXPECT_EQ(run.answers[at + 24]["inUse"]["trail"], 13) << "the prize is put on through the shop";
    const nlohmann::json& last = run.answers[at + 25];
    EXPECT_EQ(last["win"], "done");
    EXPECT_TRUE(Has(last["dialogs"], "dialogWin"));
    // The earlier balance was read after the first win, so neither the second win nor the claim
    // may have changed it.
    EXPECT_EQ(last["coins"], after["coins"]) << "a skin prize pays no coins";
    std::filesystem::remove_all(dir);
}

TEST(RaceScenarioTest, ABotOnTheLastStepEndsTheRaceAndThePlaceIsPaidInCoins) {
    const auto dir = TempDir("race-lost");
    // Rex, Nova, Max and Lily: Nova finishes when the player reaches step 13,
    // Rex is on 14, Lily ties the player on 13 and Max is on 12.
    const GameRun run = RunGame(dir, RaceIntro() + Started("10 11 0 1") +
                                         "state\n"
                                         "race step 13\n"
                                         "advance 4.1\n"
                                         "race\n"
                                         "race claim\n"
                                         "advance 1.5\n"
                                         "state\n"
                                         "race\n");
    ASSERT_EQ(run.exitCode, 0);
    // The introduction and the start take answers 0 to 12, so this test's own commands begin at 13
    // with the balance before the race moves.
    ASSERT_EQ(run.answers.size(), 21u);
    const nlohmann::json& ended = run.answers[16];
    // By steps the order is Nova 15, Rex 14, the player and Lily 13, and Max 12. The tie goes to
    // the player, which makes the ranks 1, 2, 3 and 4, with Max behind them.
    EXPECT_EQ(ended["bots"][1]["rank"], 1);
    EXPECT_EQ(ended["bots"][0]["rank"], 2);
    EXPECT_EQ(ended["player"]["rank"], 3) << "ahead of Lily on the same step";
    EXPECT_EQ(ended["bots"][3]["rank"], 4);
    EXPECT_EQ(ended["prize"]["racePrize"], "COIN");
    EXPECT_EQ(ended["prize"]["textRank"], "You finished in 3'rd place");
    EXPECT_EQ(ended["prize"]["textClaim"], "<sprite=0> 500");
    EXPECT_EQ(ended["prize"]["medal"], 2);
    // The prize is checked as a difference from the state read before the steps, so the test does
    // not depend on the balance the game starts with.
    EXPECT_EQ(run.answers[19]["coins"].get<int>(), run.answers[13]["coins"].get<int>() + 500);
    EXPECT_FALSE(run.answers[20]["running"]);
    EXPECT_FALSE(Has(run.answers[19]["dialogs"], "dialogRacePrize"));
    std::filesystem::remove_all(dir);
}

TEST(RaceScenarioTest, TheNoticeStaysInOrLeavesTheRaceWithoutItsHeart) {
    const auto dir = TempDir("race-left");
    // The player is moved to step 4 first, so that staying and leaving can be told apart: "No"
    // must keep the 4, and "Yes" must bring it back to 0.
    const GameRun run = RunGame(dir, RaceIntro() + Started("0 1 2 3") +
                                         "race step 4\n"
                                         "advance 4.1\n"
                                         "click Canvas/groupBtn/btnMiniGame\n"
                                         "state\n"
                                         "click Canvas/dialogNotice/Panel/btnNo\n"
                                         "race\n"
                                         "click Canvas/groupBtn/btnMiniGame\n"
                                         "click Canvas/dialogNotice/Panel/btnYes\n"
                                         "state\n"
                                         "race\n"
                                         "hearts\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 24u);
    EXPECT_TRUE(Has(run.answers[16]["dialogs"], "dialogNotice")) << "a running race asks first";
    const nlohmann::json& stayed = run.answers[18];
    EXPECT_TRUE(stayed["running"]);
    EXPECT_EQ(stayed["player"]["level"], 4);
    // Leaving lands on the mode dialog that the button would have opened without a race, and the
    // race's own panel is gone.
    const nlohmann::json& left = run.answers[21];
    EXPECT_TRUE(Has(left["dialogs"], "dialogMiniGame"));
    EXPECT_FALSE(Has(left["dialogs"], "dialogRaceInfor"));
    const nlohmann::json& reset = run.answers[22];
    EXPECT_FALSE(reset["running"]);
    EXPECT_FALSE(reset["prize"]["open"]) << "no prize for a race left";
    // The braces build a list of copies holding the player and the first and last bot, so one loop
    // checks both sides of the board.
    for (const nlohmann::json& runner : {reset["player"], reset["bots"][0], reset["bots"][3]}) {
        EXPECT_EQ(runner["level"], 0);
        EXPECT_EQ(runner["x"], -380.0);
    }
    // The same count as right after the start of the race won above, so leaving neither refunds
    // the heart nor takes another.
    EXPECT_EQ(run.answers[23]["heart"], 4) << "the spent heart is not given back";
    std::filesystem::remove_all(dir);
}

TEST(RaceScenarioTest, WithoutAHeartStartOnlyOffersMoreLives) {
    const auto dir = TempDir("race-no-heart");
    // The two saved lines come before the introduction's 10 answers, so the press is answer 12 and
    // the state after it is 13.
    const GameRun run = RunGame(dir, RaceIntro("prefs-set HEART int 0\nprefs-set HeartTimeLeft float 600\n") +
                                         "click Canvas/dialogRaceIntro/Panel/btnRace\n"
                                         "state\n"
                                         "advance 1.1\n"
                                         "race\n"
                                         "hearts\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 17u);
    const nlohmann::json& offered = run.answers[13];
    EXPECT_TRUE(Has(offered["dialogs"], "dialogMoreLives"));
    EXPECT_FALSE(Has(offered["dialogs"], "hidePanel"));
    // Read after the 1.1 seconds a paid start needs, so it also shows that the refused press has
    // not begun a race late.
    EXPECT_TRUE(run.answers[15]["intro"]) << "the introduction stays under the offer";
    EXPECT_FALSE(run.answers[15]["running"]);
    EXPECT_EQ(run.answers[16]["heart"], 0);
    std::filesystem::remove_all(dir);
}

} // namespace
