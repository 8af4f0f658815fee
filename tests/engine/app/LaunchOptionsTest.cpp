/*
 * Parses made-up command lines and checks two decisions that depend on more than one input: the
 * folder for saved data and the random seed. The folder depends on environment variables too, so
 * the fixture saves them before each test and restores them afterwards. SetAll serves both the
 * table rows and that restoring, and Parse supplies the program name that a real command line
 * starts with.
 */
#include "engine/app/LaunchOptions.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace rr {
namespace {

namespace fs = std::filesystem;

// Every variable that a test here changes has to be listed, since only these are saved and put
// back; the environment is shared by the whole process.
constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "RINGROAD_DATA_DIR"};

// Each case sets the variables it names (nullopt: unset) and puts the rest
// back afterwards.
class LaunchOptionsDataDirTest : public ::testing::Test {
protected:
    LaunchOptionsDataDirTest() {
        for (const char* name : kVariables) {
            const char* value = std::getenv(name);
            // The value is copied at once, because the pointer from getenv may stop being valid
            // after a later setenv.
            mSaved[name] = value != nullptr ? std::optional<std::string>(value) : std::nullopt;
        }
    }
    ~LaunchOptionsDataDirTest() override { SetAll(mSaved); }

    // An empty string and nullopt are different inputs: the first sets the variable to nothing,
    // the second removes it. The table has rows for both.
    static void SetAll(const std::map<std::string, std::optional<std::string>>& values) {
        for (const auto& [name, value] : values) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
    }

    // Takes the arguments by value so that the program name can be put in front, where
    // LaunchOptions::Parse expects argv[0].
    static std::optional<LaunchOptions> Parse(std::vector<const char*> args, std::string& outError) {
        args.insert(args.begin(), "ringroad");
        return LaunchOptions::Parse(static_cast<int>(args.size()), args.data(), outError);
    }

    std::map<std::string, std::optional<std::string>> mSaved;
};

TEST_F(LaunchOptionsDataDirTest, TheSaveNeverLandsInARelativeFolder) {
    const fs::path here = fs::current_path();
    struct Case {
        const char* name;
        std::vector<const char*> args;
        std::optional<std::string> home, xdg, ringroad;
        // Empty: any absolute folder ending in .local/share/ringroad.
        fs::path expected;
    };
    // Together the rows fix the order of precedence: --data-dir, RINGROAD_DATA_DIR, XDG_DATA_HOME,
    // HOME, then the account's home. The first two name the folder itself, while XDG_DATA_HOME
    // gets "ringroad" added and HOME gets ".local/share/ringroad".
    const Case cases[] = {
        {"an absolute --data-dir", {"--data-dir", "/saves"}, "/h", "/x", "/r", "/saves"},
        {"a relative --data-dir means the current folder",
         {"--data-dir", "saves"},
         "/h",
         {},
         {},
         here / "saves"},
        {"RINGROAD_DATA_DIR", {}, "/h", "/x", "/r", "/r"},
        {"a relative RINGROAD_DATA_DIR means the current folder", {}, "/h", {}, "r", here / "r"},
        {"an empty RINGROAD_DATA_DIR counts as unset", {}, "/h", "/x", "", "/x/ringroad"},
        {"XDG_DATA_HOME", {}, "/h", "/x", {}, "/x/ringroad"},
        {"a relative XDG_DATA_HOME is ignored", {}, "/h", "x", {}, "/h/.local/share/ringroad"},
        {"HOME unset: the account's home", {}, {}, {}, {}, {}},
        {"HOME empty: the account's home", {}, "", "", {}, {}},
        {"HOME relative: the account's home", {}, "h", {}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All three variables are set or removed for each row, so neither the previous row nor the
        // machine's own environment can decide the result.
        SetAll({{"HOME", c.home}, {"XDG_DATA_HOME", c.xdg}, {"RINGROAD_DATA_DIR", c.ringroad}});
        std::string error;
        const auto options = Parse(c.args, error);
        ASSERT_TRUE(options) << error;
        const auto dir = options->ResolveDataDir(error);
        ASSERT_TRUE(dir) << error;
        if (c.expected.empty()) {
            EXPECT_TRUE(dir->is_absolute()) << *dir;
            // The account's home differs between machines, so only the shape is checked: the
            // parent of .local/share/ringroad is named "share".
            EXPECT_EQ(dir->parent_path().filename(), "share") << *dir;
        } else {
            EXPECT_EQ(*dir, c.expected);
        }
    }
}

// Unlike an empty RINGROAD_DATA_DIR, which counts as unset, an empty option already fails in
// Parse, and the error has to name the option.
TEST_F(LaunchOptionsDataDirTest, AnEmptyDataDirIsRefused) {
    std::string error;
    EXPECT_FALSE(Parse({"--data-dir", ""}, error));
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
}

// Scripts and tests replay one seed; a player's window does not: the same
// bots, prizes and tasks at every launch would show.
TEST_F(LaunchOptionsDataDirTest, OnlyTheWindowStartsFromAFreshSeed) {
    constexpr std::uint32_t kEntropy = 12345;
    struct Case {
        std::vector<const char*> args;
        std::uint32_t seed;
    };
    // The fallback passed to SeedOr comes back only for the plain window. Headless and screenshot
    // runs default to 1, and a given seed wins in each mode, even 0, which must not be taken for
    // "no seed".
    const Case cases[] = {
        {{}, kEntropy},
        {{"--seed", "7"}, 7},
        {{"--headless"}, 1},
        {{"--headless", "--seed", "0"}, 0},
        {{"--screenshot", "shot.png"}, 1},
        {{"--screenshot", "shot.png", "--seed", "9"}, 9},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args = c.args;
        args.insert(args.end(), {"--data-dir", "/tmp/ringroad-seed-test"});
        std::string error;
        const std::optional<LaunchOptions> options = Parse(args, error);
        ASSERT_TRUE(options.has_value()) << error;
        // front() may not be called on an empty vector, hence the separate label for the row
        // without arguments.
        EXPECT_EQ(options->SeedOr(kEntropy), c.seed) << (c.args.empty() ? "window" : c.args.front());
    }
}

} // namespace
} // namespace rr
