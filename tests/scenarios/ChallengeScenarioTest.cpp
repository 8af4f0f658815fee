// The challenge mode as a player meets it, through the automation protocol:
// buying, the level lock, a heart for each start, the clock and the move
// limit running out, the first-win choice and the later wins, replay and the
// way back to normal levels.
#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>

namespace {

// The challenge list open at a saved level with a balance: 11 answers.
std::string ListAt(int level, int coins) {
    // Each command line gives one answer, so a test's own commands begin at answers[11]; a line
    // added here shifts every fixed index below. The preferences are written before scene-reload
    // so that the new scene starts from them, and TUTOR_MINIGAME marks the mode hand as seen,
    // which would otherwise hold play from level 5 on.
    return "prefs-set LEVEL int " + std::to_string(level) + "\nprefs-set COIN int " + std::to_string(coins) +
           "\nprefs-set TUTOR_MINIGAME int 1\n"
           "scene-reload\nnetwork on\nloading-skip\nlogin close\n"
           "click Canvas/groupBtn/btnMiniGame\nadvance 0.2\n"
           "click Canvas/dialogMiniGame/Panel/btnChallenge\nadvance 0.2\n";
}

// Challenge 0 (4 cars, 50 s, 9 moves, 50 coins) started from its row, past
// the heart's beat; kPlaying buys it first.
const std::string kPlay =
    "click Canvas/dialogChallenge/Panel/Scroll/Content/Challenge0/btnPlay\nadvance 1.1\n";
// Three commands, answers 11 to 13 when it follows ListAt, so the next command is answers[14]. It
// is built from kPlay and has to stay below it, since the strings are initialised in the order
// they are written.
const std::string kPlaying = "challenge buy 0\n" + kPlay;

// Challenge 0 solved: each car driven out in turn, then the win sequence.
const std::string kSolve = "drag Level/Cars/1 2 0\nadvance 1.5\ndrag Level/Cars/2 0 -2\nadvance 1.5\n"
                           "drag Level/Cars/3 -2 0\nadvance 1.5\ndrag Level/Cars/0 0 -2\nadvance 15\n";

// Counts from the end, 0 being the last answer, so it does not depend on how many commands came
// before. The index is unsigned: fromEnd must be smaller than the number of answers. The reference
// is valid as long as the run is.
const nlohmann::json& Back(const GameRun& run, std::size_t fromEnd) {
    return run.answers[run.answers.size() - 1 - fromEnd];
}

TEST(ChallengeScenarioTest, BuyingNeedsTheCoinsAndTheLockTakesThePress) {
    struct Case {
        const char* name;
        int level;
        int coins;
        bool bought;
        int coinsAfter;
    };
    // Challenge 1 costs 75: 1000 coins leave 925, and 74 is one coin short. In the locked case
    // there are coins enough, so the lock alone stops the purchase.
    const Case cases[] = {
        {"enough", 10, 1000, true, 925},
        {"too-few", 10, 74, false, 74},
        {"locked", 7, 1000, false, 1000}, // challenge 1 opens at level 8
    };
    for (const Case& c : cases) {
        const auto dir = TempDir(std::string("challenge-buy-") + c.name);
        const GameRun run = RunGame(
            dir,
            ListAt(c.level, c.coins) +
                "click Canvas/dialogChallenge/Panel/Scroll/Content/Challenge1/btnBuy\nchallenge\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << c.name;
        // The commands end with challenge and then state, so Back(run, 1) is the list and
        // Back(run, 0) the balance.
        const nlohmann::json& row = Back(run, 1)["rows"][1];
        // bought is reported as the number 0 or 1, while buyShown and locked are true or false.
        EXPECT_EQ(row["bought"], c.bought ? 1 : 0) << c.name;
        EXPECT_EQ(row["buyShown"], !c.bought) << c.name;
        EXPECT_EQ(row["locked"], c.level < 8) << c.name;
        // The lock's text is filled in even for a row that is already open.
        EXPECT_EQ(row["lockText"], "Level 8") << c.name;
        EXPECT_EQ(Back(run, 0)["coins"], c.coinsAfter) << c.name;
        std::filesystem::remove_all(dir);
    }
}

TEST(ChallengeScenarioTest, TheClockRunsOutAndAReplayRestoresTheLimitsWithoutAHeart) {
    const auto dir = TempDir("challenge-clock");
    const GameRun run = RunGame(dir, ListAt(10, 1000) + kPlaying +
                                         "challenge\nadvance 1.0\nchallenge\nhearts\n"
                                         "advance 49.0\nchallenge\nadvance 2.1\nstate\n"
                                         "click Canvas/dialogLoseChallenge/Panel/btnReplay\nadvance 0.1\n"
                                         "challenge\nhearts\n");
    ASSERT_EQ(run.exitCode, 0);
    // 14 answers for the set-up and 12 for the commands here. The exact count guards the fixed
    // indexes that follow.
    ASSERT_EQ(run.answers.size(), 26u);
    EXPECT_EQ(run.answers[14]["timer"], "00:50");
    EXPECT_EQ(run.answers[14]["running"], true);
    // The clock still read 00:50 after the start's own 1.1 s; one more second takes off the first
    // tick, and the next 49 bring it to zero.
    EXPECT_EQ(run.answers[16]["timer"], "00:49");
    // The start took one heart of five.
    EXPECT_EQ(run.answers[17]["heart"], 4);
    const nlohmann::json& lost = run.answers[19];
    EXPECT_EQ(lost["time"], 0);
    EXPECT_EQ(lost["timer"], "00:01") << "the label keeps its last value";
    EXPECT_EQ(lost["clock"], false);
    // The lose screen is read 2.1 s after the clock ran out, not at the moment it reached zero.
    const nlohmann::json& screen = run.answers[21];
    EXPECT_EQ(screen["isLose"], true);
    EXPECT_TRUE(Has(screen["dialogs"], "dialogLoseChallenge"));
    const nlohmann::json& again = run.answers[24];
    // Both limits are back in full, 50 s and 9 moves, 0.1 s after the press.
    EXPECT_EQ(again["time"], 50);
    EXPECT_EQ(again["move"], 9);
    EXPECT_EQ(again["running"], true);
    EXPECT_EQ(run.answers[25]["heart"], 4) << "a replay costs no heart";
    std::filesystem::remove_all(dir);
}

TEST(ChallengeScenarioTest, TheLoseScreensBackLeadsToTheNormalLevelAndStaysThere) {
    const auto dir = TempDir("challenge-back");
    const GameRun run =
        RunGame(dir, ListAt(10, 1000) + kPlaying +
                         "advance 55.0\nclick Canvas/dialogLoseChallenge/Panel/btnCancel\n"
                         "advance 4.0\nstate\ntext Canvas/txtLevel\nactive Canvas/condition\n");
    ASSERT_EQ(run.exitCode, 0);
    // Long enough on both sides: 55 s covers the 50 s clock and the wait for the lose screen, and
    // the 4 s after the press would be enough for a second lose screen to open. The last three
    // answers are state, text and active.
    const nlohmann::json& back = Back(run, 2);
    EXPECT_EQ(back["mode"], "DEFAULT");
    EXPECT_EQ(back["isPlay"], true);
    EXPECT_EQ(back["isLose"], false);
    EXPECT_EQ(back["dialogs"], nlohmann::json::array()) << "the lose screen does not come back";
    EXPECT_EQ(Back(run, 1)["text"], "Level 10");
    EXPECT_EQ(Back(run, 0)["active"], false);
    std::filesystem::remove_all(dir);
}

TEST(ChallengeScenarioTest, TheDragPastTheMoveLimitLosesAtTheNextTick) {
    const auto dir = TempDir("challenge-moves");
    // Car 0 is boxed in: every drag bumps it back, and every drag is a move.
    std::string drags;
    // Ten drags in all use about 12 s of the 50 s clock, so the loss comes from the moves and not
    // from the time.
    for (int i = 0; i < 9; ++i) {
        drags += "drag Level/Cars/0 0 -2\nadvance 1.2\n";
    }
    const GameRun run =
        RunGame(dir, ListAt(10, 1000) + kPlaying + drags +
                         "challenge\nstate\ndrag Level/Cars/0 0 -2\nadvance 1.1\nchallenge\nstate\n");
    ASSERT_EQ(run.exitCode, 0);
    // The closing commands are challenge, state, drag, advance, challenge, state: Back 5 and 4 are
    // taken after the ninth drag, Back 1 and 0 after the tenth.
    const nlohmann::json& last = Back(run, 5);
    EXPECT_EQ(last["move"], 0);
    EXPECT_EQ(last["moves"], "0");
    EXPECT_EQ(Back(run, 4)["isLose"], false) << "nine drags of nine are allowed";
    // The tenth drag takes the count below zero, and that is what loses; zero itself still plays
    // on. The label stays at "0".
    EXPECT_EQ(Back(run, 1)["move"], -1);
    EXPECT_EQ(Back(run, 1)["moves"], "0");
    EXPECT_EQ(Back(run, 0)["isLose"], true);
    std::filesystem::remove_all(dir);
}

// A dialog over the board stops the clock at its next tick; closing it starts
// the clock again from the time left.
TEST(ChallengeScenarioTest, ADialogPausesTheClockAndClosingItResumes) {
    const auto dir = TempDir("challenge-pause");
    const GameRun run =
        RunGame(dir, ListAt(10, 1000) + kPlaying +
                         "click Canvas/groupBtn/btnSetting\nadvance 5.0\nchallenge\n"
                         "click Canvas/dialogSetting/Panel/btnClose\nadvance 2.05\nchallenge\n");
    ASSERT_EQ(run.exitCode, 0);
    // 14 answers for the set-up, then click, advance and challenge twice over.
    ASSERT_EQ(run.answers.size(), 20u);
    const nlohmann::json& paused = run.answers[16];
    EXPECT_EQ(paused["clock"], false);
    // Five seconds passed under the dialog, but the time fell by one, from 50 to 49.
    EXPECT_EQ(paused["time"], 49) << "only the tick that found play paused counted";
    const nlohmann::json& resumed = run.answers[19];
    EXPECT_EQ(resumed["clock"], true);
    // 2.05 s after the close hold two ticks: 49 - 2 = 47. The time under the dialog is not made
    // up.
    EXPECT_EQ(resumed["time"], 47);
    std::filesystem::remove_all(dir);
}

// A start with no heart opens the more-lives offer and builds nothing; a
// start offline runs, under the no-connection dialog.
TEST(ChallengeScenarioTest, AStartNeedsAHeartAndWarnsWhenOffline) {
    std::string allSpent;
    // One round for each of the five hearts, with the same 1.1 s after it as a normal start takes.
    for (int i = 0; i < 5; ++i) {
        allSpent += "hearts spend challenge\nadvance 1.1\n";
    }
    struct Case {
        const char* name;
        std::string before;
        bool running;
        const char* dialog;
    };
    // ListAt has switched the network on, so the first case fails for want of a heart alone. In
    // the second, a heart is there and the dialog is only a warning: the challenge runs under it.
    const Case cases[] = {
        {"no-heart", allSpent, false, "dialogMoreLives"},
        {"offline", "network off\n", true, "dialogNoInternet"},
    };
    for (const Case& c : cases) {
        const auto dir = TempDir(std::string("challenge-start-") + c.name);
        const GameRun run =
            RunGame(dir, ListAt(10, 1000) + "challenge buy 0\n" + c.before + kPlay + "challenge\nstate\n");
        ASSERT_EQ(run.exitCode, 0) << c.name;
        // The two cases send different numbers of commands, so the answers are counted from the
        // end.
        EXPECT_EQ(Back(run, 1)["running"], c.running) << c.name;
        EXPECT_TRUE(Has(Back(run, 0)["dialogs"], c.dialog)) << c.name;
        std::filesystem::remove_all(dir);
    }
}

// The first win offers the prize or a ticket; either uses the first-win
// reward up, and the next win pays the coins collected.
TEST(ChallengeScenarioTest, TheFirstWinPaysThePrizeOrATicketAndTheNextTheCoinsCollected) {
    struct Case {
        const char* name;
        const char* claim;
        int coinsAfterFirst; // 1000 − 50 for the purchase
        int ticketsAfterFirst;
    };
    // The purchase leaves 950 coins. The prize adds 75 to make 1025; the ticket leaves the coins
    // alone and adds one ticket.
    const Case cases[] = {
        {"coins", "btnAddCoin", 1025, 0},
        {"ticket", "btnAddTicket", 950, 1},
    };
    for (const Case& c : cases) {
        const auto dir = TempDir(std::string("challenge-win-") + c.name);
        // Only the first win's claim differs between the cases; the second win is claimed with
        // btnAddCoin in both.
        const std::string claimFirst = std::string("click Canvas/dialogChallengeWin/Panel/") + c.claim + "\n";
        const GameRun run = RunGame(
            dir,
            ListAt(10, 1000) + kPlaying + kSolve +
                "text Canvas/dialogChallengeWin/Panel/btnAddCoin/txtCoin\nactive "
                "Canvas/dialogChallengeWin/Panel/btnAddTicket\n" +
                claimFirst + "advance 2.0\nstate\nprefs-get CHALLENGE_PRIZE0\n" + kPlay + kSolve +
                "text Canvas/dialogChallengeWin/Panel/btnAddCoin/txtCoin\nactive "
                "Canvas/dialogChallengeWin/Panel/btnAddTicket\nchallenge\n"
                "click Canvas/dialogChallengeWin/Panel/btnAddCoin\nadvance 2.0\nstate\n"
                "click Canvas/dialogChallenge/Panel/btnClose\nadvance 0.1\nstate\ntext Canvas/txtLevel\n");
        ASSERT_EQ(run.exitCode, 0) << c.name;
        // The second round uses kPlay without buying again, so it is one command shorter than the
        // first. In order: 14 answers for the set-up, 8 for the solving, 6 up to prefs-get, 2 + 8
        // for the second round and 10 to the end, 48 in all.
        ASSERT_EQ(run.answers.size(), 48u) << c.name;
        EXPECT_EQ(run.answers[22]["text"], "+ 75") << c.name;
        EXPECT_EQ(run.answers[23]["active"], true) << c.name;
        const nlohmann::json& first = run.answers[26];
        EXPECT_EQ(first["coins"], c.coinsAfterFirst) << c.name;
        EXPECT_EQ(first["tickets"], c.ticketsAfterFirst) << c.name;
        EXPECT_TRUE(Has(first["dialogs"], "dialogChallenge")) << c.name;
        // The claim leads back to the challenge list, still in challenge mode; closing the list at
        // the end is what returns to the normal level.
        EXPECT_EQ(first["mode"], "CHALLENGE") << c.name;
        // Reads 75 after either claim, so taking the ticket uses up the coin prize as well.
        EXPECT_EQ(run.answers[27]["value"], 75) << c.name;
        // What the cars collect is not fixed here, so it is read from the run, before the claim is
        // pressed. With 12 collected, the button would read "+ 12" and the balance would go from
        // 1025 to 1037.
        const int collected = run.answers[40]["levelCoin"];
        EXPECT_GT(collected, 0) << c.name;
        EXPECT_EQ(run.answers[38]["text"], "+ " + std::to_string(collected)) << c.name;
        // The ticket is offered for the first win and not again.
        EXPECT_EQ(run.answers[39]["active"], false) << c.name;
        EXPECT_EQ(run.answers[43]["coins"], c.coinsAfterFirst + collected) << c.name;
        EXPECT_EQ(run.answers[43]["tickets"], c.ticketsAfterFirst) << c.name;
        const nlohmann::json& back = run.answers[46];
        EXPECT_EQ(back["mode"], "DEFAULT") << c.name;
        EXPECT_FALSE(Has(back["dialogs"], "dialogChallenge")) << c.name;
        EXPECT_EQ(back["isPlay"], true) << c.name;
        EXPECT_EQ(run.answers[47]["text"], "Level 10") << c.name;
        std::filesystem::remove_all(dir);
    }
}

} // namespace
