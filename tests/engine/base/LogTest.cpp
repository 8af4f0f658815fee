/*
 * Exercises the Log class: its colour markup, nested captures, the buffer of recent lines and the
 * console sink. Log is reached through static calls, so its state outlives a single test. The
 * fixture therefore empties the recent buffer and installs its own sink before each test, then
 * removes the sink afterwards. Each logged line can reach the sink, the open captures and the
 * recent buffer, and the tests look at these separately.
 */
#include "engine/base/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace rr {
namespace {

struct MarkupCase {
    const char* markup;
    const char* plain;
    const char* ansi;
};

// Hex pairs become decimal channels, so #FF8000 gives 255;128;0, and the last two digits of an
// eight-digit colour are dropped. An unknown name gives code 39, the terminal's default
// foreground.
const MarkupCase kMarkupCases[] = {
    {"plain text", "plain text", "plain text"},
    {"", "", ""},
    {"<color=red>Lose</color>", "Lose", "\x1b[31mLose\x1b[0m"},
    {"coins: <color=yellow>25</color>!", "coins: 25!", "coins: \x1b[33m25\x1b[0m!"},
    {"<color=\"green\">ok</color>", "ok", "\x1b[32mok\x1b[0m"},
    {"<color=#FF8000>hex</color>", "hex", "\x1b[38;2;255;128;0mhex\x1b[0m"},
    {"<color=#ff800080>alpha</color>", "alpha", "\x1b[38;2;255;128;0malpha\x1b[0m"},
    {"<color=plaid>unknown</color>", "unknown", "\x1b[39munknown\x1b[0m"},
    // Closing the inner colour brings the outer one back.
    {"<color=red>a<color=blue>b</color>c</color>d", "abcd", "\x1b[31ma\x1b[34mb\x1b[31mc\x1b[0md"},
    // Not markup: left as written.
    {"a < b > c", "a < b > c", "a < b > c"},
    {"<color=red unclosed", "<color=red unclosed", "<color=red unclosed"},
    {"<b>bold</b>", "<b>bold</b>", "<b>bold</b>"},
};

TEST(LogMarkup, StripAndAnsi) {
    for (const MarkupCase& c : kMarkupCases) {
        EXPECT_EQ(Log::StripMarkup(c.markup), c.plain) << c.markup;
        EXPECT_EQ(Log::MarkupToAnsi(c.markup), c.ansi) << c.markup;
    }
}

// Keeps the console quiet and records what reaches it.
class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Drains lines left by earlier tests, so that counts of recent lines start from zero.
        Log::TakeRecent();
        // The view doesn't own its characters, so the text is copied into mConsole.
        Log::SetConsoleSink([this](LogLevel level, std::string_view text) {
            mConsole.push_back({level, std::string(text)});
        });
    }
    // The sink holds this fixture's pointer, so it must be gone before the fixture is destroyed.
    void TearDown() override { Log::SetConsoleSink(nullptr); }

    std::vector<LogLine> mConsole;
};

TEST_F(LogTest, CapturesNestAndSeeOnlyTheirOwnLifetime) {
    Log::Info("before");
    LogCapture outer;
    Log::Warning("one");
    {
        LogCapture inner;
        Log::Error("<color=red>two</color>");
        // ASSERT stops the test here, since indexing an empty list below would be undefined.
        ASSERT_EQ(inner.Lines().size(), 1u);
        EXPECT_EQ(inner.Lines()[0].level, LogLevel::Error);
        EXPECT_EQ(inner.Lines()[0].text, "<color=red>two</color>"); // as written
    }
    Log::Info("three");
    ASSERT_EQ(outer.Lines().size(), 3u);
    EXPECT_EQ(outer.Lines()[0].text, "one");
    EXPECT_EQ(outer.Lines()[0].level, LogLevel::Warning);
    EXPECT_EQ(outer.Lines()[2].text, "three");
    // "tw" occurs only inside the line logged while inner was open, so this shows that outer
    // received it too and that Contains matches part of a line.
    EXPECT_TRUE(outer.Contains("tw"));
    EXPECT_FALSE(outer.Contains("before"));
}

TEST_F(LogTest, RecentLinesDrainOnceAndStayBounded) {
    Log::Info("a");
    Log::Warning("b");
    const std::vector<LogLine> recent = Log::TakeRecent();
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[1].text, "b");
    EXPECT_TRUE(Log::TakeRecent().empty());

    // The count only has to exceed the buffer's limit; the exact limit isn't pinned, so it can
    // change as long as it stays below 10000.
    for (int i = 0; i < 10000; ++i) {
        Log::Info(std::to_string(i));
    }
    const std::vector<LogLine> bounded = Log::TakeRecent();
    EXPECT_LT(bounded.size(), 10000u);
    ASSERT_FALSE(bounded.empty());
    EXPECT_EQ(bounded.back().text, "9999"); // the newest are kept
}

TEST_F(LogTest, ConsoleSinkGetsEveryLineUntilDisabled) {
    Log::Info("shown");
    Log::SetConsoleEnabled(false);
    Log::Info("hidden");
    // The switch is shared by later tests, so it is turned back on before any assertion can end
    // this one.
    Log::SetConsoleEnabled(true);
    ASSERT_EQ(mConsole.size(), 1u);
    EXPECT_EQ(mConsole[0].text, "shown");
    // Disabling the console does not starve captures or the recent buffer.
    const std::vector<LogLine> recent = Log::TakeRecent();
    ASSERT_EQ(recent.size(), 2u);
    EXPECT_EQ(recent[1].text, "hidden");
}

} // namespace
} // namespace rr
