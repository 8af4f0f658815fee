// Runs the real executable headless and reads its answers, as bots and QA
// scripts do.
#include "tests/scenarios/GameRun.h"

#include <gtest/gtest.h>

namespace {

// The second run gets the same data folder, so the LEVEL it reads can only come from what the
// first one saved.
TEST(HeadlessProtocolTest, AnswersEveryLineAndSavesAcrossRuns) {
    const auto dir = TempDir("saves");
    const GameRun first = RunGame(dir, "advance 1\n"
                                       "frames 3\n"
                                       "prefs-set LEVEL int 7\n"
                                       "prefs-set Name string \"Lot 3\"\n"
                                       "advance 10\n"
                                       "active Level/Cars/0\n"
                                       "network off\n"
                                       "clock-set 2026-12-24T23:59:30\n"
                                       "clock-advance 45\n");
    ASSERT_EQ(first.exitCode, 0);
    ASSERT_EQ(first.answers.size(), 9u);
    // A second of game time is 60 frames, and the count runs on over the commands: 60 after the
    // advance, then 63.
    EXPECT_EQ(first.answers[0]["frame"], 60);
    EXPECT_EQ(first.answers[1]["frame"], 63);
    EXPECT_EQ(first.answers[2]["value"], 7);
    EXPECT_EQ(first.answers[3]["value"], "Lot 3");
    EXPECT_EQ(first.answers[5]["active"], true) << "the first level stands once the loading has run";
    EXPECT_EQ(first.answers[6]["reachable"], false);
    // 45 seconds after 23:59:30 is 15 seconds into the next day, so the date must roll over too.
    EXPECT_EQ(first.answers[8]["now"], "2026-12-25T00:00:15");

    const GameRun second = RunGame(dir, "prefs-get LEVEL\nprefs-get Missing\nquit\nprefs-get LEVEL\n");
    // quit gets an answer of its own, which makes three with the two reads before it; the last
    // line gets none.
    ASSERT_EQ(second.answers.size(), 3u) << "nothing runs after quit";
    EXPECT_EQ(second.answers[0]["value"], 7);
    EXPECT_EQ(second.answers[1]["type"], "none");
    std::filesystem::remove_all(dir);
}

// Ten lines that must each be refused, by a malformed or out-of-range value, a target that does
// not serve or an unknown command, and a good one at the end to show that the script is still
// being read.
TEST(HeadlessProtocolTest, BadInputIsAnsweredAndTheSessionGoesOn) {
    const auto dir = TempDir("bad");
    const GameRun run = RunGame(dir, "advance soon\n"
                                     "advance -1\n"
                                     "frames 2.5\n"
                                     "prefs-set LEVEL int 3.5\n"
                                     "prefs-set LEVEL bool 1\n"
                                     "clock-set tomorrow\n"
                                     "network maybe\n"
                                     "active Nowhere\n"
                                     "text Ground\n"
                                     "fly away\n"
                                     "frames 1\n");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 11u);
    // i + 1 stops the loop before the last answer, the one that must succeed. Comparing this way
    // also avoids the wrap-around of size() - 1 on an empty list.
    for (std::size_t i = 0; i + 1 < run.answers.size(); ++i) {
        EXPECT_EQ(run.answers[i]["ok"], false) << i;
        EXPECT_FALSE(run.answers[i]["error"].get<std::string>().empty()) << i;
    }
    EXPECT_EQ(run.answers[7]["error"], "no object at 'Nowhere'");
    EXPECT_EQ(run.answers.back()["ok"], true);
    std::filesystem::remove_all(dir);
}

// Whole answers are compared, so any field that differs between the runs fails the test. Both use
// one folder, so the second starts on what the first left there; the script itself sets no value.
TEST(HeadlessProtocolTest, SameSeedSameRun) {
    const auto dir = TempDir("seed");
    const std::string script = "advance 2\nprefs-get LEVEL\n";
    const GameRun a = RunGame(dir, script, "--seed 42");
    const GameRun b = RunGame(dir, script, "--seed 42");
    EXPECT_EQ(a.answers, b.answers);
    std::filesystem::remove_all(dir);
}

TEST(HeadlessProtocolTest, CommandLineErrorsExitNonZero) {
    const auto dir = TempDir("cli");
    // Both a value that is not a number and an unknown option end with exit code 2. The script is
    // empty because only the exit code matters.
    EXPECT_EQ(RunGame(dir, "", "--seed lots").exitCode, 2);
    EXPECT_EQ(RunGame(dir, "", "--bogus").exitCode, 2);
    // This run goes without --headless and with both display variables removed, so it has no
    // display to open a window on. env changes them for the child alone, not for the tests that
    // follow.
    const std::string windowed =
        std::string("env -u DISPLAY -u WAYLAND_DISPLAY ") + RINGROAD_EXECUTABLE + " >/dev/null 2>&1";
    // std::system returns a wait status rather than the plain exit code, so it is only compared
    // with 0.
    EXPECT_NE(std::system(windowed.c_str()), 0);
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// The extra argument picks the demo scene in place of the game. Answers 3 and 5 are the two reads
// of the counter, after two clicks and after the reset.
TEST(HeadlessProtocolTest, DemoPanelAnswersClicksThroughThePointer) {
    const auto dir = TempDir("demo");
    const GameRun run = RunGame(dir,
                                "frames 2\n"
                                "click Canvas/Panel/btnAdd\n"
                                "click Canvas/Panel/btnAdd\n"
                                "text Canvas/Panel/Counter\n"
                                "click Canvas/Panel/btnReset\n"
                                "text Canvas/Panel/Counter\n",
                                "--scene demo");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 6u);
    // The text comes back raw, with its sprite tag unresolved; after the reset the tag is gone as
    // well.
    EXPECT_EQ(run.answers[3]["text"], "Clicks: 2 <sprite=0>");
    EXPECT_EQ(run.answers[5]["text"], "Clicks: 0");
    std::filesystem::remove_all(dir);
}

} // namespace

namespace {

// Reads the event names in the order they were written, one JSON object per line. A missing file
// gives an empty list, so the caller's comparison fails; a line that does not parse throws, which
// fails the test.
std::vector<std::string> AnalyticsNames(const std::filesystem::path& file) {
    std::vector<std::string> names;
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        names.push_back(nlohmann::json::parse(line)["name"]);
    }
    return names;
}

// The files are read once RunGame has waited for the game to exit. Comparing whole lists checks
// the order and also that no further event was written.
TEST(HeadlessProtocolTest, TheGameWritesItsAnalyticsOnceTheServiceIsReady) {
    const auto dir = TempDir("analytics");
    const GameRun run = RunGame(dir, "network on\nloading-skip\nadvance 3\n");
    ASSERT_EQ(run.exitCode, 0);
    // The first level starts as the loading ends, and the banner it shows
    // reports its revenue once it is on screen.
    EXPECT_EQ(AnalyticsNames(dir / "analytics" / "events.jsonl"),
              (std::vector<std::string>{"level_start", "ad_impression_pindle"}));
    EXPECT_EQ(AnalyticsNames(dir / "analytics" / "attribution.jsonl"),
              std::vector<std::string>{"uninstall_token"});
    std::filesystem::remove_all(dir);
}

TEST(HeadlessProtocolTest, BadServicesSettingsLeaveTheGameRunningWithoutAnalytics) {
    const auto dir = TempDir("no-analytics");
    // The game is started as a child process and inherits this variable. It is unset right after
    // the run, before any assertion can leave the test early, so that later tests in this process
    // do not inherit it.
    setenv("RINGROAD_ATTRIBUTION_DEV_KEY", "tooshort", 1);
    const GameRun run = RunGame(dir, "network on\nloading-skip\nadvance 3\nactive Level/Cars/0\n");
    unsetenv("RINGROAD_ATTRIBUTION_DEV_KEY");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.answers.size(), 4u);
    // An answer without the field counts as not active, so an error answer fails the check and is
    // printed instead of throwing.
    EXPECT_EQ(run.answers[3].value("active", false), true) << run.answers[3].dump();
    // TempDir hands out an emptied folder, so an analytics folder found here could only come from
    // this run.
    EXPECT_FALSE(std::filesystem::exists(dir / "analytics"));
    std::filesystem::remove_all(dir);
}

} // namespace
