#pragma once

#include "game/core/DailyTaskType.h"

#include <string>

// One daily task the board can offer: its title and the range its base
// requirement is drawn from (both ends included). A position scales the base
// by its points, so the same task asks more where it is worth more.
struct ScriptableDailyTaskData {
    std::string Name;
    ::DailyTaskType DailyTaskType = ::DailyTaskType::NONE;
    int MinRequirement = 0;
    int MaxRequirement = 0;
};
