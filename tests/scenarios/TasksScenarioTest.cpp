// The task board on the win screen, played through the protocol: the climb
// after a won level, the reward and the row's wait on the wall clock, the
// two ad buttons and their outcomes, and what a fresh board draws.

#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// A board seeded before the first frame: row 0 frees cars (19 of 20, 200
// coins), row 1 bumps cars (3 of 25), row 2 wins levels (0 of 3). Level 0
// has one car, so a drag wins it and frees the twentieth car.
const std::string kSeeded = "prefs-set TASK0 int 2\n"
                            "prefs-set REQUIREMENTFREE_CARS int 20\n"
                            "prefs-set PROGRESSFREE_CARS int 19\n"
                            "prefs-set TASK1 int 1\n"
                            "prefs-set REQUIREMENTCARS_BUMP int 25\n"
                            "prefs-set PROGRESSCARS_BUMP int 3\n"
                            "prefs-set TASK2 int 4\n"
                            "prefs-set REQUIREMENTLEVEL int 3\n"
                            "network on\n"
                            "loading-skip\n"
                            "login close\n";
// The win screen stands 4 s after the drag; its climbs end 2 s later.
const std::string kWin = "drag Level/Cars/0 0 2\n"
                         "advance 4\n";

// Picks one board row out of a `tasks` answer. The answer is const, so nlohmann's operator[]
// neither adds a missing entry nor throws for a bad index: the answer must hold "rows" and pos
// must lie inside it. That is why the tests assert the exit code and the answer count first.
const nlohmann::json& Row(const nlohmann::json& answer, int pos) {
    return answer["rows"][static_cast<std::size_t>(pos)];
}

TEST(TasksScenarioTest, AWinFillsTheBarPaysTheRewardAndTheRowWaitsOnTheWallClock) {
    const auto dir = TempDir("tasks-wait");
    // Each command line yields one answer, so an index is the line's place in the script. The
    // eleven lines of kSeeded give answers 0 to 10 and the two of kWin give 11 and 12, which puts
    // the first `tasks` at 13. A line added to either constant shifts the indices used here and in
    // the next test.
    const GameRun run = RunGame(dir, kSeeded + kWin +
                                         "tasks\n"       // 13: climbing
                                         "advance 2.5\n" //
                                         "tasks\n"       // 15: paid and waiting
                                         "state\n"       // 16
                                         "clock-advance 60\n"
                                         "advance 0.1\n"
                                         "tasks\n" // 19: a minute less
                                         "clock-advance -7200\n"
                                         "advance 0.1\n"
                                         "tasks\n" // 22: the clock set back
                                         "clock-advance 899\n"
                                         "advance 0.1\n"
                                         "tasks\n" // 25: one second left
                                         "clock-advance 2\n"
                                         "advance 0.1\n"
                                         "tasks\n"); // 28: a new task
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 29u);

    // 19 freed cars are seeded and the drag frees one more, so the stored count is 20 while the
    // bar, which starts from 19, is still on its way. Stored and shown progress are separate
    // values, and this sample has to fall inside the climb to tell them apart.
    const nlohmann::json& climbing = run.answers[13];
    EXPECT_EQ(Row(climbing, 0)["stored"], 20) << "the freed car counted before the screen opened";
    EXPECT_LT(Row(climbing, 0)["prog"], 20) << "the bar starts from what it showed";
    EXPECT_TRUE(Row(climbing, 0)["animating"]);
    EXPECT_FALSE(Row(climbing, 0)["skipInteractable"]) << "no skip while the bar climbs";
    EXPECT_EQ(Row(climbing, 2)["stored"], 1) << "the won level";

    // 2.5 s later the climb is over: the finished row has given up its type, paid out and begun a
    // wait of 15 minutes, or 900 s. Its skip button has made way for the get-now button.
    const nlohmann::json& paid = run.answers[15];
    EXPECT_EQ(Row(paid, 0)["type"], "NONE");
    EXPECT_TRUE(Row(paid, 0)["waiting"]);
    EXPECT_TRUE(Row(paid, 0)["getNow"]);
    EXPECT_FALSE(Row(paid, 0)["skip"]);
    EXPECT_EQ(Row(paid, 0)["timer"], "00:15:00");
    EXPECT_EQ(Row(paid, 1)["progressText"], "3 / 25") << "a type without events keeps its count";
    EXPECT_EQ(Row(paid, 2)["progressText"], "1 / 3");
    EXPECT_EQ(run.answers[16]["coins"], 200) << "the reward is paid before the level's coins are claimed";

    // The 0.1 s after each clock jump gives the game time to react to it. From 900 s, 60 s leaves
    // 14:00. The jump back by 7200 s starts the full 900 s again instead of showing 02:14:00. Then
    // 899 s leaves one second, and 2 s more runs past the end.
    EXPECT_EQ(Row(run.answers[19], 0)["timer"], "00:14:00");
    EXPECT_EQ(Row(run.answers[22], 0)["timer"], "00:15:00")
        << "a clock set back restarts the wait, not lengthens it";
    EXPECT_EQ(Row(run.answers[25], 0)["timer"], "00:00:01");
    const nlohmann::json& drawn = run.answers[28];
    EXPECT_FALSE(Row(drawn, 0)["waiting"]);
    EXPECT_NE(Row(drawn, 0)["type"], "NONE");
    // Rows 1 and 2 still hold CARS_BUMP and LEVEL, so the draw has to pass both over. FREE_CARS,
    // which row 0 has just finished, is not ruled out here.
    EXPECT_NE(Row(drawn, 0)["type"], "CARS_BUMP") << "never a type another row holds";
    EXPECT_NE(Row(drawn, 0)["type"], "LEVEL");
    EXPECT_EQ(Row(drawn, 0)["prog"], 0);
    EXPECT_TRUE(Row(drawn, 0)["skip"]);
    std::filesystem::remove_all(dir);
}

// Each ad button, for each outcome the ad can have.
TEST(TasksScenarioTest, OnlyAWatchedAdSkipsATaskOrEndsAWait) {
    // outcome is the word handed to `ads next`; the two flags say what the board and the dialogs
    // must show for it. A skipped ad has both false: it earns nothing and raises no failure dialog
    // either.
    struct Case {
        const char* outcome;
        bool watched;
        bool failureDialog;
    };
    const Case cases[] = {{"finished", true, false}, {"skipped", false, false}, {"failed", false, true}};
    for (const Case& c : cases) {
        const auto dir = TempDir(std::string("tasks-ads-") + c.outcome);
        const std::string next = std::string("ads next ") + c.outcome + "\n";
        // One script serves all three outcomes, and the outcome is set again before the second ad
        // button. The failure dialog is there to be closed only after "failed", yet the run must
        // exit with 0 for the others too, so the answer numbers are the same in every case.
        const GameRun run = RunGame(dir, kSeeded + kWin +
                                             "advance 2.5\n"
                                             "ads fill on\n"
                                             "advance 1\n"
                                             "tasks\n" + // 16: row 0 waits, row 1 runs
                                             next +
                                             "click Canvas/dialogWin/Panel/TaskBoard/Task1/btnSkip\n"
                                             "advance 8\n"
                                             "tasks\n"   // 20
                                             "state\n" + // 21
                                             next +
                                             "ads\n" // 23
                                             "click Canvas/dialogLoadAdsFails/Panel/btnClose\n"
                                             "click Canvas/dialogWin/Panel/TaskBoard/Task0/btnGetNow\n"
                                             "advance 8\n"
                                             "tasks\n"); // 27
        ASSERT_EQ(run.exitCode, 0) << c.outcome;
        ASSERT_EQ(run.answers.size(), 28u) << c.outcome;
        // Row 0 must be waiting and row 1 still running before the clicks. Otherwise a board that
        // was wrong from the start could pass for the unchanged one expected after an unwatched
        // ad.
        ASSERT_TRUE(Row(run.answers[16], 0)["waiting"]) << c.outcome;
        ASSERT_EQ(Row(run.answers[16], 1)["type"], "CARS_BUMP") << c.outcome;

        const nlohmann::json& skipped = run.answers[20];
        EXPECT_EQ(Row(skipped, 1)["waiting"], c.watched) << c.outcome << ": the skip completes the task";
        EXPECT_EQ(Row(skipped, 1)["type"], c.watched ? "NONE" : "CARS_BUMP") << c.outcome;
        // Row 0's finished task brought 200 coins. A watched skip adds row 1's reward of 100, for
        // 300 in all; the other two outcomes leave 200.
        EXPECT_EQ(run.answers[21]["coins"], 200 + (c.watched ? 100 : 0)) << c.outcome << ": 25 bumps pay 100";
        EXPECT_EQ(Has(run.answers[21]["dialogs"], "dialogLoadAdsFails"), c.failureDialog) << c.outcome;
        EXPECT_FALSE(Has(run.answers[21]["dialogs"], "dialogLoadingAds")) << c.outcome;

        // The flag is inverted compared with row 1: a watched ad started a wait there, while here
        // it ends one and puts a new type in the row. Without a watched ad row 0 keeps waiting
        // with type NONE.
        const nlohmann::json& gotNow = run.answers[27];
        EXPECT_EQ(Row(gotNow, 0)["waiting"], !c.watched) << c.outcome << ": get-now ends the wait";
        EXPECT_EQ(Row(gotNow, 0)["type"] != "NONE", c.watched) << c.outcome;
        std::filesystem::remove_all(dir);
    }
}

// No task is seeded, so the board has to draw its own. The checks compare each row with the
// requirement and reward it reports itself, which lets them hold for whatever types a seed brings
// up.
TEST(TasksScenarioTest, AFreshBoardDrawsThreeDifferentTasksAndCountsUpToTheirRequirement) {
    for (const int seed : {1, 2, 3, 4, 5, 6}) {
        const auto dir = TempDir("tasks-draw-" + std::to_string(seed));
        // The counts of 1000 cars and 100000 coins are meant to overshoot the drawn requirements,
        // so that a count without a cap would show. Answer 2 is the untouched board; answer 4
        // comes after both counts.
        const GameRun run = RunGame(dir,
                                    "network on\n"
                                    "loading-skip\n"
                                    "tasks\n"
                                    "tasks count FREE_CARS 1000\n"
                                    "tasks count COINS 100000\n",
                                    "--seed " + std::to_string(seed));
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.answers.size(), 5u);
        // The set drops duplicates, so three entries mean three different types. NONE is excluded
        // separately, because an empty row would otherwise pass as a type of its own.
        std::set<std::string> types;
        for (const nlohmann::json& row : run.answers[2]["rows"]) {
            types.insert(row["type"].get<std::string>());
            EXPECT_GT(row["require"], 0);
            EXPECT_EQ(row["rewardText"], "+" + std::to_string(row["reward"].get<int>()));
        }
        EXPECT_EQ(types.size(), 3u) << "seed " << seed;
        EXPECT_FALSE(types.count("NONE")) << "seed " << seed;
        for (const nlohmann::json& row : run.answers[4]["rows"]) {
            // A seed need not draw either counted type. A row of another type must still read 0
            // after both counts, which shows that a count reaches only the rows of its own type.
            const bool counted = row["type"] == "FREE_CARS" || row["type"] == "COINS";
            EXPECT_EQ(row["stored"], counted ? row["require"].get<int>() : 0)
                << "seed " << seed << " " << row["type"] << ": counts stop at the requirement, others stay 0";
        }
        std::filesystem::remove_all(dir);
    }
}

} // namespace

namespace {

// A reward counts toward a coin task on another row, which then pays its own
// reward; that one finds its own requirement already cleared and counts for
// nothing more.
TEST(TasksScenarioTest, ARewardFillsTheCoinTaskOfAnotherRowButNotItsOwn) {
    const auto dir = TempDir("tasks-coins");
    // Seven prefs and three setup lines give answers 0 to 9, the drag and the wait 10 and 11, so
    // `tasks` is 12 and `state` 13. The 9 s cover the 4 s to the win screen, row 0's climb and
    // then the climb its reward sets off in row 1.
    const GameRun run = RunGame(dir, "prefs-set TASK0 int 2\n"
                                     "prefs-set REQUIREMENTFREE_CARS int 20\n"
                                     "prefs-set PROGRESSFREE_CARS int 19\n"
                                     "prefs-set TASK1 int 5\n"
                                     "prefs-set REQUIREMENTCOINS int 150\n"
                                     "prefs-set TASK2 int 4\n"
                                     "prefs-set REQUIREMENTLEVEL int 3\n"
                                     "network on\n"
                                     "loading-skip\n"
                                     "login close\n"
                                     "drag Level/Cars/0 0 2\n"
                                     "advance 9\n"
                                     "tasks\n"
                                     "state\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 14u);
    const nlohmann::json& board = run.answers[12];
    EXPECT_TRUE(Row(board, 0)["waiting"]);
    EXPECT_TRUE(Row(board, 1)["waiting"]) << "200 coins filled the 150-coin task";
    // The length of the wait depends on the finished task: 30 minutes for this one, against 15 for
    // the car task in the first test.
    EXPECT_EQ(Row(board, 1)["timer"], "00:30:00");
    EXPECT_FALSE(Row(board, 2)["waiting"]);
    // Row 0 pays 200 and row 1 pays 150, which makes 350. Row 1's reward is as large as its own
    // requirement, so counting it before that requirement is cleared would fill the same task
    // again.
    EXPECT_EQ(run.answers[13]["coins"], 200 + 150);
    std::filesystem::remove_all(dir);
}

} // namespace
