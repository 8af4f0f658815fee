/*
 * Feeds level texts and in-memory levels to the parser and the consistency check, and verifies
 * that bad ones are refused with an error naming the offending field. Bad texts sit in a table
 * that becomes one test per row; bad in-memory values are made by spoiling a copy of a valid
 * level. The remaining tests cover a file that cannot be opened, a round trip through the writer,
 * and the comparison of layouts. Errors are matched by field path, such as "cars[0].lane", so
 * renaming a field means changing the tables too.
 */
#include "game/content/LevelFile.h"

#include "game/content/ContentError.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A valid 4x4 level that the bad cases below break in one place each.
std::string Level(const std::string& cars, const std::string& extra = "", const std::string& size = "4x4") {
    // The id is fixed at 3. The cars text goes inside the array, so an empty one gives "cars": [].
    // The extra text follows the closing bracket directly and therefore has to begin with its own
    // comma.
    return R"({"id": 3, "size": ")" + size + R"(", "cars": [)" + cars + "]" + extra + "}";
}

// Covers column 1, rows 0 and 1. The cases about overlaps and blocked walks below rely on these
// cells, and on column 3 being free.
const std::string kCar = R"({"length": "short", "heading": 0, "lane": 1, "position": 0})";

// One row of the table: what is wrong, which also becomes the test's name, and the complete text
// to parse.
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
        // Reached only when the parser accepts the text. FAIL records the failure and leaves the
        // function without throwing, so the handler below does not see it. An exception of another
        // type is not caught here and fails the test as well.
        FAIL() << bad.what << ": accepted";
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "levels/broken.json") << bad.what;
        // The path is compared whole, so an error that names just "cars" does not pass for
        // "cars[0].lane".
        EXPECT_EQ(error.Field(), bad.field) << bad.what << ": " << error.what();
        // Players of the message see the file first, so the text itself must contain it, not only
        // the File() accessor.
        EXPECT_NE(std::string(error.what()).find("levels/broken.json: "), std::string::npos);
    }
}

// The field depends on the kind of mistake: an overlap is blamed on the later object, "cars[1]", a
// single bad value on its own path. A long car needs 4 cells, so position 1 on a 4x4 lot would
// reach cell 4, one past the end. The walk from (0, 0) by 2 starts and ends on free cells but
// crosses the car in column 1. The large integers are picked to look valid once cut to 32 bits:
// 4294967297 is 2^32 + 1 and would become lane 1, and 4294967386 would become heading 90.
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
                "transform.position"},
        // Numbers that do not fit: each once overflowed, wrapped or turned the
        // level's transform to NaN.
        BadFile{"car position at the int32 limit",
                Level(R"({"length": "short", "heading": 0, "lane": 1, "position": 2147483647})"),
                "cars[0].position"},
        BadFile{"car position past the int32 limit",
                Level(R"({"length": "short", "heading": 0, "lane": 1, "position": 2147483648})"),
                "cars[0].position"},
        BadFile{"lane that wraps to 1",
                Level(R"({"length": "short", "heading": 0, "lane": 4294967297, "position": 0})"),
                "cars[0].lane"},
        BadFile{"heading that wraps to 90",
                Level(R"({"length": "short", "heading": 4294967386, "lane": 1, "position": 0})"),
                "cars[0].heading"},
        BadFile{"obstacle column that wraps to 0",
                Level(kCar, R"(, "obstacles": [{"cell": [4294967296, 0]}])"), "obstacles[0].cell[0]"},
        BadFile{"id past its range", R"({"id": 10000, "size": "4x4", "cars": []})", "id"},
        BadFile{"negative id", R"({"id": -1, "size": "4x4", "cars": []})", "id"},
        BadFile{"number beyond double range", Level(kCar, R"(, "transform": {"yaw": 1e999})"), "(json)"},
        BadFile{"yaw beyond float range", Level(kCar, R"(, "transform": {"yaw": 1e39})"), "transform.yaw"},
        BadFile{"yaw beyond a turn", Level(kCar, R"(, "transform": {"yaw": 720})"), "transform.yaw"},
        BadFile{"position beyond float range", Level(kCar, R"(, "transform": {"position": [3.5e38, 0, 0]})"),
                "transform.position[0]"},
        BadFile{"position far from the world", Level(kCar, R"(, "transform": {"position": [0, 0, 20000]})"),
                "transform.position[2]"},
        BadFile{"scale practically zero", Level(kCar, R"(, "transform": {"scale": 1e-30})"),
                "transform.scale"},
        BadFile{"scale under the minimum", Level(kCar, R"(, "transform": {"scale": 0.04})"),
                "transform.scale"},
        BadFile{"scale not a number", Level(kCar, R"(, "transform": {"scale": "big"})"), "transform.scale"},
        BadFile{
            "leg longer than any lot",
            Level(
                kCar,
                R"(, "pedestrians": [{"cell": [3, 0], "legs": [{"axis": "z", "distance": 1e39}, {"axis": "z", "distance": -1e39}]}])"),
            "pedestrians[0].legs[0].distance"}),
    [](const testing::TestParamInfo<BadFile>& info) {
        // Test names may hold only letters, digits and underscores and must be unique in the
        // suite, so each description has to stay distinct after the replacement: "no cars" becomes
        // "no_cars".
        std::string name = info.param.what;
        for (char& c : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        }
        return name;
    });

// Levels built in memory (the generator's) go through the same rules, and
// the check's own arithmetic holds for any value.
TEST(LevelFile, TheConsistencyCheckRefusesOutOfRangeValuesBuiltInMemory) {
    // Spoil changes one value of a valid level, and field is the path the error must then name.
    struct Case {
        const char* what;
        std::function<void(LevelFile&)> spoil;
        const char* field;
    };
    // JSON has no way to write NaN or infinity, so those values can only be tried in memory. NaN
    // needs care in a range check, because comparing it with either limit gives false. Positions
    // at the int32 limit would overflow if the car's length were simply added to them. The minimum
    // is written as -2147483647 - 1 because 2147483648 does not fit an int.
    const Case cases[] = {
        {"position at the int32 limit", [](LevelFile& l) { l.cars[0].position = 2147483647; },
         "cars[0].position"},
        {"lane at the int32 limit", [](LevelFile& l) { l.cars[0].lane = 2147483647; }, "cars[0].lane"},
        {"position at the int32 minimum", [](LevelFile& l) { l.cars[0].position = -2147483647 - 1; },
         "cars[0].position"},
        {"NaN scale", [](LevelFile& l) { l.scale = std::nanf(""); }, "transform.scale"},
        {"tiny scale", [](LevelFile& l) { l.scale = 1e-30f; }, "transform.scale"},
        {"infinite yaw", [](LevelFile& l) { l.yaw = INFINITY; }, "transform.yaw"},
        {"NaN position", [](LevelFile& l) { l.position.y = std::nanf(""); }, "transform.position[1]"},
        {"id past its range", [](LevelFile& l) { l.id = 2147483647; }, "id"},
        {"NaN leg", [](LevelFile& l) { l.pedestrians[0].legs[0].distance = std::nanf(""); },
         "pedestrians[0].legs[0].distance"},
    };
    // The level needs a pedestrian because the last case spoils a leg. The walk goes from (3, 0)
    // to (3, 2) and back, clear of the car in column 1, so the level is valid until a case changes
    // it.
    const LevelFile good = ParseLevelJson(
        Level(
            kCar,
            R"(, "pedestrians": [{"cell": [3, 0], "legs": [{"axis": "z", "distance": 2}, {"axis": "z", "distance": -2}]}])"),
        "memory");
    for (const Case& c : cases) {
        // Each case starts from a fresh copy; otherwise an earlier spoiled value could be the one
        // reported.
        LevelFile level = good;
        c.spoil(level);
        try {
            CheckLevelConsistency(level);
            // Unlike FAIL, this does not leave the function, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const ContentError& error) {
            EXPECT_EQ(error.Field(), c.field) << c.what << ": " << error.what();
        }
    }
}

TEST(LevelFile, AMissingFileNamesTheFile) {
    try {
        LoadLevelFile("/nonexistent/level_999.json");
        FAIL();
    } catch (const ContentError& error) {
        EXPECT_EQ(error.File(), "/nonexistent/level_999.json");
    }
}

TEST(LevelFile, ReadsEveryFieldAndWritesItBack) {
    // Uses values that differ from plain defaults, so a field that is dropped on the way shows up.
    // The layout must still be valid: the long car fills row 3, the walk uses row 2 from column 0
    // to 2, and the barrel stands at (3, 0).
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
    // SameLayout does not look at the level's transform, so position and scale are compared
    // separately after it.
    EXPECT_TRUE(SameLayout(level, again));
    EXPECT_EQ(again.position, level.position);
    EXPECT_FLOAT_EQ(again.scale, level.scale);
    EXPECT_EQ(again.cars[1].controller, CarControllerKind::Second);
    EXPECT_EQ(again.obstacles[0].kind, "barrel");
}

// Level a is the reference, and each other level differs from it in one respect. Swapping the cars
// and turning the whole level by 180 degrees keep the layout. Moving the second car from position
// 2 to 1 changes it, and so does heading 270 in place of 90, although lane and position stay the
// same.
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
