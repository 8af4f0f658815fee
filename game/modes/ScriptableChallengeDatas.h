#pragma once

#include "game/modes/ScriptableChallengeData.h"

#include <cassert>
#include <vector>

// The challenge table: entry i is challenge i. The loader refuses a table
// with fewer entries than the list shows, so every row finds its entry.
struct ScriptableChallengeDatas {
    std::vector<ScriptableChallengeData> Datas;

    const ScriptableChallengeData& GetItem(int index) const {
        assert(index >= 0 && static_cast<std::size_t>(index) < Datas.size() &&
               "a challenge beyond the table: load it through ChallengeLoader, which checks the count");
        return Datas[static_cast<std::size_t>(index)];
    }
};
