#pragma once

#include "game/meta/ScriptableDailyLoginData.h"

#include <cassert>
#include <vector>

// The login table: entry i is day i + 1. The loader refuses a table with
// fewer days than the calendar shows, so every card finds its entry.
struct ScriptableDailyLoginDatas {
    std::vector<ScriptableDailyLoginData> Datas;

    const ScriptableDailyLoginData& GetItem(int index) const {
        assert(index >= 0 && static_cast<std::size_t>(index) < Datas.size() &&
               "a login day beyond the table: load it through DailyLoginLoader, which checks the count");
        return Datas[static_cast<std::size_t>(index)];
    }
};
