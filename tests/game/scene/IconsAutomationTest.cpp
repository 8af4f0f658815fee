/*
 * Asks for sheets of icons by command and checks the written PNG files against the reported count
 * and size. The commands are registered in the constructor, and the files go to a temporary folder
 * that is removed when the test ends.
 */
#include "game/scene/IconsAutomation.h"

#include "engine/app/AutomationServer.h"
#include "engine/render/Bitmap.h"
#include "engine/render/TextureRegistry.h"
#include "game/content/SkinCatalogue.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>

namespace {

class IconsAutomationTest : public ::testing::Test {
protected:
    IconsAutomationTest() { IconsAutomation::Register(server); }
    // Removing a folder that does not exist is no error, which matters because the refusal test
    // never creates it.
    ~IconsAutomationTest() override { std::filesystem::remove_all(folder); }

    nlohmann::json Ask(const std::string& line) { return nlohmann::json::parse(server.Execute(line)); }

    rr::AutomationServer server;
    // One folder per test and process: ctest runs the tests side by side.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        ("ringroad-icons-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) +
         "-" + std::to_string(getpid()));
};

TEST_F(IconsAutomationTest, WritesEveryIconOfAKindOnOneSheetFourToARow) {
    // The folder is made before the first command, so a failed write cannot be blamed on a missing
    // folder.
    std::filesystem::create_directories(folder);
    struct Case {
        const char* kind;
        int count;
        int rows;
    };
    for (const Case& c : {Case{"envi", 8, 2}, Case{"man", 9, 3}, Case{"car", 14, 4}}) {
        SCOPED_TRACE(c.kind);
        const std::filesystem::path file = folder / (std::string(c.kind) + ".png");
        const nlohmann::json answer = Ask(std::string("icons ") + c.kind + " " + file.string());
        ASSERT_TRUE(answer["ok"].get<bool>()) << answer.dump();
        EXPECT_EQ(answer["count"], c.count);
        std::string error;
        const rr::Bitmap sheet = rr::Bitmap::ReadPng(file, error);
        ASSERT_FALSE(sheet.Empty()) << error;
        // Each cell is twice the reported size plus a gap of 16, and one more gap opens the row.
        // With a size of 100 a cell would be 216 and the sheet 16 + 4 * 216 = 880 wide. Nine icons
        // at four to a row need three rows.
        const int cell = 2 * answer["size"].get<int>() + 16;
        EXPECT_EQ(sheet.width, 16 + 4 * cell);
        EXPECT_EQ(sheet.height, 16 + c.rows * cell);
    }
}

TEST_F(IconsAutomationTest, RefusesAnUnknownKindAndAFileItCannotWrite) {
    const nlohmann::json kind = Ask("icons boat " + (folder / "x.png").string());
    EXPECT_FALSE(kind["ok"].get<bool>());
    EXPECT_NE(kind["error"].get<std::string>().find("boat"), std::string::npos);
    const nlohmann::json file = Ask("icons envi /nonexistent-folder/sheet.png");
    EXPECT_FALSE(file["ok"].get<bool>());
}

} // namespace
