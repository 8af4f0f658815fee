// The login calendar as a player meets it, through the automation protocol
// with the manual wall clock: the opening at the end of loading, the claim,
// the next claim at the first local midnight, the row wrapping after day 7.
#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>

namespace {

// The days whose card shows the claimable highlight, and those claimed.
std::vector<int> DaysWhere(const nlohmann::json& login, const char* look) {
    // Cards are indexed from 0 and days from 1. The days come out in rising order, so a result can
    // be compared directly with a literal list.
    std::vector<int> days;
    for (std::size_t i = 0; i < login["cards"].size(); ++i) {
        if (login["cards"][i][look] == true) {
            days.push_back(static_cast<int>(i) + 1);
        }
    }
    return days;
}

// Claiming at 23:59 makes the next claim due at midnight, a minute later,
// and not before; after an absence of days the next card of the row is
// offered, not day 1.
TEST(LoginScenarioTest, AClaimIsDueAgainAtTheNextLocalMidnightAndAnAbsenceKeepsTheRow) {
    const auto dir = TempDir("login-midnight");
    // "clock-set" and "clock-advance" move the wall clock, while "advance" runs game time and
    // leaves the wall clock alone. The clock goes from 23:59:00 to 23:59:59 (59), then to 00:00:01
    // (2), and at last four days on (345600 = 4 * 86400). Each reload makes the game decide afresh
    // whether to open the calendar.
    const GameRun run = RunGame(dir, "network on\n"
                                     "clock-set 2026-03-10T23:59:00\n"
                                     "advance 11.1\n"
                                     "state\n"
                                     "login\n"
                                     "click Canvas/dialogLogin/Panel/btnClaim\n"
                                     "advance 0.6\n"
                                     "login\n"
                                     "advance 1.5\n"
                                     "state\n"
                                     "scene-reload\n"
                                     "loading-skip\n"
                                     "clock-advance 59\n"
                                     "scene-reload\n"
                                     "loading-skip\n"
                                     "clock-advance 2\n"
                                     "scene-reload\n"
                                     "loading-skip\n"
                                     "login\n"
                                     "click Canvas/dialogLogin/Panel/btnClaim\n"
                                     "advance 2.1\n"
                                     "clock-advance 345600\n"
                                     "scene-reload\n"
                                     "loading-skip\n"
                                     "login\n");
    ASSERT_EQ(run.exitCode, 0);
    // The checks below pick answers by position, so a command added to the script shifts the
    // indices after it as well as this count.
    ASSERT_EQ(run.answers.size(), 25u);

    const nlohmann::json& opened = run.answers[3];
    EXPECT_TRUE(Has(opened["dialogs"], "dialogLogin")) << "a first start opens the calendar after loading";
    EXPECT_EQ(opened["isPlay"], false);
    const nlohmann::json& first = run.answers[4];
    EXPECT_EQ(DaysWhere(first, "today"), std::vector<int>{1});
    EXPECT_EQ(DaysWhere(first, "anim"), std::vector<int>{1}) << "only the claimable card pulses";
    EXPECT_EQ(first["cards"][0]["name"], "Claim");
    EXPECT_EQ(first["cards"][1]["name"], "Day 2");

    const nlohmann::json& claimed = run.answers[7];
    // "day" is the next card to claim, so it moves on with the claim although that card is not due
    // yet.
    EXPECT_EQ(claimed["day"], 2);
    // Read 0.6 seconds after the press; the calendar is gone in answer 9, another 1.5 seconds
    // later.
    EXPECT_EQ(claimed["open"], true) << "the claimed look shows before the calendar closes";
    EXPECT_EQ(DaysWhere(claimed, "claimed"), std::vector<int>{1});
    EXPECT_TRUE(DaysWhere(claimed, "today").empty());
    // A full minute is left although 11.7 seconds of game time have passed since the clock was
    // set, so the wait is measured on the wall clock.
    EXPECT_EQ(claimed["timer"], "00:01:00") << "due at midnight, a minute after the claim";

    const nlohmann::json& closed = run.answers[9];
    EXPECT_FALSE(Has(closed["dialogs"], "dialogLogin"));
    EXPECT_EQ(closed["isPlay"], true);
    EXPECT_EQ(closed["coins"], 100) << "day 1 pays its coins";

    // The answer to "loading-skip" carries the open dialogs itself, so no "state" has to follow a
    // reload.
    EXPECT_FALSE(Has(run.answers[11]["dialogs"], "dialogLogin")) << "waiting: the start leaves it closed";
    EXPECT_FALSE(Has(run.answers[14]["dialogs"], "dialogLogin")) << "still a second before midnight";
    EXPECT_TRUE(Has(run.answers[17]["dialogs"], "dialogLogin")) << "past midnight the claim is due";
    EXPECT_EQ(DaysWhere(run.answers[18], "today"), std::vector<int>{2});

    EXPECT_TRUE(Has(run.answers[23]["dialogs"], "dialogLogin"));
    const nlohmann::json& back = run.answers[24];
    // Day 2 was claimed just after midnight, so its successor came due during the absence. The
    // days missed are not counted: the offer is day 3, neither day 1 nor a later card.
    EXPECT_EQ(DaysWhere(back, "today"), std::vector<int>{3}) << "four days away offer the next card";
    // The extra parentheses are needed because the macro would otherwise split its arguments at
    // the comma inside the braces.
    EXPECT_EQ(DaysWhere(back, "claimed"), (std::vector<int>{1, 2}));
    std::filesystem::remove_all(dir);
}

// Each kind of card pays into its own balance, and the day after 7 is 1,
// with no card left claimed.
struct ClaimCase {
    // The day written to the save before the claim.
    int day;
    // The coins and tickets are whole balances after the claim, not gains. They can be exact
    // because each case starts from its own new folder.
    int coins;
    int tickets;
    int nextDay;
};

class LoginClaimTest : public ::testing::TestWithParam<ClaimCase> {};

TEST_P(LoginClaimTest, TheClaimPaysTheCardAdvancesTheDayAndCloses) {
    const ClaimCase& c = GetParam();
    const auto dir = TempDir("login-claim-" + std::to_string(c.day));
    // The day is written while the game runs, so the reload is needed for the calendar to take it
    // up. The wait of 2.1 seconds after the press covers both the claimed look and the closing.
    const GameRun run = RunGame(dir, "network on\n"
                                     "prefs-set DAY int " +
                                         std::to_string(c.day) +
                                         "\n"
                                         "scene-reload\n"
                                         "loading-skip\n"
                                         "click Canvas/dialogLogin/Panel/btnClaim\n"
                                         "advance 2.1\n"
                                         "state\n"
                                         "login\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 8u);
    EXPECT_TRUE(Has(run.answers[3]["dialogs"], "dialogLogin"));
    const nlohmann::json& after = run.answers[6];
    EXPECT_EQ(after["coins"], c.coins);
    EXPECT_EQ(after["tickets"], c.tickets);
    EXPECT_FALSE(Has(after["dialogs"], "dialogLogin"));
    EXPECT_EQ(after["isPlay"], true);
    const nlohmann::json& login = run.answers[7];
    EXPECT_EQ(login["day"], c.nextDay);
    // The days below the next one count as claimed, though this run claimed a single card: day 3
    // leads to 4 and gives 1, 2, 3. Day 7 leads to 1, the loop does not run, and the expected list
    // is empty.
    std::vector<int> claimed;
    for (int day = 1; day < c.nextDay; ++day) {
        claimed.push_back(day);
    }
    EXPECT_EQ(DaysWhere(login, "claimed"), claimed);
    EXPECT_TRUE(DaysWhere(login, "today").empty());
    std::filesystem::remove_all(dir);
}

// Days 1 and 7 pay coins and day 3 pays a ticket, and 7 also covers the wrap. The last argument
// names the cases Day1, Day3 and Day7.
INSTANTIATE_TEST_SUITE_P(Cards, LoginClaimTest,
                         ::testing::Values(ClaimCase{1, 100, 0, 2}, ClaimCase{3, 0, 1, 4},
                                           ClaimCase{7, 1000, 0, 1}),
                         [](const auto& info) { return "Day" + std::to_string(info.param.day); });

// A saved day the row does not have (another build's save, a hand edit) is
// read as day 1, written back and reported once; later starts are quiet.
TEST(LoginScenarioTest, ASavedDayOutOfTheRowIsMendedWithOneWarning) {
    // The row holds days 1 to 7, so these are the values just below and just above it, and a
    // negative one.
    for (const int saved : {0, 8, -3}) {
        const auto dir = TempDir("login-mend-" + std::to_string(saved));
        // A "log" answer holds the lines since the one before it. The first call therefore clears
        // what came before the reload, and the later two each cover a single start.
        const GameRun run = RunGame(dir, "prefs-set DAY int " + std::to_string(saved) +
                                             "\n"
                                             "log\n"
                                             "scene-reload\n"
                                             "loading-skip\n"
                                             "log\n"
                                             "prefs-get DAY\n"
                                             "login\n"
                                             "scene-reload\n"
                                             "loading-skip\n"
                                             "log\n");
        ASSERT_EQ(run.exitCode, 0);
        ASSERT_EQ(run.answers.size(), 10u);
        const auto warnings = [](const nlohmann::json& log) {
            int count = 0;
            for (const nlohmann::json& line : log["lines"]) {
                const std::string text = line["text"];
                // The key is matched with its quotes, so a longer key that merely contains DAY is
                // not counted. The conditional applies to the whole && expression, adding 1 or 0
                // for a line.
                count += line["level"] == "warning" && text.find("\"DAY\"") != std::string::npos ? 1 : 0;
            }
            return count;
        };
        EXPECT_EQ(warnings(run.answers[4]), 1) << saved << ": " << run.answers[4].dump();
        // Read from the preferences, not the calendar, so it proves that the mended day was
        // written back and not just used.
        EXPECT_EQ(run.answers[5]["value"], 1) << saved;
        EXPECT_EQ(DaysWhere(run.answers[6], "today"), std::vector<int>{1}) << saved;
        EXPECT_EQ(warnings(run.answers[9]), 0) << saved << ": the mended day reads quietly";
        std::filesystem::remove_all(dir);
    }
}

} // namespace
