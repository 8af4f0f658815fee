#pragma once

#include "game/modes/ScriptableRushModeData.h"

#include <cassert>
#include <vector>

// The bot profiles a race draws its four bots from. The loader refuses a
// table with fewer than four, so the distinct draw always ends, and a ladder
// that does not cover every step of the player's race.
struct ScriptableRushModeDatas {
    std::vector<ScriptableRushModeData> Datas;

    const ScriptableRushModeData& GetItem(int index) const {
        assert(index >= 0 && static_cast<std::size_t>(index) < Datas.size() &&
               "a bot profile beyond the table: load it through RushModeLoader, which checks the count");
        return Datas[static_cast<std::size_t>(index)];
    }
};
