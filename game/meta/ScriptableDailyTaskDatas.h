#pragma once

#include "game/meta/ScriptableDailyTaskData.h"

#include <cassert>
#include <vector>

// The daily tasks' table, indexed by type: a position saves its task's type
// and later reads the entry by that value, so entry k is of type k. Entry 0
// (NONE) is never drawn; its name is the title of a position with no task.
// The loader builds it that way and refuses a table too short for five
// different tasks at once.
struct ScriptableDailyTaskDatas {
    std::vector<ScriptableDailyTaskData> Datas;

    int Count() const { return static_cast<int>(Datas.size()); }
    const ScriptableDailyTaskData& GetItem(int index) const {
        assert(index >= 0 && index < Count() &&
               "a daily type beyond the table: load it through DailyTaskLoader");
        return Datas[static_cast<std::size_t>(index)];
    }
};
