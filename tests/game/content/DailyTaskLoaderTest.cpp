/*
 * Checks that DailyTaskLoader turns a list of tasks into a table indexed by task type. The loader
 * puts a placeholder at index 0, so the first task of the file becomes item 1. Good, shipped and
 * deliberately broken tables are read, the broken ones to see that the message points at the right
 * entry.
 */
#include "game/content/DailyTaskLoader.h"

#include "tests/game/content/TableFileFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The order matters: the tasks must follow the task types, starting at type 1. Equal limits, as
// for OBS_BUMP, are valid.
constexpr const char* kGood = R"({"tasks": [
  {"type": "CARS_BUMP", "name": "Bump into cars", "min": 4, "max": 6},
  {"type": "FREE_LONG_CARS", "name": "Free long cars", "min": 3, "max": 5},
  {"type": "HIT_PEOPLE", "name": "Hit pedestrians", "min": 1, "max": 2},
  {"type": "OBS_BUMP", "name": "Bump into obstacles", "min": 3, "max": 3},
  {"type": "LEVEL", "name": "Win levels", "min": 2, "max": 3}
]})";

class DailyTaskLoaderTest : public TableFileTest {
protected:
    DailyTaskLoaderTest() : TableFileTest("rr-daily-tasks") {}

    ScriptableDailyTaskDatas Read(const std::string& text) const {
        Write(text);
        return DailyTaskLoader::Read(file);
    }
};

TEST_F(DailyTaskLoaderTest, EntryKIsTheTaskOfTypeKAndEntryZeroNamesAPositionWithoutOne) {
    const ScriptableDailyTaskDatas table = Read(kGood);
    // Five tasks from the file and the placeholder.
    ASSERT_EQ(table.Count(), 6);
    for (int k = 0; k < table.Count(); ++k) {
        EXPECT_EQ(static_cast<int>(table.GetItem(k).DailyTaskType), k);
    }
    EXPECT_EQ(table.GetItem(0).Name, DailyTaskLoader::kNoTaskName);
    // Item 3 is the third task of the file, which error messages call tasks[2].
    const ScriptableDailyTaskData& people = table.GetItem(3);
    EXPECT_EQ(people.Name, "Hit pedestrians");
    EXPECT_EQ(people.MinRequirement, 1);
    EXPECT_EQ(people.MaxRequirement, 2);
}

TEST_F(DailyTaskLoaderTest, TheShippedTableOffersEveryDailyType) {
    const ScriptableDailyTaskDatas table = DailyTaskLoader::Load();
    ASSERT_EQ(table.Count(), kDailyTaskTypeCount);
    std::set<std::string> titles;
    // Starts at 1 to leave out the placeholder, which is no task.
    for (int k = 1; k < table.Count(); ++k) {
        titles.insert(table.GetItem(k).Name);
    }
    // The set drops repeated titles, so two tasks with one name make it too small.
    EXPECT_EQ(titles.size(), static_cast<std::size_t>(kDailyTaskTypeCount - 1)) << "every title differs";
}

TEST_F(DailyTaskLoaderTest, BadTablesNameTheFileAndTheEntry) {
    // Messages use both countings: tasks[1] is the path, entry 2 the type it must have. With
    // limits of 4 and 3 the blame falls on max, not min. The last two rows leave the allowed 5 to
    // 7 tasks on either side: one task removed gives 4, three added give 8.
    ExpectRefusals(
        kGood,
        {
            {"{\"tasks\": [", "{", ": (json): "},
            {"\"tasks\"", "\"days\"", ": days: "},
            {"\"type\": \"FREE_LONG_CARS\"", "\"type\": \"FREE_CARS\"",
             ": tasks[1].type: entry 2 must be FREE_LONG_CARS"},
            {"\"type\": \"LEVEL\"", "\"type\": \"CHALLENGE\"", ": tasks[4].type: entry 5 must be LEVEL"},
            {"\"name\": \"Win levels\", ", "", ": tasks[4].name: "},
            {"\"name\": \"Win levels\"", "\"name\": \"\"", ": tasks[4].name: the board shows it"},
            {"\"min\": 2,", "\"min\": 0,", ": tasks[4].min: "},
            {"\"min\": 2, \"max\": 3", "\"min\": 4, \"max\": 3", ": tasks[4].max: "},
            {"\"max\": 3}\n", "\"max\": 10001}\n", ": tasks[4].max: "},
            {"\"max\": 6}", "\"max\": 6, \"coef\": 2}", ": tasks[0].coef: "},
            {",\n  {\"type\": \"LEVEL\", \"name\": \"Win levels\", \"min\": 2, \"max\": 3}", "",
             ": tasks: the board needs 5 to 7 tasks, one per daily task type; the table holds 4"},
            {"\n]}",
             ",\n  {\"type\": \"CHALLENGE\", \"name\": \"c\", \"min\": 1, \"max\": 1},\n"
             "  {\"type\": \"COINS\", \"name\": \"d\", \"min\": 1, \"max\": 2},\n"
             "  {\"type\": \"COINS\", \"name\": \"e\", \"min\": 1, \"max\": 2}\n]}",
             ": tasks: the board needs 5 to 7 tasks, one per daily task type; the table holds 8"},
        },
        [](const std::filesystem::path& table) { DailyTaskLoader::Read(table); });
}

} // namespace
