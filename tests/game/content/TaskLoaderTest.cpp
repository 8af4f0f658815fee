/*
 * Checks how TaskLoader turns a JSON list of tasks into a table whose entry k answers for task
 * type k. Sample text goes through the fixture's temporary file, which each write replaces, while
 * the shipped table is loaded by its own call without a path. The refusal test starts from the
 * same good text every time and makes one edit per case, so each error has a single cause.
 */
#include "game/content/TaskLoader.h"

#include "tests/game/content/TableFileFixture.h"

#include <gtest/gtest.h>
#include <set>
#include <string>

namespace {

// The edits in the refusal test search this text literally, spaces and line breaks included, and
// change the first match. Reformatting it or reordering its entries means adjusting those edits.
constexpr const char* kGoodTasks = R"({"tasks": [
  {"type": "CARS_BUMP", "name": "Bump into cars", "coef": 4, "min": 20, "max": 30},
  {"type": "FREE_CARS", "name": "Free cars", "coef": 10, "min": 20, "max": 30},
  {"type": "OBS_BUMP", "name": "Hit obstacles", "coef": 5, "min": 5, "max": 5},
  {"type": "LEVEL", "name": "Win levels", "coef": 75, "min": 2, "max": 5}
]})";

class TaskLoaderTest : public TableFileTest {
protected:
    TaskLoaderTest() : TableFileTest("rr-tasks") {}

    ScriptableTaskDatas Read(const std::string& text) const {
        Write(text);
        return TaskLoader::Read(file);
    }
};

TEST_F(TaskLoaderTest, EntryKIsTheTaskOfTypeK) {
    const ScriptableTaskDatas table = Read(kGoodTasks);
    // Four listed tasks give a count of 5, because the loader also supplies an entry 0. The list
    // is therefore shifted by one: the fourth task, LEVEL, is item 4 here but tasks[3] in an error
    // message.
    ASSERT_EQ(table.Count(), 5);
    for (int k = 0; k < table.Count(); ++k) {
        EXPECT_EQ(static_cast<int>(table.GetItem(k).TaskType), k);
    }
    const ScriptableTaskData& level = table.GetItem(4);
    EXPECT_EQ(level.Name, "Win levels");
    EXPECT_EQ(level.Coef, 75);
    EXPECT_EQ(level.MinRequirement, 2);
    EXPECT_EQ(level.MaxRequirement, 5);
}

TEST_F(TaskLoaderTest, TheShippedTableOffersEveryTaskType) {
    const ScriptableTaskDatas table = TaskLoader::Load();
    ASSERT_EQ(table.Count(), kTaskTypeCount);
    std::set<std::string> titles;
    // Starts at 1 to leave out entry 0, which is not a task of the list; that is also why one less
    // than kTaskTypeCount titles are expected.
    for (int k = 1; k < table.Count(); ++k) {
        titles.insert(table.GetItem(k).Name);
    }
    EXPECT_EQ(titles.size(), static_cast<std::size_t>(kTaskTypeCount - 1)) << "every title differs";
}

TEST_F(TaskLoaderTest, BadTablesNameTheFileAndTheEntry) {
    // Messages are compared by their start, so ": (json): " leaves the parser's own wording free.
    // The number in "entry 2" counts from 1 while tasks[1] counts from 0. Some edits carry extra
    // text to hit the right task: "max": 5 followed by a brace and a line break matches only the
    // last one. Dropping two tasks leaves 2 and adding two gives 6, one step outside the allowed 3
    // to 5 on either side.
    ExpectRefusals(
        kGoodTasks,
        {
            {"{\"tasks\": [", "{", ": (json): "},
            {"\"tasks\"", "\"task\"", ": task: "},
            {"\"type\": \"FREE_CARS\"", "\"type\": \"LEVEL\"", ": tasks[1].type: entry 2 must be FREE_CARS"},
            {"\"type\": \"OBS_BUMP\"", "\"type\": \"RACE\"", ": tasks[2].type: entry 3 must be OBS_BUMP"},
            {"\"name\": \"Free cars\", ", "", ": tasks[1].name: "},
            {"\"name\": \"Free cars\"", "\"name\": \"\"", ": tasks[1].name: the board shows it"},
            {"\"coef\": 75", "\"coef\": 0", ": tasks[3].coef: "},
            {"\"coef\": 75", "\"coef\": 1001", ": tasks[3].coef: "},
            {"\"min\": 2,", "\"min\": 0,", ": tasks[3].min: "},
            {"\"min\": 2, \"max\": 5", "\"min\": 6, \"max\": 5", ": tasks[3].max: "},
            {"\"max\": 5}\n", "\"max\": 100001}\n", ": tasks[3].max: "},
            {"\"max\": 30}", "\"max\": 30, \"icon\": 2}", ": tasks[0].icon: "},
            {"\n  {\"type\": \"FREE_CARS\", \"name\": \"Free cars\", \"coef\": 10, \"min\": 20, \"max\": "
             "30},",
             "",
             ": tasks[1].type: entry 2 must be FREE_CARS (the table follows the task types in order), not "
             "\"OBS_BUMP\""},
            {",\n  {\"type\": \"OBS_BUMP\", \"name\": \"Hit obstacles\", \"coef\": 5, \"min\": 5, "
             "\"max\": "
             "5},\n"
             "  {\"type\": \"LEVEL\", \"name\": \"Win levels\", \"coef\": 75, \"min\": 2, \"max\": 5}",
             "", ": tasks: the board needs 3 to 5 tasks, one per task type; the table holds 2"},
            {"\n]}",
             ",\n  {\"type\": \"COINS\", \"name\": \"c\", \"coef\": 1, \"min\": 1, \"max\": 2},\n"
             "  {\"type\": \"COINS\", \"name\": \"d\", \"coef\": 1, \"min\": 1, \"max\": 2}\n]}",
             ": tasks: the board needs 3 to 5 tasks, one per task type; the table holds 6"},
        },
        [](const std::filesystem::path& table) { TaskLoader::Read(table); });
}

} // namespace
