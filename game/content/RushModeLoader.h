#pragma once

#include "game/modes/ScriptableRushModeDatas.h"

#include <filesystem>

// Reads the race's bot profiles, assets/data/race.json (docs/DATA.md): at
// least four (a race draws four distinct bots), each with a name that fits
// under its runner icon and a ladder of one step per step of the player's
// race, every step on the track and never going back. Throws ContentError
// naming the file and the entry.
class RushModeLoader {
public:
    static constexpr const char* kFile = "data/race.json";
    // What the name label under a runner icon holds.
    static constexpr std::size_t kMaxName = 10;

    static ScriptableRushModeDatas Read(const std::filesystem::path& file);
    // Read with the shipped table.
    static ScriptableRushModeDatas Load();
};
