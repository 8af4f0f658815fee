/*
 * Reads the task table into a list indexed by task type, and refuses a malformed table instead of
 * repairing it. Load resolves the shipped path and hands it to Read, which checks the number of
 * entries before ReadTask checks each one against the type its position calls for.
 */
#include "game/content/TaskLoader.h"

#include "game/content/AssetPaths.h"
#include "game/content/DataReader.h"

#include <string>

namespace {

ScriptableTaskData ReadTask(const DataReader& task, TaskType expected) {
    task.AllowOnly({"type", "name", "coef", "min", "max"});
    ScriptableTaskData data;
    // The board finds a task's entry by its type's value, so the order is
    // the enumeration's and a gap or a repeat would pay the wrong task.
    const std::string type = task.String("type");
    if (type != TaskTypeName(expected)) {
        task.Fail("type", "entry " + std::to_string(static_cast<int>(expected)) + " must be " +
                              std::string(TaskTypeName(expected)) +
                              " (the table follows the task types in order), not \"" + type + "\"");
    }
    data.TaskType = expected;
    data.Name = task.String("name");
    if (data.Name.empty()) {
        task.Fail("name", "the board shows it as the task's title; it may not be empty");
    }
    data.Coef = task.Int("coef", {1, TaskLoader::kMaxCoef});
    data.MinRequirement = task.Int("min", {1, TaskLoader::kMaxRequirement});
    // The minimum just read is the lower bound here, so it must be read first: with min 20, max
    // may run from 20 to kMaxRequirement. Equal values pass.
    data.MaxRequirement = task.Int("max", {data.MinRequirement, TaskLoader::kMaxRequirement});
    return data;
}

} // namespace

ScriptableTaskDatas TaskLoader::Read(const std::filesystem::path& file) {
    const DataReader::Json document = DataReader::Load(file);
    const DataReader top(file.string(), "", document);
    top.AllowOnly({"tasks"});
    const std::vector<DataReader> tasks = top.Objects("tasks");
    // NONE has no entry in the file, hence one fewer than the type count. The upper bound also
    // keeps the i + 1 cast below within the enumeration.
    if (tasks.size() < static_cast<std::size_t>(kMinTasks) ||
        tasks.size() > static_cast<std::size_t>(kTaskTypeCount - 1)) {
        top.Fail("tasks", "the board needs " + std::to_string(kMinTasks) + " to " +
                              std::to_string(kTaskTypeCount - 1) +
                              " tasks, one per task type; the table holds " + std::to_string(tasks.size()));
    }
    ScriptableTaskDatas table;
    // Fills index 0 so that the first file entry lands at index 1, the value of its type.
    table.Datas.push_back({.Name = std::string(TaskTypeName(TaskType::NONE))});
    for (std::size_t i = 0; i < tasks.size(); ++i) {
        table.Datas.push_back(ReadTask(tasks[i], static_cast<TaskType>(i + 1)));
    }
    return table;
}

ScriptableTaskDatas TaskLoader::Load() {
    return Read(AssetPaths::Resolve(kFile));
}
