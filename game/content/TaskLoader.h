#pragma once

#include "game/meta/ScriptableTaskDatas.h"

#include <filesystem>

// Reads the task board's table, assets/data/tasks.json (docs/DATA.md): one
// entry per task type in the order of TaskType from CARS_BUMP on, at least
// three of them. Throws ContentError naming the file and the entry.
class TaskLoader {
public:
    static constexpr const char* kFile = "data/tasks.json";
    // Bounds that keep a reward (requirement x coef) well inside an int.
    static constexpr int kMaxRequirement = 100'000;
    static constexpr int kMaxCoef = 1'000;
    // The board shows three different tasks at once.
    static constexpr int kMinTasks = 3;

    // Entry 0 of the result is NONE, made here; the file lists the others.
    static ScriptableTaskDatas Read(const std::filesystem::path& file);
    // Read with the shipped table.
    static ScriptableTaskDatas Load();
};
