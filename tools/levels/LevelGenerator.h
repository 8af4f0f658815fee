#pragma once

#include "game/content/LevelFile.h"

#include <cstdint>
#include <string>

// Seeded layout generator for the levels tool: packs cars of random lengths
// and headings into a lot, adds obstacles and pedestrians on free lanes, and
// keeps the solvable candidate whose difficulty comes closest to the target.
// The same settings always give the same layout (its own random source, not
// the game's).
struct GenerateSettings {
    std::uint32_t seed = 1;
    std::string size = "4x4";
    int cars = 0; // target car count; 0: as many as fit (about 70 % of the cells)
    int obstacles = 0;
    int pedestrians = 0;
    float targetDifficulty = 0.0f; // 0: the hardest candidate found
    int attempts = 60;             // candidates tried
    float scale = 0.0f;            // 0: the lot size's default scale
};

// A solvable layout (id 0, pose at the origin). Throws ContentError when no
// candidate is solvable (for instance more pedestrians than free lanes).
LevelFile GenerateLevel(const GenerateSettings& settings);

// The world scale a lot size ships with: 1 for the small lots, below 1 for
// 9x9 and 15x25 so that every level fits the same camera frame.
float DefaultScale(const std::string& size);
