#include "game/content/LevelFile.h"

#include "game/content/ContentError.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A valid 4x4 level that the bad cases below break in one place each.
std::string Level(const std::string& cars, const std::string& extra = "", const std::string& size = "4x4") {
    return R"({"id": 3, "size": ")" + size + R"(", "cars": [)" + cars + "]" + extra + "}";
}

const std::string kCar = R"({"length": "short", "heading": 0, "lane": 1, "position": 0})";

struct BadFile {
    const char* what;
    std::string text;
    const char* field; // the field the message must name
};

class LevelFileBadInput : public testing::TestWithParam<BadFile> {};

TEST_P(LevelFileBadInput, IsRefusedNamingTheFileAndTheField) {
    const BadFile& bad = GetParam();
    try {
        ParseLevelJson(bad.text, "levels/broken.json");
        FAIL() << bad.what << ": accepted";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "levels/broken.json") << bad.what;
        EXPECT_EQ(error.Field(), bad.field) << bad.what << ": " << error.what();
        EXPECT_NE(std::string(error.what()).find("levels/broken.json: "), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelFileBadInput,
    testing::Values(
        BadFile{"not json", "{\"id\": 1,", "(json)"}, BadFile{"root not an object", "[1, 2]", "(root)"},
        BadFile{"missing id", R"({"size": "4x4", "cars": []})", "id"},
        BadFile{"unknown lot size", Level(kCar, "", "4X4"), "size"},
        BadFile{"lot size not a string", R"({"id": 1, "size": 44, "cars": []})", "size"},
        BadFile{"typo in a field", R"({"id": 1, "size": "4x4", "carz": []})", "carz"},
        BadFile{"no cars", Level(""), "cars"},
        BadFile{"cars not an array", R"({"id": 1, "size": "4x4", "cars": 3})", "cars"},
        BadFile{"bad length", Level(R"({"length": "huge", "heading": 0, "lane": 1, "position": 0})"),
                "cars[0].length"},
        BadFile{"bad heading", Level(R"({"length": "short", "heading": 45, "lane": 1, "position": 0})"),
                "cars[0].heading"},
        BadFile{"heading not whole",
                Level(R"({"length": "short", "heading": 0.5, "lane": 1, "position": 0})"), "cars[0].heading"},
        BadFile{"lane outside",
                Level(kCar + R"(, {"length": "short", "heading": 90, "lane": 4, "position": 0})"),
                "cars[1].lane"},
        BadFile{"car past the lot end",
                Level(R"({"length": "long", "heading": 0, "lane": 0, "position": 1})"), "cars[0].position"},
        BadFile{"negative position",
                Level(R"({"length": "short", "heading": 90, "lane": 0, "position": -1})"),
                "cars[0].position"},
        BadFile{"cars overlap",
                Level(kCar + R"(, {"length": "short", "heading": 90, "lane": 1, "position": 0})"), "cars[1]"},
        BadFile{"bad controller",
                Level(R"({"length": "short", "heading": 0, "lane": 1, "position": 0, "controller": "Car"})"),
                "cars[0].controller"},
        BadFile{"obstacle outside", Level(kCar, R"(, "obstacles": [{"cell": [4, 0]}])"), "obstacles[0].cell"},
        BadFile{"obstacle on a car", Level(kCar, R"(, "obstacles": [{"cell": [1, 1]}])"), "obstacles[0]"},
        BadFile{"obstacle cell malformed", Level(kCar, R"(, "obstacles": [{"cell": [1]}])"),
                "obstacles[0].cell"},
        BadFile{"obstacle kind", Level(kCar, R"(, "obstacles": [{"cell": [3, 3], "kind": "tree"}])"),
                "obstacles[0].kind"},
        BadFile{"pedestrian on a car", Level(kCar, R"(, "pedestrians": [{"cell": [1, 0], "legs": []}])"),
                "pedestrians[0].cell"},
        BadFile{"leg axis",
                Level(kCar, R"(, "pedestrians": [{"cell": [3, 0], "legs": [{"axis": "y", "distance": 1}]}])"),
                "pedestrians[0].legs[0].axis"},
        BadFile{
            "beat leaves the lot",
            Level(
                kCar,
                R"(, "pedestrians": [{"cell": [3, 0], "legs": [{"axis": "x", "distance": 1}, {"axis": "x", "distance": -1}]}])"),
            "pedestrians[0].legs[0]"},
        BadFile{
            "beat through a car",
            Level(
                kCar,
                R"(, "pedestrians": [{"cell": [0, 0], "legs": [{"axis": "x", "distance": 2}, {"axis": "x", "distance": -2}]}])"),
            "pedestrians[0].legs[0]"},
        BadFile{"beat not closed",
                Level(kCar, R"(, "pedestrians": [{"cell": [3, 0], "legs": [{"axis": "z", "distance": 2}]}])"),
                "pedestrians[0].legs"},
        BadFile{
            "half-cell leg",
            Level(
                kCar,
                R"(, "pedestrians": [{"cell": [3, 0], "legs": [{"axis": "z", "distance": 1.5}, {"axis": "z", "distance": -1.5}]}])"),
            "pedestrians[0].legs[0].distance"},
        BadFile{"scale zero", Level(kCar, R"(, "transform": {"scale": 0})"), "transform.scale"},
        BadFile{"position malformed", Level(kCar, R"(, "transform": {"position": [0, 0]})"),
                "transform.position"}),
    [](const testing::TestParamInfo<BadFile>& info) {
        std::string name = info.param.what;
        for (char& c : name) {
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

TEST(LevelFile, AMissingFileNamesTheFile) {
    try {
        LoadLevelFile("/nonexistent/level_999.json");
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "/nonexistent/level_999.json");
    }
}

TEST(LevelFile, ReadsEveryFieldAndWritesItBack) {
    const std::string text = Level(
        kCar +
            R"(, {"length": "long", "heading": 270, "lane": 3, "position": 0, "controller": "CarControler0"})",
        R"(, "transform": {"position": [1, 0, -2], "yaw": 90, "scale": 0.5},
             "obstacles": [{"cell": [3, 0], "kind": "barrel"}],
             "pedestrians": [{"cell": [0, 2], "legs": [{"axis": "x", "distance": 2}, {"axis": "x", "distance": -2}]}])");
    const LevelFile level = ParseLevelJson(text, "a.json");
    EXPECT_EQ(level.id, 3);
    EXPECT_EQ(level.columns, 4);
    EXPECT_EQ(level.rows, 4);
    EXPECT_FLOAT_EQ(level.scale, 0.5f);
    EXPECT_FLOAT_EQ(level.yaw, 90.0f);
    EXPECT_EQ(level.position, glm::vec3(1.0f, 0.0f, -2.0f));
    ASSERT_EQ(level.cars.size(), 2u);
    EXPECT_EQ(level.cars[1].length, CarLength::Long);
    EXPECT_EQ(level.cars[1].controller, CarControllerKind::Second);
    ASSERT_EQ(level.pedestrians.size(), 1u);
    EXPECT_EQ(level.pedestrians[0].legs[1].distance, -2.0f);

    const LevelFile again = ParseLevelJson(WriteLevelJson(level), "b.json");
    EXPECT_TRUE(SameLayout(level, again));
    EXPECT_EQ(again.position, level.position);
    EXPECT_FLOAT_EQ(again.scale, level.scale);
    EXPECT_EQ(again.cars[1].controller, CarControllerKind::Second);
    EXPECT_EQ(again.obstacles[0].kind, "barrel");
}

TEST(LevelFile, SameLayoutIgnoresOrderAndPoseButNotContent) {
    const std::string second = R"({"length": "short", "heading": 90, "lane": 3, "position": 2})";
    const LevelFile a = ParseLevelJson(Level(kCar + "," + second), "a");
    const LevelFile reordered =
        ParseLevelJson(Level(second + "," + kCar, R"(, "transform": {"yaw": 180})"), "b");
    const LevelFile moved = ParseLevelJson(
        Level(kCar + R"(, {"length": "short", "heading": 90, "lane": 3, "position": 1})"), "c");
    const LevelFile turned = ParseLevelJson(
        Level(kCar + R"(, {"length": "short", "heading": 270, "lane": 3, "position": 2})"), "d");
    EXPECT_TRUE(SameLayout(a, reordered));
    EXPECT_FALSE(SameLayout(a, moved));
    EXPECT_FALSE(SameLayout(a, turned));
}

} // namespace
