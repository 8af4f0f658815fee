// Runs the `ringroad-levels` executable the way CI does: validate and solve
// every shipped layout, and write a preview.

#include "engine/render/Bitmap.h"
#include "game/content/AssetPaths.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// The path comes from a macro that the build must define.
std::filesystem::path Tool() {
    return RINGROAD_LEVELS_EXECUTABLE;
}

// Exit status and standard output of a command.
std::pair<int, std::string> RunCommand(const std::string& command) {
    // popen runs the command through the shell, so wildcards and redirections work. Only standard
    // output is collected; standard error goes wherever the test's own goes.
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {-1, output};
    }
    std::array<char, 4096> buffer{};
    // A line longer than the buffer arrives in several pieces, which the appending joins again.
    // Reading to the end before pclose lets the tool finish its output.
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) {
        output += buffer.data();
    }
    const int status = pclose(pipe);
    // -1 stands for a command that did not exit normally, and for a pipe that could not be opened
    // above. The tests compare with exact codes, so a crash cannot pass for an expected refusal
    // with status 1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

class LevelsTool : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so a missing executable or asset
    // folder is reported once and plainly.
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(Tool())) << Tool() << " is not built";
        mAssets = AssetPaths::Root();
        ASSERT_FALSE(mAssets.empty());
    }
    // Returns two wildcard patterns, not a list of files. The shell expands them, so they must
    // reach the command line unquoted.
    std::string Shipped() const {
        return (mAssets / "levels" / "level_*.json").string() + " " +
               (mAssets / "challenges" / "challenge_*.json").string();
    }
    std::filesystem::path mAssets;
};

TEST_F(LevelsTool, ValidatesEveryShippedLayout) {
    const auto [status, output] = RunCommand(Tool().string() + " validate " + Shipped());
    EXPECT_EQ(status, 0) << output;
    // The number covers levels and challenges together. It has to change, here and in the solve
    // test, whenever a layout is added or removed; a fixed number also notices files that the
    // patterns miss.
    EXPECT_NE(output.find("91 of 91 valid"), std::string::npos) << output;
}

TEST_F(LevelsTool, SolvesEveryShippedLayout) {
    const auto [status, output] = RunCommand(Tool().string() + " solve " + Shipped());
    EXPECT_EQ(status, 0) << output;
    EXPECT_NE(output.find("91 of 91 solved"), std::string::npos) << output;
}

TEST_F(LevelsTool, RefusesABadFileAndADuplicateNamingThem) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ringroad_tool_test";
    std::filesystem::create_directories(dir);
    // Overwriting lets the test run again after an earlier run stopped before its cleanup.
    std::filesystem::copy_file(mAssets / "levels" / "level_003.json", dir / "level_003.json",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(mAssets / "levels" / "level_003.json", dir / "copy_003.json",
                               std::filesystem::copy_options::overwrite_existing);
    FILE* bad = std::fopen((dir / "level_004.json").string().c_str(), "w");
    std::fputs(R"({"id": 4, "size": "4x5", "cars": []})", bad);
    // Closing flushes the text to disk, which has to happen before the tool reads the file.
    std::fclose(bad);
    const auto [status, output] =
        RunCommand(Tool().string() + " validate " + (dir / "level_003.json").string() + " " +
                   (dir / "copy_003.json").string() + " " + (dir / "level_004.json").string());
    EXPECT_EQ(status, 1);
    EXPECT_NE(output.find("copy_003.json: cars: the same layout as"), std::string::npos) << output;
    EXPECT_NE(output.find("level_004.json: size:"), std::string::npos) << output;
    std::filesystem::remove_all(dir);
}

// Each of these once aborted the tool or crashed it writing outside the
// lot's cell table; now each is one FAIL line naming the file and the field.
TEST_F(LevelsTool, NumbersThatDoNotFitFailTheFileInsteadOfTheTool) {
    struct Case {
        const char* name;
        const char* text;
        const char* failure;
    };
    // Each number breaks a different limit. 99999999999 is too large for a 32-bit int, and
    // 2147483647 is the largest one, so adding a car's length to it would overflow. 1e999 is
    // beyond a double, so the JSON parser itself gives up and can name a line and column but no
    // field. 1e39 fits a double but not a float, whose limit is about 3.4e38, and is caught by the
    // yaw range.
    const Case cases[] = {
        {"level_99999999999.json",
         R"({"id": 9, "size": "4x4", "cars": [{"length": "short", "heading": 0, "lane": 1, "position": 0}]})",
         "level_99999999999.json: id: 9 does not match the file's number 99999999999"},
        {"level_001.json",
         R"({"id": 1, "size": "4x4", "cars": [{"length": "short", "heading": 0, "lane": 1, "position": 2147483647}]})",
         "level_001.json: cars[0].position: a short car"},
        {"level_002.json", R"({"id": 2, "size": "4x4", "transform": {"yaw": 1e999}, "cars": []})",
         "level_002.json: (json): line 1, column "},
        {"level_003.json", R"({"id": 3, "size": "4x4", "transform": {"yaw": 1e39}, "cars": []})",
         "level_003.json: transform.yaw: must be a number from -360 to 360"},
    };
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "ringroad_tool_numbers";
    std::filesystem::create_directories(dir);
    std::string files;
    for (const Case& c : cases) {
        std::ofstream(dir / c.name) << c.text;
        files += " " + (dir / c.name).string();
    }
    const auto [status, output] = RunCommand(Tool().string() + " validate" + files);
    EXPECT_EQ(status, 1) << output;
    for (const Case& c : cases) {
        // The expected text begins with the file name, so joining it to the directory gives the
        // full path followed by the message, just as the tool prints it.
        EXPECT_NE(output.find("FAIL " + (dir / c.failure).string()), std::string::npos) << c.name << "\n"
                                                                                        << output;
    }
    // All four files are counted, so one bad file does not stop the tool from looking at the next.
    EXPECT_NE(output.find("0 of 4 valid"), std::string::npos) << output;
    std::filesystem::remove_all(dir);
}

TEST_F(LevelsTool, WritesAPreviewAndGeneratesSeededLayouts) {
    const std::filesystem::path png = std::filesystem::temp_directory_path() / "ringroad_preview.png";
    const auto [status, output] =
        RunCommand(Tool().string() + " preview " + (mAssets / "levels" / "level_040.json").string() + " " +
                   png.string());
    ASSERT_EQ(status, 0) << output;
    std::string error;
    // A failed read gives an empty image and puts the reason into error.
    const rr::Bitmap image = rr::Bitmap::ReadPng(png, error);
    EXPECT_FALSE(image.Empty()) << error;
    std::filesystem::remove(png);

    // The layout goes to standard output; standard error is discarded to keep the test log quiet.
    const std::string generate = Tool().string() + " generate --seed 5 --size 5x6 --obstacles 2 2>/dev/null";
    const auto first = RunCommand(generate);
    const auto second = RunCommand(generate);
    EXPECT_EQ(first.first, 0);
    EXPECT_EQ(first.second, second.second);
    // Two empty outputs would also be equal, so this makes sure that a layout of the requested
    // size was printed.
    EXPECT_NE(first.second.find("\"size\": \"5x6\""), std::string::npos);
}

} // namespace
