#pragma once

#include "game/meta/ScriptableDailyTaskDatas.h"

#include <filesystem>

// Reads the daily tasks' table, assets/data/daily_tasks.json (docs/DATA.md):
// one entry per daily type in the order of DailyTaskType from CARS_BUMP on,
// at least five of them. Throws ContentError naming the file and the entry.
class DailyTaskLoader {
public:
    static constexpr const char* kFile = "data/daily_tasks.json";
    // A base requirement; the 15-point positions ask three times it.
    static constexpr int kMaxRequirement = 10'000;
    // The board offers five different tasks at once.
    static constexpr int kMinTasks = 5;
    // What a position shows with no task of the day behind it.
    static constexpr const char* kNoTaskName = "Task done";

    // Entry 0 of the result is NONE, made here; the file lists the others.
    static ScriptableDailyTaskDatas Read(const std::filesystem::path& file);
    // Read with the shipped table.
    static ScriptableDailyTaskDatas Load();
};
