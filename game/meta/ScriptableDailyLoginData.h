#pragma once

#include "game/meta/DailyPrize.h"

#include <string>
#include <vector>

// One day of the login calendar: its label and its prizes, of which the card
// shows and pays the first.
struct ScriptableDailyLoginData {
    std::string Name;
    std::vector<::DailyPrize> DailyPrize;
};
