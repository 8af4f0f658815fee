// The daily tasks as a player meets them, through the automation protocol
// with the manual wall clock: the first opening, the day bar's prizes at
// their points, the day that ends at local midnight (also after a claim at
// 23:59, an absence of days and a clock moved back), the caps of the counts
// and the replace-by-ad outcomes. A board is read in one run and played in
// the next on the same save, as a player comes back to it.
#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>
#include <set>

namespace {

// A start at the clock's time with the login calendar closed: 4 answers.
std::string StartAt(const std::string& clock) {
    return "network on\nclock-set " + clock + "\nloading-skip\nlogin close\n";
}

// The board opened and left to finish its counts: 3 answers, the last the
// board.
const std::string kOpen = "daily open\nadvance 8\ndaily\n";

// The board of a first opening at clock on the save in dir: a day started,
// for the next runs to play.
nlohmann::json FirstDay(const std::filesystem::path& dir, const std::string& clock = "2026-03-10T10:00:00") {
    const GameRun run = RunGame(dir, StartAt(clock) + kOpen);
    EXPECT_EQ(run.answers.size(), 7u);
    return run.answers.size() == 7u ? run.answers[6] : nlohmann::json::object();
}

// One line per position that counts every event its task needs, plus extra.
std::string Complete(const nlohmann::json& board, const std::vector<int>& positions, int extra = 0) {
    std::string script;
    for (const int pos : positions) {
        const nlohmann::json& task = board["tasks"][pos];
        script += "daily count " + task["type"].get<std::string>() + " " +
                  std::to_string(task["requirement"].get<int>() + extra) + "\n";
    }
    return script;
}

std::vector<bool> Prizes(const nlohmann::json& board, const char* field) {
    std::vector<bool> prizes;
    for (const nlohmann::json& prize : board["prizes"]) {
        prizes.push_back(prize[field].get<bool>());
    }
    return prizes;
}

// A board that has just started its day: five running tasks of different
// types, each position worth its points and asking a multiple of them.
void ExpectFreshDay(const nlohmann::json& board, const std::string& timer) {
    ASSERT_EQ(board["tasks"].size(), 5u);
    const std::vector<int> points = {5, 5, 10, 15, 15};
    std::set<std::string> types;
    for (std::size_t pos = 0; pos < 5; ++pos) {
        const nlohmann::json& task = board["tasks"][pos];
        types.insert(task["type"].get<std::string>());
        EXPECT_NE(task["type"], "NONE") << pos;
        EXPECT_EQ(task["old"], "NONE") << pos << ": nothing is done yet today";
        EXPECT_EQ(task["reward"], points[pos]) << pos;
        const int require = task["require"];
        EXPECT_EQ(task["requirement"], require) << pos << ": shown as saved";
        EXPECT_GT(require, 0) << pos;
        EXPECT_EQ(require % (points[pos] / 5), 0) << pos << ": the base times the points / 5";
        EXPECT_EQ(task["progress"], 0) << pos;
        EXPECT_EQ(task["label"], "0 / " + std::to_string(require)) << pos;
        EXPECT_EQ(task["running"], true) << pos << ": the replace button shows";
        EXPECT_EQ(task["done"], false) << pos;
    }
    EXPECT_EQ(types.size(), 5u) << "five different tasks: " << board.dump();
    EXPECT_EQ(board["points"], 0);
    EXPECT_EQ(board["barLabel"], "0 / 50");
    EXPECT_EQ(Prizes(board, "interactable"), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Prizes(board, "claimed"), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(board["timer"], timer);
}

// Until the board is first shown there is no day; its first opening starts
// one from that day's midnight and counts the first day played.
TEST(DailyScenarioTest, TheFirstOpeningStartsADayOfFiveTasksScaledByTheirPoints) {
    const auto dir = TempDir("daily-first");
    const GameRun run = RunGame(dir, StartAt("2026-03-10T10:00:00") + "daily\n" + kOpen + "state\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 9u);
    const nlohmann::json& before = run.answers[4];
    EXPECT_EQ(before["open"], false);
    EXPECT_EQ(before["timeLeft"], 0.0);
    EXPECT_EQ(before["totalDay"], -1) << "no day played before the board is shown";

    const nlohmann::json& board = run.answers[7];
    EXPECT_EQ(board["open"], true);
    ExpectFreshDay(board, "14:00:00");
    EXPECT_EQ(board["timeLeft"], 14.0 * 3600.0) << "the day ends at midnight";
    EXPECT_EQ(board["totalDay"], 0) << "the first day played";
    EXPECT_EQ(run.answers[8]["isPlay"], true) << "the board does not pause play";
    std::filesystem::remove_all(dir);
}

// Completing tasks adds their points to the day bar, which never passes 50;
// a prize's button opens exactly when its points are on the bar.
struct PrizeCase {
    const char* name;
    int savedPoints;
    std::vector<int> positions;
    int points;
    std::vector<bool> open;
};

class DailyPrizeTest : public ::testing::TestWithParam<PrizeCase> {};

TEST_P(DailyPrizeTest, TheDayBarAddsTheCompletedPointsAndOpensThePrizesAtTheirThresholds) {
    const PrizeCase& c = GetParam();
    const auto dir = TempDir(std::string("daily-prize-") + c.name);
    const nlohmann::json first = FirstDay(dir);
    const GameRun run =
        RunGame(dir, StartAt("2026-03-10T11:00:00") + "prefs-set DAILYPROGRESS int " +
                         std::to_string(c.savedPoints) + "\n" + Complete(first, c.positions) + kOpen);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 8u + c.positions.size());
    const nlohmann::json& board = run.answers.back();
    EXPECT_EQ(board["points"], c.points);
    EXPECT_EQ(board["prog"], c.points) << "the bar counted up to the saved points";
    EXPECT_EQ(board["barLabel"], std::to_string(c.points) + " / 50");
    EXPECT_EQ(Prizes(board, "interactable"), c.open);
    for (const int pos : c.positions) {
        const nlohmann::json& task = board["tasks"][pos];
        EXPECT_EQ(task["done"], true) << pos;
        EXPECT_EQ(task["running"], false) << pos << ": a done task cannot be replaced";
        EXPECT_EQ(task["type"], "NONE") << pos;
        EXPECT_EQ(task["old"], first["tasks"][pos]["type"]) << pos << ": its title stays";
        EXPECT_EQ(task["label"], "Complete") << pos;
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, DailyPrizeTest,
                         ::testing::Values(PrizeCase{"OneFivePointTask", 0, {0}, 5, {false, false, false}},
                                           PrizeCase{
                                               "TheFifteenPointTasks", 0, {3, 4}, 30, {true, true, false}},
                                           PrizeCase{"ExactlyFifteen", 10, {1}, 15, {true, false, false}},
                                           PrizeCase{"AllFive", 0, {0, 1, 2, 3, 4}, 50, {true, true, true}},
                                           PrizeCase{"CappedAtFifty", 45, {2}, 50, {true, true, true}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A count never passes its task's requirement, and a type the day does not
// offer counts nothing.
TEST(DailyScenarioTest, CountsStopAtTheRequirementAndATypeNotOfferedCountsNothing) {
    const auto dir = TempDir("daily-caps");
    const nlohmann::json day = FirstDay(dir);
    std::set<std::string> offered;
    for (const nlohmann::json& task : day["tasks"]) {
        offered.insert(task["type"].get<std::string>());
    }
    std::string absent;
    for (const char* type : {"CARS_BUMP", "FREE_LONG_CARS", "HIT_PEOPLE", "OBS_BUMP", "LEVEL", "COINS"}) {
        absent = absent.empty() && offered.count(type) == 0 ? type : absent;
    }
    ASSERT_FALSE(absent.empty());
    const int need = day["tasks"][1]["requirement"];
    const std::string second = day["tasks"][1]["type"];
    const GameRun run = RunGame(dir, StartAt("2026-03-10T11:00:00") + Complete(day, {0}, 7) + "daily count " +
                                         second + " " + std::to_string(need - 1) + "\ndaily count " + absent +
                                         " 3\nprefs-get DAILYPROGRESS" + absent + "\n" + kOpen);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 11u);
    EXPECT_EQ(run.answers[4]["tasks"][0]["progress"], day["tasks"][0]["requirement"]) << "capped";
    EXPECT_EQ(run.answers[5]["tasks"][1]["progress"], need - 1);
    EXPECT_EQ(run.answers[7]["value"], 0) << absent << " is not offered today";
    const nlohmann::json& board = run.answers[10];
    EXPECT_EQ(board["tasks"][0]["done"], true);
    EXPECT_EQ(board["tasks"][1]["done"], false);
    EXPECT_EQ(board["tasks"][1]["label"], std::to_string(need - 1) + " / " + std::to_string(need));
    EXPECT_EQ(board["points"], 5);
    std::filesystem::remove_all(dir);
}

// Prizes taken at 23:59 stay taken for the rest of that day, though the bar
// still holds their points; the first frame past midnight starts a new day:
// new tasks, an empty bar, the prizes offered again, the shop's ad unlocks
// back to 0 and one more day played.
TEST(DailyScenarioTest, PrizesTakenAt2359StayTakenUntilMidnightStartsANewDay) {
    const auto dir = TempDir("daily-midnight");
    const nlohmann::json first = FirstDay(dir, "2026-03-10T23:50:00");
    const GameRun run = RunGame(dir, StartAt("2026-03-10T23:59:00") + Complete(first, {3, 4}) + kOpen +
                                         "click Canvas/dialogDaily/Panel/btnPrize15\n"
                                         "advance 1.6\n"
                                         "click Canvas/dialogDaily/Panel/btnPrize30\n"
                                         "advance 1.6\n"
                                         "daily\n"
                                         "prefs-set ADS_SHOP int 3\n"
                                         "clock-advance 59\n"
                                         "advance 0.1\n"
                                         "daily\n"
                                         "clock-advance 2\n"
                                         "advance 0.1\n"
                                         "daily\n"
                                         "state\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 22u);
    const nlohmann::json& full = run.answers[8];
    EXPECT_EQ(full["points"], 30);
    EXPECT_EQ(Prizes(full, "interactable"), (std::vector<bool>{true, true, false}));

    const nlohmann::json& taken = run.answers[13];
    EXPECT_EQ(Prizes(taken, "claimed"), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(Prizes(taken, "interactable"), (std::vector<bool>{false, false, false}))
        << "a taken prize cannot be taken again though its points are on the bar";
    EXPECT_EQ(taken["prizes"][0]["saved"], 1);
    EXPECT_EQ(taken["prizes"][1]["saved"], 1);

    const nlohmann::json& lastSecond = run.answers[17];
    EXPECT_EQ(lastSecond["timer"], "00:00:01");
    EXPECT_EQ(lastSecond["points"], 30) << "still the same day";
    EXPECT_EQ(lastSecond["adsShop"], 3);
    EXPECT_EQ(lastSecond["totalDay"], 0);

    const nlohmann::json& next = run.answers[20];
    ExpectFreshDay(next, "23:59:59");
    for (std::size_t pos = 0; pos < 3; ++pos) {
        EXPECT_EQ(next["prizes"][pos]["saved"], 0) << pos;
    }
    EXPECT_EQ(next["adsShop"], 0) << "the shop's ad unlocks start over with the day";
    EXPECT_EQ(next["totalDay"], 1);
    EXPECT_EQ(run.answers[21]["coins"], 900) << "300 and 600 coins, kept over the new day";
    std::filesystem::remove_all(dir);
}

// Days away make one new day, not one per day missed; the count-down runs to
// the next midnight after the opening.
TEST(DailyScenarioTest, AnAbsenceOfDaysStartsOneNewDayAtTheNextOpening) {
    const auto dir = TempDir("daily-absence");
    const nlohmann::json first = FirstDay(dir);
    const GameRun done = RunGame(dir, StartAt("2026-03-10T12:00:00") + Complete(first, {0}) + kOpen);
    ASSERT_EQ(done.answers.size(), 8u);
    EXPECT_EQ(done.answers[7]["tasks"][0]["done"], true);
    const GameRun back = RunGame(dir, StartAt("2026-03-14T09:00:00") + "daily\n" + kOpen);
    ASSERT_EQ(back.exitCode, 0);
    ASSERT_EQ(back.answers.size(), 8u);
    EXPECT_EQ(back.answers[4]["tasks"][0]["type"], "NONE") << "a closed board keeps the old day";
    const nlohmann::json& board = back.answers[7];
    ExpectFreshDay(board, "15:00:00");
    EXPECT_EQ(board["totalDay"], 1);
    std::filesystem::remove_all(dir);
}

// Turning the clock back does not start a day: the day runs on to the
// midnight after the one that began it, and only then starts over.
TEST(DailyScenarioTest, AClockMovedBackKeepsTheDayUntilItsOwnMidnight) {
    const auto dir = TempDir("daily-back");
    const nlohmann::json first = FirstDay(dir);
    const GameRun run = RunGame(dir, StartAt("2026-03-10T12:00:00") + Complete(first, {3}) + kOpen +
                                         "clock-set 2026-03-08T12:00:00\n"
                                         "daily close\n"
                                         "daily open\n"
                                         "advance 4\n"
                                         "daily\n"
                                         "clock-set 2026-03-11T00:00:01\n"
                                         "advance 0.1\n"
                                         "daily\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 16u);
    EXPECT_EQ(run.answers[7]["points"], 15);
    const nlohmann::json& back = run.answers[12];
    EXPECT_EQ(back["points"], 15) << "the day's points are kept";
    EXPECT_EQ(back["tasks"][3]["done"], true);
    EXPECT_EQ(back["totalDay"], 0);
    EXPECT_EQ(back["timer"], "60:00:00") << "the day still ends at the midnight of 2026-03-11";
    const nlohmann::json& over = run.answers[15];
    ExpectFreshDay(over, "23:59:59");
    EXPECT_EQ(over["totalDay"], 1);
    std::filesystem::remove_all(dir);
}

// The level flow and the coin counter count for the daily tasks whether the
// board is shown or not: a won level once, its claimed coins by the coin.
TEST(DailyScenarioTest, AWonLevelAndItsCoinsCountForTheirTasks) {
    const auto dir = TempDir("daily-play");
    const GameRun run = RunGame(dir, "network on\n"
                                     "prefs-set DAILYREQUIREMENTLEVEL int 3\n"
                                     "prefs-set DAILYREQUIREMENTCOINS int 1000\n"
                                     "loading-skip\n"
                                     "login close\n"
                                     "drag Level/Cars/0 0 2\n"
                                     "advance 4\n"
                                     "state\n"
                                     "prefs-get DAILYPROGRESSLEVEL\n"
                                     "advance 5\n"
                                     "click Canvas/dialogWin/Panel/btnAddCoin\n"
                                     "state\n"
                                     "prefs-get DAILYPROGRESSCOINS\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 13u);
    const nlohmann::json& won = run.answers[7];
    ASSERT_EQ(won["win"], "done");
    EXPECT_EQ(run.answers[8]["value"], 1);
    const int levelCoin = won["levelCoin"];
    ASSERT_GT(levelCoin, 0);
    EXPECT_EQ(run.answers[11]["coins"], levelCoin);
    EXPECT_EQ(run.answers[12]["value"], levelCoin);
    std::filesystem::remove_all(dir);
}

// The replace button's ad: a watched ad draws a type on no position, with a
// fresh count; a skipped one changes nothing; a failed one opens the
// ad-failure dialog and changes nothing.
struct ReplaceCase {
    const char* outcome;
    bool replaced;
    bool failureDialog;
};

class DailyReplaceTest : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(DailyReplaceTest, TheReplaceAdDrawsAnotherTaskOnlyWhenWatched) {
    const ReplaceCase& c = GetParam();
    const auto dir = TempDir(std::string("daily-replace-") + c.outcome);
    const nlohmann::json first = FirstDay(dir);
    const nlohmann::json& before = first["tasks"];
    const std::string type = before[2]["type"];
    const GameRun run = RunGame(dir, StartAt("2026-03-10T11:00:00") + "daily count " + type + " 1\n" + kOpen +
                                         "ads next " + c.outcome +
                                         "\n"
                                         "click Canvas/dialogDaily/Panel/ItemParents/Task2/newTask\n"
                                         "advance 8\n"
                                         "daily\n"
                                         "state\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 13u);
    EXPECT_EQ(run.answers[7]["tasks"][2]["progress"], 1);
    const nlohmann::json& after = run.answers[11]["tasks"];
    const nlohmann::json& screens = run.answers[12];
    EXPECT_FALSE(Has(screens["dialogs"], "dialogLoadingAds")) << "the overlay goes with the ad";
    EXPECT_EQ(Has(screens["dialogs"], "dialogLoadAdsFails"), c.failureDialog);
    if (!c.replaced) {
        EXPECT_EQ(after[2]["type"], type);
        EXPECT_EQ(after[2]["progress"], 1);
        EXPECT_EQ(after[2]["requirement"], before[2]["requirement"]);
        std::filesystem::remove_all(dir);
        return;
    }
    for (std::size_t pos = 0; pos < 5; ++pos) {
        EXPECT_NE(after[2]["type"], before[pos]["type"]) << "neither its own type nor another position's";
    }
    EXPECT_EQ(after[2]["progress"], 0);
    EXPECT_EQ(after[2]["label"], "0 / " + std::to_string(after[2]["requirement"].get<int>()));
    EXPECT_EQ(after[2]["reward"], 10);
    EXPECT_EQ(after[2]["requirement"].get<int>() % 2, 0) << "the 10-point position asks twice the base";
    EXPECT_EQ(after[2]["running"], true);
    for (const std::size_t pos : {0u, 1u, 3u, 4u}) {
        EXPECT_EQ(after[pos]["type"], before[pos]["type"]) << pos << ": the others stay";
    }
    std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, DailyReplaceTest,
                         ::testing::Values(ReplaceCase{"finished", true, false},
                                           ReplaceCase{"skipped", false, false},
                                           ReplaceCase{"failed", false, true}),
                         [](const auto& info) { return std::string(info.param.outcome); });

} // namespace
