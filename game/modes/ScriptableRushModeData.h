#pragma once

#include <string>
#include <vector>

// One bot of the race: its name, and its ladder: entry k is the step the bot
// stands on once the player has reached step k + 1.
struct ScriptableRushModeData {
    std::string name;
    std::vector<int> levels;
};
