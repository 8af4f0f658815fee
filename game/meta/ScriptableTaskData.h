#pragma once

#include "game/core/TaskType.h"

#include <string>

// One task the board can offer: its title, the range its requirement is
// drawn from (both ends included) and the coins it pays per unit of that
// requirement.
struct ScriptableTaskData {
    std::string Name;
    int Coef = 0;
    ::TaskType TaskType = ::TaskType::NONE;
    int MinRequirement = 0;
    int MaxRequirement = 0;
};
