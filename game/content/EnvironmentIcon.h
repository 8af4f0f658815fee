#pragma once

#include <cstdint>
#include <vector>

// The shop picture of an environment skin: a small landscape on the same
// rounded tile as the other skins' icons (sky, the theme's ground, a strip of
// its road with the kerb, and the scenery it is known by), drawn at 4 × 4
// samples a pixel so its edges stay smooth when the shop scales it.
class EnvironmentIcon {
public:
    // size × size RGBA, rows from the top; outside the tile is transparent.
    static std::vector<std::uint8_t> Pixels(int skin, int size);
};
