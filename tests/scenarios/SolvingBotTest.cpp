// The solving bot plays every shipped layout to the win through the
// automation protocol, as CI runs it: `ringroad-bot --json` against the
// headless game, and its records checked against the game's rules for the
// saved level.

#include <array>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace {

using nlohmann::json;

constexpr int kLevelCount = 71;
constexpr int kChallengeCount = 20;

struct BotRun {
    int exitCode = -1;
    std::vector<json> layouts; // the "level" and "challenge" records, in order
    json next;                 // the level `level-next` built after the last level
};

// Runs the bot on the built game; its summary goes to the test's output.
BotRun RunBot(const std::string& arguments) {
    const std::string command =
        std::string(RINGROAD_BOT_EXECUTABLE) + " --json --game " + RINGROAD_EXECUTABLE + " " + arguments;
    BotRun run;
    FILE* pipe = popen(command.c_str(), "r");
    char* line = nullptr;
    std::size_t capacity = 0;
    while (pipe != nullptr && getline(&line, &capacity, pipe) >= 0) {
        const json record = json::parse(line, nullptr, false);
        const std::string kind = record.is_discarded() ? "" : record.value("kind", "");
        if (kind == "level" || kind == "challenge") {
            run.layouts.push_back(record);
        } else if (kind == "next") {
            run.next = record;
        } else if (kind != "summary") {
            ADD_FAILURE() << "unreadable record: " << line;
        }
    }
    std::free(line);
    if (pipe != nullptr) {
        const int status = pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    return run;
}

// Normal levels are played in runs, each from a fresh data directory whose
// saved "LEVEL" is the run's first level, so that ctest can play the runs
// side by side; together they cover all 71.
struct LevelRun {
    int first = 0;
    int last = 0;
};

void PrintTo(const LevelRun& run, std::ostream* out) {
    *out << "levels " << run.first << " to " << run.last;
}

class SolvingBotLevelsTest : public ::testing::TestWithParam<LevelRun> {};

TEST_P(SolvingBotLevelsTest, WinsEachLevelInOrderAndEachWinRaisesTheSavedLevelByOne) {
    const LevelRun range = GetParam();
    const BotRun run = RunBot("--levels " + std::to_string(range.first) + "-" + std::to_string(range.last));
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.layouts.size(), static_cast<std::size_t>(range.last - range.first + 1));
    for (int n = range.first; n <= range.last; ++n) {
        const json& level = run.layouts[static_cast<std::size_t>(n - range.first)];
        ASSERT_EQ(level["kind"], "level");
        ASSERT_EQ(level["index"], n);
        EXPECT_EQ(level["built"], n) << "level " << n << " is not the level built from the saved one";
        EXPECT_EQ(level["savedBefore"], n);
        EXPECT_EQ(level["mode"], "DEFAULT");
        if (level["result"] != "won") {
            ADD_FAILURE() << level.value("error", level.dump());
            continue;
        }
        EXPECT_EQ(level["savedAfter"], n + 1) << "level " << n << ": the win must raise LEVEL by exactly one";
        EXPECT_EQ(level["levelAfter"], n + 1) << "level " << n;
    }
    if (range.last + 1 == kLevelCount) {
        // Past the last template the next level is drawn from all of them.
        ASSERT_EQ(run.next.value("ok", false), true) << run.next.dump();
        EXPECT_EQ(run.next["savedLevel"], kLevelCount);
        EXPECT_GE(run.next["level"].get<int>(), 0);
        EXPECT_LT(run.next["level"].get<int>(), kLevelCount);
    }
}

// The runs take about the same time: the two 15x25 lots with 45 cars each
// weigh as much as dozens of small levels.
INSTANTIATE_TEST_SUITE_P(AllLevels, SolvingBotLevelsTest,
                         ::testing::Values(LevelRun{0, 49}, LevelRun{50, 69}, LevelRun{70, 70}),
                         [](const ::testing::TestParamInfo<LevelRun>& info) {
                             return "Levels" + std::to_string(info.param.first) + "To" +
                                    std::to_string(info.param.last);
                         });

TEST(SolvingBotTest, WinsEveryChallengeAndLeavesTheSavedLevelAlone) {
    constexpr int kSaved = 12;
    const BotRun run = RunBot("--challenges all --saved-level " + std::to_string(kSaved));
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.layouts.size(), static_cast<std::size_t>(kChallengeCount));
    for (int n = 0; n < kChallengeCount; ++n) {
        const json& challenge = run.layouts[static_cast<std::size_t>(n)];
        ASSERT_EQ(challenge["kind"], "challenge");
        ASSERT_EQ(challenge["index"], n);
        EXPECT_EQ(challenge["built"], n);
        EXPECT_EQ(challenge["mode"], "CHALLENGE");
        if (challenge["result"] != "won") {
            ADD_FAILURE() << challenge.value("error", challenge.dump());
            continue;
        }
        EXPECT_FALSE(challenge["lose"].get<bool>()) << "challenge " << n;
        EXPECT_EQ(challenge["savedAfter"], kSaved)
            << "challenge " << n << ": a challenge must leave LEVEL alone";
    }
}

TEST(SolvingBotTest, RefusesARangeOutsideTheGame) {
    for (const char* arguments :
         {"--levels 71", "--levels 5-3", "--challenges 20", "--levels some", "--loud"}) {
        EXPECT_EQ(RunBot(arguments).exitCode, 2) << arguments;
    }
}

} // namespace
