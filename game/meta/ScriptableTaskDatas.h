#pragma once

#include "game/meta/ScriptableTaskData.h"

#include <cassert>
#include <vector>

// The board's task table, indexed by task type: the board saves a task's type
// and later reads its entry by that value, so entry k is of type k and entry
// 0 (NONE) is never drawn. The loader builds it that way and refuses a table
// too short for three different tasks at once.
struct ScriptableTaskDatas {
    std::vector<ScriptableTaskData> Datas;

    int Count() const { return static_cast<int>(Datas.size()); }
    const ScriptableTaskData& GetItem(int index) const {
        assert(index >= 0 && index < Count() && "a task type beyond the table: load it through TaskLoader");
        return Datas[static_cast<std::size_t>(index)];
    }
};
