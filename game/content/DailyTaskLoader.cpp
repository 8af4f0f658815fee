/*
 * Reads the daily tasks into a table indexed by the value of DailyTaskType. Read checks the number
 * of entries first, puts a made entry at index 0, then has ReadTask check that each entry names
 * the type its place stands for. Load does the same with the shipped file.
 */
#include "game/content/DailyTaskLoader.h"

#include "game/content/AssetPaths.h"
#include "game/content/DataReader.h"

#include <string>

namespace {

ScriptableDailyTaskData ReadTask(const DataReader& task, DailyTaskType expected) {
    task.AllowOnly({"type", "name", "min", "max"});
    // A position finds its task's entry by the type's value, so the order is
    // the enumeration's and a gap or a repeat would count the wrong event.
    const std::string type = task.String("type");
    if (type != DailyTaskTypeName(expected)) {
        // The message counts entries from 1 but the field path counts from 0: tasks[0].type is
        // entry 1.
        task.Fail("type", "entry " + std::to_string(static_cast<int>(expected)) + " must be " +
                              std::string(DailyTaskTypeName(expected)) +
                              " (the table follows the daily task types in order), not \"" + type + "\"");
    }
    ScriptableDailyTaskData data;
    data.DailyTaskType = expected;
    data.Name = task.String("name");
    if (data.Name.empty()) {
        task.Fail("name", "the board shows it as the task's title; it may not be empty");
    }
    data.MinRequirement = task.Int("min", {1, DailyTaskLoader::kMaxRequirement});
    // The lower bound is the minimum just read, so min must be read first: with min 20, a max of
    // 19 is refused and 20 passes.
    data.MaxRequirement = task.Int("max", {data.MinRequirement, DailyTaskLoader::kMaxRequirement});
    return data;
}

} // namespace

ScriptableDailyTaskDatas DailyTaskLoader::Read(const std::filesystem::path& file) {
    const DataReader::Json document = DataReader::Load(file);
    const DataReader top(file.string(), "", document);
    top.AllowOnly({"tasks"});
    const std::vector<DataReader> tasks = top.Objects("tasks");
    // The upper limit also keeps the cast to DailyTaskType below within the enumeration.
    if (tasks.size() < static_cast<std::size_t>(kMinTasks) ||
        tasks.size() > static_cast<std::size_t>(kDailyTaskTypeCount - 1)) {
        top.Fail("tasks", "the board needs " + std::to_string(kMinTasks) + " to " +
                              std::to_string(kDailyTaskTypeCount - 1) +
                              " tasks, one per daily task type; the table holds " +
                              std::to_string(tasks.size()));
    }
    ScriptableDailyTaskDatas table;
    // Takes index 0, so that tasks[0], read as type 1, lands at Datas[1].
    table.Datas.push_back({.Name = kNoTaskName});
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        table.Datas.push_back(ReadTask(tasks[i], static_cast<DailyTaskType>(i + 1)));
    }
    return table;
}

ScriptableDailyTaskDatas DailyTaskLoader::Load() {
    return Read(AssetPaths::Resolve(kFile));
}
